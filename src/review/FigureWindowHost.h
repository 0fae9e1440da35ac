#pragma once

namespace examtrainer {

// What the figure window asks of the windows around it. The window registry answers: it
// discards the window, to open a fresh one for the next pick.
class FigureWindowHost {
public:
    virtual ~FigureWindowHost() = default;
    // The candidate closed the window.
    virtual void figureWindowClosed() = 0;
};

} // namespace examtrainer
