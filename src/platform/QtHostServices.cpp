#include "QtHostServices.h"

#include "Twips.h"
#include "WindowGuards.h"
#include "WindowStacking.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

namespace examtrainer {

namespace {

// How long a window manager may take to raise the window a click went to.
constexpr int kAfterWindowManagerMs = 150;

// While a message waits for its OK, every other window refuses clicks. A window manager that
// raises whatever is clicked all the same (sway and weston do) would leave the message under a
// window that does nothing: when such a window becomes active or is clicked, the message is
// brought back to the front.
class MessageKeptInFront : public QObject {
public:
    explicit MessageKeptInFront(QWidget* message) : message_(message) {
        QCoreApplication::instance()->installEventFilter(this);
        // Some window managers raise a refused window without making it active (sway's X11 one),
        // and only once they have taken the click in: the message follows a moment later.
        watchRefusedClicks(this, nullptr, [message] {
            QTimer::singleShot(kAfterWindowManagerMs, message, [message] { showInFront(message); });
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && watched != message_ &&
            watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
            QApplication::activeModalWidget() == message_) {
            QTimer::singleShot(0, message_, [message = message_] { bringToFront(message); });
        }
        return false;
    }

private:
    QWidget* message_;
};

} // namespace

QtMessageService::QtMessageService() {
    QCoreApplication::instance()->installEventFilter(this);
}

namespace {
// A message belongs to a window the candidate works in. Not to a window that takes no focus (the
// backdrop, which a window manager may still make active): sway does not show a message owned
// by a window it tiles.
bool canOwnMessage(const QWidget* window) {
    return window && window->isWindow() && window->isVisible() &&
           !qobject_cast<const QMessageBox*>(window) &&
           !window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}
} // namespace

bool QtMessageService::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType() &&
        canOwnMessage(static_cast<QWidget*>(watched)))
        lastActive_ = static_cast<QWidget*>(watched);
    return false;
}

void QtMessageService::showMessage(const QString& text) {
    // The message belongs to the window the candidate is working in, so that the window system
    // keeps it above that window; a message of the clock's finds the last one.
    QWidget* owner = QApplication::activeWindow();
    if (!canOwnMessage(owner))
        owner = lastActive_.data();
    if (!canOwnMessage(owner))
        owner = nullptr;
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Exam Trainer"), text, QMessageBox::Ok,
                    owner);
    box.setWindowModality(Qt::ApplicationModal);
    refuseMinimising(&box);
    // Waited for in a loop of our own rather than exec(): a message shown anew to bring it to
    // the front must not end the wait.
    QEventLoop wait;
    QObject::connect(&box, &QDialog::finished, &wait, &QEventLoop::quit);
    const MessageKeptInFront keptInFront(&box);
    box.show();
    wait.exec(QEventLoop::DialogExec);
}

void QtMessageService::endProgram() {
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

int QtScreenMeasure::widthTwips() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    return pixelsToTwips(screen->geometry().width());
}

} // namespace examtrainer
