#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace examtrainer {

// A figure file is a JPEG (JFIF) picture whose first four bytes, FF D8 FF E0, are stored as
// "aaaa". Nothing else in the file differs from the picture.
inline constexpr std::string_view kMaskedFigureStart{"aaaa", 4};
inline constexpr std::string_view kJpegStart{"\xFF\xD8\xFF\xE0", 4};

// The largest figure file the viewer reads. Figures are pictures, not texts: scanned charts and
// photographs run to several megabytes, far past the cap of the other data files, yet a file of
// more than this is no picture a candidate's window could show.
inline constexpr std::size_t kFigureFileByteLimit = 32 * 1024 * 1024;

// "C:\Com\FigFiles\<name>.jpg".
std::string figurePath(const std::string& name);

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
