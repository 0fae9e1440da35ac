/*
 * Keeps the edited source's code page in one file-local value, and every conversion between stored
 * bytes and the Unicode the fields show goes through that page.
 */
#include "StoredText.h"

#include "platform/AnsiText.h"

namespace examtrainer::editor {

namespace {
// Holds the default page until the window sets the page of the source it opens.
CodePage edited = kDefaultCodePage;
} // namespace

void setEditedCodePage(CodePage page) {
    edited = page;
}

CodePage editedCodePage() {
    return edited;
}

std::optional<std::string> storedText(const QString& text) {
    return toAnsi(text, edited);
}

QString shownText(const std::string& bytes) {
    return fromAnsi(bytes, edited);
}

bool holds(QChar c) {
    return toAnsi(QString(c), edited).has_value();
}

QString editedCodePageName() {
    return codePageName(edited);
}

} // namespace examtrainer::editor
