#pragma once

#include "platform/HostServices.h"
#include "platform/RandomSource.h"

#include <QStringList>
#include <random>

namespace examtrainer::bench {

// The same numbers on every run, so that every repetition draws the same test and reads the
// same files.
class FixedRandom : public RandomSource {
public:
    void restart() { engine_.seed(20240611); }
    double next() override { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    void reseedFromClock() override {}

private:
    std::mt19937_64 engine_{20240611};
};

// Messages are kept instead of shown: a benchmark must not block, and any message means the
// run did not go the way it was meant to.
class KeptMessages : public MessageService {
public:
    void showMessage(const QString& text) override { shown << text; }
    void endProgram() override { shown << QStringLiteral("(the program was ended)"); }
    QStringList shown;
};

} // namespace examtrainer::bench
