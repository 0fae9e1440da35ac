/*
 * Qt versions of the message and screen-width services; the message service filters every
 * application event to remember the window that should own its next message.
 */
#pragma once

#include "HostServices.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace examtrainer {

class QtMessageService : public QObject, public MessageService {
public:
    QtMessageService();
    void showMessage(const QString& text) override;
    void endProgram() override;

protected:
    // Follows which window the candidate worked in last.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Becomes null once that window is destroyed, and showMessage then falls back to no owner.
    QPointer<QWidget> lastActive_;
};

class QtScreenMeasure : public ScreenMeasure {
public:
    int widthTwips() const override;
};

} // namespace examtrainer
