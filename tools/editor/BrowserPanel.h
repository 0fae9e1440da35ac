#pragma once

#include "QuestionFilter.h"
#include "SourceModelFwd.h"

#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QTableView;

namespace examtrainer::editor {

class QuestionTableModel;

// The banks and their questions in one list that filters as one types and sorts by any column.
class BrowserPanel : public QWidget {
    Q_OBJECT
public:
    BrowserPanel(bank::SourceModel& model, bank::SourceChecker& checker, QWidget* parent = nullptr);

    // The question the list has as current (bank and row); nothing when none.
    std::optional<std::pair<int, int>> current() const;
    // The questions selected, in list order.
    std::vector<std::pair<int, int>> selected() const;
    // Makes a question current, showing it first when the filter hides it.
    void select(int bank, int question);
    // Shows one bank, or every bank (-1).
    void showBank(int bank);
    int shownBank() const;
    void focusFilter();

    QTableView* table() const { return table_; }
    QuestionFilter* filter() const { return filter_; }
    QuestionTableModel* questions() const { return questions_; }

signals:
    // The current question changed (or there is none).
    void currentChanged();

private:
    QFormLayout* buildCriteria();
    void buildTable();
    void connectParts();
    void refillBanks();
    void applyFilter();
    void updateCount();

    bank::SourceModel& model_;
    QuestionTableModel* questions_ = nullptr;
    QuestionFilter* filter_ = nullptr;
    QComboBox* bankFilter_ = nullptr;
    QLineEdit* text_ = nullptr;
    QLineEdit* area_ = nullptr;
    QComboBox* level_ = nullptr;
    QLineEdit* points_ = nullptr;
    QComboBox* figures_ = nullptr;
    QComboBox* findings_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* count_ = nullptr;
};

} // namespace examtrainer::editor
