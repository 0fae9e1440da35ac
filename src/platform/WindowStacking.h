#pragma once

#include <QRect>

#include <functional>
#include <initializer_list>

class QObject;
class QWidget;

namespace examtrainer {

// Window systems differ in what a program may ask of them. X11 window managers place a window
// where the program puts it and raise or lower it on request. Wayland compositors do neither:
// what keeps one window above another there is its owner (a window stays above the window it is
// transient for, in the compositors that stack at all) and showing it anew (a window mapped
// anew comes up on top everywhere). These routines ask for both, so that each window system
// does what it can.

// Asks the window system to keep floating above owner: a click on the owner can then never bury
// it. Neither widget owns the other, so a dialog made once can float over each exam window in
// turn; the link ends by itself when the owner goes. A window already on the screen is shown
// anew when its owner changes, since window systems read the owner only when a window is
// mapped; true when that happened.
bool keepAbove(QWidget* floating, QWidget* owner);

// Brings a window the candidate asked for to the front: raised where the window system takes
// such a request, and made frontmost.
void bringToFront(QWidget* window);

// Makes a window that has been raised the frontmost one also where raising does nothing: shown
// anew when it is on the screen but not the active window, which is the one way that works on
// every window system (sway ignores raising, native Wayland has none). Not for every click:
// showing anew takes the focus and lets a compositor place the window again.
void makeFrontmost(QWidget* window);

// Shows a window anew whether or not it is the active window: the program may still take for
// active a window that a window manager has buried under one it raised.
void showInFront(QWidget* window);

// True on an X11 window manager that raises a clicked window whatever the program asks, and
// lowers none on request.
bool windowManagerIgnoresLowering();

// Shows the windows anew, in this order, where the window system may have put a window the
// program asked to lower above them all the same: an X11 window manager that ignores lowering
// (weston's) raises a clicked backdrop over every window. Shown anew, they come back in front of
// it, and a waiting message box last, over them all. Elsewhere nothing is done: other window
// managers lower the backdrop, Wayland compositors keep the windows above it by their owner, and
// a tiling one tiles it below them. Hidden windows are left hidden.
void showAnewAbove(std::initializer_list<QWidget*> windows);

// Calls pressed when a mouse button goes down on window (on any window but the message box, when
// window is null) while a modal message box refuses the click: a window manager may have raised
// the clicked window all the same. Seen on X11, where the click reaches the program before Qt
// refuses it; elsewhere nothing is called. The watch ends with owner.
void watchRefusedClicks(QObject* owner, QWidget* window, std::function<void()> pressed);

// How a window of the program asks an X11 window manager to treat it, set afresh each time the
// window is shown (window managers read it when a window is mapped).
enum class WindowRole {
    // The screen-sized window behind all others: a plain window, out of the task bar, the pager
    // and the window switcher (switched to, it would cover them all). Tiling window managers
    // (sway) tile it, and so keep it below everything that floats.
    Backdrop,
    // A window of its own design that floats above its owner: a dialog to the window manager, so
    // that tiling window managers float it and XWayland under weston places it where it is put.
    // Out of the task bar.
    Floating,
    // The same, with a task-bar entry.
    FloatingInTaskBar,
};
void presentAs(QWidget* window, WindowRole role);

// The geometry that covers screen on this window system. On X11 it reaches one pixel past each
// edge: weston's X11 window manager takes a window at the very corner for one the program did
// not place, and shifts it, leaving strips of desktop on two sides.
QRect screenCover(const QRect& screen);

} // namespace examtrainer
