// Moodle XML question files of any bytes.
#include "BankReading.h"
#include "MoodleXml.h"

using namespace examtrainer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzing::checkBankReader(data, size, bank::readMoodleXml, bank::writeMoodleXml,
                             bank::moodleCannotCarry);
    return 0;
}
