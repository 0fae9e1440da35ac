#pragma once

#include "CheckReport.h"

#include <cstdint>
#include <functional>
#include <string>

namespace examtrainer::bank {

// Called after each drawing with the number done so far and the number to do.
using DrawingProgress = std::function<void(int done, int total)>;

// Confirms the test set as the start screen does and draws it `drawings` times through the
// trainer's own generateTest, with numbers from a generator seeded with seed, so that the same
// tree always gives the same summary. Needs a test set whose settings file can be read.
DrawingSummary simulateDrawings(const std::string& category, const std::string& test, int drawings,
                                uint64_t seed, const DrawingProgress& progress);

} // namespace examtrainer::bank
