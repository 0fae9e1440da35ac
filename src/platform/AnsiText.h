#pragma once

#include "CodePage.h"
#include "TreeMap.h"

#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace examtrainer {

// Stored texts are bytes, one character per byte, in the single-byte code page the tree is
// written in. The bytes a code page leaves undefined stand for the character of the same number
// (the control characters from 0x80 to 0x9F), so every byte has exactly one character and back.
QString fromAnsi(std::string_view bytes, CodePage page);

// fromAnsi in the code page of the tree under the data root: how the windows show its texts.
QString fromAnsi(const std::string& bytes);

// fromAnsi for a text box: a text longer than limit shows its beginning and an ellipsis. The
// stored text itself stays whole.
QString displayedText(const std::string& bytes, std::size_t limit = tree::kDisplayedTextLimit);

// The inverse of fromAnsi; nothing when a character has no byte in the code page.
std::optional<std::string> toAnsi(const QString& text, CodePage page);
// toAnsi in the code page of the tree under the data root.
std::optional<std::string> toAnsi(const QString& text);
// The first character of text that the code page has no byte for; nothing when it has them all.
std::optional<char32_t> firstUnstorable(const QString& text, CodePage page);

// A character as a message names it: "ő" (U+0151), or U+0085 alone for one that shows nothing.
QString characterName(char32_t c);

// Appends the UTF-8 form of fromAnsi(bytes, page) to out, without going through QString: host
// file names are UTF-8.
void appendAnsiAsUtf8(std::string& out, std::string_view bytes, CodePage page);

// True when every byte is ASCII, which reads the same in every code page.
bool isAscii(std::string_view bytes);

} // namespace examtrainer
