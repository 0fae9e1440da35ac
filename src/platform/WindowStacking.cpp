#include "WindowStacking.h"

#include <QWidget>
#include <QWindow>

#ifdef EXAMTRAINER_HAVE_XCB
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>
#endif

namespace examtrainer {

void keepAbove(QWidget* floating, QWidget* owner) {
    if (!floating || !owner)
        return;
    floating->winId();
    owner->winId();
    if (QWindow* window = floating->windowHandle())
        window->setTransientParent(owner->windowHandle());
}

#ifdef EXAMTRAINER_HAVE_XCB

namespace {
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}
} // namespace

void keepOutOfWindowSwitcher(QWidget* window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skips[] = {internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    if (state == XCB_ATOM_NONE || skips[0] == XCB_ATOM_NONE || skips[1] == XCB_ATOM_NONE)
        return;
    // Window managers read the state of a window when it is mapped; Qt adds its own states to the
    // list when it shows the window, and keeps the ones it finds there. Skipping the task bar also
    // takes a window out of the window managers' Alt+Tab.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND,
                        static_cast<xcb_window_t>(window->winId()), state, XCB_ATOM_ATOM, 32, 2,
                        skips);
    xcb_flush(connection);
}

#else

void keepOutOfWindowSwitcher(QWidget*) {}

#endif

} // namespace examtrainer
