#pragma once

#include "state/ExamState.h"

#include <QString>
#include <map>
#include <string>
#include <vector>

class QWidget;

namespace examtrainer {
class WindowRegistry;
}

namespace examtrainer::bench {

// The cost of one click: processor time of this thread and wall-clock time, in milliseconds,
// from the press to the windows painted.
struct ClickCost {
    double cpuMs = 0;
    double wallMs = 0;
};

// A whole exam worked through the windows by clicks, as a candidate works it: pick the test on
// the start screen, OK, Start, answer every question and go to the next, a click on the grid,
// Previous, Tag / Clear twice, Finish, Get Result, the result pages, when asked the review of
// the first row and its Close, and End. Every click goes through the real widget (a press and
// a release), and is timed up to the moment the event queue is empty again, paints included.
class ExamWalk {
public:
    ExamWalk(WindowRegistry& windows, const ExamState& state);

    // Picks the category and the test on the open start screen (not timed).
    void pickTest(const std::string& category, const std::string& testName);
    // Clicks OK: the test is drawn and the exam window shown.
    ClickCost clickOk();
    // From Start to End. Each kind of click, named by what it does, collects its costs.
    void workExam(std::map<std::string, std::vector<ClickCost>>& costs, bool review);

private:
    ClickCost click(QWidget* widget);
    QWidget* find(QWidget* window, const char* name) const;

    WindowRegistry& windows_;
    const ExamState& state_;
};

// Processing time of the calling thread, in milliseconds.
double threadCpuMs();

} // namespace examtrainer::bench
