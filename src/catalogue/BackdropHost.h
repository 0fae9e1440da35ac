#pragma once

namespace examtrainer {

// What the backdrop asks of the windows around it. The window registry answers: it knows which
// windows stand above the backdrop.
class BackdropHost {
public:
    virtual ~BackdropHost() = default;

    // The backdrop was clicked, also by a click that a waiting message box refused: every window
    // of the program on the screen is brought back in front of it, where asking the backdrop to
    // go behind them is not enough.
    virtual void bringWindowsAboveBackdrop() = 0;

    // The window system has put the backdrop on the screen for the first time.
    virtual void backdropOnScreen() = 0;
};

} // namespace examtrainer
