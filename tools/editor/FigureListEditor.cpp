/*
 * A widget for one ordered list of figure names, with buttons beside it to add, remove and move
 * figures. It never edits its own names: Remove, Up and Down emit namesEdited with an edited copy,
 * and the rows change only when setNames is called with the new list. Files chosen with Add or
 * dropped on the widget are passed on through picturesGiven, and activating a row emits
 * figureOpened with that figure's name. updateButtons keeps the buttons' enabled state in step
 * with the current row.
 */
#include "FigureListEditor.h"

#include "StoredText.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace examtrainer::editor {

namespace {

// A drop the list takes: local files, which the figure store will read as pictures.
bool takesDrop(const QMimeData* mime) {
    // A drop is refused unless it carries URLs and every one of them is a local file.
    if (!mime->hasUrls())
        return false;
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile())
            return false;
    }
    return true;
}

// Builds the file dialog filter from every format the image reader supports; formats png and jpg
// give "Pictures (*.png *.jpg);;All files (*)".
QString pictureFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QObject::tr("Pictures (%1);;All files (*)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

FigureListEditor::FigureListEditor(const QString& objectName, const QString& title, QWidget* parent)
    : QWidget(parent) {
    setObjectName(objectName);
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(title, this);
    layout->addWidget(caption);
    list_ = new QListWidget(this);
    list_->setObjectName(objectName + QStringLiteral("Names"));
    list_->setToolTip(tr("Drop picture files here to make them figures of this list; "
                         "double-click a figure to show it as the trainer does."));
    // A drop on the list goes on to this widget, which makes figures of the files: the list
    // itself moves no items by dragging.
    list_->setAcceptDrops(false);
    // Drops land on the viewport, so it has to refuse them as well; otherwise the list would take
    // the drop before this widget saw it.
    list_->viewport()->setAcceptDrops(false);
    caption->setBuddy(list_);
    list_->setMinimumHeight(90);

    auto* row = new QHBoxLayout;
    row->addWidget(list_, 1);
    auto* buttons = new QVBoxLayout;
    // Makes one tool button named after the widget plus a suffix, such as "x" plus "Up" giving
    // "xUp". It uses the theme's icon, or the style's standard icon when the theme has none, and
    // adds the button to the column beside the list.
    const auto button = [&](const char* name, const char* icon, QStyle::StandardPixmap fallback,
                            const QString& text, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(objectName + QLatin1String(name));
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(icon),
                                    QApplication::style()->standardIcon(fallback)));
        b->setText(text);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        buttons->addWidget(b);
        return b;
    };
    add_ = button("Add", "list-add", QStyle::SP_FileDialogNewFolder, tr("Add…"),
                  tr("Make picture files figures of this list (or drop them on it)"));
    remove_ = button("Remove", "list-remove", QStyle::SP_DialogDiscardButton, tr("Remove"),
                     tr("Take the figure out of this list; the store keeps it"));
    up_ = button("Up", "go-up", QStyle::SP_ArrowUp, tr("Up"),
                 tr("Show the figure earlier in the list"));
    down_ = button("Down", "go-down", QStyle::SP_ArrowDown, tr("Down"),
                   tr("Show the figure later in the list"));
    buttons->addStretch();
    row->addLayout(buttons);
    layout->addLayout(row);

    connect(add_, &QToolButton::clicked, this, [this] {
        const QStringList files =
            QFileDialog::getOpenFileNames(this, tr("Add figures"), QString(), pictureFilter());
        QList<QUrl> urls;
        for (const QString& file : files)
            urls << QUrl::fromLocalFile(file);
        if (!urls.isEmpty())
            emit picturesGiven(urls);
    });
    connect(remove_, &QToolButton::clicked, this, [this] {
        // currentRow is -1 when no row is current, and it is checked against names_ because the
        // rows are built from that vector.
        const int row = list_->currentRow();
        if (row < 0 || row >= static_cast<int>(names_.size()))
            return;
        std::vector<std::string> names = names_;
        names.erase(names.begin() + row);
        emit namesEdited(names);
    });
    connect(up_, &QToolButton::clicked, this, [this] { move(-1); });
    connect(down_, &QToolButton::clicked, this, [this] { move(1); });
    connect(list_, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    connect(list_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = list_->row(item);
        if (row >= 0 && row < static_cast<int>(names_.size()))
            emit figureOpened(names_[static_cast<std::size_t>(row)]);
    });
    updateButtons();
}

void FigureListEditor::setNames(const std::vector<std::string>& names) {
    // When the names and the row count both match, the list is left as it is rather than cleared
    // and refilled.
    if (names == names_ && list_->count() == static_cast<int>(names.size()))
        return;
    const int row = list_->currentRow();
    names_ = names;
    list_->clear();
    for (std::size_t i = 0; i < names.size(); ++i)
        list_->addItem(QStringLiteral("Fig.%1  %2").arg(i + 1).arg(shownText(names[i])));
    // The row that was current stays current, clamped to the last row: row 4 with three names
    // becomes row 2. If no row was current, none is set.
    if (row >= 0 && list_->count() > 0)
        list_->setCurrentRow(std::min(row, list_->count() - 1));
    updateButtons();
}

void FigureListEditor::move(int by) {
    const int row = list_->currentRow();
    const int to = row + by;
    // Row 2 moved by -1 swaps with row 1. Row 0 moved up gives -1, and the last row moved down
    // goes past the end, so both do nothing.
    if (row < 0 || to < 0 || to >= static_cast<int>(names_.size()))
        return;
    std::vector<std::string> names = names_;
    std::swap(names[static_cast<std::size_t>(row)], names[static_cast<std::size_t>(to)]);
    emit namesEdited(names);
    // This runs after the emit. A receiver that calls setNames during the emit has kept the old
    // row current, so this line moves the selection on to the figure that moved.
    list_->setCurrentRow(to);
}

void FigureListEditor::updateButtons() {
    const int row = list_->currentRow();
    const int n = static_cast<int>(names_.size());
    remove_->setEnabled(row >= 0 && row < n);
    // With three names and row 2 current, Remove and Up are enabled and Down is not.
    up_->setEnabled(row > 0 && row < n);
    down_->setEnabled(row >= 0 && row + 1 < n);
    // Add follows the widget's own enabled state, since it needs no current row.
    add_->setEnabled(isEnabled());
}

void FigureListEditor::dragEnterEvent(QDragEnterEvent* event) {
    // Both the enter and the move events accept the proposed action; a drop is only delivered when
    // they do.
    if (takesDrop(event->mimeData()))
        event->acceptProposedAction();
}

void FigureListEditor::dragMoveEvent(QDragMoveEvent* event) {
    if (takesDrop(event->mimeData()))
        event->acceptProposedAction();
}

void FigureListEditor::dropEvent(QDropEvent* event) {
    // The check is repeated here, so a drop the checks above would refuse emits nothing.
    if (!takesDrop(event->mimeData()))
        return;
    event->acceptProposedAction();
    emit picturesGiven(event->mimeData()->urls());
}

} // namespace examtrainer::editor
