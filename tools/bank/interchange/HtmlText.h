#pragma once

#include <QString>
#include <QStringList>

namespace examtrainer::bank {

// Question banks of learning platforms hold their texts as HTML; the trees hold plain text.

struct PlainText {
    // Line breaks are "\n"; no blank lines at either end, no blanks at the end of a line.
    QString text;
    // The src of each <img> in the order the text shows them.
    QStringList images;
};

// Reduces HTML to plain text: entities decoded, tags dropped, runs of white space made one
// blank, paragraphs, list items, table rows and <br> kept as line breaks, and what the page never
// shows (an element marked hidden or styled display: none) left out. With lineBreaksKept
// the line ends of the text itself count as <br> (Moodle's own auto-format).
PlainText plainFromHtml(const QString& html, bool lineBreaksKept = false);

// A plain text as HTML that plainFromHtml reads back to the same text: the markup characters
// as entities, line breaks as <br>, a blank that HTML would fold as &nbsp;.
QString htmlFromPlain(const QString& text);

// Plain text from a format that has no markup: line ends made "\n", every other kind of blank (a
// tab too) a plain blank, control characters and invisible marks dropped, blanks at line ends and
// blank lines at either end dropped, as plainFromHtml does.
QString tidyPlain(const QString& text);

} // namespace examtrainer::bank
