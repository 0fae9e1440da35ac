#pragma once

#include <QWidget>

namespace examtrainer {

class BackdropHost;

// The borderless blue window that covers the screen behind every other window of the program
// (form Form5). It lives as long as the program.
class Backdrop : public QWidget {
    Q_OBJECT
public:
    explicit Backdrop(BackdropHost* host = nullptr, QWidget* parent = nullptr);

    // Top-left corner of the screen, the screen's full size, visible.
    void coverScreen();

    // Whether the window system has put it on the screen yet.
    bool onScreen() const { return onScreen_; }

protected:
    // A click sends the backdrop behind all other windows of the program; so does a click that
    // a waiting message box refuses, which a window manager may have answered by raising it.
    void mousePressEvent(QMouseEvent* event) override;
    // Its first showing on the screen.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void goBehind();

    BackdropHost* host_;
    // The screen-sized window is filled by the window system where it can, not painted by us.
    bool filledByWindowSystem_ = false;
    bool watchingFirstShowing_ = false;
    bool onScreen_ = false;
};

} // namespace examtrainer
