#pragma once

#include <QString>
#include <QtGlobal>

namespace examtrainer::testing {

// Sends what the printer prints into a PDF file for as long as it lives.
class PdfTarget {
public:
    explicit PdfTarget(const QString& path) {
        qputenv("EXAMTRAINER_PRINT_TO_PDF", path.toLocal8Bit());
    }
    ~PdfTarget() { qunsetenv("EXAMTRAINER_PRINT_TO_PDF"); }
    PdfTarget(const PdfTarget&) = delete;
    PdfTarget& operator=(const PdfTarget&) = delete;
};

} // namespace examtrainer::testing
