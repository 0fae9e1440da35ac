#include "Backdrop.h"

#include "BackdropHost.h"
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

Backdrop::Backdrop(BackdropHost* host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      host_(host) {
    setObjectName(QStringLiteral("Form5"));
    setBackground(this, bgrColor(kBlue));
    refuseMinimising(this);
    refuseWindowManagerClose(this);
    presentAs(this, WindowRole::Backdrop);
    watchRefusedClicks(this, [this] { goBehind(); });
}

void Backdrop::coverScreen() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screenCover(screen->geometry()));
    if (!filledByWindowSystem_)
        filledByWindowSystem_ = fillByWindowSystem(this, bgrColor(kBlue));
    show();
}

void Backdrop::mousePressEvent(QMouseEvent* event) {
    event->accept();
    goBehind();
}

void Backdrop::goBehind() {
    lower();
    if (host_)
        host_->bringWindowsAboveBackdrop();
}

} // namespace examtrainer
