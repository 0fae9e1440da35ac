// The number conversions of texts: the lenient and the strict reading agree wherever the strict
// one finds a number, the 16-bit reading takes exactly the numbers that round into its range, and
// whole numbers print without decimals and read back.
#include "FuzzInput.h"
#include "platform/NumberText.h"

#include <cmath>

using namespace examtrainer;
using namespace examtrainer::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text = bytesOf(data, size);
    const double lenient = lenientNumber(text);
    const std::optional<double> strict = strictNumber(text);
    const std::optional<int16_t> small = strictInt16(text);
    numberText(lenient);

    if (!strict) {
        require(!small);
        return 0;
    }
    require(std::isfinite(*strict));
    require(*strict == lenient);
    const double whole = roundHalfEven(*strict);
    require(small.has_value() == (whole >= -32768.0 && whole <= 32767.0));
    if (small)
        require(*small == whole);
    if (std::fabs(whole) < 1e15) {
        const std::string printed = numberText(whole);
        require(printed.find_first_of(".eE") == std::string::npos);
        require(strictNumber(printed) == whole);
    }
    return 0;
}
