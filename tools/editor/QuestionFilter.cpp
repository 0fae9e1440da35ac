/*
 * Filters and sorts the rows of a QuestionTableModel for the question browser. setCriteria works
 * out, once, the folded search words, the folded area and the points as a number; filterAcceptsRow
 * then tests each row against them in turn. lessThan compares rows by the sorted column and breaks
 * ties by bank and question number, so the order never depends on where rows happened to stand.
 */
#include "QuestionFilter.h"

#include "QuestionTableModel.h"

namespace examtrainer::editor {

QuestionFilter::QuestionFilter(QObject* parent) : QSortFilterProxyModel(parent) {
    setDynamicSortFilter(true);
}

void QuestionFilter::setSourceModel(QAbstractItemModel* model) {
    // filterAcceptsRow and lessThan read rows through questions_, so the source given here must be
    // a QuestionTableModel.
    questions_ = qobject_cast<const QuestionTableModel*>(model);
    QSortFilterProxyModel::setSourceModel(model);
}

void QuestionFilter::setCriteria(const Criteria& criteria) {
    criteria_ = criteria;
    // Folded the same way as the rows' searchable text and split on spaces, so several spaces
    // between words count as one. Each word must appear somewhere, in any order.
    words_ = QuestionTableModel::folded(criteria.text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    area_ = QuestionTableModel::folded(criteria.area.trimmed());
    // When the points field is a number, rows are compared by value, so "2" matches a row whose
    // points are written "02". Otherwise, such as with "x", the trimmed text must match exactly.
    pointsValue_ = criteria.points.trimmed().toDouble(&pointsNumber_);
    // Runs the filter and the sort again over every row with the new criteria.
    invalidate();
}

bool QuestionFilter::filterAcceptsRow(int row, const QModelIndex&) const {
    const QuestionTableModel::Row& r = questions_->row(row);
    if (criteria_.bank >= 0 && r.bank != criteria_.bank)
        return false;
    if (!criteria_.level.isEmpty() && r.level != criteria_.level)
        return false;
    if (!criteria_.points.trimmed().isEmpty()) {
        const bool same = pointsNumber_ ? r.pointsValue == pointsValue_
                                        : r.points.trimmed() == criteria_.points.trimmed();
        if (!same)
            return false;
    }
    if (criteria_.figures != Presence::Any &&
        (r.figures > 0) != (criteria_.figures == Presence::With))
        return false;
    if (criteria_.findings != Presence::Any &&
        (r.findings > 0) != (criteria_.findings == Presence::With))
        return false;
    if (!area_.isEmpty() && !r.areaFolded.contains(area_))
        return false;
    for (const QString& word : words_) {
        if (!r.searchable.contains(word))
            return false;
    }
    return true;
}

bool QuestionFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QuestionTableModel::Row& a = questions_->row(left.row());
    const QuestionTableModel::Row& b = questions_->row(right.row());
    // The tie-break used everywhere: bank first, then question number within the bank.
    const auto byPlace = [&] { return a.bank != b.bank ? a.bank < b.bank : a.number < b.number; };
    const auto byText = [&](const QString& x, const QString& y) {
        const int c = QString::localeAwareCompare(x, y);
        return c != 0 ? c < 0 : byPlace();
    };
    switch (left.column()) {
    case QuestionTableModel::NumberColumn:
        // The number column sorts by number first and bank second, so question 5 of every bank
        // sits together.
        return a.number != b.number ? a.number < b.number : a.bank < b.bank;
    case QuestionTableModel::LevelColumn:
        return byText(a.level, b.level);
    case QuestionTableModel::PointsColumn:
        return a.pointsValue != b.pointsValue ? a.pointsValue < b.pointsValue : byPlace();
    case QuestionTableModel::AreaColumn:
        return byText(a.area, b.area);
    case QuestionTableModel::FiguresColumn:
        return a.figures != b.figures ? a.figures < b.figures : byPlace();
    case QuestionTableModel::FindingsColumn:
        return a.findings != b.findings ? a.findings < b.findings : byPlace();
    case QuestionTableModel::QuestionColumn:
        return byText(a.question, b.question);
    default:
        return byPlace();
    }
}

} // namespace examtrainer::editor
