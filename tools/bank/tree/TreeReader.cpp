/*
 * Reads a data tree on the host back into a DataSource. readTree sets the data root to the host
 * folder for its own duration and reads in this order: the code page, the categories with each
 * test list's settings and question links, the disabled list, every bank's questions, and the
 * figure store. Any DataError along the way becomes a single BankError. Banks are found from the
 * question-set folder and from the reference folder, matched without regard to case. Figures are
 * kept as references to their files rather than read into memory.
 */
#include "TreeReader.h"

#include "BankError.h"
#include "catalogue/CatalogueFiles.h"
#include "generation/IndexFiles.h"
#include "platform/AnsiText.h"
#include "platform/CodePage.h"
#include "platform/DataFile.h"
#include "platform/DataRoot.h"
#include "platform/Errors.h"
#include "platform/FieldReader.h"
#include "platform/TreeMap.h"
#include "review/FigureStore.h"
#include "textstore/TextCipher.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <set>

namespace examtrainer::bank {

namespace {

// A missing file gives nullopt; an existing one gives its first field from the trainer's field
// reader.
std::optional<std::string> firstField(const std::string& path) {
    if (!dataFileExists(path))
        return std::nullopt;
    return FieldReader::open(path).next();
}

// Reads the whole file and runs textCipher over it in place with kCipherKey, returning the
// deciphered text. A missing file gives nullopt, which stays distinct from an empty text.
std::optional<std::string> wholeText(const std::string& path) {
    if (!dataFileExists(path))
        return std::nullopt;
    std::string text = readWholeFile(path);
    textCipher(text, kCipherKey);
    return text;
}

// The names of a list file up to the first empty one, as the trainer shows them.
std::vector<std::string> nameList(const std::string& path) {
    // Reading stops at the end of the file or at the first empty name, whichever comes first, and
    // later names are dropped.
    FieldReader reader = FieldReader::open(path);
    std::vector<std::string> names;
    while (!reader.atEnd()) {
        std::string name = reader.next();
        if (name.empty())
            break;
        names.push_back(std::move(name));
    }
    return names;
}

std::vector<LinkRecord> readLinks(const std::string& path) {
    // Each record is four fields: first, bank, question and last, three of them read as 16-bit
    // numbers. A DataError is not caught here, so it ends the whole read in readTree.
    FieldReader reader = FieldReader::open(path);
    std::vector<LinkRecord> links;
    while (!reader.atEnd()) {
        LinkRecord link;
        link.first = reader.nextInt16();
        link.bank = reader.next();
        link.question = reader.nextInt16();
        link.last = reader.nextInt16();
        links.push_back(std::move(link));
    }
    return links;
}

std::optional<std::vector<DisabledRecord>> readDisabled() {
    const std::string path = tree::disabledList();
    // A missing list gives nullopt, while an existing list that yields no records gives an empty
    // vector.
    if (!dataFileExists(path))
        return std::nullopt;
    // The trainer keeps the records before a damaged one; so does the copy.
    std::vector<DisabledRecord> records;
    try {
        FieldReader reader = FieldReader::open(path);
        // Reading stops at kDisabledRecordsRead records. A DataError ends the loop silently and
        // keeps the records read so far.
        while (!reader.atEnd() && records.size() < tree::kDisabledRecordsRead) {
            DisabledRecord record;
            record.question = reader.nextInt16();
            record.bank = reader.next();
            records.push_back(std::move(record));
        }
    } catch (const DataError&) {
    }
    return records;
}

std::optional<FigureList> readFigureList(const std::string& path) {
    if (!dataFileExists(path))
        return std::nullopt;
    FieldReader reader = FieldReader::open(path);
    FigureList list;
    try {
        // Reads up to kFigureListFields fields. If the file runs out first, the list is marked
        // shortFile and keeps the fields it got.
        while (list.names.size() < tree::kFigureListFields)
            list.names.push_back(reader.next());
    } catch (const DataError&) {
        list.shortFile = true;
    }
    // Trailing empty names are trimmed only from a full list, so {"a", "", "b", "", ""} becomes
    // {"a", "", "b"}, while a short list keeps its fields as read.
    if (!list.shortFile) {
        while (!list.names.empty() && list.names.back().empty())
            list.names.pop_back();
    }
    return list;
}

std::optional<std::string> ansi(const QString& name, const QString& where) {
    // A character the code page cannot hold throws BankError naming where it was found, so a
    // returned optional always has a value.
    const std::optional<std::string> bytes = toAnsi(name);
    if (!bytes)
        throw BankError(where.toStdString() + ": the name " + name.toStdString() +
                        " holds a character outside the tree's code page, " +
                        codePageName(treeCodePage()).toStdString());
    return bytes;
}

// Question numbers that have any file in the bank's folders or a reference folder.
std::set<int> questionNumbers(const QString& bankFolder, const QString& refFolder) {
    // A question file is letters, a possibly negative number, then ".txt". The stored number is
    // one more than the one in the name, so "X0.txt" gives question 1 and "X-1.txt" gives 0.
    static const QRegularExpression file(QStringLiteral("^[A-Za-z]+(-?\\d+)\\.txt$"),
                                         QRegularExpression::CaseInsensitiveOption);
    // A reference folder is Q and a number, taken as it stands, so "q12" gives question 12.
    static const QRegularExpression refs(QStringLiteral("^Q(\\d+)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    std::set<int> numbers;
    // Only files one folder below the bank folder are examined, and names matching neither pattern
    // are ignored.
    for (const QString& folder : QDir(bankFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString& name : QDir(bankFolder + "/" + folder).entryList(QDir::Files)) {
            const QRegularExpressionMatch match = file.match(name);
            if (match.hasMatch())
                numbers.insert(match.captured(1).toInt() + 1);
        }
    }
    for (const QString& name : QDir(refFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = refs.match(name);
        if (match.hasMatch())
            numbers.insert(match.captured(1).toInt());
    }
    return numbers;
}

QuestionSource readQuestion(const std::string& bank, int number) {
    // Each part is optional: a missing file leaves its field empty, so a question known only from
    // its reference folder still gets a record.
    QuestionSource q;
    q.number = static_cast<int16_t>(number);
    q.level = firstField(tree::bankFile(bank, tree::BankFile::Level, q.number));
    q.points = firstField(tree::bankFile(bank, tree::BankFile::Points, q.number));
    // paths[0] is the question text, paths[1] to paths[4] are the four answers, and paths[5] is
    // the key.
    const std::array<std::string, 6> paths = questionTextPaths(bank, q.number);
    q.question = wholeText(paths[0]);
    std::vector<std::optional<std::string>> answers;
    for (std::size_t i = 1; i <= 4; ++i)
        answers.push_back(wholeText(paths[i]));
    // Answers are kept only if at least one of the four files exists. Missing answers stay as
    // nullopt in their places, and an empty fourth answer is dropped, leaving three.
    if (answers[0] || answers[1] || answers[2] || answers[3]) {
        if (answers[3] && answers[3]->empty())
            answers.pop_back();
        q.answers = std::move(answers);
    }
    q.key = wholeText(paths[5]);

    using tree::ReferenceFile;
    q.area = firstField(tree::referenceFile(bank, q.number, ReferenceFile::Area));
    q.comments = firstField(tree::referenceFile(bank, q.number, ReferenceFile::Comments));
    q.figures = readFigureList(tree::referenceFile(bank, q.number, ReferenceFile::Figures));
    q.answerFigures =
        readFigureList(tree::referenceFile(bank, q.number, ReferenceFile::AnswerFigures));
    return q;
}

QString q(std::string_view name) {
    // Turns a tree constant into a QString byte for byte, as Latin-1.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

std::vector<BankSource> readBanks(const QString& hostRoot, const Progress& progress) {
    const QString questionSet = hostRoot + QLatin1Char('/') + q(tree::kQuestionSetFolder);
    const QString refsFolder = hostRoot + QLatin1Char('/') + q(tree::kReferencesFolder);
    const QString refSuffix = q(tree::kReferenceSuffix);
    std::set<QString> names;
    for (const QString& name : QDir(questionSet).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        names.insert(name);
    // The trainer finds a bank's reference folder whatever its letter case.
    for (const QString& name : QDir(refsFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // A reference folder is a bank name plus refSuffix, in any letter case; a name that is
        // only the suffix is skipped. A bank that matches a question-set folder apart from case is
        // not added twice, and the question-set spelling is kept.
        if (!name.endsWith(refSuffix, Qt::CaseInsensitive) || name.size() <= refSuffix.size())
            continue;
        const QString bank = name.chopped(refSuffix.size());
        const bool known = std::any_of(names.begin(), names.end(), [&](const QString& n) {
            return n.compare(bank, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            names.insert(bank);
    }
    std::vector<BankSource> banks;
    for (const QString& name : names) {
        BankSource bank;
        bank.name = *ansi(name, questionSet);
        const std::set<int> numbers =
            questionNumbers(questionSet + "/" + name, refsFolder + "/" + name + refSuffix);
        const QString what = QStringLiteral("Reading bank %1").arg(name);
        for (int number : numbers) {
            // Numbers outside 1 to 32767 are skipped because the number is stored as int16_t.
            // Progress still fires for a skipped number, but its done count counts only the
            // questions kept.
            if (number >= 1 && number <= 32767)
                bank.questions.push_back(readQuestion(bank.name, number));
            if (progress)
                progress(what, static_cast<qint64>(bank.questions.size()),
                         static_cast<qint64>(numbers.size()));
        }
        banks.push_back(std::move(bank));
    }
    return banks;
}

// The figures stay in their files, unmasked as they are copied: a school's run to hundreds of
// megabytes.
std::map<std::string, FileContent> readFigures(const QString& hostRoot) {
    std::map<std::string, FileContent> figures;
    const QDir store(hostRoot + QLatin1Char('/') + q(tree::kFigureStoreFolder));
    const QString extension = q(tree::kFigureExtension);
    // Only files directly in the figure store whose names end in the figure extension, in any
    // case, are taken.
    for (const QFileInfo& file : store.entryInfoList(QDir::Files)) {
        const QString name = file.fileName();
        if (!name.endsWith(extension, Qt::CaseInsensitive))
            continue;
        const std::string dataPath =
            tree::figureFile(*ansi(name.chopped(extension.size()), store.path()));
        // A figure over kFigureFileByteLimit, or one that cannot be read, throws DataError. The
        // limit is divided by 1024 * 1024 to state it in MiB, and readTree turns the error into a
        // BankError.
        if (file.size() > static_cast<qint64>(tree::kFigureFileByteLimit))
            throw DataError(dataPath,
                            "The figure is larger than the " +
                                std::to_string(tree::kFigureFileByteLimit / (1024 * 1024)) +
                                " MiB a figure file may be.");
        if (!file.isReadable())
            throw DataError(dataPath, "The file cannot be opened.");
        // The entry is keyed by the figure's name without its extension, in the tree's code page.
        // Its content stays in the file, given kJpegStart through withStart.
        figures[*ansi(name.chopped(extension.size()), store.path())] =
            FileContent::inFile(file.absoluteFilePath()).withStart(std::string(kJpegStart));
    }
    return figures;
}

} // namespace

DataSource readTree(const QString& hostRoot, const Progress& progress) {
    // A missing folder is refused before the data root is switched.
    if (!QFileInfo(hostRoot).isDir())
        throw BankError(hostRoot.toStdString() + ": no such folder");
    // Both guards are locals, so the override and the single listing of each folder last until
    // readTree returns or throws.
    const DataRootOverride rootOverride(hostRoot);
    // Every folder is listed at most once, however many names are looked up in it.
    const DataRootScope scope;
    DataSource source;
    try {
        // The code page is always read, but it is stored only when the tree has its own code-page
        // file; otherwise source.codePage keeps the value it was constructed with.
        const CodePage page = readTreeCodePage();
        if (dataFileExists(tree::codePageFile()))
            source.codePage = page;
        for (const std::string& categoryName : nameList(tree::categoryList())) {
            CategorySource category;
            category.name = categoryName;
            const std::string listPath = tree::testList(categoryName);
            // A category with no test-list file keeps tests as nullopt, which stays distinct from
            // a list that exists but names no tests.
            if (dataFileExists(listPath)) {
                category.tests.emplace();
                for (const std::string& testName : nameList(listPath)) {
                    TestSetSource test;
                    test.name = testName;
                    const std::string settingsPath = tree::testSettings(categoryName, testName);
                    if (dataFileExists(settingsPath)) {
                        FieldReader reader = FieldReader::open(settingsPath);
                        // Fills the emplaced settings field by field, as many fields as that
                        // container holds.
                        test.settings.emplace();
                        for (std::string& field : *test.settings)
                            field = reader.next();
                    }
                    const std::string linksPath = tree::questionLinks(categoryName, testName);
                    if (dataFileExists(linksPath))
                        test.links = readLinks(linksPath);
                    category.tests->push_back(std::move(test));
                }
            }
            source.categories.push_back(std::move(category));
        }
        source.disabled = readDisabled();
        // Banks and figures are read from the absolute path of hostRoot.
        source.banks = readBanks(QFileInfo(hostRoot).absoluteFilePath(), progress);
        source.figures = readFigures(QFileInfo(hostRoot).absoluteFilePath());
    } catch (const DataError& error) {
        throw BankError(std::string("the tree cannot be read: ") + error.what());
    }
    return source;
}

} // namespace examtrainer::bank
