/*
 * Builds the import, export and report dialogs from a few shared helpers: a combo box of the
 * interchange formats, a file field whose "Choose…" button filters by whichever format is chosen,
 * and an OK/Cancel row. Each of ImportDialog and ExportDialog only gathers fields; its request()
 * reads them after the dialog is accepted, checks them in a fixed order and either returns the
 * request or fills in the reason and returns nothing. In the import dialog, typing or choosing a
 * file also proposes the bank name and the format. ReportDialog only shows the lines it was given,
 * read-only.
 */
#include "InterchangeDialogs.h"

#include "FormatUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace examtrainer::editor {

namespace {

// Each item shows the format's display name and carries the format's word as its data, so
// chosenFormat can find the format again by that word whatever the order or wording of the items.
QComboBox* formatBox(const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (const bank::FormatRow& row : bank::interchangeFormats())
        box->addItem(QString::fromLatin1(row.displayName), row.format.word());
    return box;
}

// The found format is dereferenced without a check, so every box passed here must be one that
// formatBox filled from interchangeFormats().
bank::InterchangeFormat chosenFormat(const QComboBox* box) {
    return *bank::interchangeFormatNamed(box->currentData().toString());
}

// Qt's filter syntax: two entries split by ";;", the format's own first. For a row named X with
// endings *.x this gives "X (*.x);;All files (*)".
QString fileFilter(bank::InterchangeFormat format) {
    const bank::FormatRow& row = bank::formatRow(format);
    return QObject::tr("%1 (%2);;All files (*)")
        .arg(QString::fromLatin1(row.displayName), QString::fromLatin1(row.fileEndings));
}

// A file field with its "Choose…" button.
QWidget* fileRow(QLineEdit* edit, QComboBox* format, bool saving, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit, 1);
    auto* choose = new QPushButton(QObject::tr("Choose…"), row);
    choose->setObjectName(edit->objectName() + QStringLiteral("Choose"));
    layout->addWidget(choose);
    // The format is read when the button is clicked, not when the row is built, so the filter
    // always follows the format chosen at that moment; the dialog opens at the field's current
    // text, and saving picks the save dialog.
    QObject::connect(choose, &QPushButton::clicked, row, [edit, format, saving, parent] {
        const QString filter = fileFilter(chosenFormat(format));
        const QString file = saving ? QFileDialog::getSaveFileName(parent, QObject::tr("Export to"),
                                                                   edit->text(), filter)
                                    : QFileDialog::getOpenFileName(
                                          parent, QObject::tr("Import from"), edit->text(), filter);
        // A cancelled file dialog returns an empty name, which leaves the field as it was.
        if (!file.isEmpty())
            edit->setText(file);
    });
    return row;
}

// Only the OK button's label changes; accept and reject close the dialog with the result the
// caller checks before asking for the request.
QDialogButtonBox* okCancel(QDialog* dialog, const QString& ok) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

ImportDialog::ImportDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("importDialog"));
    setWindowTitle(tr("Import a Bank"));
    format_ = formatBox("importFormat", this);
    file_ = new QLineEdit(this);
    file_->setObjectName(QStringLiteral("importFile"));
    bank_ = new QLineEdit(this);
    bank_->setObjectName(QStringLiteral("importBank"));
    // Starts at 1 so that an author who never touches the field gets a valid points value.
    points_ = new QLineEdit(QStringLiteral("1"), this);
    points_->setObjectName(QStringLiteral("importPoints"));
    level_ = new QComboBox(this);
    level_->setObjectName(QStringLiteral("importLevel"));
    // This first item carries a null string as data; request() reads that as "no level given" and
    // leaves request.level unset, so the file's own levels are used.
    level_->addItem(tr("As the file says (every question must name one)"), QString());
    for (const char* level : {"High", "Medium", "Low"})
        level_->addItem(QString::fromLatin1(level), QString::fromLatin1(level));
    replace_ = new QCheckBox(tr("Replace a bank of that name"), this);
    replace_->setObjectName(QStringLiteral("importReplace"));

    auto* form = new QFormLayout;
    form->addRow(tr("&Format:"), format_);
    form->addRow(tr("F&ile:"), fileRow(file_, format_, false, this));
    form->addRow(tr("&Bank:"), bank_);
    form->addRow(tr("&Points where the file gives none:"), points_);
    form->addRow(tr("&Level where the file names none:"), level_);
    form->addRow(replace_);
    auto* note = new QLabel(tr("The questions come in as a new bank, numbered in file order. "
                               "The import is checked as examtrainer-bank import checks it, "
                               "and is one step that Undo takes back."),
                            this);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(okCancel(this, tr("Import")));
    setMinimumWidth(620);
    // The text QLineEdit::setText puts in does not mark the field as modified, so the bank name
    // keeps following the file until the author types one. completeBaseName drops only the last
    // ending: "air.law.csv" gives bank "air.law" and ending "csv".
    connect(file_, &QLineEdit::textChanged, this, [this](const QString& file) {
        // The bank is named after its file until the author names it, and the format told by
        // the file's ending where it tells one.
        if (!bank_->isModified())
            bank_->setText(QFileInfo(file).completeBaseName());
        if (const auto format = bank::formatOfFileEnding(QFileInfo(file).suffix()))
            format_->setCurrentIndex(format_->findData(format->word()));
    });
}

// The checks run in order (file, then bank, then points), and only the first failure is reported.
// problem is written only on failure. The bank is trimmed, so a name of spaces counts as none.
std::optional<bank::ImportRequest> ImportDialog::request(QString& problem) const {
    bank::ImportRequest request;
    request.format = chosenFormat(format_);
    request.file = file_->text();
    request.bank = bank_->text().trimmed();
    request.replace = replace_->isChecked();
    if (request.file.isEmpty()) {
        problem = tr("Choose the file to import.");
        return std::nullopt;
    }
    if (request.bank.isEmpty()) {
        problem = tr("Name the bank the questions come in as.");
        return std::nullopt;
    }
    // pointsText gives nothing for text that is not a valid points value; otherwise it gives the
    // text stored as the request's points.
    const std::optional<QString> points = bank::pointsText(points_->text());
    if (!points) {
        problem = tr("The points are a whole number from 1 to 32767.");
        return std::nullopt;
    }
    request.points = *points;
    // Only the items below the first carry a level as data, so the request names a level only when
    // one of those is picked.
    if (!level_->currentData().toString().isEmpty())
        request.level = level_->currentData().toString();
    return request;
}

// A negative currentBank leaves the combo box on its first bank. An empty list leaves currentText
// empty, which request() reports as a source with no bank.
ExportDialog::ExportDialog(const QStringList& banks, int currentBank, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("exportDialog"));
    setWindowTitle(tr("Export a Bank"));
    format_ = formatBox("exportFormat", this);
    bank_ = new QComboBox(this);
    bank_->setObjectName(QStringLiteral("exportBank"));
    bank_->addItems(banks);
    if (currentBank >= 0)
        bank_->setCurrentIndex(currentBank);
    file_ = new QLineEdit(this);
    file_->setObjectName(QStringLiteral("exportFile"));
    auto* form = new QFormLayout;
    form->addRow(tr("&Format:"), format_);
    form->addRow(tr("&Bank:"), bank_);
    form->addRow(tr("F&ile:"), fileRow(file_, format_, true, this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancel(this, tr("Export")));
    setMinimumWidth(560);
}

std::optional<bank::ExportRequest> ExportDialog::request(QString& problem) const {
    bank::ExportRequest request;
    request.format = chosenFormat(format_);
    request.bank = bank_->currentText();
    request.file = file_->text();
    // The bank is checked before the file here, unlike import, so an empty source is reported even
    // when no file is chosen.
    if (request.bank.isEmpty()) {
        problem = tr("The source has no bank to export.");
        return std::nullopt;
    }
    if (request.file.isEmpty()) {
        problem = tr("Choose the file to write.");
        return std::nullopt;
    }
    return request;
}

// The summary goes above, and the lines go into a read-only text, one per line, as they were
// given.
ReportDialog::ReportDialog(const QString& title, const QString& summary, const QStringList& lines,
                           QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("reportDialog"));
    setWindowTitle(title);
    auto* heading = new QLabel(summary, this);
    heading->setWordWrap(true);
    heading->setObjectName(QStringLiteral("reportSummary"));
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("reportText"));
    text_->setReadOnly(true);
    // No wrapping, so each reported line stays one line and the text matches what the command line
    // prints.
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setPlainText(lines.join(QLatin1Char('\n')));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The only button is Close, which emits rejected; mapping it to accept makes closing the
    // normal way count as accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(text_, 1);
    layout->addWidget(buttons);
    // A smaller window when there are no lines, since only the summary has anything to say.
    resize(820, lines.isEmpty() ? 160 : 420);
}

QString ReportDialog::text() const {
    return text_->toPlainText();
}

} // namespace examtrainer::editor
