#pragma once

#include <string>

namespace examtrainer {

// The trainer needs a graphical session: an X11 display or a Wayland compositor. These routines
// run before the application object exists, so that a trainer started without one says so in
// one line instead of Qt's abort.

// The sentence to print when the environment names no display at all; empty when it names one,
// or when a window system of its own (offscreen, for instance) was chosen.
std::string missingGraphicalSession();

// On a GNOME or KDE Wayland desktop with XWayland, the trainer runs as an X11 client unless
// QT_QPA_PLATFORM says otherwise: their compositors are full X11 window managers, which place
// its windows where it puts them and raise and lower them on request, as no Wayland compositor
// does for a native client. Other compositors are not (weston's and sway's X11 window managers
// ignore raising and lowering, and sway places every X11 window itself), so there the trainer
// stays a native Wayland client, which they stack by owner or float over the backdrop. It falls
// back to Wayland when the X11 display does not answer.
void preferXWayland();

// While the application object starts the window system, Qt's messages about a display that does
// not answer are held back and its fatal error becomes the one line of missingGraphicalSession's
// kind and exit status 1. Ended by endWindowSystemStart().
void beginWindowSystemStart();
void endWindowSystemStart();

} // namespace examtrainer
