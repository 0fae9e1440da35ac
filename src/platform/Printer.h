#pragma once

#include <QString>

namespace examtrainer {

// The printer the result report goes to, with the few operations the report needs. Positions
// are in twips from the top-left corner of the printable area; font sizes in points.
//
// The first operation after the end of a document (or the first of all) starts a new document.
// An operation that fails throws PrinterError and abandons the document in progress, and the next
// operation starts afresh. Starting the document is where a printer fails in practice (no
// default printer), before anything is drawn; a PDF target is left as it was on any failure.
class Printer {
public:
    virtual ~Printer() = default;
    virtual void setCurrentX(int twips) = 0;
    virtual void setCurrentY(int twips) = 0;
    virtual void setBold(bool bold) = 0;
    virtual void setFontSize(double points) = 0;
    // An empty name leaves the face to the printer.
    virtual void setFontName(const QString& face) = 0;
    // Prints a text with its top at the current position.
    virtual void printText(const QString& text) = 0;
    // In the printer's own dots.
    virtual void setLineWidth(int dots) = 0;
    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
    virtual void newPage() = 0;
    // Ends the document and sends it on.
    virtual void endDocument() = 0;
};

} // namespace examtrainer
