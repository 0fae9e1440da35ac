#include "Backdrop.h"

#include "platform/Twips.h"
#include "platform/WindowGuards.h"
#include "platform/WindowStacking.h"
#include "platform/WindowSystemFill.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

namespace examtrainer {

namespace {
constexpr uint32_t kBlue = 0x00FF0000;
} // namespace

Backdrop::Backdrop(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("Form5"));
    setBackground(this, bgrColor(kBlue));
    refuseMinimising(this);
    refuseWindowManagerClose(this);
}

void Backdrop::coverScreen() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    if (!filledByWindowSystem_)
        filledByWindowSystem_ = fillByWindowSystem(this, bgrColor(kBlue));
    // Alt+Tab must never bring the screen-sized window up over the others.
    if (!isVisible())
        keepOutOfWindowSwitcher(this);
    show();
}

void Backdrop::mousePressEvent(QMouseEvent* event) {
    event->accept();
    lower();
}

} // namespace examtrainer
