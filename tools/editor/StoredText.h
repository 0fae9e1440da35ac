#pragma once

#include <QString>
#include <optional>
#include <string>

namespace examtrainer::editor {

// The tree's texts are bytes of one single-byte code page; the editor's fields are Unicode. These
// are the only places the editor turns one into the other.

// The bytes a text is stored as; nothing when a character of it has no byte in the code page.
std::optional<std::string> storedText(const QString& text);
// A stored text as the fields show it.
QString shownText(const std::string& bytes);
// Whether the code page holds the character.
bool holds(QChar c);
// The code page's name, for the messages that say a character cannot be stored.
QString codePageName();

} // namespace examtrainer::editor
