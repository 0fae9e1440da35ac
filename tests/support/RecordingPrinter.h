#pragma once

#include "platform/Errors.h"
#include "platform/Printer.h"

#include <QList>
#include <QStringList>

namespace examtrainer::testing {

// Records every printer operation with its arguments, one text each ("x 700", "print  12",
// "line 700,2800 10500,2800"). A document is kept only once it has ended; an operation that fails
// abandons it, as a real printer's would.
class RecordingPrinter : public Printer {
public:
    void setCurrentX(int twips) override { record(QStringLiteral("x %1").arg(twips)); }
    void setCurrentY(int twips) override { record(QStringLiteral("y %1").arg(twips)); }
    void setBold(bool bold) override { record(QStringLiteral("bold %1").arg(bold)); }
    void setFontSize(double points) override { record(QStringLiteral("size %1").arg(points)); }
    void setFontName(const QString& face) override { record(QStringLiteral("face ") + face); }
    void printText(const QString& text) override { record(QStringLiteral("print ") + text); }
    void setLineWidth(int dots) override { record(QStringLiteral("width %1").arg(dots)); }
    void drawLine(int x1, int y1, int x2, int y2) override {
        record(QStringLiteral("line %1,%2 %3,%4").arg(x1).arg(y1).arg(x2).arg(y2));
    }
    void newPage() override { record(QStringLiteral("page")); }
    void endDocument() override {
        record(QStringLiteral("end"));
        documents << current;
        current.clear();
    }

    // The operation, counted from 0 within a document, that fails; 0 is a machine without a
    // default printer. Negative: none fails.
    int failAt = -1;
    QList<QStringList> documents;
    QStringList current;
    int abandoned = 0;

private:
    void record(const QString& operation) {
        if (current.size() == failAt) {
            current.clear();
            ++abandoned;
            throw PrinterError("refused by the recording printer");
        }
        current << operation;
    }
};

} // namespace examtrainer::testing
