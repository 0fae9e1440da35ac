#pragma once

#include <QPlainTextEdit>

namespace examtrainer::editor {

// A text field of the question form. Every character that the tree's code page cannot hold is
// marked where it stands, as it is typed, and named in the field's tool tip: such a text cannot
// be stored until it is mended. A field that the trainer reads as a data file field (an area,
// the points) can hold no straight double quote either; one is marked the same way.
class TextField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextField(const QString& objectName, QWidget* parent = nullptr);

    // One line, no wrapping, Return ignored: a level, the points, an area.
    void setSingleLine(bool single);
    // Marks straight double quotes as characters it cannot hold.
    void setDataField(bool dataField) { dataField_ = dataField; }
    // Types and pastes a straight double quote as a typographic one, opening or closing by what
    // stands before it, as import stores quotes in the areas and background texts.
    void setTypographicQuotes(bool typographic) { typographic_ = typographic; }

    QString text() const { return toPlainText(); }
    // Shows text as stored, without telling anyone: the cursor stays where it was when the text
    // is the one shown already.
    void setText(const QString& text);
    // The characters marked, in order of their place.
    QString unholdable() const { return unholdable_; }

    QSize sizeHint() const override;

signals:
    // The author changed the text (never sent for setText).
    void edited(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void mark();
    QString withTypographicQuotes(const QString& text, QChar before) const;

    bool single_ = false;
    bool dataField_ = false;
    bool typographic_ = false;
    bool settingText_ = false;
    QString unholdable_;
};

} // namespace examtrainer::editor
