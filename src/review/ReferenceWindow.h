#pragma once

#include "FigureLists.h"
#include "platform/HostServices.h"
#include "state/ExamState.h"

#include <QWidget>
#include <array>
#include <string>

class QComboBox;
class QLineEdit;
class QTextEdit;

namespace examtrainer {

// What the review window asks of the windows around it.
class ReferenceWindowHost {
public:
    virtual ~ReferenceWindowHost() = default;
    // A pick in one of the review's figure lists; field is -1 when nothing is picked.
    virtual void showFigure(FigureList list, int field) = 0;
    // "Close": the review window is discarded.
    virtual void closeQuestionReview() = 0;
};

// The review of one graded question (form Form3, caption "References"): the question, its answers
// as the exam showed them, the candidate's and the correct answer, the background text and the
// question's figure lists. Borderless, it covers the results window while it shows.
class ReferenceWindow : public QWidget {
    Q_OBJECT
public:
    ReferenceWindow(ExamState& state, HostServices services, ReferenceWindowHost& host,
                    QWidget* parent = nullptr);

    // The window's creation for the review under way: both answer sentences emptied, then the
    // answer figure list and the question figure list filled for the review slot, with the
    // question number as the results row shows it. The lists stay until the window is discarded.
    void load(const std::string& questionNumber);

    // Fills the window from the review texts, with the sentences of the graded answers at
    // answerIndex, and shows it.
    void showReview(int answerIndex);

    // The same filling without showing the window: the editor's preview draws the window as it
    // would show, never putting it on the screen.
    void fillReview(int answerIndex);

private:
    void buildControls();

    ExamState& state_;
    HostServices services_;
    ReferenceWindowHost& host_;

    QTextEdit* comment_ = nullptr;
    QTextEdit* question_ = nullptr;
    std::array<QTextEdit*, 4> answers_{};
    QLineEdit* yourAnswer_ = nullptr;
    QLineEdit* correctAnswer_ = nullptr;
    QComboBox* questionFigures_ = nullptr;
    QComboBox* answerFigures_ = nullptr;
};

} // namespace examtrainer
