/*
 * Sorts a figure file by its first four bytes and, for the two known starts, returns its bytes
 * with the JPEG start in place.
 */
#include "FigureStore.h"

namespace examtrainer {

FigureFileStart figureFileStart(std::string_view bytes) {
    if (bytes.size() < 4)
        return FigureFileStart::TooShort;
    const std::string_view start = bytes.substr(0, 4);
    if (start == kMaskedFigureStart)
        return FigureFileStart::Masked;
    if (start == kJpegStart)
        return FigureFileStart::Unmasked;
    return FigureFileStart::Foreign;
}

std::optional<std::string> unmaskedFigure(std::string bytes) {
    switch (figureFileStart(bytes)) {
    case FigureFileStart::Masked:
        // Only the first four bytes change; the rest comes back as read.
        bytes.replace(0, kJpegStart.size(), kJpegStart);
        return bytes;
    case FigureFileStart::Unmasked:
        return bytes;
    case FigureFileStart::TooShort:
    case FigureFileStart::Foreign:
        break;
    }
    return std::nullopt;
}

} // namespace examtrainer
