// Drawing each test set as the trainer does, to see how its drawings end.
#include "TreeChecker.h"

namespace examtrainer::bank::checking {

// Puts the targets of the test set beside what its links offer, as generation does before
// it draws. False when that already decides every drawing.
bool TreeChecker::drawingReady(ExamState& state, const TestSettings& settings,
                               const std::string& test) {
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

DrawingSummary TreeChecker::draw(const ExamState& state, const std::string& test) {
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
            drawing.keepFrom(memory_,
                             tree::bankFile(state.linkBank[i], file, state.linkQuestionNumber[i]));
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
        report_.error(linkFile,
                      QStringLiteral("%1 of %2 drawings %3").arg(n).arg(summary.drawings).arg(how));
    return summary;
}

} // namespace examtrainer::bank::checking
