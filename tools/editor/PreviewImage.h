#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace examtrainer::editor {

// A window of the trainer as an image: scaled down as a whole to fit, or at its own size. A click
// is handed on in the window's own pixels.
class PreviewImage : public QWidget {
    Q_OBJECT
public:
    explicit PreviewImage(const QString& objectName, QWidget* parent = nullptr);

    void setImage(const QImage& image);
    // Said in place of the image: why the trainer shows no window.
    void setNotice(const QString& notice);
    QString notice() const { return notice_; }
    const QImage& image() const { return image_; }
    // At the window's own size (inside a scroll area) rather than fitted.
    void setActualSize(bool actual);
    // Which points of the window take a click (a figure list): the pointer shows it.
    void setClickable(std::function<bool(QPoint)> clickable) { clickable_ = std::move(clickable); }

    QSize sizeHint() const override;

signals:
    // A click at this point of the window, in its own pixels; global is where the click was.
    void clicked(QPoint point, QPoint global);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QRect target() const;
    std::optional<QPoint> windowPoint(QPoint at) const;

    QImage image_;
    QString notice_;
    bool actual_ = false;
    std::function<bool(QPoint)> clickable_;
};

} // namespace examtrainer::editor
