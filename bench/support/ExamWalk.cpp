/*
 * Drives the trainer's windows with synthetic mouse clicks and times each click. find looks a
 * control up by object name in a window taken from the registry. click sends a press and a release
 * to that control and runs the event loop until shown windows are exposed and painted. The public
 * steps chain these clicks in a candidate's order: pickTest must run on the open start screen
 * before clickOk, and workExam needs the exam window that clickOk shows. The walk reads the
 * question count from the shared exam state.
 */
#include "ExamWalk.h"

#include "app/WindowRegistry.h"
#include "catalogue/TestSelectionDialog.h"
#include "exam/ExamWindow.h"
#include "platform/AnsiText.h"
#include "results/FinishConfirmDialog.h"
#include "review/ReferenceWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMouseEvent>
#include <QWindow>
#include <ctime>
#include <stdexcept>

namespace examtrainer::bench {

// Reads the POSIX per-thread CPU clock and combines its seconds and nanoseconds into milliseconds.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

ExamWalk::ExamWalk(WindowRegistry& windows, const ExamState& state)
    : windows_(windows), state_(state) {}

// Throws rather than returning null, so a missing window or a renamed control stops the walk with
// the name it looked for.
QWidget* ExamWalk::find(QWidget* window, const char* name) const {
    if (!window)
        throw std::runtime_error(std::string("no window holds ") + name);
    auto* widget = window->findChild<QWidget*>(QString::fromLatin1(name));
    if (!widget)
        throw std::runtime_error(std::string("no control ") + name + " in " +
                                 window->objectName().toStdString());
    return widget;
}

namespace {
// A press and a release in the middle of the control, delivered as the window system would.
void pressAndRelease(QWidget* widget) {
    // sendEvent delivers the event synchronously, so the widget's handlers have run by the time
    // this returns.
    const QPointF local = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}
} // namespace

ClickCost ExamWalk::click(QWidget* widget) {
    // A hidden or disabled control would ignore the press, and its cost would then be counted for
    // a click that did nothing.
    if (!widget->isVisible() || !widget->isEnabled())
        throw std::runtime_error("cannot click " + widget->objectName().toStdString());
    QElapsedTimer wall;
    const double cpu = threadCpuMs();
    wall.start();
    pressAndRelease(widget);
    QCoreApplication::processEvents();
    // A window shown by the click paints when the window system exposes it, which may take a
    // round trip: wait for that (idle time, not counted as processor time), then let it paint.
    QElapsedTimer patience;
    patience.start();
    // Gives up after 2000 ms. WaitForMoreEvents sleeps until an event arrives, so the wait adds to
    // wall time but little to processor time.
    for (bool waiting = true; waiting && patience.elapsed() < 2000;) {
        waiting = false;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowHandle() &&
                !window->windowHandle()->isExposed())
                waiting = true;
        }
        if (waiting)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents();
    // Windows a handler discards go when the event loop next runs, as part of the same click.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Both figures span from before the press to after the deferred deletions.
    return {threadCpuMs() - cpu, static_cast<double>(wall.nsecsElapsed()) / 1e6};
}

void ExamWalk::pickTest(const std::string& category, const std::string& testName) {
    TestSelectionDialog* screen = windows_.startScreen();
    auto* categories = static_cast<QComboBox*>(find(screen, "Combo1"));
    const int categoryIndex = categories->findText(fromAnsi(category));
    if (categoryIndex < 0)
        throw std::runtime_error("the start screen does not list " + category);
    // The screen's handler for a picked category is called directly before the test list is
    // searched.
    categories->setCurrentIndex(categoryIndex);
    screen->categoryPicked(categoryIndex);
    auto* tests = static_cast<QListWidget*>(find(screen, "List1"));
    const QList<QListWidgetItem*> items = tests->findItems(fromAnsi(testName), Qt::MatchExactly);
    if (items.isEmpty())
        throw std::runtime_error("the start screen does not list " + testName);
    tests->setCurrentItem(items.first());
    QCoreApplication::processEvents();
}

ClickCost ExamWalk::clickOk() {
    const ClickCost cost = click(find(windows_.startScreen(), "OKButton"));
    // Checks that the click took effect, not only that it was delivered.
    if (!windows_.examWindow() || !windows_.examWindow()->isVisible())
        throw std::runtime_error("OK did not show the exam window");
    return cost;
}

void ExamWalk::workExam(std::map<std::string, std::vector<ClickCost>>& costs, bool review) {
    QWidget* exam = windows_.examWindow();
    costs["Start"].push_back(click(find(exam, "Label16")));
    // Counts questions by filled slots: the first empty question text ends the count, or the count
    // stops after kLastSlot.
    int questions = 0;
    while (questions <= kLastSlot &&
           !state_.slotQuestionText[static_cast<std::size_t>(questions)].empty())
        ++questions;
    for (int q = 0; q < questions; ++q) {
        costs["answer"].push_back(click(find(exam, "Command1")));
        // The last question gets no Next click.
        if (q + 1 < questions)
            costs["Next Question"].push_back(click(find(exam, "Label21")));
    }
    costs["grid box"].push_back(click(find(exam, "Text7(5)")));
    costs["Previous Question"].push_back(click(find(exam, "Label20")));
    // Two clicks of Tag / Clear, both recorded under the same name.
    costs["Tag / Clear"].push_back(click(find(exam, "Label22")));
    costs["Tag / Clear"].push_back(click(find(exam, "Label22")));
    costs["Finish"].push_back(click(find(exam, "Label17")));
    // Get Result is the finish confirmation dialog's OK button.
    costs["Get Result"].push_back(click(find(&windows_.finishConfirmDialog(), "OKButton")));

    QWidget* results = windows_.resultsWindow();
    // Next Page is clicked for as long as it stays visible, and the control is looked up again
    // each time.
    while (find(results, "Command3")->isVisible())
        costs["Next Page"].push_back(click(find(results, "Command3")));
    costs["First Page"].push_back(click(find(results, "Command4")));
    if (review) {
        // A row of the results opens the question's review, with its own window.
        costs["results row (review)"].push_back(click(find(results, "Text1(0)")));
        if (!windows_.referenceWindow() || !windows_.referenceWindow()->isVisible())
            throw std::runtime_error("a results row did not open the review");
        costs["review Close"].push_back(click(find(windows_.referenceWindow(), "Command1")));
    }
    costs["End"].push_back(click(find(results, "Command2")));
    if (!windows_.startScreen() || !windows_.startScreen()->isVisible())
        throw std::runtime_error("End did not bring the start screen back");
}

} // namespace examtrainer::bench
