#pragma once

#include "state/ExamState.h"

#include <QString>

namespace examtrainer {

class MessageService;
class Printer;

// What the report's summary line quotes from the windows: the test's name as its exam window
// shows it, and the percentage and verdict as the results window shows them.
struct ReportCaptions {
    QString testName;
    QString percentage;
    QString verdict;
};

// Prints the revision list: a title, the summary line, and one line for every question that was
// not answered correctly, 45 lines to a page and at most two pages. A printer failure ends the
// report at once with the printer set-up message; nothing is retried.
void printResultReport(ExamState& state, const ReportCaptions& captions, Printer& printer,
                       MessageService& messages);

} // namespace examtrainer
