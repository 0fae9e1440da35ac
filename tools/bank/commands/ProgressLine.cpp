/*
 * Draws one self-rewriting progress line on standard error, and only when standard error is a
 * terminal. reporter hands out a callback that overwrites the line. clear, which the destructor
 * also runs, erases the line only when something was printed.
 */
#include "ProgressLine.h"

#include "platform/Terminal.h"

#include <cstdio>

namespace examtrainer::bank {

ProgressLine::ProgressLine() : shown_(examtrainer::standardErrorIsTerminal()) {
    clock_.start();
}

ProgressLine::~ProgressLine() {
    clear();
}

Progress ProgressLine::reporter() {
    if (!shown_)
        return {};
    return [this](const QString& what, qint64 done, qint64 total) {
        // Same label, not finished and under 100 ms since the last print: skipped. A new label or
        // done equal to total always prints.
        if (what == what_ && done != total && clock_.elapsed() < 100)
            return;
        what_ = what;
        clock_.restart();
        const QByteArray text = what.toUtf8();
        if (total > 0)
            std::fprintf(stderr, "\r\033[K%s: %lld of %lld", text.constData(),
                         static_cast<long long>(done), static_cast<long long>(total));
        else
            std::fprintf(stderr, "\r\033[K%s...", text.constData());
        printed_ = true;
    };
}

void ProgressLine::clear() {
    if (printed_)
        std::fputs("\r\033[K", stderr);
    printed_ = false;
}

} // namespace examtrainer::bank
