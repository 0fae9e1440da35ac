#pragma once

#include "CheckReport.h"
#include "DataSource.h"
#include "SourceModelFwd.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTextBrowser;
class QTreeWidget;

namespace examtrainer::editor {

// The categories and their tests, each test's settings and links, edited in place; beside each
// test what drawing it gives: the sizes of the tests drawn, how often drawing ends without one
// and why, and the linked questions never drawn.
class TestSetPanel : public QWidget {
    Q_OBJECT
public:
    // selectedQuestions gives the questions selected in the browser (bank, row), for linking.
    TestSetPanel(bank::SourceModel& model, bank::SourceChecker& checker,
                 std::function<std::vector<std::pair<int, int>>()> selectedQuestions,
                 QWidget* parent = nullptr);

    // The category and test chosen (test -1 when a category is); nothing when none is.
    std::optional<std::pair<int, int>> current() const;
    void select(int category, int test);
    // Selects the test of these names, or the category when test is empty.
    void selectNamed(const std::string& category, const std::string& test);

    // Links the questions selected in the browser to the chosen test, after its last link.
    void linkSelected();

signals:
    // A linked question to be shown in the question form.
    void questionOpened(int bank, int row);

private:
    QWidget* buildTree();
    void buildSettings();
    void buildLinks();
    QWidget* buildDetails();
    void connectParts();
    void rebuildTree();
    void showCurrent();
    void showLinks(const bank::TestSetSource& test);
    void showPrediction(quint64 version, const bank::DrawingSummary& summary);
    void requestPrediction();
    // Changes the catalogue as one step (merged with the step before when mergeKey says so).
    void change(const QString& what, int mergeKey,
                const std::function<void(std::vector<bank::CategorySource>&)>& edit);
    void setName(const QString& text);
    void setSetting(int field, const QString& text);
    void addCategory();
    void addTest();
    void removeCurrent();
    void moveCurrent(int by);
    void unlinkSelected();

    bank::SourceModel& model_;
    bank::SourceChecker& checker_;
    std::function<std::vector<std::pair<int, int>>()> selectedQuestions_;
    QTimer predictLater_;

    QTreeWidget* tree_ = nullptr;
    QPushButton* newCategory_ = nullptr;
    QPushButton* newTest_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    QLineEdit* name_ = nullptr;
    QGroupBox* settingsBox_ = nullptr;
    std::array<QWidget*, 6> settings_{};
    QComboBox* levelCode_ = nullptr;
    QLabel* budget_ = nullptr;
    QGroupBox* linksBox_ = nullptr;
    QTableWidget* links_ = nullptr;
    QPushButton* link_ = nullptr;
    QPushButton* unlink_ = nullptr;
    QTextBrowser* prediction_ = nullptr;
};

} // namespace examtrainer::editor
