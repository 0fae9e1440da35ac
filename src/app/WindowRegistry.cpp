#include "WindowRegistry.h"

#include "catalogue/Backdrop.h"
#include "catalogue/TestSelectionDialog.h"
#include "exam/ExamWindow.h"
#include "exam/TagsPendingDialog.h"
#include "generation/TestGenerator.h"
#include "platform/Errors.h"
#include "platform/WindowStacking.h"
#include "results/FinishConfirmDialog.h"
#include "results/TimeWarningDialog.h"
#include "review/FigureWindow.h"
#include "review/ReviewTexts.h"

#include <utility>

namespace examtrainer {

namespace {
// A window that may still be inside one of its own handlers must not be deleted under it.
template <typename Window> void discardLater(std::unique_ptr<Window>& window) {
    if (window) {
        window->hide();
        window.release()->deleteLater();
    }
}
} // namespace

WindowRegistry::WindowRegistry(ExamState& state, HostServices services)
    : state_(state), services_(services), backdrop_(std::make_unique<Backdrop>(this)) {}

WindowRegistry::~WindowRegistry() = default;

bool WindowRegistry::openStartScreen() {
    startScreen_ = std::make_unique<TestSelectionDialog>(state_, services_, *backdrop_, *this);
    if (!startScreen_->load())
        return false;
    keepAbove(startScreen_.get(), backdrop_.get());
    // Where the window manager neither lowers the backdrop nor puts windows on the screen in the
    // order they are shown (weston's X11 one), the start screen waits for the backdrop.
    if (windowManagerIgnoresLowering() && !backdrop_->onScreen()) {
        startScreenWaits_ = true;
        return true;
    }
    startScreen_->show();
    startScreen_->raise();
    startScreen_->activateWindow();
    return true;
}

void WindowRegistry::backdropOnScreen() {
    if (std::exchange(startScreenWaits_, false) && startScreen_) {
        startScreen_->show();
        startScreen_->raise();
        startScreen_->activateWindow();
    }
}

Backdrop& WindowRegistry::backdrop() {
    return *backdrop_;
}

TestSelectionDialog* WindowRegistry::startScreen() const {
    return startScreen_.get();
}

ExamWindow* WindowRegistry::examWindow() const {
    return examWindow_.get();
}

ResultsWindow* WindowRegistry::resultsWindow() const {
    return resultsWindow_.get();
}

ReferenceWindow* WindowRegistry::referenceWindow() const {
    return referenceWindow_.get();
}

FigureWindow* WindowRegistry::figureWindow() const {
    return figureWindow_.get();
}

TagsPendingDialog& WindowRegistry::tagsPendingDialog() {
    if (!tagsPending_)
        tagsPending_ = std::make_unique<TagsPendingDialog>(*this);
    return *tagsPending_;
}

TimeWarningDialog& WindowRegistry::timeWarningDialog() {
    if (!timeWarning_)
        timeWarning_ = std::make_unique<TimeWarningDialog>();
    return *timeWarning_;
}

FinishConfirmDialog& WindowRegistry::finishConfirmDialog() {
    if (!finishConfirm_)
        finishConfirm_ = std::make_unique<FinishConfirmDialog>(*this);
    return *finishConfirm_;
}

void WindowRegistry::generateTest(const std::string& testName) {
    examtrainer::generateTest(state_, testName, *services_.random);
    auto exam = std::make_unique<ExamWindow>(state_, services_, *this);
    exam->load(testName);
    examWindow_ = std::move(exam);
    // Every window of a test run floats above the backdrop: where the window system stacks by
    // owner, a click on the backdrop then cannot bury them, whatever becomes of its lowering.
    keepAbove(examWindow_.get(), backdrop_.get());
    examWindow_->show();
    examWindow_->raise();
    examWindow_->activateWindow();
    examWindow_->repaint();
    discardLater(startScreen_);
}

void WindowRegistry::bringWindowsAboveBackdrop() {
    // The main windows first, each under the ones that float over it; the confirmation ends on
    // top, as a click on the exam leaves it.
    showAnewAbove({startScreen_.get(), examWindow_.get(), resultsWindow_.get(),
                   referenceWindow_.get(), figureWindow_.get(), tagsPending_.get(),
                   timeWarning_.get(), finishConfirm_.get()});
}

void WindowRegistry::restackFloatingWindows() {
    // The confirmation ends on top.
    if (figureWindow_)
        figureWindow_->raise();
    if (finishConfirm_)
        finishConfirm_->raise();
}

void WindowRegistry::showTagsPending(const QString& message) {
    TagsPendingDialog& dialog = tagsPendingDialog();
    dialog.setMessage(message);
    keepAbove(&dialog, examWindow_.get());
    present(&dialog);
}

void WindowRegistry::showTimeWarning() {
    keepAbove(&timeWarningDialog(), examWindow_.get());
    present(&timeWarningDialog());
}

void WindowRegistry::hideTimeWarning() {
    timeWarningDialog().hide();
}

void WindowRegistry::showFinishConfirmation(const QString& message) {
    FinishConfirmDialog& dialog = finishConfirmDialog();
    dialog.setMessage(message);
    keepAbove(&dialog, examWindow_.get());
    present(&dialog);
}

void WindowRegistry::cancelAllTags() {
    if (examWindow_)
        examWindow_->cancelAllTags();
}

void WindowRegistry::getResult() {
    if (examWindow_)
        examWindow_->examClock().stop();
    gradeExam();
    finishConfirmDialog().hide();
}

void WindowRegistry::gradeExam() {
    if (!resultsWindow_) {
        resultsWindow_ = std::make_unique<ResultsWindow>(state_, services_, *this);
        // The results stand over the exam they grade.
        keepAbove(resultsWindow_.get(),
                  examWindow_ ? static_cast<QWidget*>(examWindow_.get()) : backdrop_.get());
    }
    resultsWindow_->gradeExam();
}

void WindowRegistry::printResultReport() {
    if (resultsWindow_)
        resultsWindow_->printResultReport(examWindow_ ? examWindow_->testName() : QString());
}

void WindowRegistry::endTestRun() {
    state_.resultsPage = 0;
    state_.currentSlot = 0;
    resetExamState(state_);
    if (examWindow_) {
        examWindow_->examClock().stop();
        examWindow_->flashTimer().stop();
    }
    discardLater(examWindow_);
    discardLater(resultsWindow_);
    discardLater(referenceWindow_);
    discardLater(startScreen_);
    // A figure left over from this test would come up over the next test's questions and be
    // taken for one of theirs.
    discardLater(figureWindow_);
    // The dialogs outlive the test, but nothing of it may stay on screen.
    const std::initializer_list<QWidget*> dialogs = {tagsPending_.get(), timeWarning_.get(),
                                                     finishConfirm_.get()};
    for (QWidget* dialog : dialogs) {
        if (dialog)
            dialog->hide();
    }
    openStartScreen();
}

void WindowRegistry::openQuestionReview(int row) {
    state_.reviewRow = static_cast<int16_t>(row);
    state_.reviewSlot = static_cast<int16_t>(row + 27 * state_.resultsPage);
    const ResultRowCells cells = resultsWindow_ ? resultsWindow_->rowCells(row) : ResultRowCells{};
    try {
        state_.reviewComment = readReviewComment(state_, state_.reviewSlot, cells.questionNumber);
        if (!referenceWindow_) {
            referenceWindow_ = std::make_unique<ReferenceWindow>(state_, services_, *this);
            referenceWindow_->load(cells.questionNumber);
            keepAbove(referenceWindow_.get(), resultsWindow_.get());
        }
        loadReviewTexts(state_, cells);
        // The window changes only once everything is read: a review that fails never shows the
        // background text of one question beside the answers of another.
        referenceWindow_->showReview(reviewAnswerIndex(cells.number));
    } catch (const DataError&) {
        services_.messages->showMessage(
            QStringLiteral("There is no refference for this question."));
    }
}

void WindowRegistry::bringReviewToFront() {
    bringToFront(referenceWindow_.get());
}

void WindowRegistry::closeQuestionReview() {
    discardLater(referenceWindow_);
}

FigureWindow& WindowRegistry::openFigureWindow() {
    if (!figureWindow_)
        figureWindow_ = std::make_unique<FigureWindow>(state_, services_, this);
    return *figureWindow_;
}

void WindowRegistry::figureWindowClosed() {
    discardLater(figureWindow_);
}

void WindowRegistry::showFigure(FigureList list, int field) {
    FigureWindow& figure = openFigureWindow();
    // The figure floats over the window whose list it was picked from: in the review, over the
    // review window, which would otherwise cover it on every window system that stacks by owner.
    QWidget* owner = list == FigureList::Exam ? static_cast<QWidget*>(examWindow_.get())
                                              : referenceWindow_.get();
    const bool shownAnew = keepAbove(&figure, owner);
    if (list == FigureList::Exam)
        restackFloatingWindows();
    else
        figure.raise();
    if (field < 0)
        return;
    const bool wasVisible = figure.isVisible();
    figure.showFigure(list, field);
    // Where raising does nothing, a figure already on the screen may lie under the exam or
    // review window: the candidate picked it and must see it. A figure window shown just now
    // is on top already.
    if (wasVisible && !shownAnew)
        makeFrontmost(&figure);
    // A pending confirmation still ends on top of it.
    if (list == FigureList::Exam && finishConfirm_ && finishConfirm_->isVisible())
        present(finishConfirm_.get());
}

void WindowRegistry::present(QWidget* window) {
    if (window->isVisible()) {
        bringToFront(window);
    } else {
        window->show();
        window->raise();
    }
}

} // namespace examtrainer
