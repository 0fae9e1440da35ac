#pragma once

#include <QPixmap>
#include <QSize>

namespace examtrainer {

// The start screen's picture: an aircraft on final approach over a runway at dusk, drawn here
// so that the program needs no picture file. It fills a box of the given size in
// device-independent pixels, drawn at the screen's pixel density.
QPixmap drawTitlePicture(QSize box, qreal density);

} // namespace examtrainer
