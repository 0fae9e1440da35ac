/*
 * Builds each data path of the tree by handing its pieces to one variadic helper, which appends
 * them after the root into a single reserved string. Bank files take their folder and name prefix
 * from the file kind, and reference files take their file name from theirs; belowRoot and dataPath
 * convert between data paths and paths below the root.
 */
#include "TreeMap.h"

namespace examtrainer::tree {

namespace {

// Paths are built in one buffer: a drawing makes thousands of them.
template <typename... Parts> std::string path(const Parts&... parts) {
    std::string built;
    // The fold expression adds the root's length to every part's length, so the one reserve covers
    // the whole path and the appends that follow never reallocate.
    built.reserve((kDataRoot.size() + ... + std::string_view(parts).size()));
    built += kDataRoot;
    (built += ... += std::string_view(parts));
    return built;
}

// Each stem starts with a backslash, because it follows the bank name directly, and holds the
// file's folder and then its name prefix, to which the question number is appended.
std::string_view stem(BankFile file) {
    switch (file) {
    case BankFile::Level:
        return "\\Level\\Level";
    case BankFile::Points:
        return "\\Points\\Points";
    case BankFile::Question:
        return "\\Ques\\Question";
    case BankFile::AnswerA:
        return "\\Ansa\\Answera";
    case BankFile::AnswerB:
        return "\\Ansb\\Answerb";
    case BankFile::AnswerC:
        return "\\Ansc\\Answerc";
    case BankFile::AnswerD:
        return "\\Ansd\\Answerd";
    case BankFile::Key:
        return "\\Correct\\Correct";
    }
    // Reached only for a value outside the enumerators; the empty view then adds nothing to the
    // path.
    return {};
}

std::string_view name(ReferenceFile file) {
    switch (file) {
    case ReferenceFile::Area:
        return "Area.txt";
    case ReferenceFile::Comments:
        return "Comments.txt";
    case ReferenceFile::Figures:
        return "FigArray.txt";
    case ReferenceFile::AnswerFigures:
        return "AnsFigArray.txt";
    }
    return {};
}

} // namespace

std::string categoryList() {
    return path(kTestSetsFolder, "\\", kCategoriesFolder, "\\", kCategoryListFile);
}

std::string testList(const std::string& category) {
    return path(kTestSetsFolder, "\\", kCategoriesFolder, "\\", category, kListExtension);
}

std::string categoryFolder(const std::string& category) {
    return path(kTestSetsFolder, "\\", category, "\\");
}

std::string testSetFolder(const std::string& category, const std::string& test) {
    return path(kTestSetsFolder, "\\", category, "\\", test, kTestSetSuffix, "\\");
}

std::string testSettings(const std::string& category, const std::string& test) {
    return testSetFolder(category, test) + "TestData.txt";
}

std::string questionLinks(const std::string& category, const std::string& test) {
    return testSetFolder(category, test) + "QuestionLink.txt";
}

std::string disabledList() {
    return path(kHistoryFolder, "\\Disabled.txt");
}

std::string codePageFile() {
    return path("CodePage.txt");
}

std::string bankFolder(const std::string& bank) {
    return path(kQuestionSetFolder, "\\", bank, "\\");
}

std::string bankFile(const std::string& bank, BankFile file, int16_t questionNumber) {
    // Question 3's key in bank B is C:\Com\QuestionSet\B\Correct\Correct2.txt, and question 0
    // gives Correct-1.txt.
    return path(kQuestionSetFolder, "\\", bank, stem(file),
                std::to_string(static_cast<int>(questionNumber) - 1), ".txt");
}

std::string referencesFolder(const std::string& bank) {
    return path(kReferencesFolder, "\\", bank, kReferenceSuffix, "\\");
}

std::string referenceFolder(const std::string& bank, std::string_view questionNumber) {
    return path(kReferencesFolder, "\\", bank, kReferenceSuffix, "\\", kReferenceFolderPrefix,
                questionNumber, "\\");
}

// The number is written as plain decimal text, so 12 gives Q12, the same folder the text form
// names.
std::string referenceFolder(const std::string& bank, int16_t questionNumber) {
    return referenceFolder(bank, std::to_string(questionNumber));
}

std::string referenceFile(const std::string& bank, int16_t questionNumber, ReferenceFile file) {
    return referenceFile(bank, std::to_string(questionNumber), file);
}

std::string referenceFile(const std::string& bank, std::string_view questionNumber,
                          ReferenceFile file) {
    return path(kReferencesFolder, "\\", bank, kReferenceSuffix, "\\", kReferenceFolderPrefix,
                questionNumber, "\\", name(file));
}

std::string figureFile(const std::string& name) {
    return path(kFigureStoreFolder, "\\", name, kFigureExtension);
}

std::string belowRoot(std::string_view dataPath) {
    // Only an exact leading root is removed; any other path, one in different letter case
    // included, comes back unchanged.
    if (dataPath.substr(0, kDataRoot.size()) == kDataRoot)
        dataPath.remove_prefix(kDataRoot.size());
    return std::string(dataPath);
}

std::string dataPath(std::string_view pathBelowRoot) {
    return path(pathBelowRoot);
}

} // namespace examtrainer::tree
