#pragma once

class QWidget;

namespace examtrainer {

// Asks the window manager to keep floating above owner: a click on the owner can then never bury
// it. Neither widget owns the other, so a dialog made once can float over each exam window in
// turn; the link ends by itself when the owner goes.
void keepAbove(QWidget* floating, QWidget* owner);

} // namespace examtrainer
