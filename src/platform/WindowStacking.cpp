#include "WindowStacking.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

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

// True while an X11 window manager has the window on the screen (its WM_STATE is NormalState).
bool managedOnScreen(QWidget* window);
// Returns once the X11 window manager has taken the hidden window off the screen, or after a
// moment when it does not say so. A window mapped again before its window manager has seen it
// go may be left off the screen for good (openbox does, now and then): a message box shown anew
// would then wait unseen while every other window refuses clicks.
void waitUntilWithdrawn(QWidget* window);

// Hidden and shown again: the window system maps it anew, above the others, and reads its owner
// again. Qt keeps its geometry and state, so an X11 window manager puts it back where it was
// (weston's puts it back a frame's margin up and to the left).
// On X11 only a window its window manager has put on the screen is shown anew: one still on its
// way there comes up on top by itself, and taken off again before the window manager has seen
// it come, it may never come at all (openbox loses it now and then, and a message box that
// never comes leaves every other window refusing clicks).
void showAnew(QWidget* window) {
    if (onX11()) {
        if (!managedOnScreen(window))
            return;
        window->hide();
        waitUntilWithdrawn(window);
        window->show();
        return;
    }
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

namespace {

// weston's window manager stacks the windows of XWayland in the order their first pictures reach
// it, not in the order they are mapped: windows shown anew together come back in any order, a
// figure under the exam, the exam over the results. Here each is shown once the one before it
// is on the screen and has had a moment to be drawn.
class ShownInTurn : public QObject {
public:
    explicit ShownInTurn(std::vector<QPointer<QWidget>> windows) : waiting_(std::move(windows)) {
        for (const QPointer<QWidget>& window : waiting_) {
            if (window->isVisible() && managedOnScreen(window))
                managed_.push_back(window);
            window->hide();
        }
        connect(&fallback_, &QTimer::timeout, this, &ShownInTurn::drawn);
        fallback_.setSingleShot(true);
        QTimer::singleShot(0, this, &ShownInTurn::showNext);
    }

    // The windows still to be shown, for a turn that takes over from this one.
    std::vector<QPointer<QWidget>> pending() const {
        std::vector<QPointer<QWidget>> windows;
        if (current_)
            windows.push_back(current_);
        for (const QPointer<QWidget>& window : waiting_) {
            if (window)
                windows.push_back(window);
        }
        return windows;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (current_ && watched == current_->windowHandle() && event->type() == QEvent::Expose &&
            current_->windowHandle()->isExposed()) {
            current_->windowHandle()->removeEventFilter(this);
            fallback_.start(kDrawnOnScreenMs);
        }
        return false;
    }

private:
    // How long a window that is never reported exposed is waited for.
    static constexpr int kExposeMs = 600;

    void drawn() {
        if (current_ && current_->windowHandle())
            current_->windowHandle()->removeEventFilter(this);
        current_.clear();
        showNext();
    }

    void showNext() {
        while (!waiting_.empty() && !current_) {
            current_ = waiting_.front();
            waiting_.erase(waiting_.begin());
        }
        if (!current_) {
            deleteLater();
            return;
        }
        if (std::find(managed_.begin(), managed_.end(), current_) != managed_.end())
            waitUntilWithdrawn(current_);
        current_->show();
        if (QWindow* window = current_->windowHandle())
            window->installEventFilter(this);
        fallback_.start(kExposeMs);
    }

    std::vector<QPointer<QWidget>> waiting_;
    // The windows that were on the screen when they were hidden.
    std::vector<QPointer<QWidget>> managed_;
    QPointer<QWidget> current_;
    QTimer fallback_;
};

QPointer<ShownInTurn>& turnUnderWay() {
    static QPointer<ShownInTurn> turn;
    return turn;
}

} // namespace

void showAnewAbove(std::initializer_list<QWidget*> windows) {
    if (!onX11() || !windowManagerIgnoresLowering())
        return;
    // A turn still under way hands over the windows it has not shown yet (a waiting message box
    // among them, hidden and so no longer the active modal one), to be shown in the new order.
    // A window still on its way to the screen comes up on top by itself and is left alone.
    std::vector<QPointer<QWidget>> pending;
    if (ShownInTurn* previous = turnUnderWay().data()) {
        pending = previous->pending();
        delete previous;
    }
    std::vector<QPointer<QWidget>> shown;
    auto take = [&](QWidget* window) {
        const auto waiting = std::find(pending.begin(), pending.end(), window);
        if (window && std::find(shown.begin(), shown.end(), window) == shown.end() &&
            ((window->isVisible() && managedOnScreen(window)) || waiting != pending.end()))
            shown.emplace_back(window);
    };
    for (QWidget* window : windows)
        take(window);
    for (const QPointer<QWidget>& window : pending)
        take(window);
    take(QApplication::activeModalWidget());
    if (!shown.empty())
        turnUnderWay() = new ShownInTurn(std::move(shown));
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

namespace {

// ICCCM's window states: what a window manager says of a window it manages.
constexpr uint32_t kWithdrawnState = 0;
constexpr uint32_t kNormalState = 1;

std::optional<uint32_t> windowManagerState(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_atom_t property = internAtom(connection, "WM_STATE");
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, property, 0, 2), nullptr),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

xcb_connection_t* x11Connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

bool managedOnScreen(QWidget* window) {
    xcb_connection_t* connection = onX11() ? x11Connection() : nullptr;
    if (!connection || !window->internalWinId())
        return false;
    return windowManagerState(connection, static_cast<xcb_window_t>(window->internalWinId())) ==
           kNormalState;
}

void waitUntilWithdrawn(QWidget* window) {
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window->internalWinId())
        return;
    const auto id = static_cast<xcb_window_t>(window->internalWinId());
    xcb_flush(connection);
    // Window managers answer within a few milliseconds; one that never does costs a quarter
    // of a second.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 250) {
        const std::optional<uint32_t> state = windowManagerState(connection, id);
        if (!state || *state == kWithdrawnState)
            return;
        QThread::msleep(2);
    }
}

} // namespace

#else

namespace {
void describe(QWidget*, WindowRole) {}
bool managedOnScreen(QWidget*) {
    return false;
}
void waitUntilWithdrawn(QWidget*) {}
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
