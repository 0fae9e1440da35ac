/*
 * Draws one test set many times through the trainer's own generateTest, each time into a fresh
 * ExamState. It records the size of each drawn test, how often each bank question was drawn, and
 * how many drawings ended in each failure message. The settings are read once before the loop, and
 * a DataError there leaves the function. A DataError inside a drawing is counted as an ending
 * instead.
 */
#include "DrawSimulation.h"

#include "catalogue/CatalogueFiles.h"
#include "catalogue/LevelTable.h"
#include "generation/TestGenerator.h"
#include "platform/AnsiText.h"
#include "platform/Errors.h"
#include "platform/RandomSource.h"
#include "state/ExamState.h"

#include <memory>

namespace examtrainer::bank {

namespace {

int questionsOf(const ExamState& state) {
    int n = 0;
    // Slots are counted from 0 up to the first empty level or past kLastSlot; any slot after a gap
    // is not counted.
    while (n <= kLastSlot && !state.slotLevel[static_cast<std::size_t>(n)].empty())
        ++n;
    return n;
}

} // namespace

DrawingSummary simulateDrawings(const std::string& category, const std::string& test, int drawings,
                                uint64_t seed, const DrawingProgress& progress) {
    DrawingSummary summary;
    summary.category = fromAnsi(category);
    summary.test = fromAnsi(test);
    summary.drawings = drawings;
    // Not guarded: a settings file that cannot be read throws out of this function, before any
    // drawing.
    const TestSettings settings = readTestSettings(category, test);
    // One generator serves all the drawings, so each drawing gets fresh numbers while the whole
    // run repeats for the same seed.
    SeededRandom random(seed);
    for (int run = 0; run < drawings; ++run) {
        // A fresh record for every drawing, as the end of each test run leaves one.
        const auto state = std::make_unique<ExamState>();
        state->categoryName = category;
        storeTestSettings(*state, settings);
        state->allottedMinutes = allottedMinutesForConfirm(settings.levelCode);
        try {
            generateTest(*state, test, random);
            const int size = questionsOf(*state);
            summary.sizes.push_back(size);
            for (std::size_t slot = 0; slot < static_cast<std::size_t>(size); ++slot)
                ++summary.drawn[{state->slotBank[slot], state->slotQuestionNumber[slot]}];
        } catch (const QuestionShortage& shortage) {
            // Endings are keyed by their full message, so each distinct message is tallied
            // separately.
            ++summary.endings[QStringLiteral("end the program with \"%1\"")
                                  .arg(QString::fromLatin1(shortage.what()))];
        } catch (const DataError& error) {
            // The problem may quote a field of the data as it stands: the ending is a line of the
            // report.
            QString problem = readerSentence(fromAnsi(error.problem()));
            // Adds a full stop only when the problem lacks one, so the ending reads as a sentence.
            if (!problem.endsWith(QLatin1Char('.')))
                problem += QLatin1Char('.');
            ++summary.endings[QStringLiteral("fail with \"A Test-set has not been prepared for "
                                             "this test!\": %1")
                                  .arg(problem)];
        }
        // Reported after every drawing, failed ones included: (1, n) up to (n, n).
        if (progress)
            progress(run + 1, drawings);
    }
    return summary;
}

} // namespace examtrainer::bank
