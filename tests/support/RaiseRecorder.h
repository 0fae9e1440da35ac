#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <QWidget>

namespace examtrainer::testing {

// Records, by object name, the order in which windows are asked to come to the front: what the
// program asks of the window system, whether or not one is there to obey.
class RaiseRecorder : public QObject {
public:
    void watch(QWidget* window) { window->installEventFilter(this); }
    // Watches every window, also those made later, and records each one shown as well
    // ("Form4 shown"): a window shown after a raise comes up above it.
    void watchEveryWindow() {
        showsToo_ = true;
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (!widget || !widget->isWindow())
            return false;
        if (event->type() == QEvent::ZOrderChange)
            raised << watched->objectName();
        else if (showsToo_ && event->type() == QEvent::Show)
            raised << watched->objectName() + " shown";
        return false;
    }
    QStringList raised;

private:
    bool showsToo_ = false;
};

} // namespace examtrainer::testing
