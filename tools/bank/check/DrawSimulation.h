#pragma once

#include "CheckReport.h"
#include "state/ExamState.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace examtrainer::bank {

// Called after each drawing with the number done so far and the number to do.
using DrawingProgress = std::function<void(int done, int total)>;

// Confirms the test set as the start screen does and draws it `drawings` times through the
// trainer's own generateTest, with numbers from a generator seeded with seed, so that the same
// tree always gives the same summary. Needs a test set whose settings file can be read.
DrawingSummary simulateDrawings(const std::string& category, const std::string& test, int drawings,
                                uint64_t seed, const DrawingProgress& progress);

// Draws each of the test sets (category and test name) of the data tree at hostRoot `drawings`
// times, as simulateDrawings does, reading each file the drawings need once. A test set whose
// settings cannot be read gives a summary of no drawing and one ending saying so.
std::vector<DrawingSummary>
drawTestSets(const QString& hostRoot,
             const std::vector<std::pair<std::string, std::string>>& testSets, int drawings,
             uint64_t seed);

// How often the drawing took each candidate of each level.
struct Coverage {
    // The drawings that drew every level they had to.
    int drawings = 0;
    // Per level (Low, Medium, High), the times each pool position was drawn.
    std::array<std::vector<int>, 3> picks;
};

// Draws the levels of a test set with the trainer's own drawing, from the candidate pools and
// the fitted targets that prepared holds, at least `drawings` times and more where that is too
// few to tell a candidate that is never drawn from one that is only unlucky: until the average
// candidate of every level has been drawn 40 times, or 100 times as often as asked.
Coverage drawCoverage(const ExamState& prepared, int drawings, uint64_t seed);

} // namespace examtrainer::bank
