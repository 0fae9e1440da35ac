#pragma once

#include <QEvent>
#include <QStringList>
#include <QWidget>

namespace examtrainer::testing {

// Records, by object name, the order in which windows are asked to come to the front: what the
// program asks of the window system, whether or not one is there to obey.
class RaiseRecorder : public QObject {
public:
    void watch(QWidget* window) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ZOrderChange)
            raised << watched->objectName();
        return false;
    }
    QStringList raised;
};

} // namespace examtrainer::testing
