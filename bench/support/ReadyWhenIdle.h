#pragma once

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QSet>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace examtrainer::bench {

// Watches start-up: once every visible window that paints has been painted and the event loop is
// about to wait for something to do, reports "ready" with the processor time used since the process
// started (exec and loading included) on standard output, and runs what comes next.
class ReadyWhenIdle : public QObject {
public:
    explicit ReadyWhenIdle(std::function<void()> then) : then_(std::move(then)) {
        qApp->installEventFilter(this);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                &ReadyWhenIdle::aboutToBlock);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            painted_.insert(watched);
        return false;
    }

private:
    void aboutToBlock() {
        if (done_)
            return;
        const QWidgetList windows = QApplication::topLevelWidgets();
        bool any = false;
        for (QWidget* window : windows) {
            // A window the window system fills itself never paints.
            if (!window->isVisible() || !window->updatesEnabled())
                continue;
            any = true;
            if (!painted_.contains(window))
                return;
        }
        if (!any)
            return;
        done_ = true;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long cpuMicroseconds = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L +
                                     usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
        std::printf("ready %ld\n", cpuMicroseconds);
        std::fflush(stdout);
        qApp->removeEventFilter(this);
        QMetaObject::invokeMethod(this, then_, Qt::QueuedConnection);
    }

    std::function<void()> then_;
    QSet<QObject*> painted_;
    bool done_ = false;
};

} // namespace examtrainer::bench
