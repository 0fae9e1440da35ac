/*
 * Paints either an image of a trainer window or, when there is none, a notice in its place.
 * target() works out the rectangle the image is drawn into, fitted or at its own size.
 * windowPoint() maps a point of the widget back through that rectangle into the image's own
 * pixels, and the mouse handlers use it to emit clicks and to choose the cursor.
 */
#include "PreviewImage.h"

#include <QMouseEvent>
#include <QPainter>

namespace examtrainer::editor {

PreviewImage::PreviewImage(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PreviewImage::setImage(const QImage& image) {
    image_ = image;
    notice_.clear();
    // Applying the size mode again makes the minimum size follow the new image, or drop to zero
    // when a notice replaces it.
    setActualSize(actual_);
    update();
}

void PreviewImage::setNotice(const QString& notice) {
    image_ = QImage();
    notice_ = notice;
    setActualSize(actual_);
    update();
}

void PreviewImage::setActualSize(bool actual) {
    actual_ = actual;
    const QSize size =
        actual && !image_.isNull() ? image_.size() / image_.devicePixelRatio() : QSize(0, 0);
    setMinimumSize(size);
    updateGeometry();
    update();
}

QSize PreviewImage::sizeHint() const {
    return QSize(480, 360);
}

QRect PreviewImage::target() const {
    if (image_.isNull())
        return {};
    const QSizeF natural = QSizeF(image_.size()) / image_.devicePixelRatio();
    if (actual_)
        return QRect(QPoint(0, 0), natural.toSize());
    // Scaled down as a whole, never up: the trainer's own twips and fonts, only smaller.
    const QSizeF fitted = natural.scaled(size(), Qt::KeepAspectRatio);
    const QSizeF shown = fitted.width() < natural.width() ? fitted : natural;
    return QRect(QPoint(int((width() - shown.width()) / 2), int((height() - shown.height()) / 2)),
                 shown.toSize());
}

std::optional<QPoint> PreviewImage::windowPoint(QPoint at) const {
    const QRect shown = target();
    // A point in the margin around the image, or any point while no image is shown, is no point of
    // the window.
    if (shown.isEmpty() || !shown.contains(at))
        return std::nullopt;
    const QSizeF natural = QSizeF(image_.size()) / image_.devicePixelRatio();
    // Scales back through the drawn rectangle. With 800×600 drawn as 400×300 at (0, 50), a click
    // at (200, 200) becomes window point (400, 300).
    return QPoint(int((at.x() - shown.x()) * natural.width() / shown.width()),
                  int((at.y() - shown.y()) * natural.height() / shown.height()));
}

void PreviewImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    if (!image_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target(), image_);
        return;
    }
    if (!notice_.isEmpty()) {
        painter.setPen(palette().color(QPalette::BrightText));
        painter.drawText(rect().adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap,
                         notice_);
    }
}

void PreviewImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (const std::optional<QPoint> point = windowPoint(event->position().toPoint()))
        emit clicked(*point, event->globalPosition().toPoint());
}

void PreviewImage::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<QPoint> point = windowPoint(event->position().toPoint());
    // The hand shows only over the image, and only when a callback is set and it accepts that
    // window point.
    const bool live = point && clickable_ && clickable_(*point);
    setCursor(live ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace examtrainer::editor
