#include "QtPrinter.h"

#include "Errors.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace examtrainer {

namespace {

// The face an empty face name stands for, the printer's own choice. The report asks for no face
// of its own, only sizes and weights, so this one plain face serves it throughout.
const char* const kReportFace = "Liberation Sans";

// The resolution Qt's PDF engine prints at, also behind a CUPS printer.
constexpr int kPdfDotsPerInch = 1200;

// A PDF page has no unprintable border; a quarter of an inch all round puts the report where a
// common office printer's printable area would put it.
constexpr double kPdfMarginInches = 0.25;

QString pdfTarget() {
    return QString::fromLocal8Bit(qgetenv("EXAMTRAINER_PRINT_TO_PDF"));
}

} // namespace

// One document on its way to the printer or into the PDF. The painter paints on the printer or
// on a PDF writer whose bytes go to a file beside the target, renamed over it only once the
// document is complete.
class QtPrinter::Document {
public:
    // Opens the document; false when the device would not start one.
    bool open() {
        const QString target = pdfTarget();
        if (target.isEmpty()) {
            const QPrinterInfo info = QPrinterInfo::defaultPrinter();
            if (info.isNull())
                return false;
            printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
            printer_->setDocName(QStringLiteral("Result Statistics"));
            device_ = printer_.get();
        } else {
            file_ = std::make_unique<QSaveFile>(target);
            if (!file_->open(QIODevice::WriteOnly))
                return false;
            pdf_ = std::make_unique<QPdfWriter>(file_.get());
            pdf_->setResolution(kPdfDotsPerInch);
            pdf_->setTitle(QStringLiteral("Result Statistics"));
            const double margin = kPdfMarginInches * 25.4;
            pdf_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                            QMarginsF(margin, margin, margin, margin),
                                            QPageLayout::Millimeter));
            device_ = pdf_.get();
        }
        return painter_.begin(device_);
    }

    // Drops what it can: the target file stays as it was, and a printer job is aborted. Qt's
    // CUPS engine cannot abort a job it has begun and hands on what was drawn; the report fails
    // before drawing (no default printer) or not at all.
    void abandon() {
        if (printer_ && painter_.isActive())
            printer_->abort();
        if (painter_.isActive())
            painter_.end();
        if (file_)
            file_->cancelWriting();
    }

    bool newPage() { return device_->newPage(); }

    bool end() {
        if (!painter_.end())
            return false;
        if (printer_)
            return printer_->printerState() != QPrinter::Error;
        return !file_ || file_->commit();
    }

    double toDotsX(int twips) const { return twips * device_->logicalDpiX() / 1440.0; }
    double toDotsY(int twips) const { return twips * device_->logicalDpiY() / 1440.0; }

    void printText(const QString& text) {
        QFont font(face.isEmpty() ? QString::fromLatin1(kReportFace) : face);
        font.setPointSizeF(points);
        font.setBold(bold);
        painter_.setFont(font);
        // The printer places a text by its top, Qt by its baseline.
        const QFontMetricsF metrics(font, device_);
        painter_.drawText(QPointF(toDotsX(x), toDotsY(y) + metrics.ascent()), text);
    }

    void drawLine(int x1, int y1, int x2, int y2) {
        painter_.setPen(QPen(Qt::black, lineWidth, Qt::SolidLine, Qt::RoundCap));
        painter_.drawLine(QPointF(toDotsX(x1), toDotsY(y1)), QPointF(toDotsX(x2), toDotsY(y2)));
    }

    // The printer's settings, fresh for each document.
    int x = 0;
    int y = 0;
    bool bold = false;
    double points = 10;
    QString face;
    int lineWidth = 1;

private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QSaveFile> file_;
    std::unique_ptr<QPdfWriter> pdf_;
    QPagedPaintDevice* device_ = nullptr;
    // Declared last so that it ends before the devices it paints on go.
    QPainter painter_;
};

QtPrinter::QtPrinter() = default;

QtPrinter::~QtPrinter() {
    if (document_)
        document_->abandon();
}

QtPrinter::Document& QtPrinter::document() {
    if (!document_) {
        document_ = std::make_unique<Document>();
        if (!document_->open())
            fail("no default printer, or it would not start a document");
    }
    return *document_;
}

void QtPrinter::fail(const char* what) {
    document_->abandon();
    document_.reset();
    throw PrinterError(what);
}

void QtPrinter::setCurrentX(int twips) {
    document().x = twips;
}

void QtPrinter::setCurrentY(int twips) {
    document().y = twips;
}

void QtPrinter::setBold(bool bold) {
    document().bold = bold;
}

void QtPrinter::setFontSize(double points) {
    document().points = points;
}

void QtPrinter::setFontName(const QString& face) {
    document().face = face;
}

void QtPrinter::printText(const QString& text) {
    document().printText(text);
}

void QtPrinter::setLineWidth(int dots) {
    document().lineWidth = dots;
}

void QtPrinter::drawLine(int x1, int y1, int x2, int y2) {
    document().drawLine(x1, y1, x2, y2);
}

void QtPrinter::newPage() {
    if (!document().newPage())
        fail("the printer would not start a new page");
}

void QtPrinter::endDocument() {
    if (!document().end())
        fail("the printer did not take the document");
    document_.reset();
}

} // namespace examtrainer
