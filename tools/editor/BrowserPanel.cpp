/*
 * Builds the question browser: a form of filter fields, a table of questions, and a count label
 * below. The table shows a QuestionFilter proxy over a QuestionTableModel built from the
 * SourceModel and SourceChecker. Each change to a filter field calls applyFilter, which gathers
 * every field into one Criteria for the proxy. Source changes rebuild the bank box while keeping
 * the bank shown. current and selected map view rows back through the proxy to (bank, index)
 * pairs, and select clears the filters when the question asked for is hidden.
 */
#include "BrowserPanel.h"

#include "QuestionTableModel.h"
#include "SourceChecker.h"
#include "SourceModel.h"
#include "StoredText.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace examtrainer::editor {

namespace {

QComboBox* presenceBox(const char* name, const QString& with, const QString& without,
                       QWidget* parent) {
    // Each item's data is the Presence value as an int, which applyFilter reads back. Any is at
    // index 0, which select resets to.
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItem(QObject::tr("Any"), int(QuestionFilter::Presence::Any));
    box->addItem(with, int(QuestionFilter::Presence::With));
    box->addItem(without, int(QuestionFilter::Presence::Without));
    return box;
}

} // namespace

BrowserPanel::BrowserPanel(bank::SourceModel& model, bank::SourceChecker& checker, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("browser"));
    // The proxy must exist before buildTable gives it to the table. connectParts needs the
    // selection model that setModel creates, and refillBanks runs last so the first filter reads
    // every widget.
    questions_ = new QuestionTableModel(model, checker, this);
    filter_ = new QuestionFilter(this);
    filter_->setSourceModel(questions_);
    QFormLayout* criteria = buildCriteria();
    buildTable();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addWidget(table_, 1);
    layout->addWidget(count_);
    connectParts();
    refillBanks();
}

// The fields that filter the list, laid out as a form.
QFormLayout* BrowserPanel::buildCriteria() {
    bankFilter_ = new QComboBox(this);
    bankFilter_->setObjectName(QStringLiteral("bankFilter"));
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("filterText"));
    text_->setPlaceholderText(tr("Words in the question, its answers or background"));
    text_->setClearButtonEnabled(true);
    area_ = new QLineEdit(this);
    area_->setObjectName(QStringLiteral("filterArea"));
    area_->setPlaceholderText(tr("Area of knowledge"));
    area_->setClearButtonEnabled(true);
    level_ = new QComboBox(this);
    level_->setObjectName(QStringLiteral("filterLevel"));
    // Any carries an empty string as the level; each other item carries its own text.
    level_->addItem(tr("Any"), QString());
    for (const char* level : {"High", "Medium", "Low"})
        level_->addItem(QString::fromLatin1(level), QString::fromLatin1(level));
    points_ = new QLineEdit(this);
    points_->setObjectName(QStringLiteral("filterPoints"));
    points_->setPlaceholderText(tr("Any"));
    points_->setClearButtonEnabled(true);
    figures_ = presenceBox("filterFigures", tr("With figures"), tr("Without figures"), this);
    findings_ = presenceBox("filterFindings", tr("With findings"), tr("Without findings"), this);

    auto* criteria = new QFormLayout;
    criteria->addRow(tr("&Bank:"), bankFilter_);
    criteria->addRow(tr("&Text:"), text_);
    criteria->addRow(tr("&Area:"), area_);
    auto* row = new QHBoxLayout;
    auto* levelLabel = new QLabel(tr("&Level:"), this);
    levelLabel->setBuddy(level_);
    auto* pointsLabel = new QLabel(tr("&Points:"), this);
    pointsLabel->setBuddy(points_);
    row->addWidget(levelLabel);
    row->addWidget(level_);
    row->addWidget(pointsLabel);
    row->addWidget(points_);
    criteria->addRow(row);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(figures_);
    row2->addWidget(findings_);
    criteria->addRow(tr("Show:"), row2);
    return criteria;
}

// The list of questions, with its count below.
void BrowserPanel::buildTable() {
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("questionTable"));
    table_->setModel(filter_);
    table_->setSortingEnabled(true);
    // The view starts sorted by bank, and because the proxy sorts, view row numbers differ from
    // the table model's.
    table_->sortByColumn(QuestionTableModel::BankColumn, Qt::AscendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    // Rows of one height: the view need not measure fifteen thousand of them.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is the font height plus 6 pixels.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    QHeaderView* header = table_->horizontalHeader();
    header->setStretchLastSection(true);
    // Widths are in pixels, and the last section stretches to fill what is left.
    header->resizeSection(QuestionTableModel::FindingsColumn, 26);
    header->resizeSection(QuestionTableModel::BankColumn, 80);
    header->resizeSection(QuestionTableModel::NumberColumn, 44);
    header->resizeSection(QuestionTableModel::LevelColumn, 60);
    header->resizeSection(QuestionTableModel::PointsColumn, 46);
    header->resizeSection(QuestionTableModel::QuestionColumn, 280);
    header->resizeSection(QuestionTableModel::AreaColumn, 140);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("questionCount"));
}

void BrowserPanel::connectParts() {
    // Every field change reapplies the whole filter, so the list is filtered again on each
    // keystroke.
    for (QLineEdit* edit : {text_, area_, points_})
        connect(edit, &QLineEdit::textChanged, this, &BrowserPanel::applyFilter);
    for (QComboBox* box : {bankFilter_, level_, figures_, findings_})
        connect(box, &QComboBox::currentIndexChanged, this, &BrowserPanel::applyFilter);
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &BrowserPanel::currentChanged);
    // A proxy reset is treated as a change of the current row as well.
    connect(filter_, &QAbstractItemModel::modelReset, this, &BrowserPanel::currentChanged);
    connect(filter_, &QAbstractItemModel::rowsInserted, this, &BrowserPanel::updateCount);
    connect(filter_, &QAbstractItemModel::rowsRemoved, this, &BrowserPanel::updateCount);
    connect(filter_, &QAbstractItemModel::modelReset, this, &BrowserPanel::updateCount);
    // Any bank or question change rebuilds the bank box, since each entry shows its bank's
    // question count.
    connect(&model_, &bank::SourceModel::reset, this, &BrowserPanel::refillBanks);
    connect(&model_, &bank::SourceModel::banksChanged, this, &BrowserPanel::refillBanks);
    connect(&model_, &bank::SourceModel::questionsChanged, this, &BrowserPanel::refillBanks);
}

void BrowserPanel::refillBanks() {
    // The shown bank is remembered by its data and looked up again after the rebuild; if it is
    // gone, the box falls back to All banks at index 0. The blocker stops clear and addItem from
    // each calling applyFilter, so it runs once at the end.
    const int shown = shownBank();
    const QSignalBlocker quiet(bankFilter_);
    bankFilter_->clear();
    bankFilter_->addItem(tr("All banks"), -1);
    const bank::DataSource& source = model_.source();
    for (std::size_t b = 0; b < source.banks.size(); ++b)
        bankFilter_->addItem(tr("%1 (%2)")
                                 .arg(shownText(source.banks[b].name))
                                 .arg(source.banks[b].questions.size()),
                             static_cast<int>(b));
    const int index = bankFilter_->findData(shown);
    bankFilter_->setCurrentIndex(index < 0 ? 0 : index);
    applyFilter();
}

void BrowserPanel::applyFilter() {
    QuestionFilter::Criteria c;
    // With no current item the data is invalid, which is taken as all banks (-1).
    c.bank = bankFilter_->currentData().isValid() ? bankFilter_->currentData().toInt() : -1;
    c.text = text_->text();
    c.area = area_->text();
    c.level = level_->currentData().toString();
    c.points = points_->text();
    c.figures = QuestionFilter::Presence(figures_->currentData().toInt());
    c.findings = QuestionFilter::Presence(findings_->currentData().toInt());
    filter_->setCriteria(c);
    updateCount();
}

void BrowserPanel::updateCount() {
    // Shows the proxy's rows against all rows, for example "12 of 340 questions".
    count_->setText(tr("%1 of %2 questions").arg(filter_->rowCount()).arg(questions_->rowCount()));
}

std::optional<std::pair<int, int>> BrowserPanel::current() const {
    const QModelIndex index = table_->selectionModel()->currentIndex();
    if (!index.isValid())
        return std::nullopt;
    // The view index is mapped back through the proxy before the row is looked up, because sorting
    // and filtering move rows.
    const QuestionTableModel::Row& row = questions_->row(filter_->mapToSource(index).row());
    return std::make_pair(row.bank, row.index);
}

std::vector<std::pair<int, int>> BrowserPanel::selected() const {
    std::vector<std::pair<int, int>> places;
    // Sorting by view row returns the places top to bottom as the table shows them, whatever order
    // they were selected in.
    QModelIndexList rows = table_->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : rows) {
        const QuestionTableModel::Row& row = questions_->row(filter_->mapToSource(index).row());
        places.emplace_back(row.bank, row.index);
    }
    return places;
}

void BrowserPanel::select(int bank, int question) {
    const int row = questions_->rowOf(bank, question);
    // A question the table model does not hold gives -1, and nothing changes.
    if (row < 0)
        return;
    QModelIndex index = filter_->mapFromSource(questions_->index(row, 0));
    if (!index.isValid()) {
        // Hidden by the filter: the list shows the question's bank again, unfiltered.
        const QSignalBlocker quietText(text_), quietArea(area_), quietPoints(points_);
        text_->clear();
        area_->clear();
        points_->clear();
        for (QComboBox* box : {level_, figures_, findings_}) {
            const QSignalBlocker quiet(box);
            box->setCurrentIndex(0);
        }
        const QSignalBlocker quiet(bankFilter_);
        const int shown = bankFilter_->findData(bank);
        // The bank box moves to the question's bank only when a single bank is shown and the
        // question's bank has an entry. With All banks shown, the box stays as it is, since the
        // question is already within it.
        bankFilter_->setCurrentIndex(shownBank() == -1 || shown < 0 ? bankFilter_->currentIndex()
                                                                    : shown);
        applyFilter();
        index = filter_->mapFromSource(questions_->index(row, 0));
    }
    // Makes the question's row the only selection and the current row, which in turn calls
    // currentChanged.
    table_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    table_->scrollTo(index);
}

void BrowserPanel::showBank(int bank) {
    // An unknown bank leaves the box unchanged. A known one changes the index, which reapplies the
    // filter through currentIndexChanged.
    const int index = bankFilter_->findData(bank);
    if (index >= 0)
        bankFilter_->setCurrentIndex(index);
}

int BrowserPanel::shownBank() const {
    // Reads the bank the same way applyFilter does, -1 standing for all banks.
    return bankFilter_->currentData().isValid() ? bankFilter_->currentData().toInt() : -1;
}

void BrowserPanel::focusFilter() {
    text_->setFocus();
    // Selecting all the text lets new typing replace the previous search.
    text_->selectAll();
}

} // namespace examtrainer::editor
