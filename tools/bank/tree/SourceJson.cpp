#include "SourceJson.h"

#include "BankError.h"
#include "platform/AnsiText.h"
#include "platform/TreeMap.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <functional>
#include <system_error>
#include <thread>

namespace examtrainer::bank {

namespace {

// Reading.

QJsonDocument readJson(const QString& path) {
    // Throws when the file cannot be opened or parsed; a parse fault names the byte offset that Qt
    // reports.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BankError(path.toStdString() + ": cannot be read");
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        throw BankError(path.toStdString() + ": " + error.errorString().toStdString() +
                        " at offset " + std::to_string(error.offset));
    return document;
}

// Only an absent key counts as missing; a JSON null passes, and callers use null to mark an absent
// file.
const QJsonValue& require(const QJsonValue& value, const std::string& where) {
    if (value.isUndefined())
        throw BankError(where + ": missing");
    return value;
}

// The place of a text is put into words only when the text is at fault: a school's source holds
// a hundred thousand texts, and their places would cost more than their reading.
std::string textOf(const QJsonValue& value, const std::function<std::string()>& where,
                   CodePage page) {
    // where is called only on the failing branches, so a good text costs no string building.
    if (value.isUndefined())
        throw BankError(where() + ": missing");
    if (!value.isString())
        throw BankError(where() + ": must be a text");
    const QString text = value.toString();
    // toAnsi gives no value when some character has no byte in the page; firstUnstorable then
    // finds that character so the message can name it.
    std::optional<std::string> bytes = toAnsi(text, page);
    if (!bytes)
        throw BankError(where() + ": holds the character " +
                        characterName(*firstUnstorable(text, page)).toStdString() + ", which " +
                        codePageName(page).toStdString() + " cannot store");
    return std::move(*bytes);
}

std::string textOf(const QJsonValue& value, const std::string& where, CodePage page) {
    return textOf(
        value, [&] { return where; }, page);
}

// A missing value fails in require with "missing"; any other value that is not an array fails as
// "must be a list".
QJsonArray arrayOf(const QJsonValue& value, const std::string& where) {
    if (!require(value, where).isArray())
        throw BankError(where + ": must be a list");
    return value.toArray();
}

QJsonObject objectOf(const QJsonValue& value, const std::string& where) {
    if (!require(value, where).isObject())
        throw BankError(where + ": must be an object");
    return value.toObject();
}

// Example: at("x.json: categories", 2) gives "x.json: categories[2]".
std::string at(const std::string& where, qsizetype index) {
    return where + "[" + std::to_string(index) + "]";
}

int16_t int16Of(const QJsonValue& value, const std::function<std::string()>& where) {
    if (value.isUndefined())
        throw BankError(where() + ": missing");
    const double number = value.toDouble(0.5);
    if (!value.isDouble() || number != static_cast<double>(static_cast<int>(number)) ||
        number < -32768 || number > 32767)
        throw BankError(where() + ": must be a whole number in -32768..32767");
    return static_cast<int16_t>(number);
}
int16_t int16Of(const QJsonValue& value, const std::string& where) {
    return int16Of(value, [&] { return where; });
}

std::optional<std::string> optionalText(const QJsonObject& object, const char* key,
                                        const std::string& where, CodePage page) {
    // An absent key means no file; a key that is present must hold a text, so a null is rejected
    // here rather than read as absent.
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return std::nullopt;
    return textOf(
        value, [&] { return where + ", " + key; }, page);
}

std::vector<std::string> textsOf(const QJsonValue& value, const std::string& where, CodePage page) {
    const QJsonArray array = arrayOf(value, where);
    std::vector<std::string> texts;
    for (qsizetype i = 0; i < array.size(); ++i)
        texts.push_back(textOf(array[i], at(where, i), page));
    return texts;
}

std::optional<FigureList> figureList(const QJsonObject& object, const char* key,
                                     const char* shortKey, const std::string& where,
                                     CodePage page) {
    // The key chosen records the shape: "figures" is a full list and "figureFields" a short file.
    // A question may give at most one of the two.
    const bool full = object.contains(key);
    const bool isShort = object.contains(shortKey);
    if (full && isShort)
        throw BankError(where + ": give " + key + " or " + shortKey + ", not both");
    if (!full && !isShort)
        return std::nullopt;
    FigureList list;
    list.shortFile = isShort;
    list.names =
        textsOf(object.value(full ? key : shortKey), where + ", " + (full ? key : shortKey), page);
    // More names than tree::kFigureListFields are rejected here, before any tree file is built.
    if (list.names.size() > tree::kFigureListFields)
        throw BankError(where + ", " + key + ": a figure list holds at most 11 figures");
    return list;
}

std::vector<LinkRecord> readLinks(const QJsonArray& records, const std::string& where,
                                  CodePage page) {
    // A test set links up to fifteen hundred questions: the place of a record is put into words
    // only when it is at fault.
    std::vector<LinkRecord> links;
    links.reserve(static_cast<std::size_t>(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i) {
        // field(k) makes a place function for field k of record i, so a place such as
        // "links[3][1]" is built only when that field fails.
        const auto field = [&](int k) { return [&, k] { return at(at(where, i), k); }; };
        // A record that is not an array is passed to arrayOf only for its fault message; a good
        // record never builds its place text.
        if (!records[i].isArray())
            arrayOf(records[i], at(where, i));
        const QJsonArray fields = records[i].toArray();
        if (fields.size() != 4)
            throw BankError(at(where, i) + ": a link record has four fields");
        // A braced list evaluates its items left to right, so the leftmost faulty field is the one
        // reported.
        links.push_back({int16Of(fields[0], field(0)), textOf(fields[1], field(1), page),
                         int16Of(fields[2], field(2)), int16Of(fields[3], field(3))});
    }
    return links;
}

std::vector<DisabledRecord> readDisabled(const QJsonArray& records, const std::string& where,
                                         CodePage page) {
    std::vector<DisabledRecord> disabled;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const std::string recordWhere = at(where, i);
        // Each record is [question, bank], with exactly two fields.
        const QJsonArray fields = arrayOf(records[i], recordWhere);
        if (fields.size() != 2)
            throw BankError(recordWhere + ": a disabled record has two fields");
        disabled.push_back(
            {int16Of(fields[0], at(recordWhere, 0)), textOf(fields[1], at(recordWhere, 1), page)});
    }
    return disabled;
}

QuestionSource readQuestion(const QJsonObject& object, const std::string& where, CodePage page) {
    QuestionSource q;
    q.number = int16Of(object.value("number"), where + ".number");
    // The number is read first so that later places name the question, for example "b.json:
    // questions[4] (question 12), level".
    const std::string named = where + " (question " + std::to_string(q.number) + ")";
    q.level = optionalText(object, "level", named, page);
    q.points = optionalText(object, "points", named, page);
    q.question = optionalText(object, "question", named, page);
    if (object.contains("answers")) {
        const QJsonArray answers = arrayOf(object.value("answers"), named + ", answers");
        // Only three or four entries are accepted; with three, the tree builder later supplies an
        // empty answer d.
        if (answers.size() != 3 && answers.size() != 4)
            throw BankError(named + ", answers: a question has three or four answers");
        q.answers.emplace();
        for (qsizetype i = 0; i < answers.size(); ++i) {
            // A null entry stands for an absent answer file and is kept as an empty optional in
            // its position.
            if (answers[i].isNull())
                q.answers->push_back(std::nullopt);
            else
                q.answers->push_back(textOf(
                    answers[i], [&] { return at(named + ", answers", i); }, page));
        }
    }
    q.key = optionalText(object, "key", named, page);
    q.area = optionalText(object, "area", named, page);
    q.comments = optionalText(object, "comments", named, page);
    q.figures = figureList(object, "figures", "figureFields", named, page);
    q.answerFigures = figureList(object, "answerFigures", "answerFigureFields", named, page);
    return q;
}

BankSource readBank(const QString& path, CodePage page) {
    const std::string file = path.toStdString();
    // The root must be an object; name and questions are both required, and each question is read
    // in list order.
    const QJsonObject root = objectOf(readJson(path).object(), file);
    BankSource bank;
    bank.name = textOf(root.value("name"), file + ": name", page);
    const QJsonArray questions = arrayOf(root.value("questions"), file + ": questions");
    for (qsizetype i = 0; i < questions.size(); ++i) {
        const std::string where = at(file + ": questions", i);
        bank.questions.push_back(readQuestion(objectOf(questions[i], where), where, page));
    }
    return bank;
}

// The banks of the folder, in the order of their names. A school's bank is a dozen files of a
// megabyte or more each: they are parsed side by side, one file to a core. The fault reported is
// that of the first file, in name order, that has one, as though they were read one by one.
std::vector<BankSource> readBanks(const QDir& folder, const QStringList& names, CodePage page) {
    // There is one slot per file name, so results and faults stay in name order whichever thread
    // reads which file.
    std::vector<std::optional<BankSource>> read(static_cast<std::size_t>(names.size()));
    std::vector<std::exception_ptr> failed(read.size());
    // next hands out each index exactly once across all threads; a worker stops when the index it
    // takes is past the end.
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < read.size(); i = next++) {
            try {
                read[i] = readBank(folder.filePath(names[static_cast<qsizetype>(i)]), page);
            } catch (...) {
                failed[i] = std::current_exception();
            }
        }
    };
    // hardware_concurrency may report 0, so at least one core is assumed. Example: 12 files on 8
    // cores start 7 helpers, and the calling thread is the eighth worker; a single file starts
    // none.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers =
        std::min(read.size(), cores) > 1 ? std::min(read.size(), cores) - 1 : 0;
    {
        // Joined however this is left. A helper that cannot be started (a process short of
        // memory for its stack) leaves its share to the others.
        std::vector<std::jthread> threads;
        // A helper that fails to start throws system_error, which is dropped; the calling thread's
        // own work() still takes every index left.
        try {
            for (std::size_t h = 0; h < helpers; ++h)
                threads.emplace_back(work);
        } catch (const std::system_error&) {
        }
        // The jthreads join as this block ends, so every slot is final before the loop below reads
        // it.
        work();
    }
    std::vector<BankSource> banks;
    // The fault of the lowest index is rethrown even if later files also failed. Every slot
    // without a fault holds a bank, since the workers stop only after all indexes are taken.
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (failed[i])
            std::rethrow_exception(failed[i]);
        banks.push_back(std::move(*read[i]));
    }
    return banks;
}

TestSetSource readTestSet(const QJsonObject& object, const std::string& where, CodePage page) {
    TestSetSource test;
    test.name = textOf(object.value("name"), where + ".name", page);
    // settings must be present; null means the test has no TestData.txt, and otherwise it must
    // hold exactly six texts.
    const QJsonValue settings = require(object.value("settings"), where + ".settings");
    if (!settings.isNull()) {
        const std::vector<std::string> fields = textsOf(settings, where + ".settings", page);
        if (fields.size() != 6)
            throw BankError(where + ".settings: must hold the six fields of TestData.txt");
        test.settings.emplace();
        std::copy(fields.begin(), fields.end(), test.settings->begin());
    }
    // links may be absent, which means no QuestionLink.txt; when present, it must be a list of
    // four-field records.
    const QJsonValue links = object.value("links");
    if (!links.isUndefined())
        test.links = readLinks(arrayOf(links, where + ".links"), where + ".links", page);
    return test;
}

// Writing.

QJsonValue textValue(const std::string& text, CodePage page) {
    // fromAnsi turns the stored bytes back into the Unicode text that the reader converted them
    // from.
    return fromAnsi(text, page);
}

QJsonArray textArray(const std::vector<std::string>& texts, CodePage page) {
    QJsonArray array;
    for (const std::string& text : texts)
        array.append(textValue(text, page));
    return array;
}

QJsonObject questionObject(const QuestionSource& q, CodePage page) {
    QJsonObject object;
    // The number is always written; other keys are written only for present fields, so absent
    // files stay absent when the source is read back.
    object["number"] = q.number;
    auto put = [&](const char* key, const std::optional<std::string>& text) {
        if (text)
            object[key] = textValue(*text, page);
    };
    put("level", q.level);
    put("points", q.points);
    put("question", q.question);
    if (q.answers) {
        QJsonArray answers;
        // A null entry mirrors readQuestion's absent answer file, and the count of entries is kept
        // as it is.
        for (const std::optional<std::string>& answer : *q.answers)
            answers.append(answer ? textValue(*answer, page) : QJsonValue(QJsonValue::Null));
        object["answers"] = answers;
    }
    put("key", q.key);
    put("area", q.area);
    put("comments", q.comments);
    // The key follows shortFile, as figureList reads it, so the list's shape survives a write and
    // a read.
    if (q.figures)
        object[q.figures->shortFile ? "figureFields" : "figures"] =
            textArray(q.figures->names, page);
    if (q.answerFigures)
        object[q.answerFigures->shortFile ? "answerFigureFields" : "answerFigures"] =
            textArray(q.answerFigures->names, page);
    return object;
}

std::string jsonBytes(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString();
}

} // namespace

const QString kCatalogueFile = QStringLiteral("catalogue.json");
const QStringList kBankFilePatterns = {QStringLiteral("*.json")};
const QStringList kFigureFilePatterns = {QStringLiteral("*.jpg"), QStringLiteral("*.JPG")};

std::string bankFilePath(const std::string& bank, int copy) {
    return "banks/" + bank + (copy > 1 ? "-" + std::to_string(copy) : std::string()) + ".json";
}

std::string figureFilePath(const std::string& figure) {
    return "figures/" + figure + ".jpg";
}

DataSource readSource(const QString& sourceFolder, std::map<std::string, QString>* bankFiles) {
    // The catalogue is read first because its code page decides how every later text, bank and
    // figure name is converted.
    const QString cataloguePath = sourceFolder + QLatin1Char('/') + kCatalogueFile;
    const std::string file = cataloguePath.toStdString();
    const QJsonObject root = objectOf(readJson(cataloguePath).object(), file);

    DataSource source;
    const QJsonValue codePage = root.value("codePage");
    if (!codePage.isUndefined()) {
        const double number = codePage.toDouble(0.5);
        // The value is accepted only as a whole JSON number in 0..99999 that codePageNumbered
        // knows. Any other number, a text or a fraction gets a message listing the known numbers.
        source.codePage =
            codePage.isDouble() && number >= 0 && number < 100000 && number == std::floor(number)
                ? codePageNumbered(static_cast<long long>(number))
                : std::nullopt;
        if (!source.codePage)
            throw BankError(file + ": codePage: must be one of " + codePageNumbers().toStdString() +
                            " (the Windows code page of the texts)");
    }
    // With no codePage key the default page applies, and source.codePage stays empty so that
    // writing keeps it absent.
    const CodePage page = codePageOf(source);
    const QJsonArray categories = arrayOf(root.value("categories"), file + ": categories");
    for (qsizetype c = 0; c < categories.size(); ++c) {
        const std::string where = at(file + ": categories", c);
        const QJsonObject object = objectOf(categories[c], where);
        CategorySource category;
        category.name = textOf(object.value("name"), where + ".name", page);
        // tests must be present; null means the category has no test list file, while an empty
        // list gives an empty one.
        const QJsonValue tests = require(object.value("tests"), where + ".tests");
        if (!tests.isNull()) {
            category.tests.emplace();
            const QJsonArray list = arrayOf(tests, where + ".tests");
            for (qsizetype t = 0; t < list.size(); ++t) {
                const std::string testWhere = at(where + ".tests", t);
                category.tests->push_back(
                    readTestSet(objectOf(list[t], testWhere), testWhere, page));
            }
        }
        source.categories.push_back(std::move(category));
    }
    const QJsonValue disabled = root.value("disabled");
    // An absent disabled key means no disabled list file; a present one must be a list of
    // two-field records.
    if (!disabled.isUndefined())
        source.disabled =
            readDisabled(arrayOf(disabled, file + ": disabled"), file + ": disabled", page);

    const QDir banks(sourceFolder + QStringLiteral("/banks"));
    // Only plain files matching *.json are listed, sorted by name, so bank order and the fault
    // reported both follow file names.
    const QStringList bankNames = banks.entryList(kBankFilePatterns, QDir::Files, QDir::Name);
    source.banks = readBanks(banks, bankNames, page);
    // Index i of source.banks matches bankNames[i], because readBanks returns banks in the order
    // of the names it was given.
    if (bankFiles) {
        // The first file that names a bank is the one it is known by, as files are read in
        // name order.
        for (std::size_t i = 0; i < source.banks.size(); ++i)
            bankFiles->emplace(source.banks[i].name,
                               QStringLiteral("banks/") + bankNames[static_cast<qsizetype>(i)]);
    }

    const QDir figures(sourceFolder + QStringLiteral("/figures"));
    for (const QString& name : figures.entryList(kFigureFilePatterns, QDir::Files, QDir::Name)) {
        // chopped(4) drops the ".jpg" or ".JPG" ending, and the rest must be storable in the page:
        // "Dial.jpg" names the figure "Dial".
        const std::optional<std::string> figureName = toAnsi(name.chopped(4), page);
        if (!figureName)
            throw BankError(figures.filePath(name).toStdString() +
                            ": the name holds the character " +
                            characterName(*firstUnstorable(name, page)).toStdString() + ", which " +
                            codePageName(page).toStdString() + " cannot store");
        // Only the path is kept; the bytes are read when the figure is checked or copied. If two
        // files give the same name, such as "a.jpg" and "a.JPG", the one listed later replaces the
        // earlier.
        source.figures[*figureName] = FileContent::inFile(figures.filePath(name));
    }
    return source;
}

// This is the reverse of readSource: the catalogue, one file per bank under its first-copy path,
// and figure files as they are stored.
TreeFiles sourceFiles(const DataSource& source) {
    const CodePage page = codePageOf(source);
    TreeFiles files;
    QJsonObject catalogue;
    // The page is written only when the source names one, so a source without one reads back
    // without one.
    if (source.codePage)
        catalogue["codePage"] = codePageNumber(*source.codePage);
    QJsonArray categories;
    for (const CategorySource& category : source.categories) {
        QJsonObject object;
        object["name"] = textValue(category.name, page);
        if (category.tests) {
            QJsonArray tests;
            for (const TestSetSource& test : *category.tests) {
                QJsonObject testObject;
                testObject["name"] = textValue(test.name, page);
                // settings is always written, as null when absent, because readTestSet requires
                // the key.
                testObject["settings"] =
                    test.settings ? QJsonValue(textArray(
                                        {test.settings->begin(), test.settings->end()}, page))
                                  : QJsonValue(QJsonValue::Null);
                if (test.links) {
                    QJsonArray links;
                    for (const LinkRecord& link : *test.links)
                        links.append(QJsonArray{link.first, textValue(link.bank, page),
                                                link.question, link.last});
                    testObject["links"] = links;
                }
                tests.append(testObject);
            }
            object["tests"] = tests;
        } else {
            // Null marks a category without a test list, since readSource requires the tests key
            // to be present.
            object["tests"] = QJsonValue(QJsonValue::Null);
        }
        categories.append(object);
    }
    catalogue["categories"] = categories;
    if (source.disabled) {
        QJsonArray disabled;
        for (const DisabledRecord& record : *source.disabled)
            disabled.append(QJsonArray{record.question, textValue(record.bank, page)});
        catalogue["disabled"] = disabled;
    }
    files[kCatalogueFile.toStdString()] = jsonBytes(catalogue);

    for (const BankSource& bank : source.banks) {
        QJsonArray questions;
        for (const QuestionSource& question : bank.questions)
            questions.append(questionObject(question, page));
        QJsonObject object;
        object["name"] = textValue(bank.name, page);
        object["questions"] = questions;
        // The bank name goes through checkedName before it becomes part of the path under banks/.
        files[bankFilePath(checkedName(bank.name, "bank"))] = jsonBytes(object);
    }
    // Figure bytes are written unchanged and unmasked, and file-backed ones are still read only
    // when they are written.
    for (const auto& [name, bytes] : source.figures)
        files[figureFilePath(checkedName(name, "figure"))] = bytes;
    return files;
}

void writeSource(const DataSource& source, const QString& folder) {
    // sourceFiles runs first, so any name or text fault throws before writeFolder touches the
    // folder.
    writeFolder(sourceFiles(source), folder, {kCatalogueFile}, codePageOf(source));
}

} // namespace examtrainer::bank
