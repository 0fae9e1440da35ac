#include "KeyLockout.h"

#include "platform/HostServices.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace examtrainer {

KeyLockout::KeyLockout(MessageService& messages, QObject* parent)
    : QObject(parent), messages_(messages) {}

void KeyLockout::install(MessageService& messages, QWidget* window,
                         std::initializer_list<QWidget*> views) {
    auto* lockout = new KeyLockout(messages, window);
    window->installEventFilter(lockout);
    for (QWidget* view : views)
        view->installEventFilter(lockout);
}

void KeyLockout::refuseKeyPress(int keyCode) {
    if (keyCode != 0)
        messages_.showMessage(QStringLiteral("The keyboard is currently disabled."));
}

bool KeyLockout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    if (widget->isWindow()) {
        // A key a control did not use travels on to its window; the window refuses only keys
        // pressed while it has the keyboard itself.
        const QWidget* focus = QApplication::focusWidget();
        if (focus && focus != widget && widget->isAncestorOf(focus))
            return false;
    }
    refuseKeyPress(static_cast<QKeyEvent*>(event)->key());
    // Taken here, so that a key a read-only view ignores does not travel on to its window and
    // bring a second message.
    return true;
}

} // namespace examtrainer
