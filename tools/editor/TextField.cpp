/*
 * Every text change runs mark(), which rescans the whole text, marks each character the field
 * cannot store and names them in the tool tip; edited is then sent unless setText made the change.
 * Typed and pasted straight quotes both go through withTypographicQuotes, which picks the opening
 * or closing form from the character before the cursor. Single-line fields also turn pasted line
 * ends into spaces. Undo and Redo typed in the field are handed to the window when the field is
 * built.
 */
#include "TextField.h"

#include "StoredText.h"
#include "WindowUndo.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

namespace examtrainer::editor {

TextField::TextField(const QString& objectName, QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(objectName);
    setTabChangesFocus(true);
    // The field keeps no undo of its own, so every change reaches the window's one undo stack
    // instead.
    leaveUndoToTheWindow(this);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        mark();
        // mark() still runs for setText, so a stored text that cannot be held is marked as soon as
        // it is shown.
        if (!settingText_)
            emit edited(toPlainText());
    });
}

void TextField::setSingleLine(bool single) {
    single_ = single;
    setLineWrapMode(single ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(single ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (single) {
        const int line = fontMetrics().lineSpacing();
        // One line spacing plus the frame and the document margin above and below: with a spacing
        // of 17, a frame of 1 and a margin of 4 the field is 17 + 2 * (1 + 4) = 27 pixels high.
        setFixedHeight(line + 2 * (frameWidth() + static_cast<int>(document()->documentMargin())));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
}

void TextField::setText(const QString& text) {
    // Leaving an equal text alone keeps the cursor and the selection, and sends no textChanged, so
    // nothing is marked again.
    if (text == toPlainText())
        return;
    settingText_ = true;
    setPlainText(text);
    settingText_ = false;
}

QSize TextField::sizeHint() const {
    const QSize hint = QPlainTextEdit::sizeHint();
    // A multi-line field asks for half the default height, so several fit in the form.
    return single_ ? QSize(hint.width(), height()) : QSize(hint.width(), hint.height() / 2);
}

void TextField::keyPressEvent(QKeyEvent* event) {
    // A single line takes no line end: Return goes on to the window, as in a line edit.
    if (single_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->ignore();
        return;
    }
    if (typographic_ && event->text() == QLatin1String("\"")) {
        QTextCursor cursor = textCursor();
        // With a selection, the character before the selection's start decides the form, since the
        // typed quote replaces the selection.
        const QString before = toPlainText().left(cursor.selectionStart());
        cursor.insertText(withTypographicQuotes(QStringLiteral("\""),
                                                before.isEmpty() ? QChar() : before.back()));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

QString TextField::withTypographicQuotes(const QString& text, QChar before) const {
    if (!typographic_)
        return text;
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            // Opening at the start of the text, after white space or after an opening bracket,
            // closing elsewhere: in `say "hi"` the first quote follows a space and opens, the
            // second follows i and closes.
            const bool opening =
                before.isNull() || before.isSpace() || QStringLiteral("([{").contains(before);
            out += QChar(char16_t(opening ? 0x201C : 0x201D));
        } else {
            out += c;
        }
        // Each quote is judged by what was just written, including a quote already turned: a
        // pasted `""` at the start gives an opening quote, then a closing one.
        before = out.back();
    }
    return out;
}

void TextField::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QString text = source->text();
    // Pasted into one line, the lines of a text become one.
    if (single_) {
        // CR LF goes first, so it becomes one space and not two.
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    }
    // The same rule as typing: the character before the selection decides the first quote's form.
    const QString before = toPlainText().left(textCursor().selectionStart());
    insertPlainText(withTypographicQuotes(text, before.isEmpty() ? QChar() : before.back()));
}

void TextField::mark() {
    QList<QTextEdit::ExtraSelection> marks;
    unholdable_.clear();
    const QString text = toPlainText();
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(Qt::red);
    format.setBackground(QColor(255, 215, 215));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A line end is stored as the field keeps it; the trainer's line ends are CR LF, which the
        // question texts keep as typed.
        const bool fits = c == QChar::ParagraphSeparator || c == QLatin1Char('\n') ||
                          (holds(c) && !(dataField_ && c == QLatin1Char('"')));
        // A data field refuses a straight quote even when holds() accepts it.
        if (fits)
            continue;
        // A character outside the basic plane is two code units: marked and named once.
        const bool pair = c.isHighSurrogate() && i + 1 < text.size();
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(document());
        selection.cursor.setPosition(static_cast<int>(i));
        selection.cursor.setPosition(static_cast<int>(i + (pair ? 2 : 1)), QTextCursor::KeepAnchor);
        selection.format = format;
        marks << selection;
        unholdable_ += text.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
    }
    // The marks are replaced each time, so a mended character loses its mark.
    setExtraSelections(marks);
    if (unholdable_.isEmpty()) {
        setToolTip(QString());
    } else if (dataField_ && unholdable_.contains(QLatin1Char('"'))) {
        setToolTip(tr("A straight double quote cannot be stored in this field; use typographic "
                      "quotes (\u201C \u201D). Marked: %1")
                       .arg(unholdable_));
    } else {
        setToolTip(tr("The tree's code page (%1) cannot hold the marked characters: %2. The text "
                      "is stored once they are mended.")
                       .arg(editedCodePageName(), unholdable_));
    }
}

} // namespace examtrainer::editor
