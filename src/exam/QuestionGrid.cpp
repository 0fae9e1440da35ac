#include "QuestionGrid.h"

#include "platform/ClickableLabel.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QPainter>

namespace examtrainer {

namespace {

// A box of the question-number grid: a framed label with its number in the middle. It draws its
// line and its one line of text itself, as a label with a box frame would show them: a label
// lays its text out as a paragraph and outlines its frame through the path stroker on every
// paint, and the window paints 96 of these whenever it is shown.
class GridBox : public ClickableLabel {
public:
    using ClickableLabel::ClickableLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QPalette::ColorGroup group = !isEnabled()       ? QPalette::Disabled
                                           : isActiveWindow() ? QPalette::Active
                                                              : QPalette::Inactive;
        const QColor ink = palette().color(group, QPalette::WindowText);
        const QRect box = rect();
        painter.fillRect(box.left(), box.top(), box.width(), 1, ink);
        painter.fillRect(box.left(), box.bottom(), box.width(), 1, ink);
        painter.fillRect(box.left(), box.top(), 1, box.height(), ink);
        painter.fillRect(box.right(), box.top(), 1, box.height(), ink);
        const QString number = text();
        if (number.isEmpty())
            return;
        const QRectF room = box.adjusted(1, 1, -1, -1);
        const QFontMetricsF metrics(font());
        painter.setPen(ink);
        painter.drawText(
            QPointF(room.left() + (room.width() - metrics.horizontalAdvance(number)) / 2,
                    room.top() + (room.height() - metrics.height()) / 2 + metrics.ascent()),
            number);
    }
};

} // namespace

QColor gridBackground() {
    return QApplication::palette().color(QPalette::Base);
}

// Grid boxes keep their numbers and tag marks readable when the time-out disables them: Finish
// still refuses while tags are set, so the candidate must see which ones.
void setGridTextColour(QWidget* box, const QColor& colour) {
    setTextColour(box, colour);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Disabled, QPalette::WindowText, colour);
    box->setPalette(palette);
}

GridBoxes buildQuestionGrid(QWidget* window, const QCursor& pointer) {
    GridBoxes boxes{};
    // The boxes share one font and one palette, built once.
    const QFont font = arial(8.25);
    QPalette colours;
    for (int i = 0; i < kGridBoxes; ++i) {
        const int column = i / kGridRows;
        const int row = i % kGridRows;
        auto* box =
            new GridBox(i < kNumberedGridBoxes ? QString::number(i + 1) : QString(), window);
        box->setObjectName(QStringLiteral("Text7(%1)").arg(i));
        placeTwips(box, kGridLeft + kGridColumnStep * column, kGridTop + kGridRowStep * row,
                   kGridBoxWidth, kGridBoxHeight);
        box->setAlignment(Qt::AlignCenter);
        box->setFrameShape(QFrame::Box);
        box->setFont(font);
        if (i == 0) {
            colours = colouredPalette(box, gridBackground(), Qt::black);
            colours.setColor(QPalette::Disabled, QPalette::WindowText, Qt::black);
        }
        box->setPalette(colours);
        box->setAutoFillBackground(true);
        box->setCursor(pointer);
        boxes[static_cast<std::size_t>(i)] = box;
    }
    return boxes;
}

} // namespace examtrainer
