#pragma once

#include "CheckReport.h"
#include "DataSource.h"

#include <cstdint>
#include <string>

namespace examtrainer::bank {

// The part of a source that one test set draws from: the category with only that test, the banks
// its links name, the disabled list, and, with figures, the figures those banks' questions show.
DataSource testSetPart(const DataSource& source, const std::string& category,
                       const std::string& test, bool withFigures);

// Draws one test set of a source `drawings` times, as check draws it, through the trainer's own
// generateTest from a generator seeded with seed, but from the source as it stands in memory:
// the tree is built there and nothing is written. Only the test set, the banks its links name
// and the disabled list are built. A source that cannot be built, or a test set whose settings
// cannot be read, gives no drawing and one ending that says why.
DrawingSummary predictDrawings(const DataSource& source, const std::string& category,
                               const std::string& test, int drawings = 200, uint64_t seed = 1);

} // namespace examtrainer::bank
