/*
 * Supplies uniform doubles in [0, 1) from a 64-bit Mersenne Twister, seeded either from the random
 * device mixed with the clock or from a fixed seed.
 */
#include "RandomSource.h"

#include <chrono>

namespace examtrainer {

namespace {
// 53 random bits give every double in [0, 1) on the grid of 2^-53, never 1.
double unitInterval(std::mt19937_64& engine) {
    return static_cast<double>(engine() >> 11) * 0x1.0p-53;
}

uint64_t clockBits() {
    return static_cast<uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}
} // namespace

ClockSeededRandom::ClockSeededRandom() : engine_(std::random_device{}() ^ clockBits()) {}

double ClockSeededRandom::next() {
    return unitInterval(engine_);
}

void ClockSeededRandom::reseedFromClock() {
    // The clock ticks are multiplied by an odd 64-bit constant to spread their fast-changing low
    // bits over the whole word before they are mixed in.
    const uint64_t mixed = engine_() ^ (clockBits() * 0x9E3779B97F4A7C15ULL);
    engine_.seed(mixed);
}

SeededRandom::SeededRandom(uint64_t seed) : engine_(seed) {}

double SeededRandom::next() {
    return unitInterval(engine_);
}

void SeededRandom::reseedFromClock() {
    engine_.seed(engine_() ^ (++reseeds_ * 0x9E3779B97F4A7C15ULL));
}

} // namespace examtrainer
