#pragma once

#include <cstdint>
#include <random>

namespace examtrainer {

// Uniform numbers in [0, 1) for drawing tests and placing answers.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
    // Mixes the clock into the generator. The running state is kept and only stirred, so two
    // reseeds within one clock tick still give different sequences.
    virtual void reseedFromClock() = 0;
};

class ClockSeededRandom : public RandomSource {
public:
    ClockSeededRandom();
    double next() override;
    void reseedFromClock() override;

private:
    std::mt19937_64 engine_;
};

// The same numbers on every run from the same seed: the bank checker draws tests many times and
// must report the same outcome each time it checks the same tree. The clock is stood in for by
// a count of the reseeds, so that reseeding still stirs the state as the clock would.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(uint64_t seed);
    double next() override;
    void reseedFromClock() override;

private:
    std::mt19937_64 engine_;
    uint64_t reseeds_ = 0;
};

} // namespace examtrainer
