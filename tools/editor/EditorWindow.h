#pragma once

#include "BankExport.h"
#include "BankImport.h"
#include "FindingPlace.h"
#include "InterchangeDialogs.h"
#include "SourceChecker.h"
#include "SourceModel.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;

namespace examtrainer::editor {

class BrowserPanel;
class FindingsPanel;
class QuestionForm;
class QuestionPreview;
class TestSetPanel;

// The authors' editor: a source folder's banks and questions in a list that filters as one
// types, the question form beside the question as the candidate will see it, the test sets with
// what drawing them gives, and the checker's findings as the source is written.
class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit EditorWindow(QWidget* parent = nullptr);
    ~EditorWindow() override;

    bank::SourceModel& model() { return model_; }
    bank::SourceChecker& checker() { return checker_; }
    BrowserPanel* browser() const { return browser_; }
    QuestionForm* form() const { return form_; }
    QuestionPreview* preview() const { return preview_; }
    TestSetPanel* testSets() const { return testSets_; }
    FindingsPanel* findings() const { return findings_; }
    QTabWidget* tabs() const { return tabs_; }

    // What the File menu's dialogs end in, with the folder or file already chosen. Each says
    // what went wrong in a message and returns false when it did not succeed.
    bool openFolder(const QString& folder);
    bool saveTo(const QString& folder);
    bool importBank(const bank::ImportRequest& request);
    bool exportBank(const bank::ExportRequest& request);
    bool buildTreeInto(const QString& folder);
    bool tryInTrainer(const QString& program, const QString& folder);
    // A new bank of that name, shown in the list.
    bool newBank(const QString& name);
    // A new question in the bank shown in the list (or the bank of the question shown), made the
    // current one; false when there is no bank.
    bool newQuestion();

    // How the window asks for a folder (to open, save into or build into): the desktop's folder
    // dialog, unless something else is to answer, as in a test.
    using FolderChooser = std::function<QString(const QString& caption, const QString& start)>;
    void setFolderChooser(FolderChooser chooser) { chooseFolder_ = std::move(chooser); }

    // The report of the last import, export or build, while it is open.
    ReportDialog* lastReport() const { return lastReport_; }
    // The last problem told in a message.
    QString lastProblem() const { return lastProblem_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPanels();
    void connectPanels();
    void restoreSettings();
    void buildActions();
    void buildFileActions();
    void buildEditActions();
    void connectActions();
    void buildMenus();
    void updateTitle();
    void updateCodePageMenu();
    void updatePreview();
    void followCurrent();
    void keepShownQuestion();
    void open(const bank::FindingPlace& place);
    void addRecent(const QString& folder);
    void refillRecent();
    void showReport(const QString& title, const QString& summary, const QStringList& lines);
    void tell(const QString& title, const QString& text);
    // Asks whether to save a changed source first; false when the author cancels.
    bool maybeSave();
    // The bank the menus act on: the one shown in the list, else the shown question's.
    int currentBank() const;
    // Runs work on a thread of its own while the window shows that it is busy, so that a long
    // check never freezes it. Whatever work throws is thrown here.
    void runInBackground(const QString& what, const std::function<void()>& work);
    // The name of a test that links the question, for the title band of the preview.
    std::string titleFor(const bank::QuestionKey& key) const;

    void newSource();
    void chooseAndOpen();
    bool save();
    bool saveAs();
    void chooseImport();
    void chooseExport();
    void chooseBuild();
    void chooseTryInTrainer();
    // Asks for a name in a dialog; nothing when the author cancels.
    std::optional<QString> askName(const QString& title, const QString& label, const QString& name);
    void askNewBank();
    void renameBank();
    void deleteBank();
    void deleteQuestions();

    bank::SourceModel model_;
    bank::SourceChecker checker_;
    BrowserPanel* browser_ = nullptr;
    QuestionForm* form_ = nullptr;
    QuestionPreview* preview_ = nullptr;
    TestSetPanel* testSets_ = nullptr;
    FindingsPanel* findings_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QLabel* checkStatus_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QPointer<ReportDialog> lastReport_;
    QString lastProblem_;
    // The question shown, by its name, kept across changes that renumber the list's rows.
    std::optional<bank::QuestionKey> shownKey_;
    QString lastBuildFolder_;
    FolderChooser chooseFolder_;

    QAction* newAction_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* saveAsAction_ = nullptr;
    QAction* importAction_ = nullptr;
    QAction* exportAction_ = nullptr;
    QAction* buildAction_ = nullptr;
    QAction* tryAction_ = nullptr;
    QAction* quitAction_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QAction* findAction_ = nullptr;
    QAction* newBankAction_ = nullptr;
    QAction* renameBankAction_ = nullptr;
    QAction* deleteBankAction_ = nullptr;
    QAction* newQuestionAction_ = nullptr;
    QAction* deleteQuestionsAction_ = nullptr;
    QAction* linkAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
};

} // namespace examtrainer::editor
