#include "WindowStacking.h"

#include <QWidget>
#include <QWindow>

namespace examtrainer {

void keepAbove(QWidget* floating, QWidget* owner) {
    if (!floating || !owner)
        return;
    floating->winId();
    owner->winId();
    if (QWindow* window = floating->windowHandle())
        window->setTransientParent(owner->windowHandle());
}

} // namespace examtrainer
