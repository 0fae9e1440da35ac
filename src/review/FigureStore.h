#pragma once

#include "platform/TreeMap.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace examtrainer {

// A figure file is a JPEG (JFIF) picture whose first four bytes, FF D8 FF E0, are stored as
// "aaaa". Nothing else in the file differs from the picture.
inline constexpr std::string_view kMaskedFigureStart{"aaaa", 4};
inline constexpr std::string_view kJpegStart{"\xFF\xD8\xFF\xE0", 4};

// How the first bytes of a figure file stand.
enum class FigureFileStart {
    Masked,   // "aaaa": the file at rest
    Unmasked, // FF D8 FF E0: a picture not masked yet
    TooShort, // fewer than four bytes: no picture at all
    Foreign,  // anything else: not a file of the figure store
};
FigureFileStart figureFileStart(std::string_view bytes);

// The picture a figure file holds: its bytes with the JPEG start restored, in memory only.
// Nothing when the file is not one of the store (too short, or starting with anything but the
// mask or the JPEG start), since restoring its start would change a file we do not know.
std::optional<std::string> unmaskedFigure(std::string bytes);

} // namespace examtrainer
