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

// While a message waits for its OK, every other window refuses clicks. A window manager that
// raises whatever is clicked all the same (sway does) would leave the message under a window
// that does nothing: when such a window becomes active, the message is brought back to the front.
class MessageKeptInFront : public QObject {
public:
    explicit MessageKeptInFront(QWidget* message) : message_(message) {
        QCoreApplication::instance()->installEventFilter(this);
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

bool QtMessageService::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow() && !qobject_cast<QMessageBox*>(window))
            lastActive_ = window;
    }
    return false;
}

void QtMessageService::showMessage(const QString& text) {
    // The message belongs to the window the candidate is working in, so that the window system
    // keeps it above that window; a message of the clock's finds the last one.
    QWidget* owner = QApplication::activeWindow();
    if (!owner || qobject_cast<QMessageBox*>(owner))
        owner = lastActive_.data();
    if (owner && !owner->isVisible())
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
