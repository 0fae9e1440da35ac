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

namespace examtrainer::bank {

namespace {

const QString kNotPrepared = QStringLiteral("\"A Test-set has not been prepared for this test!\"");
// The names of a tree are far shorter than this; a longer one the data asks for is shown by its
// start.
constexpr qsizetype kLongestShownName = 120;
const QString kNoReference = QStringLiteral("\"There is no refference for this question.\"");

// Data texts are bytes in the tree's code page; the report is for people.
QString q(const std::string& ansi) {
    return fromAnsi(ansi);
}

// A data text in quotes, made fit for one line of the report.
QString inQuotes(const std::string& ansi) {
    return quotedData(fromAnsi(ansi));
}

// A message of another library as a sentence of the report: Qt's decoder messages start with
// a capital letter but end without a full stop.
QString sentence(const std::string& text) {
    QString s = QString::fromStdString(text).trimmed();
    if (!s.isEmpty() && !s.endsWith(QLatin1Char('.')))
        s += QLatin1Char('.');
    return s;
}

// The readers' sentences quote the field at fault as it stands, line ends and megabytes alike.
QString problemOf(const std::string& problem) {
    return readerSentence(q(problem));
}
QString problemOf(const DataError& error) {
    return problemOf(error.problem());
}

enum class Presence { Present, Missing, OutsideRoot };

// Where the first field of an Area.txt or Comments.txt is cut before the end of its text.
enum class Cut { None, Comma, LineEnd };

Cut cutOfFirstField(const std::string& bytes) {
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
    QString where(const std::string& dataPath) const {
        const std::optional<QString> host = mapDataPath(dataPath);
        QString path;
        if (host && host->startsWith(root_ + QLatin1Char('/'))) {
            path = host->mid(root_.size() + 1);
        } else {
            // The asked names come from the data, where a damaged list may hold a name of
            // megabytes.
            QStringList names = q(tree::belowRoot(dataPath)).split(QLatin1Char('\\'));
            for (QString& name : names)
                name = shortened(name, kLongestShownName);
            path = names.join(QLatin1Char('/'));
        }
        if (!dataPath.empty() && dataPath.back() == '\\' && !path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        return path;
    }

    // Looks the data path up as the trainer does. A name that the trainer finds only because
    // letter case is ignored is reported where it lies: on a host that matches names exactly it
    // would be missing.
    Presence locate(const std::string& dataPath, bool folder = false) {
        if (inMemory_ && !folder) {
            if (!exactHostPath(dataPath))
                return Presence::OutsideRoot;
            return dataFileExists(dataPath) ? Presence::Present : Presence::Missing;
        }
        const std::optional<QString> host = mapDataPath(dataPath);
        if (!host)
            return Presence::OutsideRoot;
        reportCaseOnlyNames(dataPath, *host, folder);
        const QFileInfo info(*host);
        return (folder ? info.isDir() : info.isFile()) ? Presence::Present : Presence::Missing;
    }

    void reportCaseOnlyNames(const std::string& dataPath, const QString& host, bool folder) {
        if (!host.startsWith(root_ + QLatin1Char('/')))
            return;
        static const QRegularExpression separator(QStringLiteral("[\\\\/]"));
        QStringList asked;
        for (const QString& name : q(tree::belowRoot(dataPath)).split(separator)) {
            if (!name.isEmpty() && name != QLatin1String("."))
                asked << name;
        }
        const QStringList found = host.mid(root_.size() + 1).split(QLatin1Char('/'));
        if (asked.size() != found.size())
            return;
        QString path;
        for (qsizetype k = 0; k < found.size(); ++k) {
            path += (k == 0 ? QString() : QStringLiteral("/")) + found[k];
            if (asked[k] == found[k] || !QFileInfo::exists(root_ + QLatin1Char('/') + path))
                continue;
            const bool isFolder = folder || k + 1 < found.size();
            // A bank's folders are asked for by the links, which are reported instead.
            if (isFolder && linkedFolders_.count(path + QLatin1Char('/')))
                continue;
            report_.warning(path + (isFolder ? QStringLiteral("/") : QString()),
                            QStringLiteral("The trainer asks for \"%1\", which matches this name "
                                           "only where letter case is ignored.")
                                .arg(asked[k]));
        }
    }

    // --- Code page ----------------------------------------------------------------------------

    void checkCodePage() {
        const std::string path = tree::codePageFile();
        locate(path);
        try {
            readTreeCodePage();
        } catch (const DataError& error) {
            report_.error(where(path),
                          problemOf(error) + QStringLiteral(" The trainer cannot start: it would "
                                                            "show every text of the tree wrong."));
        }
    }

    // --- Catalogue ----------------------------------------------------------------------------

    void checkCatalogue() {
        const std::string path = tree::categoryList();
        locate(path);
        const auto state = std::make_unique<ExamState>();
        try {
            readCategoryList(*state);
        } catch (const DataError& error) {
            report_.error(where(path),
                          problemOf(error) + QStringLiteral(" The trainer cannot start without "
                                                            "its list of categories."));
            return;
        }
        std::set<std::string> seen;
        for (const std::string& category : listedNames(state->categoryNames, path)) {
            if (seen.insert(category).second)
                checkCategory(category, path);
        }
    }

    // The names the start screen lists: those before the first empty one.
    std::vector<std::string> listedNames(const Table<Text, 200>& names, const std::string& path) {
        std::vector<std::string> listed;
        std::size_t i = 0;
        while (i < names.size() && !names[i].empty())
            listed.push_back(names[i++]);
        std::size_t hidden = 0;
        for (std::size_t j = i; j < names.size(); ++j)
            hidden += names[j].empty() ? 0 : 1;
        if (hidden > 0)
            report_.warning(where(path),
                            QStringLiteral("Name %1 is empty, so the %2 after it %3 never listed.")
                                .arg(i + 1)
                                .arg(counted(hidden, "name", "names"))
                                .arg(QLatin1String(hidden == 1 ? "is" : "are")));
        return listed;
    }

    void checkCategory(const std::string& category, const std::string& listOfCategories) {
        const std::string folder = tree::categoryFolder(category);
        const Presence folderPresence = locate(folder, true);
        if (folderPresence == Presence::OutsideRoot) {
            report_.error(where(listOfCategories),
                          QStringLiteral("The category %1 leads out of the data root, so none "
                                         "of its tests can be prepared.")
                              .arg(inQuotes(category)));
            return;
        }
        if (folderPresence == Presence::Missing)
            report_.error(where(listOfCategories),
                          QStringLiteral("The category %1 has no folder %2, so none of its "
                                         "tests can be prepared.")
                              .arg(inQuotes(category), where(folder)));

        const std::string listPath = tree::testList(category);
        locate(listPath);
        const auto state = std::make_unique<ExamState>();
        try {
            readTestList(*state, category);
        } catch (const DataError& error) {
            report_.error(where(listPath),
                          problemOf(error) +
                              QStringLiteral(" The trainer shows \"There are no Tests entered "
                                             "for this Phase.\" for the category %1.")
                                  .arg(inQuotes(category)));
            return;
        }
        const std::vector<std::string> tests = listedNames(state->testNames, listPath);
        if (folderPresence == Presence::Missing)
            return;
        for (const std::string& test : tests)
            checkTestSet(category, test, listPath);
    }

    // --- Test sets ----------------------------------------------------------------------------

    void checkTestSet(const std::string& category, const std::string& test,
                      const std::string& listPath) {
        if (!testSetsSeen_.insert({category, test}).second)
            return;
        DrawingSummary notDrawn{q(category), q(test), 0, {}, {}, {}};
        const std::string folder = tree::testSetFolder(category, test);
        switch (locate(folder, true)) {
        case Presence::OutsideRoot:
            report_.error(where(listPath),
                          QStringLiteral("The test %1 leads out of the data root, so the "
                                         "trainer shows %2 for it.")
                              .arg(inQuotes(test), kNotPrepared));
            report_.drawings.push_back(notDrawn);
            return;
        case Presence::Missing:
            report_.error(where(listPath), QStringLiteral("The test %1 has no folder %2, so the "
                                                          "trainer shows %3 for it.")
                                               .arg(inQuotes(test), where(folder), kNotPrepared));
            report_.drawings.push_back(notDrawn);
            return;
        case Presence::Present:
            break;
        }

        const std::optional<TestSettings> settings = checkSettings(category, test);
        const auto state = std::make_unique<ExamState>();
        state->categoryName = category;
        const bool linksReadable = checkLinks(*state, test);
        std::optional<Coverage> coverage;
        if (settings && linksReadable && drawingReady(*state, *settings, test)) {
            DrawingSummary summary = draw(*state, test);
            if (!summary.sizes.empty())
                coverage = drawCoverage(*state, options_.drawings, options_.seed);
            report_.drawings.push_back(std::move(summary));
        } else {
            report_.drawings.push_back(notDrawn);
        }
        const QString linkFile = where(tree::questionLinks(category, test));
        if (coverage)
            checkCoverage(*state, *coverage, linkFile);
        checkDuplicates(*state, coverage ? &*coverage : nullptr, linkFile);
    }

    std::optional<TestSettings> checkSettings(const std::string& category,
                                              const std::string& test) {
        const std::string path = tree::testSettings(category, test);
        locate(path);
        const QString file = where(path);
        TestSettings settings;
        try {
            const DataFileMemory::Recording recording(memory_);
            settings = readTestSettings(category, test);
        } catch (const DataError& error) {
            report_.error(file, problemOf(error) + QStringLiteral(" The trainer shows %1 for "
                                                                  "this test.")
                                                       .arg(kNotPrepared));
            return std::nullopt;
        }

        bool numbers = true;
        double sum = 0;
        for (const auto& [level, text] : {std::pair{"High", &settings.highPercent},
                                          std::pair{"Medium", &settings.mediumPercent},
                                          std::pair{"Low", &settings.lowPercent}}) {
            const std::optional<double> value = strictNumber(*text);
            if (value) {
                sum += *value;
                continue;
            }
            numbers = false;
            report_.error(file, QStringLiteral("The %1 percentage %2 is not a number, so no test "
                                               "can be drawn: the trainer shows %3.")
                                    .arg(QLatin1String(level), inQuotes(*text), kNotPrepared));
        }
        // Percentages with decimals need not add up to exactly 100 in binary arithmetic.
        if (numbers && std::abs(sum - 100) > 1e-9)
            report_.warning(file, QStringLiteral("The percentages add up to %1, not 100: the Low "
                                                 "share takes the difference.")
                                      .arg(q(numberText(sum))));
        if (!allottedMinutesOfLevel(settings.levelCode))
            report_.warning(file, QStringLiteral("The level code %1 is not one of \"1\" to \"6\", "
                                                 "so the test runs 40 minutes for 20 points.")
                                      .arg(inQuotes(settings.levelCode)));
        if (settings.passMarkPercent < 0 || settings.passMarkPercent > 100)
            report_.warning(
                file, QStringLiteral("The pass mark of %1 percent lies outside 0 to "
                                     "100, so every candidate %2.")
                          .arg(settings.passMarkPercent)
                          .arg(QLatin1String(settings.passMarkPercent < 0 ? "passes" : "fails")));
        return settings;
    }

    // Reads the links as the trainer does, checks every question they can reach and fills the
    // link and candidate tables of state. False when no test can be drawn from them.
    bool checkLinks(ExamState& state, const std::string& test) {
        const std::string path = tree::questionLinks(state.categoryName, test);
        locate(path);
        const QString file = where(path);
        try {
            const DataFileMemory::Recording recording(memory_);
            readTestSetLinks(state, test);
        } catch (const DataError& error) {
            report_.error(
                file, problemOf(error) +
                          QStringLiteral(" The trainer shows %1 for this test.").arg(kNotPrepared));
            return false;
        }

        const std::size_t usable = usableLinks(state, file);
        const bool drawable = checkLinkCount(state, usable, file);
        // Reported once the drawing shows which of the links can be drawn.
        linksOfQuestion_.clear();
        for (std::size_t i = 0; i < std::min(usable, tree::kLinksDrawn); ++i)
            linksOfQuestion_[{state.linkBank[i], state.linkQuestionNumber[i]}].push_back(i + 1);

        reportBanksInOtherCase(state, std::min(usable, state.linkLevel.size()), file);
        const bool questionsReadable = checkLinkedQuestions(state, usable, file);
        checkCandidates(state);
        return drawable && questionsReadable;
    }

    // How many links the trainer takes: those up to the first with an empty bank name.
    std::size_t usableLinks(const ExamState& state, const QString& file) {
        std::size_t usable = 0;
        while (usable < state.linkBank.size() && !state.linkBank[usable].empty())
            ++usable;
        std::size_t unused = 0;
        for (std::size_t i = usable; i < state.linkBank.size(); ++i)
            unused += state.linkBank[i].empty() ? 0 : 1;
        if (unused > 0)
            report_.warning(file, QStringLiteral("Record %1 has an empty bank name, which ends "
                                                 "the list: the %2 after it %3 never used.")
                                      .arg(usable + 1)
                                      .arg(counted(unused, "record", "records"))
                                      .arg(QLatin1String(unused == 1 ? "is" : "are")));
        return usable;
    }

    // Whether the trainer can take that many links, and which of them it never draws; false
    // when no test can be drawn.
    bool checkLinkCount(const ExamState& state, std::size_t usable, const QString& file) {
        bool drawable = true;
        if (usable > state.linkLevel.size()) {
            report_.error(file, QStringLiteral("The file links %1 questions, more than the %2 "
                                               "the trainer can take: it shows %3 for this test.")
                                    .arg(usable)
                                    .arg(tree::kLinkedQuestionsRead)
                                    .arg(kNotPrepared));
            drawable = false;
        }
        if (usable > tree::kLinksDrawn) {
            const std::size_t last = std::min(usable, state.linkLevel.size());
            const std::size_t firstUndrawn = tree::kLinksDrawn + 1;
            report_.warning(file, (last == firstUndrawn
                                       ? QStringLiteral("Record %1 is never drawn").arg(last)
                                       : QStringLiteral("Records %1 to %2 are never drawn")
                                             .arg(firstUndrawn)
                                             .arg(last)) +
                                      QStringLiteral(": only the first %1 links are drawn "
                                                     "from, though the points of all count as "
                                                     "available.")
                                          .arg(tree::kLinksDrawn));
        }
        return drawable;
    }

    // Reads the level and points of every linked question into the link table of state; false
    // when not every one can be read.
    bool checkLinkedQuestions(ExamState& state, std::size_t usable, const QString& file) {
        std::map<std::string, std::size_t> missingBanks;
        std::map<std::string, std::size_t> outsideBanks;
        bool questionsReadable = true;
        for (std::size_t i = 0; i < std::min(usable, state.linkLevel.size()); ++i) {
            const std::string& bank = state.linkBank[i];
            const int16_t number = state.linkQuestionNumber[i];
            linked_.insert({bank, number});
            const Presence bankPresence = locate(tree::bankFolder(bank), true);
            if (bankPresence != Presence::Present) {
                ++(bankPresence == Presence::Missing ? missingBanks : outsideBanks)[bank];
                questionsReadable = false;
                continue;
            }
            if (number < 1) {
                report_.error(file, QStringLiteral("Record %1 links question %2 of bank %3, "
                                                   "which cannot exist: questions are numbered "
                                                   "from 1.")
                                        .arg(i + 1)
                                        .arg(number)
                                        .arg(inQuotes(bank)));
                questionsReadable = false;
                continue;
            }
            const QuestionInfo& info = question(bank, number);
            if (!info.exists) {
                report_.error(file, QStringLiteral("Record %1 links question %2 of bank %3, "
                                                   "which does not exist.")
                                        .arg(i + 1)
                                        .arg(number)
                                        .arg(inQuotes(bank)));
                questionsReadable = false;
                continue;
            }
            if (!info.level || !info.points) {
                questionsReadable = false;
                continue;
            }
            state.linkLevel[i] = *info.level;
            state.linkPoints[i] = *info.points;
        }
        for (const auto& [bank, n] : missingBanks)
            report_.error(file, QStringLiteral("%1 %2 bank %3, which has no folder %4.")
                                    .arg(counted(n, "record", "records"))
                                    .arg(QLatin1String(n == 1 ? "links" : "link"))
                                    .arg(inQuotes(bank), where(tree::bankFolder(bank))));
        for (const auto& [bank, n] : outsideBanks)
            report_.error(file, QStringLiteral("%1 %2 bank %3, whose name leads out of the data "
                                               "root.")
                                    .arg(counted(n, "record", "records"))
                                    .arg(QLatin1String(n == 1 ? "links" : "link"))
                                    .arg(inQuotes(bank)));
        if (!questionsReadable)
            report_.error(file, QStringLiteral("Not every linked question can be read, so the "
                                               "trainer shows %1 for this test.")
                                    .arg(kNotPrepared));
        return questionsReadable;
    }

    // The candidates are the questions a drawing can reach: only their texts, references and
    // figures can ever be shown.
    void checkCandidates(ExamState& state) {
        {
            const DataFileMemory::Recording recording(memory_);
            loadDisabledList(state);
        }
        buildCandidatePools(state);
        for (const CandidatePool& pool : {lowPool(state), mediumPool(state), highPool(state)}) {
            for (int16_t k = 0; k < pool.count; ++k) {
                const auto at = static_cast<std::size_t>(k);
                checkQuestionFiles(pool.bank[at], pool.questionNumber[at]);
            }
        }
    }

    // A bank that the links name in another letter case than its folders is found only where
    // letter case is ignored. The author mends the records that ask for it, so they are reported,
    // not the folders.
    void reportBanksInOtherCase(const ExamState& state, std::size_t records, const QString& file) {
        std::map<std::string, std::pair<std::vector<std::size_t>, QStringList>> banks;
        for (std::size_t i = 0; i < records; ++i) {
            const std::string& bank = state.linkBank[i];
            if (const auto known = banks.find(bank); known != banks.end()) {
                if (!known->second.second.isEmpty())
                    known->second.first.push_back(i + 1);
                continue;
            }
            QStringList folders;
            // The bank's folder, and its reference folder, which holds the question's own.
            const std::optional<QString> questions = mapDataPath(tree::bankFolder(bank));
            const std::optional<QString> reference =
                mapDataPath(tree::referenceFolder(bank, state.linkQuestionNumber[i]));
            for (const auto& [host, name] :
                 {std::pair{questions, bank},
                  std::pair{reference ? std::optional<QString>(QFileInfo(*reference).path())
                                      : std::nullopt,
                            bank + std::string(tree::kReferenceSuffix)}}) {
                if (!host || !host->startsWith(root_ + QLatin1Char('/')))
                    continue;
                const QFileInfo found(*host);
                if (found.isDir() && found.fileName() != q(name) &&
                    found.fileName().compare(q(name), Qt::CaseInsensitive) == 0)
                    folders << found.absoluteFilePath().mid(root_.size() + 1) + QLatin1Char('/');
            }
            banks[bank] = {folders.isEmpty() ? std::vector<std::size_t>{}
                                             : std::vector<std::size_t>{i + 1},
                           folders};
        }
        for (const auto& [bank, found] : banks) {
            const auto& [numbers, folders] = found;
            if (folders.isEmpty())
                continue;
            for (const QString& folder : folders)
                linkedFolders_.insert(folder);
            QStringList shown;
            for (std::size_t k = 0; k < std::min<std::size_t>(numbers.size(), 3); ++k)
                shown << QString::number(numbers[k]);
            if (numbers.size() > 3)
                shown << QStringLiteral("%1 more").arg(numbers.size() - 3);
            report_.warning(
                file,
                QStringLiteral("%1 %2 %3 bank %4, which matches %5 %6 only "
                               "where letter case is ignored: on a host that "
                               "matches names exactly %7 missing.")
                    .arg(QLatin1String(numbers.size() == 1 ? "Record" : "Records"), listed(shown),
                         QLatin1String(numbers.size() == 1 ? "links" : "link"), inQuotes(bank),
                         QLatin1String(folders.size() == 1 ? "the folder" : "the folders"),
                         listed(folders),
                         QLatin1String(numbers.size() == 1 ? "its question is"
                                                           : "their questions are")));
        }
    }

    // --- Questions ----------------------------------------------------------------------------

    const QuestionInfo& question(const std::string& bank, int16_t number) {
        const QuestionKey key{bank, number};
        if (const auto known = questions_.find(key); known != questions_.end())
            return known->second;
        QuestionInfo& info = questions_[key];
        const std::string levelPath = tree::bankFile(bank, tree::BankFile::Level, number);
        const std::string pointsPath = tree::bankFile(bank, tree::BankFile::Points, number);
        const bool levelFile = locate(levelPath) == Presence::Present;
        const bool pointsFile = locate(pointsPath) == Presence::Present;
        info.exists = levelFile || pointsFile;
        if (!info.exists)
            return info;
        const QString failing =
            QStringLiteral(" Every test that links this question shows %1.").arg(kNotPrepared);
        const DataFileMemory::Recording recording(memory_);
        try {
            info.level = readQuestionLevel(bank, number);
            checkLevel(*info.level, where(levelPath));
        } catch (const DataError& error) {
            report_.error(where(levelPath), problemOf(error) + failing);
        }
        try {
            info.points = readQuestionPoints(bank, number);
            checkPoints(*info.points, where(pointsPath));
        } catch (const DataError& error) {
            report_.error(where(pointsPath), problemOf(error) + failing);
        }
        return info;
    }

    void checkLevel(const std::string& level, const QString& file) {
        if (level == "High" || level == "Medium" || level == "Low")
            return;
        if (level.empty()) {
            report_.warning(file, QStringLiteral("The level is empty, so the question is never "
                                                 "drawn, and neither it nor any question linked "
                                                 "after it counts as available."));
            return;
        }
        for (const char* known : {"High", "Medium", "Low"}) {
            if (q(level).compare(QLatin1String(known), Qt::CaseInsensitive) == 0) {
                report_.warning(file, QStringLiteral("The level %1 differs from \"%2\" in letter "
                                                     "case, which matters: the question is never "
                                                     "drawn, and its points count as Low.")
                                          .arg(inQuotes(level), QLatin1String(known)));
                return;
            }
        }
        report_.warning(file, QStringLiteral("The level %1 is not \"High\", \"Medium\" or \"Low\", "
                                             "so the question is never drawn, and its points "
                                             "count as Low.")
                                  .arg(inQuotes(level)));
    }

    void checkPoints(const std::string& points, const QString& file) {
        const std::optional<double> value = strictNumber(points);
        if (!value)
            report_.error(file, QStringLiteral("The points %1 are not a number, so a test that "
                                               "draws this question fails: the trainer shows %2.")
                                    .arg(inQuotes(points), kNotPrepared));
        else if (*value <= 0 || *value != std::floor(*value))
            report_.warning(file, QStringLiteral("The points %1 are not a whole number above 0.")
                                      .arg(inQuotes(points)));
    }

    // The texts, references and figures of a question that a drawing can reach.
    void checkQuestionFiles(const std::string& bank, int16_t number) {
        if (!filesChecked_.insert({bank, number}).second)
            return;
        checkTexts(bank, number);
        checkReferences(bank, number);
    }

    void checkTexts(const std::string& bank, int16_t number) {
        const std::array<std::string, 6> paths = questionTextPaths(bank, number);
        std::array<std::optional<std::string>, 6> texts;
        for (std::size_t k = 0; k < paths.size(); ++k) {
            locate(paths[k]);
            try {
                std::string text = readWholeFile(paths[k]);
                textCipher(text, kCipherKey);
                texts[k] = std::move(text);
            } catch (const DataError& error) {
                report_.error(where(paths[k]),
                              problemOf(error) + QStringLiteral(" A test that draws this question "
                                                                "fails as its exam opens, with %1.")
                                                     .arg(kNotPrepared));
            }
        }
        const std::optional<std::string>& question = texts[0];
        if (question && question->empty())
            report_.error(where(paths[0]),
                          QStringLiteral("The question file is empty: in a test that draws this "
                                         "question, its texts and those of every later question "
                                         "stay enciphered."));
        const auto answerEmpty = [&](std::size_t k) { return texts[k] && texts[k]->empty(); };
        for (std::size_t k : {1u, 2u}) {
            if (answerEmpty(k))
                report_.error(where(paths[k]),
                              QStringLiteral("Answer %1 is empty: a question needs three or four "
                                             "answers.")
                                  .arg(QLatin1Char(static_cast<char>('a' + k - 1))));
        }
        if (answerEmpty(3)) {
            if (texts[4] && !texts[4]->empty())
                report_.error(where(paths[3]),
                              QStringLiteral("Answer c is empty while answer d is not: the exam "
                                             "shows four answers with c) disabled."));
            else
                report_.error(where(paths[3]), QStringLiteral("Answer c is empty: a question "
                                                              "needs three or four answers."));
        }
        const std::optional<std::string>& key = texts[5];
        if (!key)
            return;
        if (key->empty()) {
            report_.error(where(paths[5]),
                          QStringLiteral("The key file is empty: in a test that draws this "
                                         "question, no correct answer is placed for it or for any "
                                         "later question."));
        } else if (key->size() != 1 || (*key)[0] < 'a' || (*key)[0] > 'd') {
            report_.error(where(paths[5]),
                          QStringLiteral("The key %1 is not exactly one of \"a\", \"b\", \"c\" or "
                                         "\"d\", so the exam and the review show the answers in "
                                         "the wrong places.")
                              .arg(inQuotes(*key)));
        } else if (answerEmpty(static_cast<std::size_t>((*key)[0] - 'a') + 1)) {
            report_.error(where(paths[5]),
                          QStringLiteral("The key \"%1\" names answer %1, which is empty.")
                              .arg(QLatin1Char((*key)[0])));
        }
    }

    void checkReferences(const std::string& bank, int16_t number) {
        checkReferenceText(tree::referenceFile(bank, number, tree::ReferenceFile::Area), false);
        checkReferenceText(tree::referenceFile(bank, number, tree::ReferenceFile::Comments), true);
        checkFigureList(tree::referenceFile(bank, number, tree::ReferenceFile::Figures));
        checkFigureList(tree::referenceFile(bank, number, tree::ReferenceFile::AnswerFigures));
    }

    // Area.txt (optional: the results show an empty cell) or Comments.txt (required: without
    // it the review refuses the question). Only the first field of either is ever shown.
    void checkReferenceText(const std::string& path, bool comments) {
        const QString consequence =
            comments
                ? QStringLiteral(" The review refuses this question with %1.").arg(kNoReference)
                : QStringLiteral(" The results show no area of knowledge for this question.");
        const auto fault = [&](const QString& file, const QString& problem) {
            report_.add(comments ? Severity::Error : Severity::Warning, file,
                        problem + consequence);
        };
        if (locate(path) != Presence::Present) {
            fault(where(path), QStringLiteral("The file is missing."));
            return;
        }
        std::string bytes;
        std::string text;
        try {
            bytes = readDataFile(path);
            text = FieldReader(bytes, path).next();
        } catch (const DataError& error) {
            fault(where(path), problemOf(error));
            return;
        }
        if (text.empty())
            report_.warning(where(path), comments ? QStringLiteral("The background text is empty.")
                                                  : QStringLiteral("The area of knowledge is "
                                                                   "empty."));
        switch (cutOfFirstField(bytes)) {
        case Cut::Comma:
            report_.warning(where(path), QStringLiteral("The text is cut at a comma outside "
                                                        "quotes: only %1 is shown. Put the text "
                                                        "in double quotes.")
                                             .arg(inQuotes(text)));
            break;
        case Cut::LineEnd:
            report_.warning(where(path), QStringLiteral("The text runs over more than one line "
                                                        "outside quotes: only its first line, %1, "
                                                        "is shown. Put the text in double quotes.")
                                             .arg(inQuotes(text)));
            break;
        case Cut::None:
            break;
        }
    }

    // --- Figures ------------------------------------------------------------------------------

    void checkFigureList(const std::string& path) {
        // A question without figures needs no list file.
        if (locate(path) != Presence::Present)
            return;
        const QString file = where(path);
        const FigureListFields list = readFigureListFields(path);
        if (!list.stoppedBy.empty())
            report_.warning(file, problemOf(list.stoppedBy) +
                                      QStringLiteral(" The list ends there, after %1.")
                                          .arg(counted(list.fields.size(), "field", "fields")));
        checkFigureListGaps(list.fields, file);
        if (list.namesPastEleventh > 0)
            report_.warning(file, QStringLiteral("The list names %1 after its eleventh field, "
                                                 "which no list ever shows.")
                                      .arg(counted(static_cast<std::size_t>(list.namesPastEleventh),
                                                   "more figure", "more figures")));
        for (const std::string& name : list.fields) {
            if (!name.empty())
                checkFigure(name, file);
        }
    }

    // The trainer labels each entry by its own field, so an empty field before a filled one only
    // leaves its label out of the list; the files are written with the filled fields first, and
    // an author who leaves a gap most likely meant another order.
    void checkFigureListGaps(const std::vector<std::string>& fields, const QString& file) {
        const auto lastFilled = std::find_if(fields.rbegin(), fields.rend(),
                                             [](const std::string& f) { return !f.empty(); });
        QStringList gaps;
        QStringList labels;
        for (auto k = fields.begin(); k != lastFilled.base(); ++k) {
            if (!k->empty())
                continue;
            const auto field = k - fields.begin() + 1;
            gaps << QString::number(field);
            labels << QStringLiteral("Fig.%1").arg(field);
        }
        if (gaps.isEmpty())
            return;
        const bool one = gaps.size() == 1;
        report_.warning(
            file, QStringLiteral("%1 %2 %3 empty while a later field names a figure: the list "
                                 "shows no %4, and every figure keeps the number of its own field. "
                                 "Put the filled fields first.")
                      .arg(QLatin1String(one ? "Field" : "Fields"), listed(gaps),
                           QLatin1String(one ? "is" : "are"), listed(labels, "or")));
    }

    static QString listed(QStringList items, const char* last = "and") {
        if (items.size() < 2)
            return items.join(QString());
        const QString lastItem = items.takeLast();
        return items.join(QStringLiteral(", ")) + QStringLiteral(" %1 ").arg(QLatin1String(last)) +
               lastItem;
    }

    // Follows the figure window step by step: what it refuses to show is reported as refused,
    // and a picture is decoded only where the window would decode it.
    void checkFigure(const std::string& name, const QString& listFile) {
        const std::string path = tree::figureFile(name);
        switch (locate(path)) {
        case Presence::OutsideRoot:
            report_.error(listFile, QStringLiteral("The figure %1 leads out of the data root, so "
                                                   "the viewer cannot show it.")
                                        .arg(inQuotes(name)));
            return;
        case Presence::Missing:
            report_.error(listFile, QStringLiteral("The figure %1 has no file %2, so the viewer "
                                                   "cannot show it.")
                                        .arg(inQuotes(name), where(path)));
            return;
        case Presence::Present:
            break;
        }
        if (!figuresChecked_.insert(name).second)
            return;
        const QString file = where(path);
        const QString refused = QStringLiteral("the figure window says it cannot be shown");
        std::string bytes;
        try {
            bytes = readDataFile(path, tree::kFigureFileByteLimit);
        } catch (const DataError& error) {
            report_.error(file, problemOf(error) + QStringLiteral(" The figure window says it "
                                                                  "cannot be shown."));
            return;
        }
        const FigureFileStart start = figureFileStart(bytes);
        if (start == FigureFileStart::TooShort) {
            report_.error(file, QStringLiteral("The file is shorter than the four bytes of the "
                                               "mask, so %1.")
                                    .arg(refused));
            return;
        }
        if (start == FigureFileStart::Foreign) {
            report_.error(file, QStringLiteral("The file starts with neither the mask \"aaaa\" "
                                               "nor the JPEG start FF D8 FF E0, so %1; the "
                                               "trainer leaves the file as it is.")
                                    .arg(refused));
            return;
        }
        // The figure window refuses a file marked read-only before it decodes anything, so nothing
        // else such a file holds ever reaches a candidate.
        if (!inMemory_ && !dataFileWritable(path)) {
            report_.error(file, QStringLiteral("The file is marked read-only (its owner has no "
                                               "write permission), so %1: no candidate sees this "
                                               "figure.")
                                    .arg(refused));
            return;
        }
        if (start == FigureFileStart::Unmasked)
            report_.warning(file, QStringLiteral("The file is not masked: it starts with the "
                                                 "picture's own bytes, which the trainer "
                                                 "overwrites with \"aaaa\" the first time it "
                                                 "shows it."));
        const FigureDecoding decoding = decodeFigure(bytes);
        if (!decoding.shows)
            report_.error(file, QStringLiteral("Unmasked, the file is not a JPEG picture the "
                                               "viewer can show: %1")
                                    .arg(sentence(decoding.complaint)));
        else if (!decoding.complaint.empty())
            report_.warning(file, QStringLiteral("Unmasked, the picture shows, but the decoder "
                                                 "finds it damaged: %1")
                                      .arg(sentence(decoding.complaint)));
    }

    // --- Drawing ------------------------------------------------------------------------------

    // Puts the targets of the test set beside what its links offer, as generation does before
    // it draws. False when that already decides every drawing.
    bool drawingReady(ExamState& state, const TestSettings& settings, const std::string& test) {
        const QString linkFile = where(tree::questionLinks(state.categoryName, test));
        const QString settingsFile = where(tree::testSettings(state.categoryName, test));
        storeTestSettings(state, settings);
        state.allottedMinutes = allottedMinutesForConfirm(settings.levelCode);
        try {
            sumPointsAvailable(state);
            computeTargets(state);
        } catch (const DataError& error) {
            // A percentage that is not a number has been reported with the settings.
            if (strictNumber(settings.highPercent) && strictNumber(settings.mediumPercent) &&
                strictNumber(settings.lowPercent))
                report_.error(
                    linkFile,
                    problemOf(error) +
                        QStringLiteral(" The trainer shows %1 for this test.").arg(kNotPrepared));
            return false;
        }
        const double high = state.highTarget;
        const double medium = state.mediumTarget;
        try {
            fitTargets(state);
        } catch (const QuestionShortage& shortage) {
            report_.error(settingsFile,
                          QStringLiteral("The Low target comes to %1 points, more than the %2 "
                                         "Low points linked less a margin of 3, so every "
                                         "drawing ends the program with \"%3\"")
                              .arg(q(numberText(state.lowTarget)))
                              .arg(state.lowPointsAvailable)
                              .arg(QString::fromLatin1(shortage.what())));
            return false;
        }
        if (state.highTarget != high)
            report_.warning(settingsFile, QStringLiteral("The High target of %1 points is more "
                                                         "than the %2 High points linked less a "
                                                         "margin of 3: it becomes %3, and %4 "
                                                         "points move to Medium.")
                                              .arg(q(numberText(high)))
                                              .arg(state.highPointsAvailable)
                                              .arg(q(numberText(state.highTarget)))
                                              .arg(q(numberText(high - state.highTarget))));
        const double mediumBeforeFit = medium + (high - state.highTarget);
        if (state.mediumTarget != mediumBeforeFit)
            report_.warning(settingsFile,
                            QStringLiteral("The Medium target of %1 points is more than the %2 "
                                           "Medium points linked less a margin of 3: it becomes "
                                           "%3, and %4 points move to Low.")
                                .arg(q(numberText(mediumBeforeFit)))
                                .arg(state.mediumPointsAvailable)
                                .arg(q(numberText(state.mediumTarget)))
                                .arg(q(numberText(mediumBeforeFit - state.mediumTarget))));
        return true;
    }

    DrawingSummary draw(const ExamState& state, const std::string& test) {
        const std::string& category = state.categoryName;
        // The drawings are served from a memory of their own that holds only the files this
        // test set's drawings read: a few thousand small ones, which stay in the processor's
        // caches over hundreds of drawings. Anything else they read is kept at its first read.
        DataFileMemory drawing;
        for (const std::string& path : {tree::testSettings(category, test),
                                        tree::questionLinks(category, test), tree::disabledList()})
            drawing.keepFrom(memory_, path);
        for (std::size_t i = 0; i < state.linkLevel.size() && !state.linkBank[i].empty(); ++i) {
            for (const tree::BankFile file : {tree::BankFile::Level, tree::BankFile::Points})
                drawing.keepFrom(
                    memory_, tree::bankFile(state.linkBank[i], file, state.linkQuestionNumber[i]));
        }
        const DataFileMemory::Recording recording(drawing);
        const QString label = q(category) + QStringLiteral(" / ") + q(test);
        DrawingProgress progress;
        if (options_.progress)
            progress = [&](int done, int total) { options_.progress(label, done, total); };
        DrawingSummary summary =
            simulateDrawings(category, test, options_.drawings, options_.seed, progress);
        const QString linkFile = where(tree::questionLinks(category, test));
        for (const auto& [how, n] : summary.endings)
            report_.error(
                linkFile,
                QStringLiteral("%1 of %2 drawings %3").arg(n).arg(summary.drawings).arg(how));
        return summary;
    }

    // --- Coverage -----------------------------------------------------------------------------

    static QString recordsText(const std::vector<std::size_t>& records) {
        QStringList numbers;
        for (const std::size_t r : records)
            numbers << QString::number(r);
        return QLatin1String(records.size() == 1 ? "record " : "records ") + listed(numbers);
    }

    // The chance of a count of at most `count` where `mean` is to be expected, counts being
    // Poisson: how unlikely a question drawn that seldom is, if it were drawn like the others.
    static double chanceOfAtMost(int count, double mean) {
        double chance = 0;
        for (int i = 0; i <= count; ++i)
            chance += std::exp(-mean + i * std::log(mean) - std::lgamma(i + 1.0));
        return chance;
    }

    // A question that the drawing never takes, or takes far less often than the others of its
    // level, is one that candidates (almost) never see, whatever the author meant by linking it.
    // The drawings are many enough that the chance of a question drawn as often as the others
    // coming out that low is below one in a billion.
    void checkCoverage(ExamState& state, const Coverage& coverage, const QString& linkFile) {
        static const char* const kLevels[] = {"Low", "Medium", "High"};
        const std::array<CandidatePool, 3> pools{lowPool(state), mediumPool(state),
                                                 highPool(state)};
        for (std::size_t level = 0; level < 3; ++level) {
            const CandidatePool& pool = pools[level];
            const std::vector<int>& picks = coverage.picks[level];
            const auto n = static_cast<std::size_t>(pool.count);
            long long total = 0;
            for (const int p : picks)
                total += p;
            if (n == 0 || total == 0)
                continue;
            const double perLink = static_cast<double>(total) / static_cast<double>(n);
            std::vector<QuestionKey> order;
            std::map<QuestionKey, std::vector<std::size_t>> positions;
            for (std::size_t p = 0; p < n; ++p) {
                const QuestionKey key{pool.bank[p], pool.questionNumber[p]};
                if (positions[key].empty())
                    order.push_back(key);
                positions[key].push_back(p);
            }
            const QString word = QLatin1String(kLevels[level]);
            for (const QuestionKey& key : order) {
                const std::vector<std::size_t>& at = positions[key];
                int drawn = 0;
                for (const std::size_t p : at)
                    drawn += picks[p];
                const double expected = perLink * static_cast<double>(at.size());
                if (drawn * 10 >= expected || chanceOfAtMost(drawn, expected) >= 1e-9)
                    continue;
                QString where;
                if (at.size() == 1 && (at[0] == 0 || at[0] + 1 == n))
                    where = QStringLiteral("; it is the %1 of the %2 %3 questions the test draws "
                                           "from")
                                .arg(QLatin1String(at[0] == 0 ? "first" : "last"))
                                .arg(n)
                                .arg(word);
                const QString question =
                    QStringLiteral("Question %1 of bank %2 (%3)")
                        .arg(key.second)
                        .arg(inQuotes(key.first), recordsText(linksOfQuestion_[key]));
                const QString average = QString::number(qRound(perLink));
                if (drawn == 0)
                    report_.warning(linkFile,
                                    QStringLiteral("%1 is never drawn: none of %2 drawings took "
                                                   "it, while they took each %3 question %4 "
                                                   "times on average%5.")
                                        .arg(question)
                                        .arg(coverage.drawings)
                                        .arg(word, average, where));
                else
                    report_.warning(linkFile,
                                    QStringLiteral("%1 is drawn far less often than the other %2 "
                                                   "questions: %3 drawings took it %4 times, "
                                                   "each %2 question %5 times on average%6.")
                                        .arg(question, word)
                                        .arg(coverage.drawings)
                                        .arg(drawn)
                                        .arg(average, where));
            }
        }
    }

    // A question linked twice can show twice in one test, unless the drawing never takes all
    // but one of its links (a link where the drawing never looks keeps a question drawable).
    void checkDuplicates(ExamState& state, const Coverage* coverage, const QString& linkFile) {
        const std::array<CandidatePool, 3> pools{lowPool(state), mediumPool(state),
                                                 highPool(state)};
        for (const auto& [key, records] : linksOfQuestion_) {
            if (records.size() < 2)
                continue;
            if (coverage) {
                int drawnLinks = 0;
                for (std::size_t level = 0; level < 3; ++level) {
                    for (std::size_t p = 0; p < coverage->picks[level].size(); ++p) {
                        const CandidatePool& pool = pools[level];
                        if (coverage->picks[level][p] > 0 && pool.bank[p] == key.first &&
                            pool.questionNumber[p] == key.second)
                            ++drawnLinks;
                    }
                }
                if (drawnLinks < 2)
                    continue;
            }
            report_.warning(linkFile, QStringLiteral("Question %1 of bank %2 is linked %3 times, "
                                                     "so a test can show it more than once.")
                                          .arg(key.second)
                                          .arg(inQuotes(key.first))
                                          .arg(records.size()));
        }
    }

    // --- Disabled list ------------------------------------------------------------------------

    void checkDisabledList() {
        const std::string path = tree::disabledList();
        locate(path);
        const auto state = std::make_unique<ExamState>();
        const DisabledListReading reading = loadDisabledList(*state);
        if (!reading.present)
            return;
        const QString file = where(path);
        if (!reading.stoppedBy.empty())
            report_.warning(file, problemOf(reading.stoppedBy) +
                                      QStringLiteral(" Reading stops there, and the records "
                                                     "after it disable nothing."));
        std::size_t consulted = reading.records;
        for (std::size_t j = 0; j < reading.records; ++j) {
            if (state->disabledQuestionNumber[j] != 0)
                continue;
            consulted = j;
            if (j + 1 < reading.records)
                report_.warning(
                    file,
                    QStringLiteral("Record %1 has question number 0, which ends "
                                   "the list: the %2 after it %3 nothing.")
                        .arg(j + 1)
                        .arg(counted(reading.records - j - 1, "record", "records"))
                        .arg(QLatin1String(reading.records - j - 1 == 1 ? "disables" : "disable")));
            break;
        }
        if (consulted > tree::kLinksDrawn) {
            report_.warning(file, QStringLiteral("Records %1 to %2 disable nothing: only the "
                                                 "first %3 records are consulted.")
                                      .arg(tree::kLinksDrawn + 1)
                                      .arg(consulted)
                                      .arg(tree::kLinksDrawn));
            consulted = tree::kLinksDrawn;
        }
        for (std::size_t j = 0; j < consulted; ++j) {
            const std::string& bank = state->disabledBank[j];
            const int16_t number = state->disabledQuestionNumber[j];
            if (linked_.count({bank, number}))
                continue;
            report_.warning(file, QStringLiteral("Record %1 disables question %2 of bank %3, "
                                                 "which no test set links%4.")
                                      .arg(j + 1)
                                      .arg(number)
                                      .arg(inQuotes(bank), linkedUnderOtherCase(bank, number)));
        }
    }

    // A hint for a disabled record whose bank differs from a linked one only in letter case,
    // which the disabled list does not forgive.
    QString linkedUnderOtherCase(const std::string& bank, int16_t number) const {
        for (const auto& [linkedBank, linkedNumber] : linked_) {
            if (linkedNumber == number && q(linkedBank).compare(q(bank), Qt::CaseInsensitive) == 0)
                return QStringLiteral(" (bank names must match letter for letter: the links say "
                                      "%1)")
                    .arg(inQuotes(linkedBank));
        }
        return {};
    }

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

} // namespace

namespace {

void requireReadableFolder(const QString& hostRoot) {
    const QFileInfo root(hostRoot);
    if (!root.isDir())
        throw BankError(hostRoot.toStdString() + ": no such folder");
    if (!root.isReadable() || !root.isExecutable() || !QDir(hostRoot).exists())
        throw BankError(hostRoot.toStdString() + ": the folder cannot be read");
}

} // namespace

CheckReport checkTree(const QString& hostRoot, const CheckOptions& options) {
    requireReadableFolder(hostRoot);
    return TreeChecker(hostRoot, options).run();
}

CheckReport checkQuestions(const QString& hostRoot, const std::string& bank,
                           const std::vector<int16_t>& numbers) {
    requireReadableFolder(hostRoot);
    const CheckOptions options;
    return TreeChecker(hostRoot, options).runQuestions(bank, numbers);
}

CheckReport checkQuestions(const TreeFiles& files, const std::string& bank,
                           const std::vector<int16_t>& numbers) {
    DataFileMemory tree;
    for (const auto& [path, content] : files)
        tree.keep(tree::dataPath(path), content.bytes());
    tree.seal();
    const CheckOptions options;
    // The root stands for the tree in memory; nothing is looked for there.
    TreeChecker checker(QStringLiteral("/examtrainer-tree-in-memory"), options);
    checker.treeInMemory();
    return checker.runQuestions(bank, numbers);
}

} // namespace examtrainer::bank
