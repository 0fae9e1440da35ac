#include "StoredText.h"

#include "platform/AnsiText.h"

namespace examtrainer::editor {

std::optional<std::string> storedText(const QString& text) {
    return toAnsi(text);
}

QString shownText(const std::string& bytes) {
    return fromAnsi(bytes);
}

bool holds(QChar c) {
    return toAnsi(QString(c)).has_value();
}

QString codePageName() {
    return QStringLiteral("Windows-1252");
}

} // namespace examtrainer::editor
