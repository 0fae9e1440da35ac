#include "ResultReport.h"

#include "platform/AnsiText.h"
#include "platform/Errors.h"
#include "platform/HostServices.h"
#include "platform/Printer.h"

namespace examtrainer {

namespace {

constexpr int kLinesPerPage = 45;
constexpr int kFirstLineY = 2900;
constexpr int kLineStep = 250;

const char* const kPrinterMessage = "Please check your printer set-up. A default printer must be "
                                    "installed before the print button can be used.";

void printAt(Printer& printer, int x, int y, const QString& text) {
    printer.setCurrentX(x);
    printer.setCurrentY(y);
    printer.printText(text);
}

// Numbers print the way a printed number always has: a blank where its sign would stand.
QString printedNumber(int n) {
    return n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n);
}

void printTitle(Printer& printer, int x, const QString& title) {
    printer.setFontName(QString());
    printer.setBold(true);
    printer.setFontSize(20);
    printAt(printer, x, 1000, title);
}

// The column headings and the rule under them. The list lines below are never bold, on either
// page.
void printColumnHeadings(Printer& printer) {
    printer.setBold(true);
    printer.setFontSize(10);
    printAt(printer, 700, 2500, QStringLiteral("No."));
    printAt(printer, 1200, 2500, QStringLiteral("Description"));
    printAt(printer, 6500, 2500, QStringLiteral("Topic"));
    printAt(printer, 9200, 2500, QStringLiteral("Reason"));
    printAt(printer, 10000, 2500, QStringLiteral("Q\\Bank"));
    printer.setLineWidth(5);
    printer.drawLine(700, 2800, 10500, 2800);
    printer.setBold(false);
}

// The texts of a line come from the data. A damaged file can make one megabytes long, which
// the printer would take seconds to lay out, and more than the first thousand characters never
// fit on a page: the report prints what a window would show.
void printListLine(Printer& printer, const ExamState& state, std::size_t slot, int line) {
    const int y = kFirstLineY + kLineStep * line;
    printAt(printer, 700, y, printedNumber(static_cast<int>(slot) + 1));
    printAt(printer, 1200, y, displayedText(state.slotAreaText[slot]));
    printAt(printer, 6500, y, displayedText(state.slotBank[slot]));
    printAt(printer, 9200, y, fromAnsi(state.slotOutcome[slot]));
    printAt(printer, 10300, y, printedNumber(state.slotQuestionNumber[slot]));
}

bool listed(const ExamState& state, std::size_t slot) {
    return state.slotOutcome[slot] != "Correct" && !state.slotBank[slot].empty();
}

void printReport(ExamState& state, const ReportCaptions& captions, Printer& printer) {
    printTitle(printer, 3500, QStringLiteral("Result Statistics"));
    printer.setFontName(QString());
    printer.setBold(false);
    printer.setFontSize(12);
    printAt(printer, 700, 2000,
            captions.testName + QStringLiteral("  Test Percentage =  ") + captions.percentage +
                QStringLiteral(" %    ") + captions.verdict);
    printColumnHeadings(printer);

    state.reportRowsListed = 0;
    int line = 0;
    for (std::size_t s = 0; s < kLinesPerPage; ++s) {
        if (listed(state, s)) {
            printListLine(printer, state, s, line);
            ++state.reportRowsListed;
            ++line;
        }
    }
    // Two pages hold the report; questions from the 91st on are never listed.
    if (!state.slotBank[kLinesPerPage].empty()) {
        for (std::size_t s = kLinesPerPage; s < 2 * kLinesPerPage; ++s) {
            if (!listed(state, s))
                continue;
            if (state.reportRowsListed == kLinesPerPage) {
                printer.newPage();
                printTitle(printer, 4000, QStringLiteral("Result Statistics Page 2"));
                printColumnHeadings(printer);
                line = 0;
            }
            printListLine(printer, state, s, line);
            ++state.reportRowsListed;
            ++line;
        }
    }
    printer.endDocument();
}

} // namespace

void printResultReport(ExamState& state, const ReportCaptions& captions, Printer& printer,
                       MessageService& messages) {
    try {
        printReport(state, captions, printer);
    } catch (const PrinterError&) {
        messages.showMessage(QString::fromLatin1(kPrinterMessage));
    }
}

} // namespace examtrainer
