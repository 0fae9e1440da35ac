#pragma once

// The checker's own parts, shared by the units that hold its checks, one kind of check a unit:
// places, catalogue, test sets, questions, figures, drawing, coverage and the disabled list.
#include "TreeCheck.h"

#include "BankError.h"
#include "DrawSimulation.h"
#include "FigureFiles.h"
#include "catalogue/CatalogueFiles.h"
#include "catalogue/LevelTable.h"
#include "generation/DrawingSteps.h"
#include "generation/IndexFiles.h"
#include "generation/TestLayout.h"
#include "platform/AnsiText.h"
#include "platform/CodePage.h"
#include "platform/DataFile.h"
#include "platform/DataFileMemory.h"
#include "platform/DataRoot.h"
#include "platform/Errors.h"
#include "platform/FieldReader.h"
#include "platform/FileStart.h"
#include "platform/NumberText.h"
#include "platform/TreeMap.h"
#include "review/FigureStore.h"
#include "state/ExamState.h"
#include "textstore/TextCipher.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace examtrainer::bank::checking {

inline const QString kNotPrepared =
    QStringLiteral("\"A Test-set has not been prepared for this test!\"");
// The names of a tree are far shorter than this; a longer one the data asks for is shown by its
// start.
constexpr qsizetype kLongestShownName = 120;
inline const QString kNoReference = QStringLiteral("\"There is no refference for this question.\"");

// Data texts are bytes in the tree's code page; the report is for people.
inline QString q(const std::string& ansi) {
    return fromAnsi(ansi);
}

// A data text in quotes, made fit for one line of the report.
inline QString inQuotes(const std::string& ansi) {
    return quotedData(fromAnsi(ansi));
}

// A message of another library as a sentence of the report: Qt's decoder messages start with
// a capital letter but end without a full stop.
inline QString sentence(const std::string& text) {
    QString s = QString::fromStdString(text).trimmed();
    if (!s.isEmpty() && !s.endsWith(QLatin1Char('.')))
        s += QLatin1Char('.');
    return s;
}

// The readers' sentences quote the field at fault as it stands, line ends and megabytes alike.
inline QString problemOf(const std::string& problem) {
    return readerSentence(q(problem));
}
inline QString problemOf(const DataError& error) {
    return problemOf(error.problem());
}

enum class Presence { Present, Missing, OutsideRoot };

// Where the first field of an Area.txt or Comments.txt is cut before the end of its text.
enum class Cut { None, Comma, LineEnd };

inline Cut cutOfFirstField(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t'))
        ++i;
    if (i < bytes.size() && bytes[i] == '"')
        return Cut::None;
    const std::size_t end = bytes.find_first_of(",\r\n", i);
    if (end == std::string::npos)
        return Cut::None;
    const std::size_t more = bytes.find_first_not_of(" \t\r\n,", end);
    if (more == std::string::npos)
        return Cut::None;
    return bytes[end] == ',' ? Cut::Comma : Cut::LineEnd;
}

// The level and points of one question, read once however many links name it.
struct QuestionInfo {
    bool exists = false;
    std::optional<std::string> level;
    std::optional<std::string> points;
};

using QuestionKey = std::pair<std::string, int16_t>;

class TreeChecker {
public:
    TreeChecker(const QString& hostRoot, const CheckOptions& options)
        : root_(QFileInfo(hostRoot).absoluteFilePath()), options_(options) {}

    CheckReport run() {
        const DataRootOverride rootOverride(root_);
        const DataRootScope scope;
        checkCodePage();
        checkCatalogue();
        checkDisabledList();
        return std::move(report_);
    }

    // The tree is the one the installed, sealed DataFileMemory holds; the host is not looked at.
    void treeInMemory() { inMemory_ = true; }

    CheckReport runQuestions(const std::string& bank, const std::vector<int16_t>& numbers) {
        const DataRootOverride rootOverride(root_);
        const DataRootScope scope;
        for (const int16_t number : numbers) {
            const QuestionInfo& info = question(bank, number);
            if (!info.exists)
                report_.error(where(tree::bankFile(bank, tree::BankFile::Level, number)),
                              QStringLiteral("The question has neither a level nor a points "
                                             "file."));
            checkQuestionFiles(bank, number);
        }
        return std::move(report_);
    }

private:
    // --- Places -----------------------------------------------------------------------------

    // The path under the data root that people find the data path at: the host's names where
    // the trainer's mapping finds them, the asked names where it does not.
    QString where(const std::string& dataPath) const;

    // Looks the data path up as the trainer does. A name that the trainer finds only because
    // letter case is ignored is reported where it lies: on a host that matches names exactly it
    // would be missing.
    Presence locate(const std::string& dataPath, bool folder = false);

    void reportCaseOnlyNames(const std::string& dataPath, const QString& host, bool folder);

    // --- Code page ----------------------------------------------------------------------------

    void checkCodePage();

    // --- Catalogue ----------------------------------------------------------------------------

    void checkCatalogue();

    // The names the start screen lists: those before the first empty one.
    std::vector<std::string> listedNames(const Table<Text, 200>& names, const std::string& path);

    void checkCategory(const std::string& category, const std::string& listOfCategories);

    // --- Test sets ----------------------------------------------------------------------------

    void checkTestSet(const std::string& category, const std::string& test,
                      const std::string& listPath);

    std::optional<TestSettings> checkSettings(const std::string& category, const std::string& test);

    // Reads the links as the trainer does, checks every question they can reach and fills the
    // link and candidate tables of state. False when no test can be drawn from them.
    bool checkLinks(ExamState& state, const std::string& test);

    // How many links the trainer takes: those up to the first with an empty bank name.
    std::size_t usableLinks(const ExamState& state, const QString& file);

    // Whether the trainer can take that many links, and which of them it never draws; false
    // when no test can be drawn.
    bool checkLinkCount(const ExamState& state, std::size_t usable, const QString& file);

    // Reads the level and points of every linked question into the link table of state; false
    // when not every one can be read.
    bool checkLinkedQuestions(ExamState& state, std::size_t usable, const QString& file);

    // The candidates are the questions a drawing can reach: only their texts, references and
    // figures can ever be shown.
    void checkCandidates(ExamState& state);

    // A bank that the links name in another letter case than its folders is found only where
    // letter case is ignored. The author mends the records that ask for it, so they are reported,
    // not the folders.
    void reportBanksInOtherCase(const ExamState& state, std::size_t records, const QString& file);

    // --- Questions ----------------------------------------------------------------------------

    const QuestionInfo& question(const std::string& bank, int16_t number);

    void checkLevel(const std::string& level, const QString& file);

    void checkPoints(const std::string& points, const QString& file);

    // The texts, references and figures of a question that a drawing can reach.
    void checkQuestionFiles(const std::string& bank, int16_t number);

    void checkTexts(const std::string& bank, int16_t number);

    void checkReferences(const std::string& bank, int16_t number);

    // Area.txt (optional: the results show an empty cell) or Comments.txt (required: without
    // it the review refuses the question). Only the first field of either is ever shown.
    void checkReferenceText(const std::string& path, bool comments);

    // --- Figures ------------------------------------------------------------------------------

    void checkFigureList(const std::string& path);

    // The trainer labels each entry by its own field, so an empty field before a filled one only
    // leaves its label out of the list; the files are written with the filled fields first, and
    // an author who leaves a gap most likely meant another order.
    void checkFigureListGaps(const std::vector<std::string>& fields, const QString& file);

    static QString listed(QStringList items, const char* last = "and");

    // Follows the figure window step by step: what it refuses to show is reported as refused,
    // and a picture is decoded only where the window would decode it.
    void checkFigure(const std::string& name, const QString& listFile);

    // --- Drawing ------------------------------------------------------------------------------

    // Puts the targets of the test set beside what its links offer, as generation does before
    // it draws. False when that already decides every drawing.
    bool drawingReady(ExamState& state, const TestSettings& settings, const std::string& test);

    DrawingSummary draw(const ExamState& state, const std::string& test);

    // --- Coverage -----------------------------------------------------------------------------

    static QString recordsText(const std::vector<std::size_t>& records);

    // The chance of a count of at most `count` where `mean` is to be expected, counts being
    // Poisson: how unlikely a question drawn that seldom is, if it were drawn like the others.
    static double chanceOfAtMost(int count, double mean);

    // A question that the drawing never takes, or takes far less often than the others of its
    // level, is one that candidates (almost) never see, whatever the author meant by linking it.
    // The drawings are many enough that the chance of a question drawn as often as the others
    // coming out that low is below one in a billion.
    void checkCoverage(ExamState& state, const Coverage& coverage, const QString& linkFile);

    // A question linked twice can show twice in one test, unless the drawing never takes all
    // but one of its links (a link where the drawing never looks keeps a question drawable).
    void checkDuplicates(ExamState& state, const Coverage* coverage, const QString& linkFile);

    // --- Disabled list ------------------------------------------------------------------------

    void checkDisabledList();

    // A hint for a disabled record whose bank differs from a linked one only in letter case,
    // which the disabled list does not forgive.
    QString linkedUnderOtherCase(const std::string& bank, int16_t number) const;

    QString root_;
    bool inMemory_ = false;
    const CheckOptions& options_;
    // The files every drawing reads (settings, links, levels and points, the disabled list),
    // kept as the check reads them: the drawings are served from here.
    DataFileMemory memory_;
    CheckReport report_;
    std::set<std::pair<std::string, std::string>> testSetsSeen_;
    std::map<QuestionKey, QuestionInfo> questions_;
    std::set<QuestionKey> filesChecked_;
    std::set<std::string> figuresChecked_;
    std::set<QuestionKey> linked_;
    // The records (from 1) that link each question of the test set being checked, among the 501
    // the drawing looks at.
    std::map<QuestionKey, std::vector<std::size_t>> linksOfQuestion_;
    // Folders under the data root whose letter case is reported on the links that ask for them.
    std::set<QString> linkedFolders_;
};

} // namespace examtrainer::bank::checking
