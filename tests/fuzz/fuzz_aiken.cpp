// Aiken question files of any bytes.
#include "AikenFormat.h"
#include "BankReading.h"

using namespace examtrainer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzing::checkBankReader(data, size, bank::readAiken, bank::writeAiken, bank::aikenCannotCarry);
    return 0;
}
