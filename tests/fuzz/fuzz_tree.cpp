// One file of the small tree, its code page file among them, replaced by fuzzed bytes, then the
// road of a test without its windows: the catalogue, the settings, generateTest, the points
// total, the text load, answering, grading and the area texts. Only the program's own failures
// may come out, and a test that is drawn keeps to its tables.
#include "FuzzInput.h"
#include "catalogue/CatalogueFiles.h"
#include "catalogue/LevelTable.h"
#include "generation/TestGenerator.h"
#include "platform/AnsiText.h"
#include "platform/DataFile.h"
#include "platform/DataRoot.h"
#include "platform/Errors.h"
#include "platform/FieldReader.h"
#include "platform/TreeMap.h"
#include "results/Grading.h"
#include "support/DataTree.h"
#include "support/SmallTree.h"
#include "support/SpreadRandom.h"
#include "textstore/TestTexts.h"

#include <memory>

using namespace examtrainer;
using namespace examtrainer::fuzzing;
using examtrainer::testing::DataTree;
using examtrainer::testing::SpreadRandom;

namespace {

// The files a fuzzed input may stand in for; question 5 is in every test the tree gives.
const char* const kFiles[] = {"TestSets\\Categories\\Primary.txt",
                              "TestSets\\Categories\\Cat.txt",
                              "TestSets\\Cat\\MockSet\\TestData.txt",
                              "TestSets\\Cat\\MockSet\\QuestionLink.txt",
                              "QuestionSet\\Met\\Level\\Level4.txt",
                              "QuestionSet\\Met\\Points\\Points4.txt",
                              "QuestionSet\\Met\\Points\\Points16.txt",
                              "QuestionSet\\Met\\Ques\\Question4.txt",
                              "QuestionSet\\Met\\Ansd\\Answerd4.txt",
                              "QuestionSet\\Met\\Correct\\Correct4.txt",
                              "History\\Disabled.txt",
                              "Refs\\MetRef\\Q5\\Area.txt",
                              "CodePage.txt"};
constexpr std::size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

DataTree* tree = nullptr;
std::string originals[kFileCount];

std::string readBack(const char* treePath) {
    return readDataFile(tree::dataPath(treePath));
}

void runTest(ExamState& s) {
    readCategoryList(s);
    const std::string category = s.categoryNames[0];
    readTestList(s, category);
    const std::string test = s.testNames[0];
    storeTestSettings(s, readTestSettings(category, test));
    s.categoryName = category;
    s.allottedMinutes = allottedMinutesForConfirm(s.levelCode);

    SpreadRandom random;
    generateTest(s, test, random);
    sumTotalPoints(s);
    loadTestTexts(s);
    placeCorrectAnswers(s, random);

    std::size_t used = 0;
    while (used <= kLastSlot && !s.slotLevel[used].empty())
        ++used;
    for (std::size_t slot = 0; slot < used; ++slot) {
        const std::string& shown = s.slotShownCorrectLetter[slot];
        require(shown == "a" || shown == "b" || shown == "c" ||
                (shown == "d" && !s.slotAnswerTextD[slot].empty()));
        // Every other question answered right, the rest wrong.
        s.slotChosenLetter[slot] = slot % 2 == 0 ? shown : (shown == "a" ? "b" : "a");
        displayedText(s.slotQuestionText[slot]);
    }
    gradeAnswers(s);
    sumMarks(s);
    require(s.gradedQuestionCount == static_cast<int16_t>(used));
    gradedPercentage(s);
    gradedPassed(s);
    for (std::size_t slot = 0; slot < used; ++slot) {
        try {
            displayedText(
                FieldReader::open(tree::referenceFile(s.slotBank[slot], s.slotQuestionNumber[slot],
                                                      tree::ReferenceFile::Area))
                    .next());
        } catch (const DataError&) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tree = new DataTree();
    writeSmallTree(*tree);
    tree->write("CodePage.txt", "1252\r\n");
    for (std::size_t i = 0; i < kFileCount; ++i)
        originals[i] = readBack(kFiles[i]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t file = data[0] % kFileCount;
    tree->write(kFiles[file], bytesOf(data + 1, size - 1));
    auto state = std::make_unique<ExamState>();
    try {
        runTest(*state);
    } catch (const DataError&) {
    } catch (const QuestionShortage&) {
    }
    tree->write(kFiles[file], originals[file]);
    return 0;
}
