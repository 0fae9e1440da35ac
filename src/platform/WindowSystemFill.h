#pragma once

#include <QColor>

class QWidget;

namespace examtrainer {

// Asks the window system to keep window filled with colour itself, and stops the window from
// painting: a large plain window then needs no image of its own in our memory (a full-screen
// one would take 8 MB at 1920 x 1080). False where the window system cannot do it (only X11
// can); the window then paints itself as any other does.
bool fillByWindowSystem(QWidget* window, const QColor& colour);

} // namespace examtrainer
