#pragma once

#include "exam/ExamWindowHost.h"
#include "platform/FigurePictures.h"
#include "platform/HostServices.h"
#include "platform/RandomSource.h"
#include "review/ReferenceWindow.h"

#include <QString>
#include <functional>

namespace examtrainer::editor {

// The message boxes of the trainer's windows shown in the editor: kept, never put up, and the
// program never ends for them. The trainer's keyboard lockout has nothing to lock out here.
class QuietMessages : public MessageService {
public:
    void showMessage(const QString& text) override { last = text; }
    void endProgram() override {}
    QString last;
};

// Where the correct answer shows: in the box the author asks for, where the trainer draws one at
// random. Answered for every draw the placement makes.
class PlacementRandom : public RandomSource {
public:
    // The draw that puts the correct answer of a question of boxes answers (3 or 4) in box
    // (0 for a).
    static double drawFor(int box, int boxes) { return (box + 0.5) / boxes; }
    void place(int box, int boxes) { value_ = drawFor(box, boxes); }
    double next() override { return value_; }
    void reseedFromClock() override {}

private:
    double value_ = 0.125;
};

// A screen measure that is never the design width, so that the exam window keeps its design size
// whatever screen the editor runs on.
class DesignScreen : public ScreenMeasure {
public:
    int widthTwips() const override { return 0; }
};

// What the trainer's windows ask of the windows around them, answered inside the editor: a pick
// in a figure list opens the figure; nothing else has anything to do.
class PreviewHost : public ExamWindowHost, public ReferenceWindowHost {
public:
    explicit PreviewHost(std::function<void(FigureList, int)> showFigure)
        : showFigure_(std::move(showFigure)) {}
    void restackFloatingWindows() override {}
    void showTagsPending(const QString&) override {}
    void showTimeWarning() override {}
    void hideTimeWarning() override {}
    void showFinishConfirmation(const QString&) override {}
    void gradeExam() override {}
    void showFigure(FigureList list, int field) override {
        if (field >= 0)
            showFigure_(list, field);
    }
    void closeQuestionReview() override {}

private:
    std::function<void(FigureList, int)> showFigure_;
};

} // namespace examtrainer::editor
