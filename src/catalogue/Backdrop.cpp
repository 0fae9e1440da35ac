/*
 * A frameless window that never takes focus covers the primary screen behind the program's other
 * windows. coverScreen sizes and shows it and asks the window system to fill it. On its first call
 * it also watches the native window for its first exposure, which sets onScreen and tells the host
 * on the next turn of the event loop. Clicks on it, and clicks that a waiting message box refuses,
 * lower it and ask the host to bring the other windows back above it.
 */
#include "Backdrop.h"

#include "BackdropHost.h"
#include "platform/Twips.h"
#include "platform/WindowGuards.h"
#include "platform/WindowStacking.h"
#include "platform/WindowSystemFill.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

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
    watchRefusedClicks(this, this, [this] { goBehind(); });
}

void Backdrop::coverScreen() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screenCover(screen->geometry()));
    // Asked again on each call until the window system accepts the fill; once it has, it is never
    // asked again.
    if (!filledByWindowSystem_)
        filledByWindowSystem_ = fillByWindowSystem(this, bgrColor(kBlue));
    if (!watchingFirstShowing_) {
        // A window system may put the screen-sized window on the screen after the smaller
        // windows shown after it (weston's XWayland does), and so over them.
        watchingFirstShowing_ = true;
        // Creating the native window first makes windowHandle() non-null for the filter below.
        winId();
        windowHandle()->installEventFilter(this);
    }
    show();
}

void Backdrop::mousePressEvent(QMouseEvent* event) {
    event->accept();
    goBehind();
}

bool Backdrop::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        // Only the first exposure counts.
        windowHandle()->removeEventFilter(this);
        onScreen_ = true;
        // Deferred, so the host shows its windows outside this expose handling.
        if (host_)
            QTimer::singleShot(0, this, [this] { host_->backdropOnScreen(); });
    }
    return QWidget::eventFilter(watched, event);
}

void Backdrop::goBehind() {
    lower();
    if (host_)
        host_->bringWindowsAboveBackdrop();
}

} // namespace examtrainer
