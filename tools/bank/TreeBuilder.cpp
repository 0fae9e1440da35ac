/*
 * Turns a DataSource into the whole data tree, held as a map from tree paths to file bytes, and
 * then hands that map to writeTreeFiles. buildTreeFiles adds the code page file, the catalogue,
 * the disabled list, each bank's question and reference files, and the masked figures. Each file
 * goes in through addFile, which refuses a second writer of one path. Each name that becomes a
 * folder or file name passes checkedName first. Any fault throws BankError while the map is still
 * being built.
 */
#include "TreeBuilder.h"

#include "BankError.h"
#include "FieldWriter.h"
#include "platform/DataRoot.h"
#include "textstore/TextCipher.h"

#include <cstring>
#include <set>

namespace examtrainer::bank {

namespace {

// Only a figure whose first four bytes equal these is taken, because the viewer writes exactly
// these bytes back over the mask.
const char* const kJpegStart = "\xFF\xD8\xFF\xE0";

void addFile(TreeFiles& files, const std::string& path, FileContent bytes) {
    // emplace keeps the first bytes when the path is already taken, so a clash is thrown here
    // instead of one writer's file being lost without notice.
    if (!files.emplace(path, std::move(bytes)).second)
        throw BankError(path + ": two parts of the source write this same file");
}

// Each link becomes one record line of four fields, in the order first, bank, question, last; an
// empty link list gives an empty file.
std::string links(const std::vector<LinkRecord>& records, const std::string& where) {
    std::string file;
    for (const LinkRecord& link : records)
        file += recordLine({std::to_string(link.first), link.bank, std::to_string(link.question),
                            std::to_string(link.last)},
                           where);
    return file;
}

// Primary.txt lists every category in source order, even one without tests, which gets no test
// list file of its own.
void addCatalogue(TreeFiles& files, const DataSource& source) {
    std::vector<std::string> categoryNames;
    std::set<std::string> seen;
    for (const CategorySource& category : source.categories) {
        const std::string where = "category \"" + category.name + "\"";
        checkedName(category.name, where);
        // A second category of the same name would write its test list to the same path, so it is
        // refused here with the category named.
        if (!seen.insert(category.name).second)
            throw BankError(where + ": listed twice");
        categoryNames.push_back(category.name);
        if (!category.tests)
            continue;

        std::vector<std::string> testNames;
        for (const TestSetSource& test : *category.tests) {
            const std::string testWhere = where + ", test \"" + test.name + "\"";
            // The test's files go under the folder named after the test plus Set, so that form of
            // the name is the one checked.
            checkedName(test.name + "Set", testWhere);
            testNames.push_back(test.name);
            const std::string folder = "TestSets\\" + category.name + "\\" + test.name + "Set\\";
            if (test.settings)
                addFile(files, folder + "TestData.txt",
                        recordLine({test.settings->begin(), test.settings->end()},
                                   testWhere + ", TestData.txt"));
            if (test.links)
                addFile(files, folder + "QuestionLink.txt",
                        links(*test.links, testWhere + ", QuestionLink.txt"));
        }
        addFile(files, "TestSets\\Categories\\" + category.name + ".txt",
                fieldLines(testNames, where + ", test list"));
    }
    addFile(files, "TestSets\\Categories\\Primary.txt", fieldLines(categoryNames, "category list"));
}

void addDisabledList(TreeFiles& files, const DataSource& source) {
    if (!source.disabled)
        return;
    std::string list;
    for (const DisabledRecord& record : *source.disabled)
        list += recordLine({std::to_string(record.question), record.bank}, "the disabled list");
    addFile(files, "History\\Disabled.txt", list);
}

// The question's own files carry its number less one.
std::string questionFile(const std::string& bank, const char* stem, int16_t number) {
    // Example: bank Math, stem \Ques\Question and question 5 give
    // QuestionSet\Math\Ques\Question4.txt, while the reference files of the same question go under
    // Refs\MathRef\Q5\.
    return "QuestionSet\\" + bank + stem + std::to_string(static_cast<int>(number) - 1) + ".txt";
}

// Enciphers a copy with the shared key, so question texts, answers and the key letter are stored
// enciphered, while level, points and reference files stay plain.
std::string enciphered(std::string text) {
    textCipher(text, kCipherKey);
    return text;
}

// Empty names stay as empty fields and are not checked; unless shortFile is set, the list is
// padded with empty fields or cut to kFigureListFields.
std::string figureListFile(const FigureList& list, const std::string& where) {
    std::vector<std::string> fields = list.names;
    for (const std::string& name : fields) {
        if (!name.empty())
            checkedName(name, where);
    }
    if (!list.shortFile)
        fields.resize(kFigureListFields);
    return fieldLines(fields, where);
}

void addQuestion(TreeFiles& files, const std::string& bank, const QuestionSource& q,
                 const std::string& named) {
    auto textFile = [&](const char* stem, const std::optional<std::string>& text) {
        if (text)
            addFile(files, questionFile(bank, stem, q.number), enciphered(*text));
    };
    if (q.level)
        addFile(files, questionFile(bank, "\\Level\\Level", q.number),
                fieldLines({*q.level}, named + ", level"));
    if (q.points)
        addFile(files, questionFile(bank, "\\Points\\Points", q.number),
                fieldLines({*q.points}, named + ", points"));
    textFile("\\Ques\\Question", q.question);
    if (q.answers) {
        static const char* const kStems[] = {"\\Ansa\\Answera", "\\Ansb\\Answerb",
                                             "\\Ansc\\Answerc", "\\Ansd\\Answerd"};
        std::vector<std::optional<std::string>> answers = *q.answers;
        // A three-answer question gets an empty fourth answer, so a file for answer d is still
        // written.
        if (answers.size() == 3)
            answers.emplace_back(std::string());
        for (std::size_t i = 0; i < answers.size(); ++i)
            textFile(kStems[i], answers[i]);
    }
    if (q.key) {
        if (*q.key != "a" && *q.key != "b" && *q.key != "c" && *q.key != "d")
            throw BankError(named + ", key: the key is one letter a to d, not \"" + *q.key + "\"");
        textFile("\\Correct\\Correct", q.key);
    }

    const std::string refs = "Refs\\" + bank + "Ref\\Q" + std::to_string(q.number) + "\\";
    if (q.area)
        addFile(files, refs + "Area.txt", fieldLines({*q.area}, named + ", area"));
    if (q.comments)
        addFile(files, refs + "Comments.txt", fieldLines({*q.comments}, named + ", comments"));
    if (q.figures)
        addFile(files, refs + "FigArray.txt", figureListFile(*q.figures, named + ", figures"));
    if (q.answerFigures)
        addFile(files, refs + "AnsFigArray.txt",
                figureListFile(*q.answerFigures, named + ", answer figures"));
}

void addBank(TreeFiles& files, const BankSource& bank) {
    const std::string where = "bank \"" + bank.name + "\"";
    checkedName(bank.name, where);
    // The bank name also forms its reference folder name, so both forms must be valid names.
    checkedName(bank.name + "Ref", where);
    std::set<int16_t> numbers;
    for (const QuestionSource& question : bank.questions) {
        const std::string named = where + ", question " + std::to_string(question.number);
        // Numbers below 1 are refused because the question files carry the number less one;
        // question 0 would write a file numbered -1.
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
        if (bytes.head(4) != kJpegStart)
            throw BankError(where + ": not a JPEG picture starting FF D8 FF E0 (a JFIF file)");
        // withStart puts the mask over the first four bytes, so the stored file does not open as a
        // picture until the viewer restores them.
        addFile(files, "FigFiles\\" + name + ".jpg", bytes.withStart("aaaa"));
    }
}

} // namespace

TreeFiles buildTreeFiles(const DataSource& source) {
    TreeFiles files;
    // A source that names no code page makes a tree that names none, as trees always were.
    if (source.codePage)
        addFile(files, codePageFilePath().substr(std::strlen(kDataRoot)),
                fieldLines({std::to_string(codePageNumber(*source.codePage))}, "the code page"));
    addCatalogue(files, source);
    addDisabledList(files, source);
    std::set<std::string> banks;
    for (const BankSource& bank : source.banks) {
        // Banks are refused by name here because addBank only checks question numbers within one
        // bank.
        if (!banks.insert(bank.name).second)
            throw BankError("bank \"" + bank.name + "\": described twice");
        addBank(files, bank);
    }
    addFigures(files, source);
    return files;
}

void writeTree(const DataSource& source, const QString& hostRoot) {
    // The tree is built completely before writing starts, so a BankError from the source leaves
    // the folder on disk untouched.
    writeTreeFiles(buildTreeFiles(source), hostRoot, codePageOf(source));
}

} // namespace examtrainer::bank
