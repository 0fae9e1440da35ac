#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace examtrainer {

// Stored texts are bytes, one character per byte, in the Windows-1252 code page the trees are
// written in. The five bytes that code page leaves undefined map to the control characters of
// the same value, so every byte has exactly one character and back.
QString fromAnsi(const std::string& bytes);

// The most characters of one stored text that a window puts on screen. Laying out a text costs
// about a microsecond a character, for every display; real questions, answers and area texts
// are a few hundred characters, and a damaged file of megabytes would freeze the window.
inline constexpr std::size_t kDisplayedTextLimit = 1000;

// fromAnsi for a text box: a text longer than limit shows its beginning and an ellipsis. The
// stored text itself stays whole.
QString displayedText(const std::string& bytes, std::size_t limit = kDisplayedTextLimit);

// The inverse of fromAnsi; nothing when a character has no byte in the code page.
std::optional<std::string> toAnsi(const QString& text);

// Appends the UTF-8 form of fromAnsi(bytes) to out, without going through QString: host file
// names are UTF-8.
void appendAnsiAsUtf8(std::string& out, std::string_view bytes);

} // namespace examtrainer
