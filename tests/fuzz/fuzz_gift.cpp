// GIFT question files of any bytes.
#include "BankReading.h"
#include "GiftFormat.h"

using namespace examtrainer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // GIFT carries every question it reads, so each taken question must come back from writing
    // with its texts unchanged.
    fuzzing::checkBankReader(data, size, bank::readGift, bank::writeGift,
                             [](const bank::ForeignQuestion&) { return false; });
    return 0;
}
