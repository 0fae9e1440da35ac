#pragma once

#include <QSortFilterProxyModel>

namespace examtrainer::editor {

class QuestionTableModel;

// What the browser shows of the questions: those of one bank or all, whose texts hold the words
// typed, of an area, a level, points, with or without figures, with or without findings; sorted
// by any column.
class QuestionFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    enum class Presence { Any, With, Without };
    struct Criteria {
        int bank = -1;
        // Every word must stand in the question, an answer or the background text.
        QString text;
        QString area;
        QString level;
        // A points value, as written or as a number.
        QString points;
        Presence figures = Presence::Any;
        Presence findings = Presence::Any;
    };

    explicit QuestionFilter(QObject* parent = nullptr);
    void setSourceModel(QAbstractItemModel* model) override;
    void setCriteria(const Criteria& criteria);
    const Criteria& criteria() const { return criteria_; }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    const QuestionTableModel* questions_ = nullptr;
    Criteria criteria_;
    QStringList words_;
    QString area_;
    double pointsValue_ = 0;
    bool pointsNumber_ = false;
};

} // namespace examtrainer::editor
