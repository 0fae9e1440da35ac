/*
 * Builds the borderless review window, fills it from the shared ExamState and passes the
 * candidate's picks to its host. The constructor lays out every control in twips, then locks the
 * keyboard of the window and its six text views, then refuses minimising and window-manager
 * closes. Call load before showReview or fillReview: load fills the two figure lists for
 * state.reviewSlot. fillReview takes the texts that loadReviewTexts and readReviewComment put into
 * the state, and the answer sentences at the graded index.
 */
#include "ReferenceWindow.h"

#include "FigureListBox.h"
#include "KeyLockout.h"
#include "ReviewTexts.h"
#include "platform/AnsiText.h"
#include "platform/TreeMap.h"
#include "platform/Twips.h"
#include "platform/WindowGuards.h"
#include "platform/WindowStacking.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace examtrainer {

namespace {
// Colour values in the form bgrColor takes; the figure lists use the first two and the answer
// sentences the third.
constexpr uint32_t kBlue = 0x00FF0000;
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kLightCyan = 0x00FFFFC0;

// Top edges in twips, one per answer a) to d). The view of answer i starts at kAnswerTops[i] and
// its letter label at kLetterTops[i], so the label of a) sits 480 twips below its view's top (3600
// − 3120).
constexpr int kAnswerTops[] = {3120, 4440, 5760, 7080};
constexpr int kLetterTops[] = {3600, 4920, 6120, 7440};

} // namespace

ReferenceWindow::ReferenceWindow(ExamState& state, HostServices services, ReferenceWindowHost& host,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), state_(state), services_(services),
      host_(host) {
    // Controls are found by object name: the tests look up "Combo1" and click "Command1" in this
    // window, so renaming one breaks them.
    setObjectName(QStringLiteral("Form3"));
    presentAs(this, WindowRole::Floating);
    setWindowTitle(QStringLiteral("References"));
    resize(twipsToPixels(15405), twipsToPixels(9060));
    centreOnScreen(this);
    // buildControls must run before KeyLockout::install, because the view pointers handed over are
    // set there and are still null before it.
    buildControls();
    KeyLockout::install(*services_.messages, this,
                        {comment_, question_, answers_[0], answers_[1], answers_[2], answers_[3]});
    refuseMinimising(this);
    refuseWindowManagerClose(this);
}

void ReferenceWindow::buildControls() {
    auto label = [this](const char* name, const QString& text, QRect twips, double points) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        placeTwips(l, twips.x(), twips.y(), twips.width(), twips.height());
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setFont(arial(points, true));
        return l;
    };
    auto textView = [this](const char* name, QRect twips) {
        auto* view = new QTextEdit(this);
        view->setObjectName(QString::fromLatin1(name));
        placeTwips(view, twips.x(), twips.y(), twips.width(), twips.height());
        // A plain-text view: the review applies no colouring of its own, and a key that gets
        // through can change nothing.
        view->setReadOnly(true);
        view->setAcceptRichText(false);
        view->setFont(arial(11.25));
        return view;
    };
    // Each figure list keeps which FigureList it is, so a pick reports both the list and the field
    // figureFieldAt finds for the picked row.
    auto figureList = [this](const char* name, QRect twips, FigureList list) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        placeTwips(box, twips.x(), twips.y(), twips.width(), twips.height());
        makeFigureListBox(box);
        box->setFont(arial(11.25, true));
        // The colours go on both the box and its line edit, the part that shows the current text.
        for (QWidget* part : {static_cast<QWidget*>(box), static_cast<QWidget*>(box->lineEdit())}) {
            setBackground(part, bgrColor(kBlue));
            setTextColour(part, bgrColor(kWhite));
        }
        // activated fires for a user's pick, not for an index set from code, so filling the list
        // opens no figure; the tests emit it by hand.
        connect(box, &QComboBox::activated, this, [this, box, list](int index) {
            host_.showFigure(list, figureFieldAt(box, index));
        });
        return box;
    };
    auto sentence = [this](const char* name, QRect twips) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        placeTwips(box, twips.x(), twips.y(), twips.width(), twips.height());
        box->setReadOnly(true);
        box->setFont(arial(11.25, true));
        setBackground(box, bgrColor(kLightCyan));
        return box;
    };

    label("Label3", QStringLiteral("Question"), {240, 0, 4575, 375}, 12);
    question_ = textView("RichTextBox3", {240, 360, 6615, 2055});
    questionFigures_ = figureList("Combo1", {3720, 2520, 3135, 390}, FigureList::ReviewQuestion);
    // Label i is named "Label<5+i>" and view i "RichTextBox<4+i>": a) is Label5 with RichTextBox4,
    // and d) is Label8 with RichTextBox7.
    for (int i = 0; i < 4; ++i) {
        label(qPrintable(QStringLiteral("Label%1").arg(5 + i)),
              QStringLiteral("%1)").arg(QChar('a' + i)), {240, kLetterTops[i], 360, 375}, 14.25);
        answers_[i] = textView(qPrintable(QStringLiteral("RichTextBox%1").arg(4 + i)),
                               {600, kAnswerTops[i], 6255, 1215});
    }
    label("Label2", QStringLiteral("Background information "), {7080, 120, 4575, 255}, 12);
    comment_ = textView("RichTextBox2", {7080, 480, 8055, 7815});
    yourAnswer_ = sentence("Text1", {240, 8520, 3735, 390});
    correctAnswer_ = sentence("Text2", {4080, 8520, 2775, 375});

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Command1"));
    placeTwips(close, 7920, 8520, 2775, 435);
    close->setFont(arial(12, true));
    connect(close, &QPushButton::clicked, this, [this] { host_.closeQuestionReview(); });

    answerFigures_ = figureList("Combo2", {11280, 8520, 3855, 390}, FigureList::ReviewAnswers);
}

// Both lists are read with state_.reviewSlot and the question number, so reviewSlot must be set
// before the window is loaded.
void ReferenceWindow::load(const std::string& questionNumber) {
    yourAnswer_->clear();
    correctAnswer_->clear();
    fillFigureListBox(
        answerFigures_, FigureList::ReviewAnswers,
        loadFigureList(state_, FigureList::ReviewAnswers, state_.reviewSlot, questionNumber));
    fillFigureListBox(
        questionFigures_, FigureList::ReviewQuestion,
        loadFigureList(state_, FigureList::ReviewQuestion, state_.reviewSlot, questionNumber));
}

void ReferenceWindow::showReview(int answerIndex) {
    fillReview(answerIndex);
    show();
    raise();
    activateWindow();
}

void ReferenceWindow::fillReview(int answerIndex) {
    // Only the background text is cut at tree::kBackgroundTextLimit; the question and the answers
    // pass through displayedText with no limit.
    comment_->setPlainText(displayedText(state_.reviewComment, tree::kBackgroundTextLimit));
    question_->setPlainText(displayedText(state_.reviewQuestionText));
    const std::array<std::optional<std::string>, 4> boxes = arrangeReviewAnswers(state_);
    for (std::size_t p = 0; p < boxes.size(); ++p) {
        // A box that arrangeReviewAnswers left empty keeps whatever text its view already holds.
        if (boxes[p])
            answers_[p]->setPlainText(displayedText(*boxes[p]));
    }
    yourAnswer_->setText(fromAnsi(yourAnswerSentence(state_, answerIndex)));
    correctAnswer_->setText(fromAnsi(correctAnswerSentence(state_, answerIndex)));
    // The sentences are read from their start, however narrow the box.
    for (QLineEdit* sentence : {yourAnswer_, correctAnswer_}) {
        widenToText(sentence);
        sentence->setCursorPosition(0);
    }
}

} // namespace examtrainer
