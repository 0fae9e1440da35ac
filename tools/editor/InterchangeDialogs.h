#pragma once

#include "BankExport.h"
#include "BankImport.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace examtrainer::editor {

// What import asks on the command line, asked in a dialog: the format, the file, the bank's
// name, the points and level for questions whose file gives none, and whether to replace.
class ImportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ImportDialog(QWidget* parent = nullptr);
    // The request for a source folder still to be given; nothing when a field is not right,
    // with the reason.
    std::optional<bank::ImportRequest> request(QString& problem) const;

private:
    QComboBox* format_ = nullptr;
    QLineEdit* file_ = nullptr;
    QLineEdit* bank_ = nullptr;
    QLineEdit* points_ = nullptr;
    QComboBox* level_ = nullptr;
    QCheckBox* replace_ = nullptr;
};

// What export-as asks: the format, the bank and the file written.
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    ExportDialog(const QStringList& banks, int currentBank, QWidget* parent = nullptr);
    std::optional<bank::ExportRequest> request(QString& problem) const;

private:
    QComboBox* format_ = nullptr;
    QComboBox* bank_ = nullptr;
    QLineEdit* file_ = nullptr;
};

// The lines an import, an export or a build and check gave, as the command line prints them.
class ReportDialog : public QDialog {
    Q_OBJECT
public:
    ReportDialog(const QString& title, const QString& summary, const QStringList& lines,
                 QWidget* parent = nullptr);
    QString text() const;

private:
    QPlainTextEdit* text_ = nullptr;
};

} // namespace examtrainer::editor
