#include "WindowGuards.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace examtrainer {

namespace {

class MinimiseGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->isMinimized()) {
                // Undone once the window system has finished minimising it; a maximised window
                // comes back maximised.
                QTimer::singleShot(0, window, [window] {
                    if (window->isMinimized())
                        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
                });
            }
        }
        return false;
    }
};

class CloseGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The window system's requests arrive as spontaneous events, the program's own as sent
        // ones.
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

void refuseMinimising(QWidget* window) {
    window->installEventFilter(new MinimiseGuard(window));
}

void refuseWindowManagerClose(QWidget* window) {
    window->installEventFilter(new CloseGuard(window));
}

} // namespace examtrainer
