#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The map of a data tree: where every file lies under the data root, and how much of each the
// trainer reads. The trainer, its printed report and review, the bank tool, the editor and the
// tests all build their paths and bounds here, so that the checker and the writer of a tree can
// never drift from what the trainer reads.
namespace examtrainer::tree {

// Data paths are written the way the trees are authored: "C:\Com\" followed by backslash-separated
// names. On this host the data root stands for a folder of our own (see DataRoot.h).
inline constexpr std::string_view kDataRoot = "C:\\Com\\";

// The top folders of a tree, and the endings its names carry.
inline constexpr std::string_view kTestSetsFolder = "TestSets";
inline constexpr std::string_view kQuestionSetFolder = "QuestionSet";
inline constexpr std::string_view kReferencesFolder = "Refs";
inline constexpr std::string_view kFigureStoreFolder = "FigFiles";
inline constexpr std::string_view kHistoryFolder = "History";
// A test set's folder is its test name with "Set" after it, without a separator; a bank's
// reference folder is the bank name with "Ref".
inline constexpr std::string_view kTestSetSuffix = "Set";
inline constexpr std::string_view kReferenceSuffix = "Ref";
// A question's reference folder is "Q" and its number.
inline constexpr std::string_view kReferenceFolderPrefix = "Q";
inline constexpr std::string_view kFigureExtension = ".jpg";
// The category list and the categories' test lists lie in one folder of TestSets.
inline constexpr std::string_view kCategoriesFolder = "Categories";
inline constexpr std::string_view kCategoryListFile = "Primary.txt";
inline constexpr std::string_view kListExtension = ".txt";

// Every path below: the data path ("C:\Com\...") of the file or folder; folders end with a
// backslash.
std::string categoryList();
std::string testList(const std::string& category);
std::string categoryFolder(const std::string& category);
std::string testSetFolder(const std::string& category, const std::string& test);
std::string testSettings(const std::string& category, const std::string& test);
std::string questionLinks(const std::string& category, const std::string& test);
std::string disabledList();
// The file that says which code page the tree's texts are in.
std::string codePageFile();

// The per-question files of a bank. Question number n lives in the files numbered n - 1,
// written without leading zeros.
enum class BankFile { Level, Points, Question, AnswerA, AnswerB, AnswerC, AnswerD, Key };
inline constexpr BankFile kAnswerFiles[] = {BankFile::AnswerA, BankFile::AnswerB, BankFile::AnswerC,
                                            BankFile::AnswerD};
std::string bankFolder(const std::string& bank);
std::string bankFile(const std::string& bank, BankFile file, int16_t questionNumber);

// The reference folder of a question carries the question number itself, not less one. The
// review names it from the number a results row shows, as text.
enum class ReferenceFile { Area, Comments, Figures, AnswerFigures };
std::string referencesFolder(const std::string& bank);
std::string referenceFolder(const std::string& bank, std::string_view questionNumber);
std::string referenceFolder(const std::string& bank, int16_t questionNumber);
std::string referenceFile(const std::string& bank, int16_t questionNumber, ReferenceFile file);
std::string referenceFile(const std::string& bank, std::string_view questionNumber,
                          ReferenceFile file);

std::string figureFile(const std::string& name);

// A data path without its "C:\Com\": the path below the root, as a tree is written; and the
// data path of such a path.
std::string belowRoot(std::string_view dataPath);
std::string dataPath(std::string_view pathBelowRoot);

// How much of the data is read. Tables hold these many entries (indices 0 to count - 1).

// Names of the category list and of a category's test list.
inline constexpr std::size_t kListedNames = 201;
// Records of a test set's QuestionLink.txt that are read at all.
inline constexpr std::size_t kLinkRecordsRead = 2001;
// Linked questions whose level and points are read.
inline constexpr std::size_t kLinkedQuestionsRead = 1501;
// Links the drawing of a test takes its candidates from, and disabled records it consults.
inline constexpr std::size_t kLinksDrawn = 501;
// Records of the disabled list that are read.
inline constexpr std::size_t kDisabledRecordsRead = 1501;
// Fields of a figure list file; anything after them is never read.
inline constexpr int kFigureListFields = 11;

// The largest data file the trainer reads. Real field files and question texts are a few
// kilobytes at most; a file beyond this is a damaged or foreign one, and reading it whole could
// exhaust the memory.
inline constexpr std::size_t kDataFileByteLimit = 4 * 1024 * 1024;
// The largest figure file the viewer reads. Figures are pictures, not texts: scanned charts and
// photographs run to several megabytes, far past the cap of the other data files, yet a file of
// more than this is no picture a candidate's window could show.
inline constexpr std::size_t kFigureFileByteLimit = 32 * 1024 * 1024;

// The most characters of one stored text that a window or the printed report puts out. Laying
// out a text costs about a microsecond a character, for every display; real questions, answers
// and area texts are a few hundred characters, and a damaged file of megabytes would freeze the
// window. The review shows more of a background text, which is written to be long.
inline constexpr std::size_t kDisplayedTextLimit = 1000;
inline constexpr std::size_t kBackgroundTextLimit = 8 * kDisplayedTextLimit;

} // namespace examtrainer::tree
