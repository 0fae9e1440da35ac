#pragma once

namespace examtrainer {

// What the finish confirmation asks of the windows around it. The window registry answers: it
// stops the clock, grades the exam and shows the results.
class FinishConfirmHost {
public:
    virtual ~FinishConfirmHost() = default;
    // "Get Result".
    virtual void getResult() = 0;
};

} // namespace examtrainer
