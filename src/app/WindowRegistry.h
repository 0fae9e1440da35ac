#pragma once

#include "catalogue/BackdropHost.h"
#include "catalogue/TestSelectionHost.h"
#include "exam/ExamWindowHost.h"
#include "exam/TagsPendingHost.h"
#include "platform/HostServices.h"
#include "results/FinishConfirmHost.h"
#include "results/ResultsWindow.h"
#include "review/FigureWindowHost.h"
#include "review/ReferenceWindow.h"
#include "state/ExamState.h"

#include <memory>
#include <string>

namespace examtrainer {

class Backdrop;
class ExamWindow;
class FigureWindow;
class FinishConfirmDialog;
class TagsPendingDialog;
class TestSelectionDialog;
class TimeWarningDialog;

// Owns the windows and creates each when it is first needed: the backdrop for the whole run;
// the start screen, the exam window and the results window for each test run; the small
// dialogs once, then only shown and hidden; the review window until its "Close"; the figure
// window until the candidate closes it.
class WindowRegistry : public BackdropHost,
                       public TestSelectionHost,
                       public ExamWindowHost,
                       public TagsPendingHost,
                       public FinishConfirmHost,
                       public ResultsWindowHost,
                       public ReferenceWindowHost,
                       public FigureWindowHost {
public:
    WindowRegistry(ExamState& state, HostServices services);
    ~WindowRegistry() override;

    // Loads a fresh start screen and shows it; false when the catalogue cannot be read (the
    // program is then ending).
    bool openStartScreen();

    Backdrop& backdrop();
    TestSelectionDialog* startScreen() const;
    ExamWindow* examWindow() const;
    ResultsWindow* resultsWindow() const;
    TagsPendingDialog& tagsPendingDialog();
    TimeWarningDialog& timeWarningDialog();
    FinishConfirmDialog& finishConfirmDialog();
    ReferenceWindow* referenceWindow() const;
    FigureWindow* figureWindow() const;

    void bringWindowsAboveBackdrop() override;
    void backdropOnScreen() override;
    // Draws the confirmed test, loads the exam window for it, shows it and closes the start
    // screen. A failure leaves the start screen as it was.
    void generateTest(const std::string& testName) override;
    void restackFloatingWindows() override;
    void showTagsPending(const QString& message) override;
    void showTimeWarning() override;
    void hideTimeWarning() override;
    void showFinishConfirmation(const QString& message) override;
    void gradeExam() override;
    void cancelAllTags() override;
    void getResult() override;

    void printResultReport() override;
    // "End" on the results window: the test is forgotten and a fresh start screen shown.
    void endTestRun() override;
    void openQuestionReview(int row) override;
    void bringReviewToFront() override;
    void closeQuestionReview() override;

    // A pick in one of the three figure lists. The exam's list brings the figure window and then
    // the finish confirmation to the front, a review list the figure window only, also when
    // nothing is picked.
    void showFigure(FigureList list, int field) override;
    void figureWindowClosed() override;

private:
    FigureWindow& openFigureWindow();
    // Shows a window, or brings it to the front when it is on the screen already.
    void present(QWidget* window);

    ExamState& state_;
    HostServices services_;
    std::unique_ptr<Backdrop> backdrop_;
    std::unique_ptr<TestSelectionDialog> startScreen_;
    std::unique_ptr<ExamWindow> examWindow_;
    std::unique_ptr<ResultsWindow> resultsWindow_;
    std::unique_ptr<TagsPendingDialog> tagsPending_;
    std::unique_ptr<TimeWarningDialog> timeWarning_;
    std::unique_ptr<FinishConfirmDialog> finishConfirm_;
    std::unique_ptr<ReferenceWindow> referenceWindow_;
    std::unique_ptr<FigureWindow> figureWindow_;
    // The loaded start screen waits for the backdrop to be on the screen.
    bool startScreenWaits_ = false;
};

} // namespace examtrainer
