#pragma once

class QWidget;

namespace examtrainer {

// The program's windows have no task-bar entry, and most of them no caption bar: a window that the
// window manager minimised or closed would leave the candidate with nothing to click to bring it
// back. These guards keep such windows on the screen; the program itself still hides them.

// A window whose design has no minimise box is put back as soon as it is minimised (some window
// managers draw the box whatever a window asks for, and all of them offer it in their window
// menu). A modal message box minimised would otherwise leave every window refusing clicks.
void refuseMinimising(QWidget* window);

// A window whose design has no close box stays open when the window manager asks to close it
// (Alt+F4, its window menu). A close that the program asks for still goes through.
void refuseWindowManagerClose(QWidget* window);

} // namespace examtrainer
