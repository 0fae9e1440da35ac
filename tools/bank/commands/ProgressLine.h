#pragma once

#include "TreeFiles.h"

#include <QElapsedTimer>
#include <QString>

namespace examtrainer::bank {

// A line on standard error that rewrites itself in place, which only a terminal shows as meant;
// elsewhere nothing is printed. At most ten times a second, so that printing costs nothing.
class ProgressLine {
public:
    ProgressLine();
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // None when standard error is no terminal.
    Progress reporter();
    void clear();

private:
    bool shown_;
    bool printed_ = false;
    QString what_;
    QElapsedTimer clock_;
};

} // namespace examtrainer::bank
