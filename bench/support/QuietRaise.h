#pragma once

#include <QString>
#include <QtGlobal>

namespace examtrainer::bench {

// The offscreen platform cannot restack windows and says so on every raise(); that says
// nothing about the figures and would bury them.
inline void quietRaise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("does not support raise()")))
        return;
    qt_message_output(type, context, message);
}

} // namespace examtrainer::bench
