#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace examtrainer::fuzzing {

inline std::string bytesOf(const uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A property that does not hold is a finding, reported by libFuzzer like a crash.
inline void require(bool property) {
    if (!property)
        std::abort();
}

} // namespace examtrainer::fuzzing
