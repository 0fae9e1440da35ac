/*
 * Turns a DataSource into the files of a data tree, keyed by path below the tree root, and writes
 * them. buildTreeFiles adds the code page file when one is named, then the category and test lists
 * with their TestData and QuestionLink files, the disabled list, each bank's question files and
 * finally the figures. Every file passes through addFile, names pass through checkedName, and
 * faults throw BankError naming the category, test, bank or question. Question texts, answers and
 * keys are enciphered; level, points, area, comments and figure lists are written as plain fields.
 */
#include "TreeBuilder.h"

#include "BankError.h"
#include "FieldWriter.h"
#include "platform/TreeMap.h"
#include "review/FigureStore.h"
#include "textstore/TextCipher.h"

#include <set>

namespace examtrainer::bank {

namespace {

void addFile(TreeFiles& files, const std::string& path, FileContent bytes) {
    // A second file for the same path throws instead of replacing the first, so two parts of the
    // source that map to one path are caught.
    if (!files.emplace(path, std::move(bytes)).second)
        throw BankError(path + ": two parts of the source write this same file");
}

std::string links(const std::vector<LinkRecord>& records, const std::string& where) {
    std::string file;
    // Each record becomes one line of four fields in the order first, bank, question, last.
    for (const LinkRecord& link : records)
        file += recordLine({std::to_string(link.first), link.bank, std::to_string(link.question),
                            std::to_string(link.last)},
                           where);
    return file;
}

void addCatalogue(TreeFiles& files, const DataSource& source) {
    std::vector<std::string> categoryNames;
    std::set<std::string> seen;
    for (const CategorySource& category : source.categories) {
        const std::string where = "category \"" + category.name + "\"";
        checkedName(category.name, where);
        // A category listed twice is rejected before any of its test files are added.
        if (!seen.insert(category.name).second)
            throw BankError(where + ": listed twice");
        categoryNames.push_back(category.name);
        // Without tests the category is still listed, but it gets no test list file.
        if (!category.tests)
            continue;

        std::vector<std::string> testNames;
        for (const TestSetSource& test : *category.tests) {
            const std::string testWhere = where + ", test \"" + test.name + "\"";
            checkedName(test.name + "Set", testWhere);
            testNames.push_back(test.name);
            if (test.settings)
                addFile(files, tree::belowRoot(tree::testSettings(category.name, test.name)),
                        recordLine({test.settings->begin(), test.settings->end()},
                                   testWhere + ", TestData.txt"));
            if (test.links)
                addFile(files, tree::belowRoot(tree::questionLinks(category.name, test.name)),
                        links(*test.links, testWhere + ", QuestionLink.txt"));
        }
        // The test list is written even when tests is an empty list: fieldLines of no names gives
        // an empty file.
        addFile(files, tree::belowRoot(tree::testList(category.name)),
                fieldLines(testNames, where + ", test list"));
    }
    // The category list is always written, and it is empty when there are no categories.
    addFile(files, tree::belowRoot(tree::categoryList()),
            fieldLines(categoryNames, "category list"));
}

void addDisabledList(TreeFiles& files, const DataSource& source) {
    // When the disabled list is absent there is no file; an empty list gives an empty file.
    if (!source.disabled)
        return;
    std::string list;
    for (const DisabledRecord& record : *source.disabled)
        list += recordLine({std::to_string(record.question), record.bank}, "the disabled list");
    addFile(files, tree::belowRoot(tree::disabledList()), list);
}

std::string questionFile(const std::string& bank, tree::BankFile file, int16_t number) {
    return tree::belowRoot(tree::bankFile(bank, file, number));
}

std::string referencePath(const std::string& bank, int16_t number, tree::ReferenceFile file) {
    return tree::belowRoot(tree::referenceFile(bank, number, file));
}

// textCipher works in place, so the text is taken by value and the caller's string is left as it
// was.
std::string enciphered(std::string text) {
    textCipher(text, kCipherKey);
    return text;
}

std::string figureListFile(const FigureList& list, const std::string& where) {
    std::vector<std::string> fields = list.names;
    // Empty names are blank slots in the list and skip the name check.
    for (const std::string& name : fields) {
        if (!name.empty())
            checkedName(name, where);
    }
    // A full list is padded with empty fields: three names give eleven lines, eight of them empty.
    // A short list keeps its own length.
    if (!list.shortFile)
        fields.resize(tree::kFigureListFields);
    return fieldLines(fields, where);
}

void addQuestion(TreeFiles& files, const std::string& bank, const QuestionSource& q,
                 const std::string& named) {
    auto textFile = [&](tree::BankFile file, const std::optional<std::string>& text) {
        if (text)
            addFile(files, questionFile(bank, file, q.number), enciphered(*text));
    };
    if (q.level)
        addFile(files, questionFile(bank, tree::BankFile::Level, q.number),
                fieldLines({*q.level}, named + ", level"));
    if (q.points)
        addFile(files, questionFile(bank, tree::BankFile::Points, q.number),
                fieldLines({*q.points}, named + ", points"));
    textFile(tree::BankFile::Question, q.question);
    if (q.answers) {
        std::vector<std::optional<std::string>> answers = *q.answers;
        // An empty text is added so that answer d still gets its file, enciphered like the others.
        if (answers.size() == 3)
            answers.emplace_back(std::string());
        for (std::size_t i = 0; i < answers.size(); ++i)
            textFile(tree::kAnswerFiles[i], answers[i]);
    }
    if (q.key) {
        // Only a single lowercase letter passes; "A" or "ab" throws.
        if (*q.key != "a" && *q.key != "b" && *q.key != "c" && *q.key != "d")
            throw BankError(named + ", key: the key is one letter a to d, not \"" + *q.key + "\"");
        textFile(tree::BankFile::Key, q.key);
    }

    using tree::ReferenceFile;
    if (q.area)
        addFile(files, referencePath(bank, q.number, ReferenceFile::Area),
                fieldLines({*q.area}, named + ", area"));
    if (q.comments)
        addFile(files, referencePath(bank, q.number, ReferenceFile::Comments),
                fieldLines({*q.comments}, named + ", comments"));
    if (q.figures)
        addFile(files, referencePath(bank, q.number, ReferenceFile::Figures),
                figureListFile(*q.figures, named + ", figures"));
    if (q.answerFigures)
        addFile(files, referencePath(bank, q.number, ReferenceFile::AnswerFigures),
                figureListFile(*q.answerFigures, named + ", answer figures"));
}

void addBank(TreeFiles& files, const BankSource& bank) {
    const std::string where = "bank \"" + bank.name + "\"";
    checkedName(bank.name, where);
    // The bank name is checked both alone and with tree::kReferenceSuffix appended.
    checkedName(bank.name + std::string(tree::kReferenceSuffix), where);
    std::set<int16_t> numbers;
    for (const QuestionSource& question : bank.questions) {
        const std::string named = where + ", question " + std::to_string(question.number);
        // Numbers must be 1 or more and unique within this bank; another bank may use the same
        // numbers.
        if (question.number < 1)
            throw BankError(named + ": question numbers start at 1");
        if (!numbers.insert(question.number).second)
            throw BankError(named + ": the number is used twice");
        addQuestion(files, bank.name, question, named);
    }
}

// Figures are stored with their first four bytes masked; the viewer restores them to show one.
void addFigures(TreeFiles& files, const DataSource& source) {
    for (const auto& [name, bytes] : source.figures) {
        const std::string where = "figure \"" + name + "\"";
        checkedName(name, where);
        // head(4) reads only four bytes, so checking a large figure does not load it; those bytes
        // must equal kJpegStart.
        if (bytes.head(4) != kJpegStart)
            throw BankError(where + ": not a JPEG picture starting FF D8 FF E0 (a JFIF file)");
        // withStart lays kMaskedFigureStart over the first bytes, and for file-backed figures this
        // happens only as the file is copied.
        addFile(files, tree::belowRoot(tree::figureFile(name)),
                bytes.withStart(std::string(kMaskedFigureStart)));
    }
}

} // namespace

TreeFiles buildTreeFiles(const DataSource& source) {
    TreeFiles files;
    // A source that names no code page makes a tree that names none, as trees always were.
    if (source.codePage)
        addFile(files, tree::belowRoot(tree::codePageFile()),
                fieldLines({std::to_string(codePageNumber(*source.codePage))}, "the code page"));
    // Parts are added in this order, so a fault in an earlier part is reported before any in a
    // later one.
    addCatalogue(files, source);
    addDisabledList(files, source);
    std::set<std::string> banks;
    for (const BankSource& bank : source.banks) {
        // Bank names must be distinct across the whole source, not just within one category.
        if (!banks.insert(bank.name).second)
            throw BankError("bank \"" + bank.name + "\": described twice");
        addBank(files, bank);
    }
    addFigures(files, source);
    return files;
}

void writeTree(const DataSource& source, const QString& hostRoot) {
    // writeTreeFiles gets the source's page, which is the default page when the source names none.
    writeTreeFiles(buildTreeFiles(source), hostRoot, codePageOf(source));
}

} // namespace examtrainer::bank
