/*
 * Main window of the editor: it owns a bank::SourceModel and a checker built on it, and it
 * surrounds them with the browser, question form, preview, test-set and findings panels. The
 * model's signals drive those views, and each panel's requests are routed to the others. The
 * form's shown question is also kept as a bank name and question number, so it can be found again
 * after rows are rebuilt. Import, export and building a tree work on a copy of the model's files
 * written into a folder. Import and build run on a worker thread behind a progress dialog. Window
 * geometry, dock layout, recent folders and the last build folder persist through QSettings.
 */
#include "EditorWindow.h"

#include "BankError.h"
#include "BrowserPanel.h"
#include "CheckReport.h"
#include "FindingsPanel.h"
#include "Interchange.h"
#include "InterchangeDialogs.h"
#include "QuestionForm.h"
#include "QuestionPreview.h"
#include "SourceJson.h"
#include "StoredText.h"
#include "TestSetPanel.h"
#include "TrainerLauncher.h"
#include "TreeBuilder.h"
#include "TreeCheck.h"
#include "TreeFiles.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <exception>
#include <thread>

namespace examtrainer::editor {

namespace {

// Cap on the Open Recent list; addRecent drops the oldest folders past this count.
constexpr int kRecentFolders = 8;

// Turns an exception's text into a QString for messages; fromStdString reads the bytes as UTF-8.
QString what(const std::exception& error) {
    return QString::fromStdString(error.what());
}

// Prefers the desktop theme's icon of that name and falls back to the style's standard pixmap when
// the theme has none.
QIcon themed(const char* name, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QString::fromLatin1(name),
                            QApplication::style()->standardIcon(fallback));
}

// The object name lets the window and findChild look the action up later. An empty key sequence
// leaves the action without a shortcut rather than setting an empty one.
QAction* makeAction(QObject* parent, const char* name, const QString& text,
                    const QKeySequence& keys, const QString& tip) {
    auto* a = new QAction(text, parent);
    a->setObjectName(QString::fromLatin1(name));
    if (!keys.isEmpty())
        a->setShortcut(keys);
    a->setStatusTip(tip);
    return a;
}

} // namespace

// checker_ is built from model_, so model_ must already be constructed, which holds only when
// model_ is declared before checker_ in the class.
EditorWindow::EditorWindow(QWidget* parent) : QMainWindow(parent), checker_(model_) {
    setObjectName(QStringLiteral("EditorWindow"));
    // Before any view reads a text of a new or changed source, the texts are read in its code
    // page: these connections come first.
    for (auto signal : {&bank::SourceModel::reset, &bank::SourceModel::changed})
        connect(&model_, signal, this, [this] { setEditedCodePage(codePageOf(model_.source())); });
    // The window takes no drag-and-drop.
    setAcceptDrops(false);
    // Panels come before actions because buildEditActions adds an action to the browser's table.
    // Actions come before menus, which only add them. Docks must exist before buildMenus, whose
    // View menu collects their toggle actions.
    buildPanels();
    buildActions();
    buildMenus();
    connectPanels();
    // Every folder choice (open, save as, build) goes through this callable; an empty string from
    // it means the user cancelled.
    chooseFolder_ = [this](const QString& caption, const QString& start) {
        return QFileDialog::getExistingDirectory(this, caption, start);
    };

    // Geometry and dock state are restored only after the docks exist, since restoreState matches
    // docks by their object names.
    restoreSettings();
    // Starting a new source emits the model's reset, which through the connections made above sets
    // the code page, clears the form and preview, and sets the title.
    model_.newSource();
    refillRecent();
    updateTitle();
}

// The question page and the test sets as tabs, the browser and the findings docked beside
// them, the checker's state in the status bar.
void EditorWindow::buildPanels() {
    // The test-set panel gets a callable rather than a list, so it reads the browser's selection
    // at the moment it links, not at construction.
    browser_ = new BrowserPanel(model_, checker_, this);
    form_ = new QuestionForm(model_, this);
    preview_ = new QuestionPreview(this);
    testSets_ = new TestSetPanel(
        model_, checker_, [this] { return browser_->selected(); }, this);
    findings_ = new FindingsPanel(model_, checker_, this);

    // The form scrolls instead of squeezing: it keeps a minimum width of 460, and a resizable
    // scroll area lets it grow to fill the space otherwise.
    auto* formScroll = new QScrollArea(this);
    formScroll->setWidget(form_);
    formScroll->setWidgetResizable(true);
    formScroll->setFrameShape(QFrame::NoFrame);
    auto* questionPage = new QSplitter(this);
    questionPage->setObjectName(QStringLiteral("questionPage"));
    questionPage->addWidget(formScroll);
    questionPage->addWidget(preview_);
    // Equal stretch splits extra width evenly between the form and the preview.
    questionPage->setStretchFactor(0, 1);
    questionPage->setStretchFactor(1, 1);
    form_->setMinimumWidth(460);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("mainTabs"));
    tabs_->addTab(questionPage, tr("&Question"));
    tabs_->addTab(testSets_, tr("&Test Sets"));
    setCentralWidget(tabs_);

    auto* browserDock = new QDockWidget(tr("Banks and Questions"), this);
    browserDock->setObjectName(QStringLiteral("browserDock"));
    browserDock->setWidget(browser_);
    addDockWidget(Qt::LeftDockWidgetArea, browserDock);
    auto* findingsDock = new QDockWidget(tr("Findings"), this);
    findingsDock->setObjectName(QStringLiteral("findingsDock"));
    findingsDock->setWidget(findings_);
    addDockWidget(Qt::BottomDockWidgetArea, findingsDock);
    // Starting sizes only; a saved dock state restored later in the constructor replaces them.
    resizeDocks({browserDock}, {400}, Qt::Horizontal);
    resizeDocks({findingsDock}, {170}, Qt::Vertical);

    // Shows the checker's state ("Checking…" or "Checked") permanently at the right of the status
    // bar.
    checkStatus_ = new QLabel(this);
    checkStatus_->setObjectName(QStringLiteral("checkStatus"));
    statusBar()->addPermanentWidget(checkStatus_);
}

// The window follows the model, and each panel's requests reach the others.
void EditorWindow::connectPanels() {
    connect(browser_, &BrowserPanel::currentChanged, this, &EditorWindow::followCurrent);
    // Only the question on the form matters here. Its number may have been edited, so the key is
    // rebuilt before the preview is redrawn; otherwise a later row rebuild would look for the old
    // number.
    connect(&model_, &bank::SourceModel::questionChanged, this, [this](int bank, int row) {
        const std::optional<std::pair<int, int>> shown = form_->shown();
        if (shown && shown->first == bank && shown->second == row) {
            shownKey_ = {model_.source().banks[bank].name, model_.question(bank, row).number};
            updatePreview();
        }
    });
    // The preview draws figures and takes its title from the test links in the catalogue, so
    // either change redraws it.
    for (auto signal : {&bank::SourceModel::figuresChanged, &bank::SourceModel::catalogueChanged})
        connect(&model_, signal, this, &EditorWindow::updatePreview);
    // Both signals mean rows may have moved, been added or been removed; keepShownQuestion finds
    // the shown question again by its key.
    connect(&model_, &bank::SourceModel::questionsChanged, this, [this] { keepShownQuestion(); });
    connect(&model_, &bank::SourceModel::banksChanged, this, [this] { keepShownQuestion(); });
    // A new or opened source invalidates every row index, so the key is dropped along with the
    // form and the preview.
    connect(&model_, &bank::SourceModel::reset, this, [this] {
        shownKey_.reset();
        form_->showQuestion(-1, -1);
        preview_->clear();
        updateTitle();
    });
    connect(&model_, &bank::SourceModel::changed, this, &EditorWindow::updateTitle);
    connect(&model_, &bank::SourceModel::saved, this, &EditorWindow::updateTitle);
    // Undoing back to the saved state makes the model clean again, and the title's modified mark
    // must follow.
    connect(&model_.undoStack(), &QUndoStack::cleanChanged, this, &EditorWindow::updateTitle);
    connect(form_, &QuestionForm::problem, this,
            [this](const QString& text) { statusBar()->showMessage(text, 10000); });
    // The preview is rendered at once so the figure it opens exists in what it shows.
    connect(form_, &QuestionForm::figureOpened, this, [this](const std::string& name) {
        preview_->renderNow();
        preview_->openFigureNamed(name);
    });
    // Selecting in the browser makes the question current, and the browser's currentChanged then
    // shows it on the form; tab 0 is the Question page.
    connect(testSets_, &TestSetPanel::questionOpened, this, [this](int bank, int row) {
        browser_->select(bank, row);
        tabs_->setCurrentIndex(0);
    });
    connect(findings_, &FindingsPanel::opened, this, &EditorWindow::open);
    connect(&checker_, &bank::SourceChecker::checkingChanged, this, [this](bool checking) {
        checkStatus_->setText(checking ? tr("Checking…") : tr("Checked"));
    });
}

// The window's place and docks as the author left them, and the last folder built into.
void EditorWindow::restoreSettings() {
    QSettings settings;
    restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());
    restoreState(settings.value(QStringLiteral("window/state")).toByteArray());
    lastBuildFolder_ = settings.value(QStringLiteral("lastBuildFolder")).toString();
    // On a first run there is no saved geometry, so the window takes 90% of the available screen,
    // capped at 1600×1000. For example, a 1920×1080 screen gives min(1600, 1728) by min(1000,
    // 972), which is 1600×972.
    if (!settings.contains(QStringLiteral("window/geometry"))) {
        const QRect screen = this->screen()->availableGeometry();
        resize(std::min(1600, screen.width() * 9 / 10), std::min(1000, screen.height() * 9 / 10));
    }
}

EditorWindow::~EditorWindow() = default;

// Actions are connected only after both groups exist, since connectActions refers to all of them.
void EditorWindow::buildActions() {
    buildFileActions();
    buildEditActions();
    connectActions();
}

// The actions of the File menu.
void EditorWindow::buildFileActions() {
    newAction_ =
        makeAction(this, "actionNew", tr("&New"), QKeySequence::New, tr("Begin a new source"));
    newAction_->setIcon(themed("document-new", QStyle::SP_FileIcon));
    openAction_ = makeAction(this, "actionOpen", tr("&Open…"), QKeySequence::Open,
                             tr("Open a source folder (catalogue.json, banks, figures)"));
    openAction_->setIcon(themed("document-open", QStyle::SP_DirOpenIcon));
    saveAction_ = makeAction(this, "actionSave", tr("&Save"), QKeySequence::Save,
                             tr("Write the source into its folder"));
    saveAction_->setIcon(themed("document-save", QStyle::SP_DialogSaveButton));
    saveAsAction_ = makeAction(this, "actionSaveAs", tr("Save &As…"), QKeySequence::SaveAs,
                               tr("Write the source into another folder"));
    importAction_ = makeAction(this, "actionImport", tr("&Import a Bank…"), QKeySequence(),
                               tr("Bring in a bank from %1").arg(bank::formatNames()));
    exportAction_ = makeAction(this, "actionExport", tr("&Export a Bank…"), QKeySequence(),
                               tr("Write a bank as %1").arg(bank::formatNames()));
    buildAction_ =
        makeAction(this, "actionBuildTree", tr("&Build Tree…"), QKeySequence(tr("Ctrl+B")),
                   tr("Build a data tree for the trainer and check it"));
    buildAction_->setIcon(themed("system-run", QStyle::SP_DriveHDIcon));
    tryAction_ =
        makeAction(this, "actionTryInTrainer", tr("&Try in the Trainer"), QKeySequence(tr("F5")),
                   tr("Start the trainer on the test chosen under Test Sets"));
    tryAction_->setIcon(themed("media-playback-start", QStyle::SP_MediaPlay));
    quitAction_ =
        makeAction(this, "actionQuit", tr("&Quit"), QKeySequence::Quit, tr("End the editor"));
}

// The actions of the Edit menu: undo, finding, and the changes to banks, questions and links.
void EditorWindow::buildEditActions() {
    // Actions made by the undo stack enable and disable themselves and append the text of the next
    // step to their label.
    undoAction_ = model_.undoStack().createUndoAction(this, tr("&Undo"));
    undoAction_->setObjectName(QStringLiteral("actionUndo"));
    undoAction_->setShortcut(QKeySequence::Undo);
    undoAction_->setIcon(themed("edit-undo", QStyle::SP_ArrowBack));
    redoAction_ = model_.undoStack().createRedoAction(this, tr("&Redo"));
    redoAction_->setObjectName(QStringLiteral("actionRedo"));
    // setShortcuts takes every key binding the platform lists for Redo, where there may be more
    // than one.
    redoAction_->setShortcuts(QKeySequence::Redo);
    redoAction_->setIcon(themed("edit-redo", QStyle::SP_ArrowForward));
    findAction_ = makeAction(this, "actionFind", tr("&Find…"), QKeySequence::Find,
                             tr("Filter the questions by their words"));

    newBankAction_ = makeAction(this, "actionNewBank", tr("&New Bank…"), QKeySequence(),
                                tr("Add an empty bank of questions"));
    renameBankAction_ = makeAction(this, "actionRenameBank", tr("&Rename Bank…"), QKeySequence(),
                                   tr("Rename the bank, and the links that name it"));
    deleteBankAction_ =
        makeAction(this, "actionDeleteBank", tr("&Delete Bank"), QKeySequence(),
                   tr("Delete the bank, its questions and the links that name them"));
    newQuestionAction_ =
        makeAction(this, "actionNewQuestion", tr("&New Question"), QKeySequence(tr("Ctrl+Shift+N")),
                   tr("Add a question at the end of the bank"));
    newQuestionAction_->setIcon(themed("list-add", QStyle::SP_FileDialogNewFolder));
    deleteQuestionsAction_ =
        makeAction(this, "actionDeleteQuestions", tr("&Delete Questions"), QKeySequence::Delete,
                   tr("Delete the questions selected in the list"));
    // Delete acts on the list only: in a text field it deletes letters.
    deleteQuestionsAction_->setShortcutContext(Qt::WidgetShortcut);
    // Adding the action to the table is what lets its widget-context shortcut fire while the list
    // has focus.
    browser_->table()->addAction(deleteQuestionsAction_);
    linkAction_ =
        makeAction(this, "actionLink", tr("&Link to the Chosen Test"), QKeySequence(tr("Ctrl+L")),
                   tr("Link the questions selected in the list to the test chosen under "
                      "Test Sets"));
    // The About entry has neither a shortcut nor a status tip.
    aboutAction_ = makeAction(this, "actionAbout", tr("&About"), QKeySequence(), QString());
}

void EditorWindow::connectActions() {
    connect(newAction_, &QAction::triggered, this, &EditorWindow::newSource);
    connect(openAction_, &QAction::triggered, this, &EditorWindow::chooseAndOpen);
    connect(saveAction_, &QAction::triggered, this, &EditorWindow::save);
    connect(saveAsAction_, &QAction::triggered, this, &EditorWindow::saveAs);
    connect(importAction_, &QAction::triggered, this, &EditorWindow::chooseImport);
    connect(exportAction_, &QAction::triggered, this, &EditorWindow::chooseExport);
    connect(buildAction_, &QAction::triggered, this, &EditorWindow::chooseBuild);
    connect(tryAction_, &QAction::triggered, this, &EditorWindow::chooseTryInTrainer);
    // Quit goes through close() so closeEvent can still ask to save.
    connect(quitAction_, &QAction::triggered, this, &QWidget::close);
    connect(findAction_, &QAction::triggered, this, [this] { browser_->focusFilter(); });
    connect(newBankAction_, &QAction::triggered, this, &EditorWindow::askNewBank);
    connect(renameBankAction_, &QAction::triggered, this, &EditorWindow::renameBank);
    connect(deleteBankAction_, &QAction::triggered, this, &EditorWindow::deleteBank);
    connect(newQuestionAction_, &QAction::triggered, this, &EditorWindow::newQuestion);
    connect(deleteQuestionsAction_, &QAction::triggered, this, &EditorWindow::deleteQuestions);
    // Linking is the test-set panel's own work; the action calls it directly.
    connect(linkAction_, &QAction::triggered, testSets_, &TestSetPanel::linkSelected);
    connect(aboutAction_, &QAction::triggered, this, [this] {
        QMessageBox::about(this, tr("About Exam Trainer Editor"),
                           tr("<p><b>Exam Trainer Editor</b> %1</p><p>Writes the question banks "
                              "and test sets of Exam Trainer, shows each question as the "
                              "candidate will see it, and checks the bank as it is written.</p>")
                               .arg(QApplication::applicationVersion()));
    });
}

void EditorWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(newAction_);
    file->addAction(openAction_);
    recentMenu_ = file->addMenu(tr("Open &Recent"));
    recentMenu_->setObjectName(QStringLiteral("recentMenu"));
    file->addAction(saveAction_);
    file->addAction(saveAsAction_);
    file->addSeparator();
    file->addAction(importAction_);
    file->addAction(exportAction_);
    file->addSeparator();
    file->addAction(buildAction_);
    file->addAction(tryAction_);
    file->addSeparator();
    file->addAction(quitAction_);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addAction(undoAction_);
    edit->addAction(redoAction_);
    edit->addSeparator();
    edit->addAction(findAction_);

    // One checkable entry per code page, made exclusive by the action group. Their object names
    // "codePage<number>" are how updateCodePageMenu finds them again.
    QMenu* codePages = edit->addMenu(tr("&Code Page"));
    codePages->setObjectName(QStringLiteral("codePageMenu"));
    auto* pages = new QActionGroup(this);
    for (const CodePage page : kCodePages) {
        QAction* choice = codePages->addAction(codePageName(page));
        choice->setObjectName(QStringLiteral("codePage%1").arg(codePageNumber(page)));
        choice->setCheckable(true);
        choice->setStatusTip(tr("Store the source's texts in %1").arg(codePageName(page)));
        pages->addAction(choice);
        // A refused change keeps the model's page as it was; re-marking the menu afterwards keeps
        // the check off a page the model did not take.
        connect(choice, &QAction::triggered, this, [this, page] {
            try {
                model_.setCodePage(page);
            } catch (const std::exception& error) {
                tell(tr("Code Page"), tr("The source cannot be stored in %1:\n%2")
                                          .arg(codePageName(page), what(error)));
            }
            updateCodePageMenu();
        });
    }
    // The page can also change by undo or by opening a source, so the marks are refreshed each
    // time the menu opens.
    connect(codePages, &QMenu::aboutToShow, this, &EditorWindow::updateCodePageMenu);

    QMenu* bank = menuBar()->addMenu(tr("&Bank"));
    bank->addAction(newBankAction_);
    bank->addAction(renameBankAction_);
    bank->addAction(deleteBankAction_);

    QMenu* question = menuBar()->addMenu(tr("&Question"));
    question->addAction(newQuestionAction_);
    question->addAction(deleteQuestionsAction_);
    question->addSeparator();
    question->addAction(linkAction_);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    // Lists a show/hide toggle for each dock widget that exists at this point, in the order
    // findChildren returns them.
    for (QDockWidget* dock : findChildren<QDockWidget*>())
        view->addAction(dock->toggleViewAction());

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(aboutAction_);

    QToolBar* tools = addToolBar(tr("Main"));
    tools->setObjectName(QStringLiteral("mainToolBar"));
    tools->addAction(newAction_);
    tools->addAction(openAction_);
    tools->addAction(saveAction_);
    tools->addSeparator();
    tools->addAction(undoAction_);
    tools->addAction(redoAction_);
    tools->addSeparator();
    tools->addAction(newQuestionAction_);
    tools->addSeparator();
    tools->addAction(buildAction_);
    tools->addAction(tryAction_);
}

// Marks the entry of the model's current code page by comparing object names; this runs over every
// action that is a child of the window.
void EditorWindow::updateCodePageMenu() {
    const QString shown =
        QStringLiteral("codePage%1").arg(codePageNumber(codePageOf(model_.source())));
    for (QAction* action : findChildren<QAction*>()) {
        if (action->objectName().startsWith(QLatin1String("codePage")))
            action->setChecked(action->objectName() == shown);
    }
}

// Qt shows "[*]" as the modified mark only while setWindowModified is true. Save stays enabled for
// a source with no folder even when unmodified. For example, a fresh untitled source can still be
// saved once.
void EditorWindow::updateTitle() {
    const QString folder = model_.folder();
    setWindowTitle(tr("%1[*] — Exam Trainer Editor")
                       .arg(folder.isEmpty() ? tr("Untitled") : QFileInfo(folder).fileName()));
    setWindowModified(model_.isModified());
    saveAction_->setEnabled(model_.isModified() || folder.isEmpty());
}

// Looks through the categories, then their test sets, then their links, and returns the name of
// the first test that links this bank name and question number. When no test links the question,
// the bank's name is the title.
std::string EditorWindow::titleFor(const bank::QuestionKey& key) const {
    for (const bank::CategorySource& category : model_.source().categories) {
        // value_or returns a copy of the list, or an empty one when the field is absent; the
        // range-for keeps that temporary alive for the loop.
        for (const bank::TestSetSource& test :
             category.tests.value_or(std::vector<bank::TestSetSource>{})) {
            for (const bank::LinkRecord& link :
                 test.links.value_or(std::vector<bank::LinkRecord>{})) {
                if (link.bank == key.first && link.question == key.second)
                    return test.name;
            }
        }
    }
    return key.first;
}

// Draws the question on the form, which can differ from the browser's current when a filter has
// emptied the list.
void EditorWindow::updatePreview() {
    const std::optional<std::pair<int, int>> shown = form_->shown();
    if (!shown) {
        preview_->clear();
        return;
    }
    const bank::BankSource& b = model_.source().banks[shown->first];
    const bank::QuestionSource& q = b.questions[shown->second];
    // The code page is set before showing, so the question's stored texts are read in the source's
    // page.
    preview_->setCodePage(model_.source().codePage);
    preview_->showQuestion(q, b.name, model_.source().figures, titleFor({b.name, q.number}));
}

// Shows the browser's current question on the form, or decides whether to clear the form when the
// list has none.
void EditorWindow::followCurrent() {
    const std::optional<std::pair<int, int>> current = browser_->current();
    if (!current) {
        // A list emptied by a filter leaves the question shown as it is.
        if (!form_->shown() || !shownKey_ || !model_.findQuestion(*shownKey_)) {
            form_->showQuestion(-1, -1);
            shownKey_.reset();
            preview_->clear();
        }
        return;
    }
    form_->showQuestion(current->first, current->second);
    // The key, bank name plus question number, survives row changes where the row index does not.
    shownKey_ = {model_.source().banks[current->first].name,
                 model_.question(current->first, current->second).number};
    updatePreview();
}

void EditorWindow::keepShownQuestion() {
    // The list's rows were made anew: the question shown stays shown, where it still is.
    const std::optional<std::pair<int, int>> was = form_->shown();
    // place stays empty when there is no key or its question is gone.
    std::optional<std::pair<int, int>> place;
    if (shownKey_)
        place = model_.findQuestion(*shownKey_);
    if (place) {
        // Re-selecting in the browser puts the list back on the shown question in its new row.
        browser_->select(place->first, place->second);
        form_->showQuestion(place->first, place->second);
    } else {
        form_->showQuestion(-1, -1);
        shownKey_.reset();
    }
    // Redraws when the shown place changed, including a change to none, and whenever the question
    // still exists, since its content may differ. Nothing is drawn when nothing was shown before
    // and nothing is now.
    if (form_->shown() != was || place)
        updatePreview();
}

// Takes a finding's place to where it can be seen. A question opens on the Question tab only if it
// still exists; a bank is shown in the list; a figure opens its first user; test sets, categories
// and any other kind open the Test Sets tab.
void EditorWindow::open(const bank::FindingPlace& place) {
    using Kind = bank::FindingPlace::Kind;
    switch (place.kind) {
    case Kind::Question:
        // Found by bank name and question number, not by index, so a finding made before an edit
        // still leads to the right question. A question no longer present does nothing.
        if (const auto at = model_.findQuestion({place.bank, place.question})) {
            browser_->select(at->first, at->second);
            tabs_->setCurrentIndex(0);
        }
        return;
    case Kind::Bank:
        browser_->showBank(model_.bankIndex(place.bank));
        return;
    case Kind::Figure:
        // The first question, in bank order then row order, whose shown figures include the figure
        // is opened. A figure no question shows changes nothing.
        for (std::size_t b = 0; b < model_.source().banks.size(); ++b) {
            const std::vector<bank::QuestionSource>& questions = model_.source().banks[b].questions;
            for (std::size_t r = 0; r < questions.size(); ++r) {
                const std::vector<std::string> shown =
                    bank::SourceModel::figuresShownBy(questions[r]);
                if (std::find(shown.begin(), shown.end(), place.figure) != shown.end()) {
                    browser_->select(static_cast<int>(b), static_cast<int>(r));
                    tabs_->setCurrentIndex(0);
                    return;
                }
            }
        }
        return;
    case Kind::TestSet:
    case Kind::Category:
        testSets_->selectNamed(place.category, place.test);
        tabs_->setCurrentIndex(1);
        return;
    default:
        tabs_->setCurrentIndex(1);
        return;
    }
}

// The bank a command acts on, in this order: the bank the list is limited to, else the bank of the
// question on the form, else the only bank when there is exactly one; otherwise -1. For example,
// with all banks shown, no question on the form and two banks, the result is -1.
int EditorWindow::currentBank() const {
    const int shown = browser_->shownBank();
    if (shown >= 0)
        return shown;
    if (const std::optional<std::pair<int, int>> q = form_->shown())
        return q->first;
    return model_.source().banks.size() == 1 ? 0 : -1;
}

// --- Files -----------------------------------------------------------------------------------

bool EditorWindow::maybeSave() {
    // Returns whether the caller may go on. Save answers with the result of saving, so a cancelled
    // folder choice or a failed write also stops the caller; Cancel or closing the box stops it
    // too.
    if (!model_.isModified())
        return true;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("Save Changes?"),
        tr("The source has changes that are not saved. Save them before going on?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return save();
    return answer == QMessageBox::Discard;
}

void EditorWindow::newSource() {
    if (maybeSave())
        model_.newSource();
}

// The folder dialog starts in the current source's folder, or in the home folder for an untitled
// source.
void EditorWindow::chooseAndOpen() {
    if (!maybeSave())
        return;
    const QString folder = chooseFolder_(
        tr("Open a Source Folder"), model_.folder().isEmpty() ? QDir::homePath() : model_.folder());
    if (!folder.isEmpty())
        openFolder(folder);
}

// The wait cursor is restored on both paths, so a failed open does not leave it set.
bool EditorWindow::openFolder(const QString& folder) {
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        model_.open(folder);
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        tell(tr("Cannot Open"), tr("The source folder %1 cannot be opened:\n%2")
                                    .arg(QDir::toNativeSeparators(folder), what(error)));
        return false;
    }
    // Records the folder as the model now holds it rather than the argument as given.
    addRecent(model_.folder());
    statusBar()->showMessage(tr("Opened %1").arg(QDir::toNativeSeparators(model_.folder())), 5000);
    return true;
}

// A source that has no folder yet asks for one through Save As.
bool EditorWindow::save() {
    if (model_.folder().isEmpty())
        return saveAs();
    return saveTo(model_.folder());
}

bool EditorWindow::saveAs() {
    const QString folder =
        chooseFolder_(tr("Save the Source into a Folder"),
                      model_.folder().isEmpty() ? QDir::homePath() : model_.folder());
    // Cancelling the folder choice counts as not saved.
    return !folder.isEmpty() && saveTo(folder);
}

bool EditorWindow::saveTo(const QString& folder) {
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        model_.saveAs(folder);
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        tell(tr("Cannot Save"), tr("The source cannot be saved into %1; the folder is as it "
                                   "was.\n%2")
                                    .arg(QDir::toNativeSeparators(folder), what(error)));
        return false;
    }
    addRecent(model_.folder());
    statusBar()->showMessage(tr("Saved %1").arg(QDir::toNativeSeparators(model_.folder())), 5000);
    return true;
}

// Moves the folder to the front, then trims the list to kRecentFolders entries. For example, [A,
// B, C] with B added becomes [B, A, C]; a ninth distinct folder pushes the oldest one out.
void EditorWindow::addRecent(const QString& folder) {
    QSettings settings;
    QStringList recent = settings.value(QStringLiteral("recentFolders")).toStringList();
    recent.removeAll(folder);
    recent.prepend(folder);
    while (recent.size() > kRecentFolders)
        recent.removeLast();
    settings.setValue(QStringLiteral("recentFolders"), recent);
    refillRecent();
}

// Rebuilds the menu from settings. Each entry holds its own copy of the folder and asks to save
// before opening it; the menu is disabled when the list is empty.
void EditorWindow::refillRecent() {
    recentMenu_->clear();
    const QStringList recent = QSettings().value(QStringLiteral("recentFolders")).toStringList();
    for (const QString& folder : recent) {
        QAction* action = recentMenu_->addAction(QDir::toNativeSeparators(folder));
        connect(action, &QAction::triggered, this, [this, folder] {
            if (maybeSave())
                openFolder(folder);
        });
    }
    recentMenu_->setEnabled(!recent.isEmpty());
}

// --- Import, export, build ---------------------------------------------------------------

void EditorWindow::runInBackground(const QString& what, const std::function<void()>& work) {
    // The range 0 to 0 makes a busy indicator, and an empty cancel text gives no cancel button, so
    // the work cannot be interrupted. The dialog is asked to appear only after 300 ms.
    QProgressDialog progress(what, QString(), 0, 0, this);
    progress.setWindowTitle(tr("Please Wait"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    // An exception from the work is caught on the worker thread and rethrown here on the GUI
    // thread, so callers handle it in their ordinary catch blocks.
    std::exception_ptr failure;
    QEventLoop loop;
    // The worker captures locals by reference; this is valid because join runs before they go out
    // of scope.
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // The quit is queued to the loop's thread. If the work finishes before exec starts, the
        // event waits and ends the loop as soon as it runs.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Paint and timer events are still processed but user input is not, so nothing can change the
    // model while the work reads it by reference.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    // Hides the progress dialog before any exception is rethrown.
    progress.reset();
    if (failure)
        std::rethrow_exception(failure);
}

void EditorWindow::chooseImport() {
    ImportDialog dialog(this);
    // The same dialog object is shown again after each invalid request, until a valid request or a
    // cancel.
    while (dialog.exec() == QDialog::Accepted) {
        QString problem;
        const std::optional<bank::ImportRequest> request = dialog.request(problem);
        if (request) {
            importBank(*request);
            return;
        }
        QMessageBox::information(this, tr("Import a Bank"), problem);
    }
}

bool EditorWindow::importBank(const bank::ImportRequest& given) {
    // The import works on the source as it stands in the editor, saved or not: a copy of it in a
    // folder of its own, through the very function the command line calls. What it writes there
    // comes back as one step of the editor's own.
    QTemporaryDir work;
    // Without a working folder nothing is written, and the model stays as it was.
    if (!work.isValid()) {
        tell(tr("Cannot Import"), tr("No temporary folder can be made to import in."));
        return false;
    }
    // The copy lives inside the temporary folder, which is removed when work goes out of scope.
    const QString copy = work.filePath(QStringLiteral("source"));
    bank::ImportRequest request = given;
    request.source = copy;
    bank::ImportOutcome outcome;
    std::optional<bank::DataSource> after;
    try {
        // The files, the source and the code page are taken on the GUI thread before the worker
        // starts; the worker only reads them.
        const bank::TreeFiles files = model_.files();
        const bank::DataSource& source = model_.source();
        const CodePage page = codePageOf(source);
        runInBackground(
            tr("Importing and checking %1…").arg(QFileInfo(given.file).fileName()), [&] {
                QDir().mkpath(copy);
                bank::writeFilesInto(files, copy, page);
                outcome = bank::importBank(request);
                // When the import wrote nothing, after stays empty and the model is left
                // untouched.
                if (!outcome.written)
                    return;
                after = bank::readSource(copy);
                // The copy goes with the import: a figure the source had stays the
                // source's own, and a new one is held until it is saved.
                for (auto& [name, content] : after->figures) {
                    const auto known = source.figures.find(name);
                    content = known != source.figures.end() ? known->second
                                                            : bank::FileContent(content.bytes());
                }
            });
    } catch (const std::exception& error) {
        // Messages name the temporary copy's path; it is replaced with "the source".
        tell(tr("Cannot Import"), what(error).replace(copy, tr("the source")));
        return false;
    }
    QStringList lines;
    // Report lines name the source's folder instead of the copy, or "the source" when it has none.
    const QString name = model_.folder().isEmpty() ? tr("the source") : model_.folder();
    for (QString line : outcome.lines)
        lines << line.replace(copy, name);
    // The whole source read back from the copy replaces the model's as one named step.
    if (after)
        model_.replaceSource(std::move(*after), tr("Import bank \"%1\"").arg(given.bank.trimmed()));
    showReport(tr("Import"),
               outcome.written ? tr("%1 imported into the bank \"%2\"; Undo takes them back.")
                                     .arg(bank::counted(outcome.imported, "question", "questions"),
                                          given.bank.trimmed())
                               : tr("Nothing was imported."),
               lines);
    if (after) {
        // The bank named in the request is looked up by its stored form and shown in the list when
        // found.
        const int bank = model_.bankIndex(storedText(given.bank.trimmed()).value_or(std::string()));
        if (bank >= 0)
            browser_->showBank(bank);
    }
    return outcome.written;
}

void EditorWindow::chooseExport() {
    // Bank names in model order, as the user sees them, with the current bank preselected (-1 for
    // none).
    QStringList banks;
    for (const bank::BankSource& b : model_.source().banks)
        banks << shownText(b.name);
    ExportDialog dialog(banks, currentBank(), this);
    while (dialog.exec() == QDialog::Accepted) {
        QString problem;
        const std::optional<bank::ExportRequest> request = dialog.request(problem);
        if (request) {
            exportBank(*request);
            return;
        }
        QMessageBox::information(this, tr("Export a Bank"), problem);
    }
}

// Export runs on the GUI thread without a progress dialog. The model's files are written into a
// temporary copy, and the export reads from that copy.
bool EditorWindow::exportBank(const bank::ExportRequest& given) {
    QTemporaryDir work;
    bank::ExportRequest request = given;
    request.source = work.filePath(QStringLiteral("source"));
    bank::ExportOutcome outcome;
    try {
        QDir().mkpath(request.source);
        bank::writeFilesInto(model_.files(), request.source, codePageOf(model_.source()));
        outcome = bank::exportBank(request);
    } catch (const std::exception& error) {
        // As with import, the temporary path in the message is replaced with "the source".
        tell(tr("Cannot Export"), what(error).replace(request.source, tr("the source")));
        return false;
    }
    QStringList lines;
    for (QString line : outcome.lines)
        lines << line.replace(request.source, tr("the source"));
    showReport(tr("Export"),
               outcome.written ? tr("%1 written to %2.")
                                     .arg(bank::counted(outcome.exported, "question", "questions"),
                                          QDir::toNativeSeparators(given.file))
                               : tr("Nothing was written."),
               lines);
    return outcome.written;
}

// The folder dialog starts at the last folder built into, or the home folder when there is none.
void EditorWindow::chooseBuild() {
    const QString folder =
        chooseFolder_(tr("Build the Data Tree into a Folder"),
                      lastBuildFolder_.isEmpty() ? QDir::homePath() : lastBuildFolder_);
    if (!folder.isEmpty())
        buildTreeInto(folder);
}

// The tree is built from the model's source and then checked, both on the worker thread. A failure
// leaves lastBuildFolder_ unchanged.
bool EditorWindow::buildTreeInto(const QString& folder) {
    bank::CheckReport report;
    try {
        const bank::DataSource& source = model_.source();
        runInBackground(tr("Building and checking the tree…"), [&] {
            bank::writeTreeFiles(bank::buildTreeFiles(source), folder, codePageOf(source));
            report = bank::checkTree(folder);
        });
    } catch (const std::exception& error) {
        tell(tr("Cannot Build"), tr("The tree cannot be built into %1; the folder is as it "
                                    "was.\n%2")
                                     .arg(QDir::toNativeSeparators(folder), what(error)));
        return false;
    }
    // The folder is remembered both for this session and across runs.
    lastBuildFolder_ = folder;
    QSettings().setValue(QStringLiteral("lastBuildFolder"), folder);
    // The report's detail lines come first, then a blank line only when there are details, then
    // the summary lines. For example, a clean build shows only the summary.
    QStringList lines = report.lines().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!lines.isEmpty())
        lines << QString();
    lines << report.summary().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    showReport(
        tr("Build Tree"),
        tr("The tree is built in %1 and checked: %2, %3. Point the trainer at it with "
           "EXAMTRAINER_DATA_ROOT=%1.")
            .arg(QDir::toNativeSeparators(folder),
                 bank::counted(report.count(bank::Severity::Error), "error", "errors"),
                 bank::counted(report.count(bank::Severity::Warning), "warning", "warnings")),
        lines);
    return true;
}

void EditorWindow::chooseTryInTrainer() {
    tryInTrainer(TrainerLauncher::trainerProgram(), TrainerLauncher::trialTree());
}

// Needs a test chosen under Test Sets: no choice, or a category with no test (second index below
// 0), moves to that tab and stops.
bool EditorWindow::tryInTrainer(const QString& program, const QString& folder) {
    const std::optional<std::pair<int, int>> at = testSets_->current();
    if (!at || at->second < 0) {
        tabs_->setCurrentIndex(1);
        tell(tr("Try in the Trainer"), tr("Choose the test to try under Test Sets first."));
        return false;
    }
    // The indices come from the test-set panel and are used directly to reach the category and its
    // tests list.
    const bank::CategorySource& category = model_.source().categories[at->first];
    const bank::TestSetSource& test = (*category.tests)[at->second];
    try {
        TrainerLauncher::launch(model_.source(), category.name, test.name, program, folder);
    } catch (const std::exception& error) {
        tell(tr("Try in the Trainer"), tr("The trainer cannot be started on the test \"%1\":\n%2")
                                           .arg(shownText(test.name), what(error)));
        return false;
    }
    statusBar()->showMessage(tr("The trainer starts on a tree of the test \"%1\" alone: pick it on "
                                "its start screen.")
                                 .arg(shownText(test.name)),
                             10000);
    return true;
}

void EditorWindow::showReport(const QString& title, const QString& summary,
                              const QStringList& lines) {
    // Only one report is open at a time; closing the previous one also deletes it because of
    // WA_DeleteOnClose.
    if (lastReport_)
        lastReport_->close();
    auto* report = new ReportDialog(title, summary, lines, this);
    report->setAttribute(Qt::WA_DeleteOnClose);
    lastReport_ = report;
    report->show();
}

// The last problem told is kept in lastProblem_ as well as shown.
void EditorWindow::tell(const QString& title, const QString& text) {
    lastProblem_ = text;
    // Told without blocking: the window goes on, and the box stays above it until closed.
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// --- Banks and questions -----------------------------------------------------------------

std::optional<QString> EditorWindow::askName(const QString& title, const QString& label,
                                             const QString& name) {
    // Returns the text as typed, untrimmed, or nothing when the dialog is cancelled; callers trim
    // and judge it.
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("bankNameDialog"));
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(name);
    // Wide enough for its title and a long name.
    dialog.resize(std::max(dialog.sizeHint().width(), 440), dialog.sizeHint().height());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

void EditorWindow::askNewBank() {
    const std::optional<QString> name =
        askName(tr("New Bank"), tr("Name of the bank (its folder's name):"), QString());
    // A cancelled dialog or a blank name does nothing, without a message.
    if (name && !name->trimmed().isEmpty())
        newBank(name->trimmed());
}

bool EditorWindow::newBank(const QString& name) {
    // storedText yields nothing when the edited code page cannot hold a character of the name, and
    // the bank is then refused before the model is touched.
    const std::optional<std::string> stored = storedText(name);
    if (!stored) {
        tell(tr("New Bank"), tr("The tree's code page (%1) cannot hold a character of the name "
                                "\"%2\".")
                                 .arg(editedCodePageName(), name));
        return false;
    }
    try {
        const int bank = model_.addBank(*stored);
        // The list is limited to the new bank so its empty contents are what the user sees.
        browser_->showBank(bank);
    } catch (const std::exception& error) {
        tell(tr("New Bank"), tr("There can be no bank \"%1\": %2").arg(name, what(error)));
        return false;
    }
    return true;
}

void EditorWindow::renameBank() {
    const int bank = currentBank();
    if (bank < 0) {
        tell(tr("Rename Bank"), tr("Show the bank to rename in the list first."));
        return;
    }
    const QString old = shownText(model_.source().banks[bank].name);
    const std::optional<QString> name =
        askName(tr("Rename Bank"), tr("New name of the bank \"%1\":").arg(old), old);
    // Cancelling, a blank name, or the old name unchanged leaves the bank alone.
    if (!name || name->trimmed().isEmpty() || name->trimmed() == old)
        return;
    const std::optional<std::string> stored = storedText(name->trimmed());
    try {
        // An unstorable name is raised as a BankError, so one catch block reports it alongside the
        // model's own refusals.
        if (!stored)
            throw bank::BankError("the tree's code page cannot hold a character of the name");
        model_.renameBank(bank, *stored);
    } catch (const std::exception& error) {
        tell(tr("Rename Bank"), what(error));
    }
}

void EditorWindow::deleteBank() {
    const int bank = currentBank();
    if (bank < 0) {
        tell(tr("Delete Bank"), tr("Show the bank to delete in the list first."));
        return;
    }
    const bank::BankSource& b = model_.source().banks[bank];
    // %n picks the singular or plural wording from the bank's question count; the box's default
    // buttons are Yes and No.
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("Delete Bank"),
        tr("Delete the bank \"%1\" with its %n question(s), and every link to them? Undo brings "
           "it back.",
           nullptr, static_cast<int>(b.questions.size()))
            .arg(shownText(b.name)));
    if (answer == QMessageBox::Yes)
        model_.removeBank(bank);
}

bool EditorWindow::newQuestion() {
    const int bank = currentBank();
    if (bank < 0) {
        tell(tr("New Question"), model_.source().banks.empty()
                                     ? tr("Make a bank first (Bank > New Bank).")
                                     : tr("Show the bank the question is for in the list first."));
        return false;
    }
    // The new row is taken from addQuestion; when it throws, the bank is left as it was and
    // nothing is selected.
    int row = 0;
    try {
        row = model_.addQuestion(bank);
    } catch (const std::exception& error) {
        tell(tr("New Question"), what(error));
        return false;
    }
    browser_->select(bank, row);
    tabs_->setCurrentIndex(0);
    // Focus moves to the form's field named questionField, when the form has one, so typing can
    // begin at once.
    if (QWidget* field = form_->findChild<QWidget*>(QStringLiteral("questionField")))
        field->setFocus();
    return true;
}

// Removes every question selected in the list, grouped by bank, between beginStep and endStep,
// which carry a single name for the whole removal.
void EditorWindow::deleteQuestions() {
    const std::vector<std::pair<int, int>> chosen = browser_->selected();
    if (chosen.empty())
        return;
    // std::map orders the groups by bank index, which the reverse loop below relies on.
    std::map<int, std::vector<int>> byBank;
    for (const auto& [bank, row] : chosen)
        byBank[bank].push_back(row);
    model_.beginStep(tr("Delete %n question(s)", nullptr, static_cast<int>(chosen.size())));
    // Later banks first, so that the indices of the earlier ones still hold.
    for (auto it = byBank.rbegin(); it != byBank.rend(); ++it)
        model_.removeQuestions(it->first, it->second);
    model_.endStep();
}

// Cancelling the save prompt keeps the window open. Geometry and dock state are stored only when
// closing goes ahead.
void EditorWindow::closeEvent(QCloseEvent* event) {
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    QSettings settings;
    settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("window/state"), saveState());
    event->accept();
}

} // namespace examtrainer::editor
