#include "WindowStacking.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#ifdef EXAMTRAINER_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>
#include <xcb/xcb.h>
#endif

namespace examtrainer {

namespace {

bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The window systems a person sees. The offscreen platform of the tests has no stacking of its
// own: there a window is only ever raised, so that tests read the order the program asked for.
bool onScreenWindowSystem() {
    return onX11() || QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Asks for the focus where that is a request to the window manager. A Wayland compositor gives
// the focus to a window shown anew by itself, and sway takes the request for a call for
// attention and marks the window urgent.
void activate(QWidget* window) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        window->activateWindow();
}

// Hidden and shown again: the window system maps it anew, above the others, and reads its owner
// again. Qt keeps its geometry and state, so an X11 window manager puts it back where it was
// (weston's puts it back a frame's margin up and to the left).
void showAnew(QWidget* window) {
    window->hide();
    window->show();
}

} // namespace

bool keepAbove(QWidget* floating, QWidget* owner) {
    if (!floating || !owner)
        return false;
    floating->winId();
    owner->winId();
    QWindow* window = floating->windowHandle();
    if (!window || window->transientParent() == owner->windowHandle())
        return false;
    window->setTransientParent(owner->windowHandle());
    if (!floating->isVisible() || !onScreenWindowSystem())
        return false;
    showAnew(floating);
    return true;
}

void bringToFront(QWidget* window) {
    if (!window || !window->isVisible())
        return;
    window->raise();
    makeFrontmost(window);
}

void showInFront(QWidget* window) {
    if (!window || !window->isVisible())
        return;
    window->raise();
    if (onScreenWindowSystem())
        showAnew(window);
    activate(window);
}

void makeFrontmost(QWidget* window) {
    if (!window || !window->isVisible())
        return;
    if (onScreenWindowSystem() && !window->isActiveWindow())
        showAnew(window);
    activate(window);
}

void showAnewAbove(std::initializer_list<QWidget*> windows) {
    if (!onX11() || !windowManagerIgnoresLowering())
        return;
    for (QWidget* window : windows) {
        if (window && window->isVisible())
            showAnew(window);
    }
    if (QWidget* message = QApplication::activeModalWidget())
        showAnew(message);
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

std::vector<xcb_atom_t> atomList(xcb_connection_t* connection, xcb_window_t window,
                                 xcb_atom_t property) {
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024),
            nullptr),
        &std::free);
    if (!reply || reply->format != 32)
        return {};
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    return std::vector<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
}

// Tells the window manager what the window is, just before Qt maps it.
void describe(QWidget* widget, WindowRole role) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    const auto window = static_cast<xcb_window_t>(widget->winId());

    // Every window but the backdrop is a dialog to the window manager: sway floats dialogs (it
    // tiles plain windows, as it does the backdrop, below all that floats), and weston places a
    // dialog where it is put, as it does not a utility window.
    const xcb_atom_t type =
        internAtom(connection, role == WindowRole::Backdrop ? "_NET_WM_WINDOW_TYPE_NORMAL"
                                                            : "_NET_WM_WINDOW_TYPE_DIALOG");
    const xcb_atom_t typeProperty = internAtom(connection, "_NET_WM_WINDOW_TYPE");
    if (type != XCB_ATOM_NONE && typeProperty != XCB_ATOM_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, typeProperty, XCB_ATOM_ATOM,
                            32, 1, &type);

    if (role != WindowRole::FloatingInTaskBar) {
        // Qt adds its own states to the list when it shows the window, and keeps the ones it
        // finds there. Skipping the task bar also takes a window out of the window managers'
        // Alt+Tab.
        const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
        std::vector<xcb_atom_t> states = atomList(connection, window, state);
        for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
            const xcb_atom_t skip = internAtom(connection, name);
            if (skip != XCB_ATOM_NONE &&
                std::find(states.begin(), states.end(), skip) == states.end())
                states.push_back(skip);
        }
        if (state != XCB_ATOM_NONE)
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                                static_cast<uint32_t>(states.size()), states.data());
    }
    xcb_flush(connection);
}

// The name an EWMH window manager gives itself on the window it names on the root window.
QByteArray windowManagerName() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return {};
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> check(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, root,
                                                internAtom(connection, "_NET_SUPPORTING_WM_CHECK"),
                                                XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &std::free);
    if (!check || xcb_get_property_value_length(check.get()) != 4)
        return {};
    const xcb_window_t manager =
        *static_cast<const xcb_window_t*>(xcb_get_property_value(check.get()));
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> name(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, manager,
                                                internAtom(connection, "_NET_WM_NAME"),
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
                               nullptr),
        &std::free);
    if (!name)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(name.get())),
                      xcb_get_property_value_length(name.get()));
}

// The window a button went down on, from a core event or from the X Input 2 event Qt asks the
// server for instead where it has the extension.
std::optional<xcb_window_t> pressedWindow(const void* message) {
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t type = event->response_type & 0x7F;
    if (type == XCB_BUTTON_PRESS)
        return static_cast<const xcb_button_press_event_t*>(message)->event;
    if (type != XCB_GE_GENERIC)
        return std::nullopt;
    static const uint8_t input = [] {
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        const char name[] = "XInputExtension";
        const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
            x11 ? xcb_query_extension_reply(
                      x11->connection(),
                      xcb_query_extension(x11->connection(), sizeof name - 1, name), nullptr)
                : nullptr,
            &std::free);
        return reply && reply->present ? reply->major_opcode : uint8_t(0);
    }();
    // An X Input 2 device event: its type at byte 8, the window it is reported on at byte 24.
    const auto* bytes = static_cast<const uint8_t*>(message);
    constexpr uint16_t kButtonPress = 4;
    uint16_t inputType = 0;
    std::memcpy(&inputType, bytes + 8, sizeof inputType);
    if (!input || bytes[1] != input || inputType != kButtonPress)
        return std::nullopt;
    xcb_window_t window = 0;
    std::memcpy(&window, bytes + 24, sizeof window);
    return window;
}

// Sees the X server's button presses before Qt refuses those on windows a modal box blocks.
class RefusedClicks : public QObject, public QAbstractNativeEventFilter {
public:
    RefusedClicks(QObject* owner, QWidget* window, std::function<void()> pressed)
        : QObject(owner), window_(window), pressed_(std::move(pressed)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~RefusedClicks() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const QWidget* modal = QApplication::activeModalWidget();
        if (type != "xcb_generic_event_t" || !modal)
            return false;
        const std::optional<xcb_window_t> pressed = pressedWindow(message);
        if (!pressed)
            return false;
        const bool onWatched =
            window_ ? window_->internalWinId() == *pressed : modal->internalWinId() != *pressed;
        if (onWatched)
            QTimer::singleShot(0, this, pressed_);
        return false;
    }

private:
    QWidget* window_;
    std::function<void()> pressed_;
};

} // namespace

void watchRefusedClicks(QObject* owner, QWidget* window, std::function<void()> pressed) {
    if (onX11())
        new RefusedClicks(owner, window, std::move(pressed));
}

bool windowManagerIgnoresLowering() {
    // weston's X11 window manager passes a program's restacking to the X server but not to its
    // own stacking, which is what the screen shows. Other window managers lower the backdrop
    // (openbox, mutter, KWin) or tile it below every floating window (sway).
    return windowManagerName() == "Weston WM";
}

#else

namespace {
void describe(QWidget*, WindowRole) {}
} // namespace

void watchRefusedClicks(QObject*, QWidget*, std::function<void()>) {}

bool windowManagerIgnoresLowering() {
    return false;
}

#endif

namespace {

// The show event reaches a window after Qt has made its native window and before it maps it.
class RoleOnShow : public QObject {
public:
    RoleOnShow(QWidget* window, WindowRole role) : QObject(window), role_(role) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && onX11())
            describe(static_cast<QWidget*>(watched), role_);
        return false;
    }

private:
    WindowRole role_;
};

} // namespace

void presentAs(QWidget* window, WindowRole role) {
    window->installEventFilter(new RoleOnShow(window, role));
}

QRect screenCover(const QRect& screen) {
    return onX11() ? screen.adjusted(-1, -1, 1, 1) : screen;
}

} // namespace examtrainer
