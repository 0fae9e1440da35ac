#pragma once

#include "platform/CodePage.h"

#include <QString>
#include <optional>
#include <string>

namespace examtrainer::editor {

// The source's texts are bytes of its single-byte code page; the editor's fields are Unicode.
// These are the only places the editor turns one into the other, always in the code page of the
// source being edited: the window sets it whenever the source changes.
void setEditedCodePage(CodePage page);
CodePage editedCodePage();

// The bytes a text is stored as; nothing when a character of it has no byte in the code page.
std::optional<std::string> storedText(const QString& text);
// A stored text as the fields show it.
QString shownText(const std::string& bytes);
// Whether the code page holds the character.
bool holds(QChar c);
// The code page's name ("Windows-1252"), for the messages that say a character cannot be stored.
QString editedCodePageName();

} // namespace examtrainer::editor
