#pragma once

#include "SourceChecker.h"
#include "SourceModel.h"

#include <QAbstractTableModel>
#include <vector>

namespace examtrainer::editor {

// Every question of every bank as one row of a table, for the browser. What the table shows,
// sorts and filters on is kept per row, so that sorting and filtering fifteen thousand rows reads
// no stored text again.
class QuestionTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        FindingsColumn,
        BankColumn,
        NumberColumn,
        LevelColumn,
        PointsColumn,
        QuestionColumn,
        AreaColumn,
        FiguresColumn,
        ColumnCount
    };

    struct Row {
        int bank = 0;
        // The question's place in its bank.
        int index = 0;
        QString bankName;
        int16_t number = 0;
        QString level;
        QString points;
        double pointsValue = 0;
        QString area;
        int figures = 0;
        // 0 none, 1 a warning, 2 an error.
        int findings = 0;
        QString question;
        // Question, answers and background text folded to one letter case, for the text filter.
        QString searchable;
        QString areaFolded;
    };

    QuestionTableModel(bank::SourceModel& model, bank::SourceChecker& checker,
                       QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const Row& row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    // A text folded to one letter case, as the filter compares texts: what the author types is
    // folded the same way as the questions.
    static QString folded(const QString& text);
    // The row of a question; -1 when there is none.
    int rowOf(int bank, int question) const;

private:
    void rebuild();
    void fill(Row& row, int bank, int question) const;
    void updateFindings();

    bank::SourceModel& model_;
    bank::SourceChecker& checker_;
    std::vector<Row> rows_;
    // The first row of each bank.
    std::vector<int> firstRow_;
};

} // namespace examtrainer::editor
