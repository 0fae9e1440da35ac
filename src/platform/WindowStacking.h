#pragma once

class QWidget;

namespace examtrainer {

// Asks the window manager to keep floating above owner: a click on the owner can then never bury
// it. Neither widget owns the other, so a dialog made once can float over each exam window in
// turn; the link ends by itself when the owner goes.
void keepAbove(QWidget* floating, QWidget* owner);

// Asks the window manager to leave window out of the task bar, the pager and the window switcher,
// for a window that is to stay behind the others: switched to, it would cover them all. Called
// while window is hidden; window systems without such a request are left as they are.
void keepOutOfWindowSwitcher(QWidget* window);

} // namespace examtrainer
