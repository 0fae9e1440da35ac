#pragma once

#include "platform/RandomSource.h"

#include <cmath>

namespace examtrainer::testing {

// Draws that never run out and come out the same in every run: the fractions of k times the
// golden ratio, which spread evenly over [0, 1) from the first few on. A pool is drawn through
// with few repeats, and a failing run can be replayed exactly.
class SpreadRandom : public RandomSource {
public:
    double next() override {
        ++draws_;
        const double value = draws_ * 0.6180339887498949;
        return value - std::floor(value);
    }
    void reseedFromClock() override {}

private:
    double draws_ = 0;
};

} // namespace examtrainer::testing
