/*
 * Draws test sets many times with the trainer's own generator. It reports how large the drawn
 * tests are, how drawings fail, and how often each question or candidate is picked. drawTestSets
 * points the data root at a host folder, records the files read and calls simulateDrawings for
 * each test set. drawCoverage repeats only the level drawing, on a copy of a prepared state. All
 * randomness comes from a SeededRandom seeded by the caller, so the same seed gives the same
 * results.
 */
#include "DrawSimulation.h"

#include "catalogue/CatalogueFiles.h"
#include "catalogue/LevelTable.h"
#include "generation/DrawingSteps.h"
#include "generation/TestGenerator.h"
#include "generation/TestLayout.h"
#include "platform/AnsiText.h"
#include "platform/DataFileMemory.h"
#include "platform/DataRoot.h"
#include "platform/Errors.h"
#include "platform/RandomSource.h"
#include "state/ExamState.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace examtrainer::bank {

namespace {

int questionsOf(const ExamState& state) {
    int n = 0;
    // Counts filled slots from the first up to the first empty one, at most kLastSlot plus one.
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
    // Read once for all the drawings; a DataError here escapes to the caller.
    const TestSettings settings = readTestSettings(category, test);
    // One stream runs across all the drawings, so the drawings differ from each other, yet the
    // whole series repeats for a given seed.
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
            // Endings are keyed by their text, so equal failures add up to one count.
            ++summary.endings[QStringLiteral("end the program with \"%1\"")
                                  .arg(QString::fromLatin1(shortage.what()))];
        } catch (const DataError& error) {
            // The problem may quote a field of the data as it stands: the ending is a line of the
            // report.
            QString problem = readerSentence(fromAnsi(error.problem()));
            if (!problem.endsWith(QLatin1Char('.')))
                problem += QLatin1Char('.');
            ++summary.endings[QStringLiteral("fail with \"A Test-set has not been prepared for "
                                             "this test!\": %1")
                                  .arg(problem)];
        }
        // Called after each drawing with the number of drawings done and the total.
        if (progress)
            progress(run + 1, drawings);
    }
    return summary;
}

std::vector<DrawingSummary>
drawTestSets(const QString& hostRoot,
             const std::vector<std::pair<std::string, std::string>>& testSets, int drawings,
             uint64_t seed) {
    const DataRootOverride rootOverride(hostRoot);
    const DataRootScope scope;
    // Every file a drawing reads is kept: the drawings after the first read none again.
    DataFileMemory memory;
    const DataFileMemory::Recording recording(memory);
    std::vector<DrawingSummary> summaries;
    for (const auto& [category, test] : testSets) {
        try {
            // Each test set starts from the same seed.
            summaries.push_back(simulateDrawings(category, test, drawings, seed, {}));
        } catch (const DataError& error) {
            DrawingSummary summary;
            summary.category = fromAnsi(category);
            summary.test = fromAnsi(test);
            // drawings stays 0, which the report shows as a set not drawn, while this single
            // ending carries the full count of drawings asked for.
            summary.endings[QStringLiteral("fail with \"A Test-set has not been prepared for "
                                           "this test!\": %1")
                                .arg(readerSentence(fromAnsi(error.problem())))] = drawings;
            summaries.push_back(std::move(summary));
        }
    }
    return summaries;
}

Coverage drawCoverage(const ExamState& prepared, int drawings, uint64_t seed) {
    Coverage coverage;
    const auto state = std::make_unique<ExamState>(prepared);
    ExamState& s = *state;
    // Indices 0, 1 and 2 stand for low, medium and high throughout; each picks table holds indices
    // into its own pool.
    const std::array<CandidatePool, 3> pools{lowPool(s), mediumPool(s), highPool(s)};
    const std::array<const Table<int16_t, 100>*, 3> picks{&s.lowPicks, &s.mediumPicks,
                                                          &s.highPicks};
    const std::array<const double*, 3> counts{&s.lowDrawCount, &s.mediumDrawCount,
                                              &s.highDrawCount};
    for (std::size_t level = 0; level < 3; ++level)
        coverage.picks[level].assign(static_cast<std::size_t>(pools[level].count), 0);

    // Another stream than the drawings of whole tests, from the same seed.
    SeededRandom random(seed ^ 0x636F766572616765ULL);
    const auto drawMore = [&](int more) {
        for (int run = 0; run < more; ++run) {
            // Each drawing gets counts and overshoots reset to zero, as a fresh drawing would have
            // them.
            s.lowDrawCount = s.mediumDrawCount = s.highDrawCount = 0;
            s.mediumOvershoot = s.highOvershoot = 0;
            try {
                drawLevels(s, random);
            } catch (const QuestionShortage&) {
                // A failed drawing adds no picks and is not counted in coverage.drawings.
                continue;
            } catch (const DataError&) {
                continue;
            }
            ++coverage.drawings;
            for (std::size_t level = 0; level < 3; ++level) {
                // Only the first drawCount entries of a picks table belong to this drawing.
                const auto drawn = static_cast<std::size_t>(*counts[level]);
                for (std::size_t k = 0; k < drawn; ++k)
                    ++coverage.picks[level][static_cast<std::size_t>((*picks[level])[k])];
            }
        }
    };
    drawMore(drawings);

    // The least average of the levels drawn, per drawing made.
    double least = 0;
    for (const std::vector<int>& level : coverage.picks) {
        long long total = 0;
        for (const int n : level)
            total += n;
        if (total > 0) {
            const double perDrawing =
                static_cast<double>(total) / static_cast<double>(level.size()) / drawings;
            least = least == 0 ? perDrawing : std::min(least, perDrawing);
        }
    }
    if (least > 0) {
        // Draws enough in total for the least-picked level to average about 40 picks per
        // candidate, capped at 100 times drawings. For example, 1000 drawings giving 0.01 picks
        // per candidate per drawing want 4000, so 3000 more are drawn. A wanted total below
        // drawings draws none.
        const double wanted = std::ceil(40 / least);
        const double most = 100.0 * drawings;
        drawMore(static_cast<int>(std::min(wanted, most)) - drawings);
    }
    return coverage;
}

} // namespace examtrainer::bank
