// Each test set: its settings and its links.
#include "TreeChecker.h"

namespace examtrainer::bank::checking {

// Runs once per category and test. It checks the folder, then the settings and links, and draws
// only when all three allow it. Every return path pushes exactly one summary into
// report_.drawings.
void TreeChecker::checkTestSet(const std::string& category, const std::string& test,
                               const std::string& listPath) {
    if (!testSetsSeen_.insert({category, test}).second)
        return;
    // A summary with zero and empty tables stands for a test that cannot be drawn. It keeps such
    // tests listed beside the drawn ones.
    DrawingSummary notDrawn{q(category), q(test), 0, {}, {}, {}};
    const std::string folder = tree::testSetFolder(category, test);
    // Passing true makes locate test for a folder and report letter-case mismatches along its
    // path.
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

    // Settings and links are both checked even when the settings fail, so link faults are reported
    // in the same run.
    const std::optional<TestSettings> settings = checkSettings(category, test);
    const auto state = std::make_unique<ExamState>();
    state->categoryName = category;
    const bool linksReadable = checkLinks(*state, test);
    std::optional<Coverage> coverage;
    // The && order matters: drawingReady runs only when the settings and links were read, because
    // it needs both.
    if (settings && linksReadable && drawingReady(*state, *settings, test)) {
        DrawingSummary summary = draw(*state, test);
        // Coverage is drawn only when the summary recorded drawing sizes. It uses the configured
        // number of drawings and seed.
        if (!summary.sizes.empty())
            coverage = drawCoverage(*state, options_.drawings, options_.seed);
        report_.drawings.push_back(std::move(summary));
    } else {
        report_.drawings.push_back(notDrawn);
    }
    const QString linkFile = where(tree::questionLinks(category, test));
    if (coverage)
        checkCoverage(*state, *coverage, linkFile);
    // Duplicates are checked even for tests that were not drawn. Null coverage means no drawing
    // results are available to them.
    checkDuplicates(*state, coverage ? &*coverage : nullptr, linkFile);
}

std::optional<TestSettings> TreeChecker::checkSettings(const std::string& category,
                                                       const std::string& test) {
    // locate is called for its letter-case reports. The read below reports a missing settings file
    // itself.
    const std::string path = tree::testSettings(category, test);
    locate(path);
    const QString file = where(path);
    TestSettings settings;
    try {
        // The Recording lives inside the try block, so it ends before the values are checked,
        // whether the read succeeds or throws.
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
    // Each pair holds a level name and a pointer to that level's percentage text, so one loop
    // checks all three fields.
    for (const auto& [level, text] :
         {std::pair{"High", &settings.highPercent}, std::pair{"Medium", &settings.mediumPercent},
          std::pair{"Low", &settings.lowPercent}}) {
        // The sum is kept only while every percentage parses. One bad field sets numbers false and
        // skips the total check. For example 50, 30 and 15 add up to 95 and draw the warning.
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
    // An empty result from allottedMinutesOfLevel marks a code the trainer does not know. The
    // trainer then runs its default of 40 minutes for 20 points.
    if (!allottedMinutesOfLevel(settings.levelCode))
        report_.warning(file, QStringLiteral("The level code %1 is not one of \"1\" to \"6\", "
                                             "so the test runs 40 minutes for 20 points.")
                                  .arg(inQuotes(settings.levelCode)));
    // For example a pass mark of 120 means every candidate fails, and -5 means every candidate
    // passes.
    if (settings.passMarkPercent < 0 || settings.passMarkPercent > 100)
        report_.warning(file,
                        QStringLiteral("The pass mark of %1 percent lies outside 0 to "
                                       "100, so every candidate %2.")
                            .arg(settings.passMarkPercent)
                            .arg(QLatin1String(settings.passMarkPercent < 0 ? "passes" : "fails")));
    return settings;
}

// Reads the links as the trainer does, checks every question they can reach and fills the
// link and candidate tables of state. False when no test can be drawn from them.
bool TreeChecker::checkLinks(ExamState& state, const std::string& test) {
    // state.categoryName must already be set by the caller, because the links path is built from
    // it.
    const std::string path = tree::questionLinks(state.categoryName, test);
    locate(path);
    const QString file = where(path);
    try {
        const DataFileMemory::Recording recording(memory_);
        readTestSetLinks(state, test);
    } catch (const DataError& error) {
        report_.error(file,
                      problemOf(error) +
                          QStringLiteral(" The trainer shows %1 for this test.").arg(kNotPrepared));
        return false;
    }

    // Only records before the first empty bank name count as links. Every check below is bounded
    // by usable.
    const std::size_t usable = usableLinks(state, file);
    const bool drawable = checkLinkCount(state, usable, file);
    // Reported once the drawing shows which of the links can be drawn.
    linksOfQuestion_.clear();
    for (std::size_t i = 0; i < std::min(usable, tree::kLinksDrawn); ++i)
        linksOfQuestion_[{state.linkBank[i], state.linkQuestionNumber[i]}].push_back(i + 1);

    // This must run before checkLinkedQuestions. It fills linkedFolders_, which keeps locate from
    // also warning about each wrongly cased bank folder it finds there. Records past the link
    // table's size are left out.
    reportBanksInOtherCase(state, std::min(usable, state.linkLevel.size()), file);
    const bool questionsReadable = checkLinkedQuestions(state, usable, file);
    // Candidates are checked even when no test can be drawn, so their text faults still appear.
    checkCandidates(state);
    return drawable && questionsReadable;
}

// How many links the trainer takes: those up to the first with an empty bank name.
std::size_t TreeChecker::usableLinks(const ExamState& state, const QString& file) {
    // Stops at the first empty bank name. For example banks "A", "", "B" give usable 1, and record
    // 2 is warned about, with one record after it unused.
    std::size_t usable = 0;
    while (usable < state.linkBank.size() && !state.linkBank[usable].empty())
        ++usable;
    // Only non-empty names after the gap count as unused, so trailing empty records alone raise no
    // warning.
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
bool TreeChecker::checkLinkCount(const ExamState& state, std::size_t usable, const QString& file) {
    bool drawable = true;
    // linkLevel.size() is the number of records the link table can hold. More usable links than
    // that make the test undrawable.
    if (usable > state.linkLevel.size()) {
        report_.error(file, QStringLiteral("The file links %1 questions, more than the %2 "
                                           "the trainer can take: it shows %3 for this test.")
                                .arg(usable)
                                .arg(tree::kLinkedQuestionsRead)
                                .arg(kNotPrepared));
        drawable = false;
    }
    if (usable > tree::kLinksDrawn) {
        // last is capped at the table size, so records past the capacity, already reported above,
        // are not listed as undrawn. When only one record lies past kLinksDrawn, the singular
        // wording is used.
        const std::size_t last = std::min(usable, state.linkLevel.size());
        const std::size_t firstUndrawn = tree::kLinksDrawn + 1;
        report_.warning(
            file,
            (last == firstUndrawn
                 ? QStringLiteral("Record %1 is never drawn").arg(last)
                 : QStringLiteral("Records %1 to %2 are never drawn").arg(firstUndrawn).arg(last)) +
                QStringLiteral(": only the first %1 links are drawn "
                               "from, though the points of all count as "
                               "available.")
                    .arg(tree::kLinksDrawn));
    }
    return drawable;
}

// Reads the level and points of every linked question into the link table of state; false
// when not every one can be read.
bool TreeChecker::checkLinkedQuestions(ExamState& state, std::size_t usable, const QString& file) {
    // Records whose bank folder is missing or leads out of the root are counted per bank. Each
    // bank then gets one error with a record count, in bank-name order, instead of one per record.
    std::map<std::string, std::size_t> missingBanks;
    std::map<std::string, std::size_t> outsideBanks;
    bool questionsReadable = true;
    for (std::size_t i = 0; i < std::min(usable, state.linkLevel.size()); ++i) {
        const std::string& bank = state.linkBank[i];
        const int16_t number = state.linkQuestionNumber[i];
        // Every link in range is added to linked_, including those that fail the checks below.
        linked_.insert({bank, number});
        const Presence bankPresence = locate(tree::bankFolder(bank), true);
        if (bankPresence != Presence::Present) {
            // operator[] starts a new bank's count at zero before the increment, so its first
            // record counts 1.
            ++(bankPresence == Presence::Missing ? missingBanks : outsideBanks)[bank];
            questionsReadable = false;
            continue;
        }
        // A number below 1 is rejected before question() is called, so no file is looked up for a
        // question that cannot exist.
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
        // A missing level or points means question() already reported the read failure. The record
        // only marks the test unreadable.
        if (!info.level || !info.points) {
            questionsReadable = false;
            continue;
        }
        // Only fully readable questions have their level and points copied into the link table at
        // their record's index.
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
    // A single summary error explains the consequence, after the per-record and per-bank faults
    // above.
    if (!questionsReadable)
        report_.error(file, QStringLiteral("Not every linked question can be read, so the "
                                           "trainer shows %1 for this test.")
                                .arg(kNotPrepared));
    return questionsReadable;
}

// The candidates are the questions a drawing can reach: only their texts, references and
// figures can ever be shown.
void TreeChecker::checkCandidates(ExamState& state) {
    {
        // The extra braces end the Recording before the pools are built. It therefore spans only
        // the disabled-list read.
        const DataFileMemory::Recording recording(memory_);
        loadDisabledList(state);
    }
    buildCandidatePools(state);
    // The pools are checked low, medium and high in turn. Only each pool's first count entries are
    // reached, and checkQuestionFiles skips questions already checked.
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
void TreeChecker::reportBanksInOtherCase(const ExamState& state, std::size_t records,
                                         const QString& file) {
    // Maps each bank name to its 1-based record numbers and the wrongly cased folders found for
    // it. A bank's folders are looked up only at its first record.
    std::map<std::string, std::pair<std::vector<std::size_t>, QStringList>> banks;
    for (std::size_t i = 0; i < records; ++i) {
        const std::string& bank = state.linkBank[i];
        if (const auto known = banks.find(bank); known != banks.end()) {
            // Later records of a bank are collected only when its first lookup found mismatched
            // folders, since the others are never reported.
            if (!known->second.second.isEmpty())
                known->second.first.push_back(i + 1);
            continue;
        }
        QStringList folders;
        // The bank's folder, and its reference folder, which holds the question's own.
        const std::optional<QString> questions = mapDataPath(tree::bankFolder(bank));
        // Taking the path of the question's reference folder gives its parent, the bank's
        // reference folder. That folder is compared against the bank name plus kReferenceSuffix.
        const std::optional<QString> reference =
            mapDataPath(tree::referenceFolder(bank, state.linkQuestionNumber[i]));
        for (const auto& [host, name] :
             {std::pair{questions, bank},
              std::pair{reference ? std::optional<QString>(QFileInfo(*reference).path())
                                  : std::nullopt,
                        bank + std::string(tree::kReferenceSuffix)}}) {
            // Hosts that failed to map or lie outside the root are skipped, because their path
            // cannot be shown relative to root_.
            if (!host || !host->startsWith(root_ + QLatin1Char('/')))
                continue;
            const QFileInfo found(*host);
            // A folder is reported only when it exists and its name differs exactly but matches
            // when case is ignored. For example, links asking for "Maths" with a folder named
            // "maths".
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
        // At most three record numbers are shown. For example records 2, 5, 7, 9 and 12 are shown
        // as 2, 5, 7 and "2 more".
        for (std::size_t k = 0; k < std::min<std::size_t>(numbers.size(), 3); ++k)
            shown << QString::number(numbers[k]);
        if (numbers.size() > 3)
            shown << QStringLiteral("%1 more").arg(numbers.size() - 3);
        report_.warning(
            file, QStringLiteral("%1 %2 %3 bank %4, which matches %5 %6 only "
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

} // namespace examtrainer::bank::checking
