/*
 * Drives the whole program through its windows on data trees built per test, checking what the
 * candidate sees. Program wraps a ProgramFixture with a clock-seeded random source. The tests
 * reach windows through its registry, find controls by object name with child, press them with
 * click, and read the shared state, the recorded messages and the printed documents. No event loop
 * runs, so the exam clock is advanced with examClockTick, and discarded windows are deleted only
 * when a test sends posted DeferredDelete events.
 */
#include "app/WindowRegistry.h"
#include "catalogue/Backdrop.h"
#include "catalogue/TestSelectionDialog.h"
#include "exam/ExamWindow.h"
#include "exam/TagsPendingDialog.h"
#include "platform/ClickableLabel.h"
#include "platform/RandomSource.h"
#include "results/FinishConfirmDialog.h"
#include "results/ResultsWindow.h"
#include "results/TimeWarningDialog.h"
#include "review/FigureWindow.h"
#include "review/ReferenceWindow.h"
#include "support/DataTree.h"
#include "support/ProgramFixture.h"
#include "support/RaiseRecorder.h"
#include "support/RecordingMessages.h"
#include "support/RecordingPictures.h"
#include "support/RecordingPrinter.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QWindow>
#include <memory>

using namespace examtrainer;
using examtrainer::testing::DataTree;
using examtrainer::testing::figureList;
using examtrainer::testing::FixedScreen;
using examtrainer::testing::maskedPicture;
using examtrainer::testing::RaiseRecorder;
using examtrainer::testing::RecordingMessages;
using examtrainer::testing::RecordingPictures;
using examtrainer::testing::RecordingPrinter;
using examtrainer::tree::ReferenceFile;

namespace {

// The whole program on a data tree, with its messages recorded.
struct Program : examtrainer::testing::ProgramFixture<ClockSeededRandom> {

    // Asked of the registry each time, because the start screen is deleted after OK and a new one
    // shows after a test ends.
    TestSelectionDialog* start() { return windows.startScreen(); }
    void confirm(int categoryIndex, int testRow) {
        // setCurrentIndex alone emits no activated, so the candidate's pick is emitted by hand
        // after it.
        auto* combo = start()->findChild<QComboBox*>("Combo1");
        combo->setCurrentIndex(categoryIndex);
        emit combo->activated(categoryIndex);
        auto* list = start()->findChild<QListWidget*>("List1");
        // List items are clicked on the viewport, at the centre of the item's rectangle, where a
        // real mouse click would land.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(testRow)).center());
        QTest::mouseClick(start()->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    }
};

// A category with one test of 30 one-point Low questions drawn from 40.
void thirtyQuestionTest(DataTree& tree) {
    tree.catalogue("Cat", "Mock\r\n", "T,0,0,100,1,75\r\n");
    std::vector<std::pair<std::string, int>> links;
    for (int n = 1; n <= 40; ++n) {
        tree.question("Met", n, "Low", "1");
        // Every question's correct letter is a, whatever box the exam shows it in; the Area
        // reference is what the results rows show as "Area n".
        tree.texts("Met", n, "Question " + std::to_string(n), {"a", "b", "c", "d"}, "a");
        tree.reference("Met", n, ReferenceFile::Area, "Area " + std::to_string(n));
        links.emplace_back("Met", n);
    }
    tree.links("Cat", "Mock", links);
}

template <typename T = QWidget> T* child(QWidget* window, const char* name) {
    T* widget = window->findChild<T*>(QString::fromLatin1(name));
    // A missing control ends the run with its name, rather than a null dereference later.
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

void click(QWidget* window, const char* name) {
    QTest::mouseClick(child(window, name), Qt::LeftButton);
}

// Confirms the first test of the first category and starts its exam; the exam window.
ExamWindow* startedExam(Program& program) {
    program.confirm(0, 0);
    ExamWindow* exam = program.windows.examWindow();
    click(exam, "Label16");
    return exam;
}

} // namespace

// Each slot builds its own DataTree and Program, so no test shares files or state with another.
class AppTest : public QObject {
    Q_OBJECT
private slots:
    // Of the catalogue's two tests, "No links" gets no links and "Short" links a single Low
    // question.
    void aTestSetThatCannotBeDrawnLeavesTheStartScreenOpen() {
        DataTree tree;
        tree.catalogue("Cat", "No links\r\nShort\r\n", "T,0,0,100,4,75\r\n");
        tree.question("Met", 1, "Low", "1");
        tree.links("Cat", "Short", {{"Met", 1}});
        Program program;
        QVERIFY(program.windows.openStartScreen());
        program.confirm(0, 0);
        QCOMPARE(program.messages.shown,
                 QStringList{"A Test-set has not been prepared for this test!"});
        QCOMPARE(program.messages.endRequests, 0);
        QVERIFY(program.start()->isVisible());

        // Too few Low questions: the candidate is told, and the program ends.
        program.messages.shown.clear();
        program.confirm(0, 1);
        QCOMPARE(program.messages.shown,
                 QStringList{"There is a shortage of test questions for this test at its current "
                             "percentage spread. As a result, this test preparation will be "
                             "terminated."});
        // The shortage ends the program with one end request, where the first test asked for none.
        QCOMPARE(program.messages.endRequests, 1);
    }

    void okOpensTheExamWindowAndClosesTheStartScreen() {
        DataTree tree;
        tree.catalogue("Cat", "Met 1\r\n", "T,0,0,100,4,75\r\n");
        std::vector<std::pair<std::string, int>> links;
        for (int n = 1; n <= 30; ++n) {
            tree.question("Met", n, "Low", "1");
            tree.texts("Met", n, "Q" + std::to_string(n), {"a", "b", "c", "d"}, "a");
            links.emplace_back("Met", n);
        }
        tree.links("Cat", "Met 1", links);
        Program program;
        QVERIFY(program.windows.openStartScreen());
        QPointer<TestSelectionDialog> start = program.start();
        program.confirm(0, 0);
        QVERIFY(program.messages.shown.isEmpty());
        ExamWindow* exam = program.windows.examWindow();
        QVERIFY(exam);
        QVERIFY(exam->isVisible());
        QCOMPARE(exam->findChild<QLabel*>("Text2")->text(), QString("Met 1"));
        QCOMPARE(exam->findChild<QLabel*>("Label5")->text(), QString("30"));
        QVERIFY(exam->flashTimer().isActive());
        QVERIFY(program.windows.backdrop().isVisible());
        QVERIFY(!start->isVisible());
        // With no event loop, the start screen's pending deletion happens only here; the QPointer
        // then reads null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(start.isNull());
    }

    // These questions are linked but have no text files, so the exam's load fails. The candidate
    // gets the same message as for an undrawable test set, and no exam window is made.
    void aLoadThatFailsKeepsTheStartScreen() {
        DataTree tree;
        tree.catalogue("Cat", "Met 1\r\n", "T,0,0,100,4,75\r\n");
        std::vector<std::pair<std::string, int>> links;
        for (int n = 1; n <= 30; ++n) {
            tree.question("Met", n, "Low", "1");
            links.emplace_back("Met", n);
        }
        tree.links("Cat", "Met 1", links);
        Program program;
        QVERIFY(program.windows.openStartScreen());
        program.confirm(0, 0);
        QCOMPARE(program.messages.shown,
                 QStringList{"A Test-set has not been prepared for this test!"});
        QVERIFY(!program.windows.examWindow());
        QVERIFY(program.start()->isVisible());
    }

    void aWholeTestRunTwice() {
        DataTree tree;
        thirtyQuestionTest(tree);
        Program program;
        QVERIFY(program.windows.openStartScreen());
        // Two runs on one program: the second must see the same fresh exam, which shows that
        // ending a test resets what the first run left.
        for (int run = 0; run < 2; ++run) {
            program.confirm(0, 0);
            ExamWindow* exam = program.windows.examWindow();
            QVERIFY(exam);
            QCOMPARE(child<QLabel>(exam, "Text2")->text(), QString("Mock"));
            QCOMPARE(child<QLabel>(exam, "Label5")->text(), QString("60"));
            // The exam labels Text7(0) to Text7(29) number the questions 1 to 30.
            for (int i = 0; i < 30; ++i) {
                QCOMPARE(
                    child<QLabel>(exam, qPrintable(QStringLiteral("Text7(%1)").arg(i)))->text(),
                    QString::number(i + 1));
            }
            QCOMPARE(program.state->elapsedMinutes, 0.0);
            QVERIFY(program.state->slotChosenLetter[0].empty());
            click(exam, "Label16");
            // Answer the first three by the box holding the correct answer, tag and untag one.
            for (int q = 0; q < 3; ++q) {
                const std::string shown = program.state->slotShownCorrectLetter[q];
                // The shown letter picks the answer button: "a" clicks Command1 and "d" clicks
                // Command4.
                click(exam, qPrintable(QStringLiteral("Command%1").arg(shown[0] - 'a' + 1)));
                click(exam, "Label21");
            }
            click(exam, "Label22");
            click(exam, "Label17");
            TagsPendingDialog& tags = program.windows.tagsPendingDialog();
            QVERIFY(tags.isVisible());
            QTest::mouseClick(child(&tags, "OKButton"), Qt::LeftButton);
            QVERIFY(!tags.isVisible());
            // Each tick adds 0.125 minutes, so 20 ticks take 2.5 off 60, leaving 57.5.
            for (int tick = 0; tick < 20; ++tick)
                exam->examClockTick();
            QCOMPARE(child<QLabel>(exam, "Label5")->text(), QString("57.5"));

            click(exam, "Label17");
            FinishConfirmDialog& confirm = program.windows.finishConfirmDialog();
            QVERIFY(confirm.isVisible());
            QVERIFY(confirm.message().startsWith("You Still have 57.5 minutes"));
            QTest::mouseClick(child(&confirm, "OKButton"), Qt::LeftButton);
            QVERIFY(!confirm.isVisible());
            // OK stops the exam clock before the results show.
            QVERIFY(!exam->examClock().isActive());

            ResultsWindow* results = program.windows.resultsWindow();
            QVERIFY(results && results->isVisible());
            // Three correct of thirty: Label12 shows 10 per cent (3 / 30), and the test is failed.
            QCOMPARE(child<QLabel>(results, "Label9")->text(), QString("3"));
            QCOMPARE(child<QLabel>(results, "Label11")->text(), QString("30"));
            QCOMPARE(child<QLabel>(results, "Label12")->text(), QString("10"));
            QCOMPARE(child<QLabel>(results, "Label13")->text(), QString("Failed"));
            QCOMPARE(child<QLabel>(results, "Text3(27)")->text(), QString("Correct"));
            QCOMPARE(child<QLabel>(results, "Text3(30)")->text(), QString("No Attempt"));
            QVERIFY(child<QLabel>(results, "Text1(0)")->text().startsWith("Area "));
            // The report is headed by the exam's title and lists the 27 questions not scored.
            click(results, "Command1");
            // One more document per run: the printer keeps the report of both runs.
            QCOMPARE(program.printer.documents.size(), run + 1);
            const QStringList& report = program.printer.documents.last();
            QVERIFY(report.contains("print Mock  Test Percentage =  10 %    Failed"));
            QCOMPARE(report.count("x 10300"), 27);
            click(results, "Command3");
            // After Command3, row Text2(2) shows position 30 and Command4 is visible; pressing
            // Command4 brings row Text2(0) back to position 1.
            QCOMPARE(child<QLabel>(results, "Text2(2)")->text(), QString("30"));
            QVERIFY(child<QPushButton>(results, "Command4")->isVisible());
            click(results, "Command4");
            QCOMPARE(child<QLabel>(results, "Text2(0)")->text(), QString("1"));
            click(results, "Command2");

            // Once deferred deletes run, the exam and results windows are gone and a start screen
            // with an empty test list shows. The state is back to its start: no marks and no
            // outcomes.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!program.windows.examWindow());
            QVERIFY(!program.windows.resultsWindow());
            QVERIFY(program.start() && program.start()->isVisible());
            QCOMPARE(child<QListWidget>(program.start(), "List1")->count(), 0);
            QCOMPARE(program.state->marksScored, int64_t(0));
            QVERIFY(program.state->slotOutcome[0].empty());
            QVERIFY(program.messages.shown.isEmpty());
        }
    }

    void theTimeRunsOutWhileTheConfirmationIsOpen() {
        DataTree tree;
        thirtyQuestionTest(tree);
        Program program;
        QVERIFY(program.windows.openStartScreen());
        ExamWindow* exam = startedExam(program);
        // 460 ticks, 57.5 minutes, bring the time warning.
        for (int tick = 0; tick < 460; ++tick)
            exam->examClockTick();
        QVERIFY(program.windows.timeWarningDialog().isVisible());
        // Finish opens the confirmation while the warning still shows.
        click(exam, "Label17");
        QVERIFY(program.windows.finishConfirmDialog().isVisible());
        // 20 more ticks make 480, 60 minutes: time runs out with the confirmation open, and the
        // warning is hidden.
        for (int tick = 0; tick < 20; ++tick)
            exam->examClockTick();
        QCOMPARE(program.state->timeUp, int16_t(1));
        QVERIFY(!program.windows.timeWarningDialog().isVisible());
        QTest::mouseClick(child(&program.windows.finishConfirmDialog(), "OKButton"),
                          Qt::LeftButton);
        QVERIFY(program.windows.resultsWindow()->isVisible());
        QCOMPARE(child<QLabel>(program.windows.resultsWindow(), "Label13")->text(),
                 QString("Failed"));

        // The next exam starts its clock from nothing and warns again.
        click(program.windows.resultsWindow(), "Command2");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        exam = startedExam(program);
        QCOMPARE(program.state->elapsedMinutes, 0.0);
        QCOMPARE(program.state->timeWarningShown, int16_t(0));
        // 440 ticks, 55 minutes, are enough to warn again, so timeWarningShown was reset along
        // with the rest.
        for (int tick = 0; tick < 440; ++tick)
            exam->examClockTick();
        QCOMPARE(program.state->timeWarningShown, int16_t(1));
        QVERIFY(program.windows.timeWarningDialog().isVisible());
    }

    void revertToTestChangesNothing() {
        DataTree tree;
        thirtyQuestionTest(tree);
        Program program;
        QVERIFY(program.windows.openStartScreen());
        ExamWindow* exam = startedExam(program);
        // Command2 answers the first question, and one tick adds 0.125 minutes. Cancel must keep
        // the chosen letter, the elapsed time and the running clock.
        click(exam, "Command2");
        exam->examClockTick();
        const std::string chosen = program.state->slotChosenLetter[0];
        click(exam, "Label17");
        QTest::mouseClick(child(&program.windows.finishConfirmDialog(), "CancelButton"),
                          Qt::LeftButton);
        QVERIFY(!program.windows.finishConfirmDialog().isVisible());
        QVERIFY(!program.windows.resultsWindow());
        QVERIFY(exam->examClock().isActive());
        QCOMPARE(program.state->slotChosenLetter[0], chosen);
        QCOMPARE(program.state->elapsedMinutes, 0.125);
    }

    void theSmallDialogsFloatOverEachExamWindow() {
        DataTree tree;
        thirtyQuestionTest(tree);
        Program program;
        QVERIFY(program.windows.openStartScreen());
        // The owner of a dialog is the transientParent of its native window.
        auto ownerOf = [](QWidget& dialog) { return dialog.windowHandle()->transientParent(); };
        // Each run makes a new exam window, and each dialog must name that run's window as its
        // owner.
        for (int run = 0; run < 2; ++run) {
            program.confirm(0, 0);
            ExamWindow* exam = program.windows.examWindow();
            click(exam, "Label16");
            click(exam, "Label22");
            click(exam, "Label17");
            QCOMPARE(ownerOf(program.windows.tagsPendingDialog()), exam->windowHandle());
            QTest::mouseClick(child(&program.windows.tagsPendingDialog(), "OKButton"),
                              Qt::LeftButton);
            for (int tick = 0; tick < 460; ++tick)
                exam->examClockTick();
            QCOMPARE(ownerOf(program.windows.timeWarningDialog()), exam->windowHandle());
            click(exam, "Label17");
            QCOMPARE(ownerOf(program.windows.finishConfirmDialog()), exam->windowHandle());
            QTest::mouseClick(child(&program.windows.finishConfirmDialog(), "OKButton"),
                              Qt::LeftButton);
            click(program.windows.resultsWindow(), "Command2");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Each window floats over the window it belongs to, so that a window system that stacks by
    // owner never lets a click on the backdrop or on that window bury it; the figure over the
    // window whose list it was picked from. End closes the figure with the test it belongs to.
    void eachWindowFloatsOverItsOwnerAndEndClosesTheFigure() {
        DataTree tree;
        thirtyQuestionTest(tree);
        for (int n = 1; n <= 40; ++n) {
            // Every question gets a figure list holding "chart" and a background text, so picks in
            // both the exam and the review find a figure.
            tree.reference("Met", n, ReferenceFile::Figures, figureList({"chart"}));
            tree.reference("Met", n, ReferenceFile::Comments, "Background");
        }
        tree.figure("chart", maskedPicture());
        Program program;
        QVERIFY(program.windows.openStartScreen());
        auto ownerOf = [](QWidget* window) { return window->windowHandle()->transientParent(); };
        QWindow* backdrop = program.windows.backdrop().windowHandle();
        QCOMPARE(ownerOf(program.start()), backdrop);
        program.confirm(0, 0);
        ExamWindow* exam = program.windows.examWindow();
        QCOMPARE(ownerOf(exam), backdrop);
        click(exam, "Label16");
        auto* figures = child<QComboBox>(exam, "Combo1");
        figures->setCurrentIndex(0);
        emit figures->activated(0);
        // A QPointer, so that the last checks can see the figure window deleted.
        QPointer<FigureWindow> figure = program.windows.figureWindow();
        QVERIFY(figure && figure->isVisible());
        QCOMPARE(ownerOf(figure), exam->windowHandle());

        click(exam, "Label17");
        QTest::mouseClick(child(&program.windows.finishConfirmDialog(), "OKButton"),
                          Qt::LeftButton);
        ResultsWindow* results = program.windows.resultsWindow();
        // The results window names the exam window as its owner, and the review names the results
        // window.
        QCOMPARE(ownerOf(results), exam->windowHandle());
        click(results, "Text1(0)");
        ReferenceWindow* review = program.windows.referenceWindow();
        QVERIFY(review && review->isVisible());
        QCOMPARE(ownerOf(review), results->windowHandle());
        auto* questionFigures = child<QComboBox>(review, "Combo1");
        questionFigures->setCurrentIndex(0);
        emit questionFigures->activated(0);
        // The pick in the review reuses the same figure window and moves its owner from the exam
        // window to the review.
        QCOMPARE(program.windows.figureWindow(), figure.data());
        QCOMPARE(ownerOf(figure), review->windowHandle());
        QVERIFY(figure->isVisible());

        // The review is closed, then the test ended with Command2. After deferred deletes the
        // figure window is gone, and the start screen again floats over the backdrop.
        click(review, "Command1");
        click(results, "Command2");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(figure.isNull());
        QVERIFY(!program.windows.figureWindow());
        QCOMPARE(ownerOf(program.start()), backdrop);
        QVERIFY(program.messages.shown.isEmpty());
    }

    void aClickOnTheQuestionBringsTheFigureBackUnderTheConfirmation() {
        DataTree tree;
        thirtyQuestionTest(tree);
        for (int n = 1; n <= 40; ++n)
            tree.reference("Met", n, ReferenceFile::Figures, figureList({"chart"}));
        tree.figure("chart", maskedPicture());
        Program program;
        QVERIFY(program.windows.openStartScreen());
        ExamWindow* exam = startedExam(program);
        auto* figures = child<QComboBox>(exam, "Combo1");
        // The list names its first figure "Fig.1", not by its file name.
        QCOMPARE(figures->itemText(0), QString("Fig.1"));
        figures->setCurrentIndex(0);
        emit figures->activated(0);
        FigureWindow* figure = program.windows.figureWindow();
        QVERIFY(figure && figure->isVisible());
        click(exam, "Label17");
        FinishConfirmDialog& confirmation = program.windows.finishConfirmDialog();
        QVERIFY(confirmation.isVisible());

        // The recorder lists the watched windows by object name in the order they are raised.
        RaiseRecorder recorder;
        recorder.watch(figure);
        recorder.watch(&confirmation);
        // The click lands on the question view's viewport, where a mouse click in a text view
        // arrives.
        QTest::mouseClick(child<QTextEdit>(exam, "RichTextBox1")->viewport(), Qt::LeftButton);
        // The figure (Form4) is raised first and the confirmation (Dialog1) after it, which leaves
        // the confirmation on top.
        QCOMPARE(recorder.raised, QStringList({"Form4", "Dialog1"}));
        QVERIFY(figure->isVisible());
        QVERIFY(confirmation.isVisible());
        // The stored picture is read back to show that showing the figure left its file as
        // written.
        QFile stored(tree.hostPath(tree::figureFile("chart")));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll().toStdString(), maskedPicture());
        QVERIFY(program.messages.shown.isEmpty());
    }

    // The windows have no task-bar entry, and most have no caption bar: one that the window
    // manager took off the screen could not be brought back. The figure window alone has both.
    void theWindowManagerCannotTakeTheWindowsOffTheScreen() {
        DataTree tree;
        thirtyQuestionTest(tree);
        for (int n = 1; n <= 40; ++n)
            tree.reference("Met", n, ReferenceFile::Comments, "Background");
        Program program;
        QVERIFY(program.windows.openStartScreen());
        // A close request of the window manager (Alt+F4, its window menu) reaches a window as
        // a spontaneous close event through its native window.
        auto askToClose = [](QWidget* window) {
            QCloseEvent close;
            QCoreApplication::sendEvent(window->windowHandle(), &close);
            return window->isVisible();
        };
        auto minimise = [](QWidget* window) {
            window->setWindowState(Qt::WindowMinimized);
            // The check passes only when the window is restored within 2000 ms and still shows; a
            // window that stays minimised fails it.
            return QTest::qWaitFor([window] { return !window->isMinimized(); }, 2000) &&
                   window->isVisible();
        };
        // Each window in turn, from the backdrop to the review, must survive both a close request
        // and minimising.
        QVERIFY(askToClose(&program.windows.backdrop()));
        QVERIFY(minimise(&program.windows.backdrop()));
        QVERIFY(askToClose(program.start()));
        QVERIFY(minimise(program.start()));

        program.confirm(0, 0);
        ExamWindow* exam = program.windows.examWindow();
        QVERIFY(askToClose(exam));
        QVERIFY(minimise(exam));
        click(exam, "Label16");
        click(exam, "Label22");
        click(exam, "Label17");
        // Minimised, the tags dialog would stay out of sight through every later Finish.
        QVERIFY(minimise(&program.windows.tagsPendingDialog()));
        QTest::mouseClick(child(&program.windows.tagsPendingDialog(), "OKButton"), Qt::LeftButton);
        // 460 ticks bring the time warning, which must come back from minimising too.
        for (int tick = 0; tick < 460; ++tick)
            exam->examClockTick();
        QVERIFY(minimise(&program.windows.timeWarningDialog()));
        click(exam, "Label17");
        QVERIFY(minimise(&program.windows.finishConfirmDialog()));
        QTest::mouseClick(child(&program.windows.finishConfirmDialog(), "OKButton"),
                          Qt::LeftButton);

        ResultsWindow* results = program.windows.resultsWindow();
        QVERIFY(askToClose(results));
        QVERIFY(minimise(results));
        click(results, "Text1(0)");
        ReferenceWindow* review = program.windows.referenceWindow();
        QVERIFY(review && review->isVisible());
        QVERIFY(askToClose(review));
        QVERIFY(minimise(review));
        QVERIFY(program.messages.shown.isEmpty());

        // The program's own close still goes through: ending the program closes every window.
        QVERIFY(review->close());
        QVERIFY(!review->isVisible());
    }
};

QTEST_MAIN(AppTest)
#include "tst_app.moc"
