#pragma once

#include "Printer.h"

#include <memory>

namespace examtrainer {

// The report on paper: the system's default printer, with no print dialog. When
// $EXAMTRAINER_PRINT_TO_PDF names a file, the same document goes into that PDF instead.
class QtPrinter : public Printer {
public:
    QtPrinter();
    ~QtPrinter() override;

    void setCurrentX(int twips) override;
    void setCurrentY(int twips) override;
    void setBold(bool bold) override;
    void setFontSize(double points) override;
    void setFontName(const QString& face) override;
    void printText(const QString& text) override;
    void setLineWidth(int dots) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void newPage() override;
    void endDocument() override;

private:
    class Document;
    // The document in progress, started when there is none.
    Document& document();
    [[noreturn]] void fail(const char* what);

    std::unique_ptr<Document> document_;
};

} // namespace examtrainer
