#include "GraphicalSession.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace examtrainer {

namespace {

bool isSet(const char* name) {
    return !qEnvironmentVariableIsEmpty(name);
}

// A platform that needs no display: the offscreen one of the tests, a frame buffer, a VNC server.
bool platformOfItsOwn() {
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    return !chosen.isEmpty() && !chosen.startsWith("xcb") && !chosen.startsWith("wayland");
}

void heldBack(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        const QByteArray display = qgetenv("DISPLAY");
        const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
        std::fprintf(stderr,
                     "examtrainer: cannot open a window: the graphical session does not answer "
                     "(DISPLAY=%s, WAYLAND_DISPLAY=%s).\n",
                     display.isEmpty() ? "unset" : display.constData(),
                     wayland.isEmpty() ? "unset" : wayland.constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    // The window system plug-ins report each display they could not reach; the fatal error
    // above says it once.
    if (context.category && QByteArray(context.category).startsWith("qt.qpa"))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

std::string missingGraphicalSession() {
    if (platformOfItsOwn() || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"))
        return {};
    return "examtrainer: cannot open a window: no graphical session (neither DISPLAY nor "
           "WAYLAND_DISPLAY is set); start it from a desktop session.";
}

void preferXWayland() {
    if (isSet("QT_QPA_PLATFORM") || !isSet("WAYLAND_DISPLAY") || !isSet("DISPLAY"))
        return;
    // The desktop names itself in a list separated by colons ("ubuntu:GNOME").
    const QList<QByteArray> desktops = qgetenv("XDG_CURRENT_DESKTOP").toLower().split(':');
    if (desktops.contains("gnome") || desktops.contains("kde"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

void beginWindowSystemStart() {
    qInstallMessageHandler(heldBack);
}

void endWindowSystemStart() {
    qInstallMessageHandler(nullptr);
}

} // namespace examtrainer
