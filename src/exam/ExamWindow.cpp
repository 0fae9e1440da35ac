/*
 * Runs one timed exam in a frameless window laid out in twips after the design, with all progress
 * kept in the shared ExamState slots. The constructor builds every control; load then fills the
 * tutorial, sums the points, loads the question texts and places the correct answers; start runs
 * the exam clock. Answering, moving between questions and tagging all refuse until the clock runs,
 * recolour the question grid and redraw the question on show. Each clock tick advances the elapsed
 * minutes until time runs out and locks the controls. finishExam hands grading, figures, warnings
 * and confirmations to the host, which also restacks the floating windows on nearly every click.
 */
#include "ExamWindow.h"

#include "ExamPictures.h"
#include "ExamWindowHost.h"
#include "QuestionGrid.h"
#include "platform/AnsiText.h"
#include "platform/ClickableLabel.h"
#include "platform/NumberText.h"
#include "platform/Twips.h"
#include "platform/WindowGuards.h"
#include "platform/WindowStacking.h"
#include "results/ExamClock.h"
#include "review/FigureListBox.h"
#include "review/KeyLockout.h"
#include "textstore/TestTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <cmath>

namespace examtrainer {

namespace {

// Colours are written as 0x00BBGGRR and turned into QColor by bgrColor; kOrange, for example, has
// red FF, green 80 and blue 00.
constexpr uint32_t kBlue = 0x00FF0000;
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kCyan = 0x00FFFF00;
constexpr uint32_t kDarkBlue = 0x00C00000;
constexpr uint32_t kGreen = 0x0000FF00;
constexpr uint32_t kDesignGreen = 0x0000C000;
constexpr uint32_t kOrange = 0x000080FF;
constexpr uint32_t kDarkRed = 0x000000C0;
constexpr uint32_t kBrown = 0x00004080;

// Design tops, in twips, of the four answer boxes and their buttons; 960 apart with 975-high
// boxes, so neighbours overlap by 15.
constexpr int kAnswerTops[] = {3600, 4560, 5520, 6480};
const char* const kLetters[] = {"a", "b", "c", "d"};

// Background and text colour of a control, from the design's colours.
void colour(QWidget* widget, uint32_t background, uint32_t text) {
    widget->setPalette(colouredPalette(widget, bgrColor(background), bgrColor(text)));
    widget->setAutoFillBackground(true);
}

QColor buttonText() {
    return QApplication::palette().color(QPalette::ButtonText);
}

// Maps "a" to "d" to 0 to 3; anything else, including the empty letter of an unanswered slot,
// gives -1, which matches no box.
int letterIndex(const std::string& letter) {
    for (int i = 0; i < 4; ++i) {
        if (letter == kLetters[i])
            return i;
    }
    return -1;
}

const QString kRefuseBeforeStart = QStringLiteral("Please click 'Start' to proceed.");

} // namespace

// The constructor only builds; the window shows nothing useful until load has been called with a
// test name.
ExamWindow::ExamWindow(ExamState& state, HostServices services, ExamWindowHost& host,
                       QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), state_(state), services_(services),
      host_(host) {
    setObjectName(QStringLiteral("Form1"));
    presentAs(this, WindowRole::Floating);
    setWindowTitle(QStringLiteral("Form1"));
    clock_.setObjectName(QStringLiteral("Timer1"));
    clock_.setTimerType(Qt::PreciseTimer);
    connect(&clock_, &QTimer::timeout, this, &ExamWindow::examClockTick);
    flash_.setObjectName(QStringLiteral("Timer2"));
    connect(&flash_, &QTimer::timeout, this, &ExamWindow::flashTick);
    buildControls();
    // Must come after buildControls, since the question and answer boxes it is handed are null
    // before that.
    KeyLockout::install(
        *services_.messages, this,
        {questionBox_, answerBoxes_[0], answerBoxes_[1], answerBoxes_[2], answerBoxes_[3]});
    refuseMinimising(this);
    refuseWindowManagerClose(this);
}

// The rectangle is x, y, width and height in twips, converted by placeTwips.
ClickableLabel* ExamWindow::addLabel(const char* name, const QString& text, QRect twips) {
    auto* label = new ClickableLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    placeTwips(label, twips.x(), twips.y(), twips.width(), twips.height());
    // Label texts stand at the top of their box, as the design's labels draw them.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Children made later stack above earlier ones, so this order decides which controls cover
// overlapping design areas.
void ExamWindow::buildControls() {
    resize(twipsToPixels(12000), twipsToPixels(9000));
    // Drawn once and shared: every clickable control shows the same pointer.
    const QCursor pointer = examPointer();
    buildDecoration();
    buildQuestionHeader();
    buildQuestionAndAnswers(pointer);
    buildTutorial();
    buildFigureList(pointer);
    buildGrid(pointer);
    buildNavigation(pointer);
    buildStartAndFinish(pointer);
    buildClock();
}

// Returns the same label, so it can wrap addLabel in one expression.
ClickableLabel* ExamWindow::restacking(ClickableLabel* label) {
    connect(label, &ClickableLabel::clicked, this, [this] { host_.restackFloatingWindows(); });
    return label;
}

// The filter sits on the viewport because a QTextEdit's mouse presses arrive there; eventFilter
// restacks on them and lets them through.
QTextEdit* ExamWindow::addTextBox(const char* name, QRect twips) {
    auto* box = new QTextEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    placeTwips(box, twips.x(), twips.y(), twips.width(), twips.height());
    box->setReadOnly(true);
    box->setAcceptRichText(false);
    box->setFont(arial(11.25));
    box->viewport()->installEventFilter(this);
    return box;
}

// Frame bars, header blocks and corner pictures: decoration that only restacks when clicked.
// The two header blocks fill the gaps of the question header band in its own cyan, so that the
// band reads as one.
void ExamWindow::buildDecoration() {
    struct Decoration {
        const char* name;
        QRect twips;
        uint32_t colour;
    };
    // The first four bars frame the page from x 1800 to 11895 and y 240 to 8175; Label15 divides
    // the answer column from the tutorial.
    for (const Decoration& bar : {Decoration{"Label11", {1800, 240, 10095, 120}, kBlue},
                                  Decoration{"Label12", {1800, 360, 60, 7815}, kBlue},
                                  Decoration{"Label13", {11835, 360, 60, 7815}, kBlue},
                                  Decoration{"Label14", {1800, 8115, 10095, 60}, kBlue},
                                  Decoration{"Label15", {9240, 3240, 60, 3990}, kBlue},
                                  Decoration{"Label6", {1920, 960, 120, 375}, kCyan},
                                  Decoration{"Label9", {10935, 960, 225, 375}, kCyan}})
        setBackground(restacking(addLabel(bar.name, QString(), bar.twips)), bgrColor(bar.colour));
    // The colour field is unused here; these labels show a drawn picture sized to the label.
    for (const Decoration& corner : {Decoration{"Picture1", {60, 15, 255, 255}, 0},
                                     Decoration{"Picture2", {11685, 15, 255, 255}, 0},
                                     Decoration{"Picture3", {60, 8640, 255, 255}, 0},
                                     Decoration{"Picture4", {11685, 8640, 255, 255}, 0},
                                     Decoration{"Picture5", {1920, 8220, 120, 120}, 0},
                                     Decoration{"Picture6", {11520, 240, 120, 120}, 0},
                                     Decoration{"Picture7", {9360, 240, 120, 120}, 0},
                                     Decoration{"Picture8", {1920, 240, 120, 120}, 0}}) {
        ClickableLabel* picture = restacking(addLabel(corner.name, QString(), corner.twips));
        picture->setPixmap(drawCornerPicture(picture->size()));
    }
}

// The test's title, and the band that tells the number and the points of the question on show.
void ExamWindow::buildQuestionHeader() {
    title_ = restacking(addLabel("Text2", QString(), {1920, 480, 9855, 480}));
    colour(title_, kBlue, kWhite);
    title_->setFont(arial(15.75, true));
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // The band spans x 1920 to 11775: Label6 covers 1920 to 2040, up to Label3, and Label9 covers
    // 10935 to 11160, between the points caption (5640 + 5295) and Label8.
    ClickableLabel* numberCaption =
        restacking(addLabel("Label3", QStringLiteral("Question Number:"), {2040, 960, 2175, 375}));
    questionNumber_ = restacking(addLabel("Label4", QStringLiteral("1"), {4200, 960, 1455, 375}));
    ClickableLabel* pointsCaption = restacking(
        addLabel("Label7", QStringLiteral("Points for this Question:"), {5640, 960, 5295, 375}));
    pointsCaption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    questionPoints_ = restacking(addLabel("Label8", QStringLiteral("1"), {11160, 960, 615, 375}));
    for (ClickableLabel* label : {numberCaption, questionNumber_, pointsCaption, questionPoints_}) {
        colour(label, kCyan, kDarkBlue);
        label->setFont(arial(11.25, true));
    }
}

void ExamWindow::buildQuestionAndAnswers(const QCursor& pointer) {
    questionBox_ = addTextBox("RichTextBox1", {1920, 1200, 9855, 1695});

    ClickableLabel* selectCaption =
        restacking(addLabel("Label10", QStringLiteral("Select the correct answer from those below"),
                            {1920, 3240, 7215, 375}));
    colour(selectCaption, kBlue, kWhite);
    selectCaption->setFont(arial(11.25, true));
    selectCaption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // Each lambda captures its own i, so button k always answers with letter k; the buttons start
    // at kAnswerTops and layOutAnswers moves them later.
    for (int i = 0; i < 4; ++i) {
        answerBoxes_[i] = addTextBox(qPrintable(QStringLiteral("RichTextBox%1").arg(i + 2)),
                                     {1920, kAnswerTops[i], 6615, 975});
        auto* button = new QPushButton(QStringLiteral("%1)").arg(kLetters[i]), this);
        button->setObjectName(QStringLiteral("Command%1").arg(i + 1));
        placeTwips(button, 8520, kAnswerTops[i], 615, 975);
        button->setFont(arial(18, true));
        button->setCursor(pointer);
        connect(button, &QPushButton::clicked, this, [this, i] { answer(i); });
        answerButtons_[i] = button;
    }
}

// The caption and the five texts of the tutorial; the texts are filled when a test is loaded.
void ExamWindow::buildTutorial() {
    ClickableLabel* tutorialCaption =
        restacking(addLabel("Label1", QStringLiteral("Tutorial"), {9360, 3240, 2415, 375}));
    colour(tutorialCaption, kBlue, kWhite);
    tutorialCaption->setFont(arial(11.25, true));
    tutorialCaption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    struct Tutorial {
        const char* name;
        int top;
        int height;
    };
    // load finds these texts by object name, so the names must match there; they stack top to
    // bottom from 3600 to 6495.
    for (const Tutorial& t :
         {Tutorial{"Text1", 3600, 495}, Tutorial{"Text4", 4080, 975}, Tutorial{"Text5", 5040, 495},
          Tutorial{"Text6", 5520, 495}, Tutorial{"Text3", 6000, 495}}) {
        ClickableLabel* text =
            restacking(addLabel(t.name, QString(), {9360, t.top, 2415, t.height}));
        colour(text, kCyan, kDarkBlue);
        text->setFont(designFont(QStringLiteral("Garamond"), 8.25));
        text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        text->setWordWrap(true);
    }
}

void ExamWindow::buildFigureList(const QCursor& pointer) {
    figureList_ = new QComboBox(this);
    figureList_->setObjectName(QStringLiteral("Combo1"));
    placeTwips(figureList_, 9360, 6840, 2415, 390);
    // Must come before the next lines: colouring lineEdit() relies on the combo box being editable
    // by then, since Qt returns null for a non-editable one.
    makeFigureListBox(figureList_);
    figureList_->setFont(arial(11.25, true));
    colour(figureList_, kBlue, kWhite);
    colour(figureList_->lineEdit(), kBlue, kWhite);
    figureList_->setCursor(pointer);
    // activated fires only on the candidate's pick, and the index is resolved to the stored figure
    // field before the host shows it.
    connect(figureList_, &QComboBox::activated, this, [this](int index) {
        host_.showFigure(FigureList::Exam, figureFieldAt(figureList_, index));
    });
    connect(figureList_, &QComboBox::editTextChanged, this,
            [this] { host_.restackFloatingWindows(); });
}

void ExamWindow::buildGrid(const QCursor& pointer) {
    // Box i goes to slot i; slots at or beyond kGridBoxes have no box, which setGridBackground and
    // markTag check for.
    grid_ = buildQuestionGrid(this, pointer);
    for (int i = 0; i < kGridBoxes; ++i) {
        connect(grid_[static_cast<std::size_t>(i)], &ClickableLabel::clicked, this,
                [this, i] { goToQuestion(i); });
    }
}

void ExamWindow::buildNavigation(const QCursor& pointer) {
    previous_ =
        addLabel("Label20", QStringLiteral("<< Previous Question"), {1920, 7680, 3015, 375});
    next_ = addLabel("Label21", QStringLiteral("Next Question >>"), {4920, 7680, 2895, 375});
    tag_ = addLabel("Label22", QStringLiteral("Tag / Clear"), {7800, 7680, 1335, 375});
    for (ClickableLabel* label : {previous_, next_, tag_}) {
        label->setFrameShape(QFrame::Box);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setFont(arial(11.25, true));
        colour(label, kBlue, kWhite);
        label->setCursor(pointer);
    }
    next_->setFont(arial(12, true));
    // Set after the loop, so the tag label alone ends up orange with black text.
    colour(tag_, kOrange, 0x00000000);
    connect(previous_, &ClickableLabel::clicked, this, &ExamWindow::previousQuestion);
    connect(next_, &ClickableLabel::clicked, this, &ExamWindow::nextQuestion);
    connect(tag_, &ClickableLabel::clicked, this, &ExamWindow::tagOrClear);
}

void ExamWindow::buildStartAndFinish(const QCursor& pointer) {
    // The label and the green strip under it both start the exam, so a click anywhere on the green
    // area counts.
    startLabel_ = addLabel("Label16", QStringLiteral(" Start"), {9360, 7440, 1095, 495});
    startLabel_->setFont(arial(18, true));
    startStrip_ = addLabel("Label18", QString(), {9360, 7800, 1095, 255});
    for (ClickableLabel* label : {startLabel_, startStrip_}) {
        setBackground(label, bgrColor(kDesignGreen));
        label->setCursor(pointer);
        connect(label, &ClickableLabel::clicked, this, &ExamWindow::start);
    }
    // The label (7440 to 7935) overlaps the strip made after it (from 7800); raising it keeps the
    // Start text on top.
    startLabel_->raise();

    ClickableLabel* finish =
        addLabel("Label17", QStringLiteral("Finish"), {10440, 7440, 1335, 375});
    finish->setFont(arial(18, true));
    finish->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    colour(finish, kDarkRed, kWhite);
    ClickableLabel* finishStrip = addLabel("Label19", QString(), {10440, 7800, 1095, 255});
    setBackground(finishStrip, bgrColor(kDarkRed));
    ClickableLabel* finishPicture = addLabel("Picture9", QString(), {11520, 7800, 255, 255});
    finishPicture->setPixmap(drawFinishPicture(finishPicture->size()));
    // These three do not go through restacking; finishExam restacks the windows itself.
    for (ClickableLabel* label : {finish, finishStrip, finishPicture}) {
        label->setCursor(Qt::PointingHandCursor);
        connect(label, &ClickableLabel::clicked, this, &ExamWindow::finishExam);
    }
}

// The minutes remaining and the progress bar of the time used.
void ExamWindow::buildClock() {
    minutes_ = restacking(addLabel("Label5", QString(), {9360, 8280, 615, 255}));
    ClickableLabel* minutesCaption = restacking(
        addLabel("Label2", QStringLiteral("Minutes Remaining"), {9960, 8280, 1815, 255}));
    for (ClickableLabel* label : {minutes_, minutesCaption}) {
        label->setFont(arial(9.75, true));
        setTextColour(label, bgrColor(kBrown));
    }

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    placeTwips(progress_, 120, 8280, 9135, 195);
    // The range 0 to 10000 holds the percent with two decimals: 37.25% is set as 3725.
    progress_->setRange(0, 10000);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    // Presses on the bar restack and are then swallowed in eventFilter.
    progress_->installEventFilter(this);
}

void ExamWindow::load(const std::string& testName) {
    // Texts are looked up by the object names given in buildTutorial; findChild returns null when
    // a name does not match.
    findChild<ClickableLabel*>(QStringLiteral("Text1"))
        ->setText(QStringLiteral("Answer by clicking the button on the right of the answer."));
    findChild<ClickableLabel*>(QStringLiteral("Text4"))
        ->setText(QStringLiteral("Step through the questions by clicking the 'Next' and "
                                 "'Previous' Question buttons. Go directly to a question by "
                                 "clicking the question number on the left."));
    findChild<ClickableLabel*>(QStringLiteral("Text5"))
        ->setText(QStringLiteral("Graphic figs can be found in the drop-down list below this "
                                 "tutorial."));
    findChild<ClickableLabel*>(QStringLiteral("Text6"))
        ->setText(QStringLiteral("The 'Tag/Clear' button marks/un-marks a question for later "
                                 "recall."));
    findChild<ClickableLabel*>(QStringLiteral("Text3"))
        ->setText(QStringLiteral("Start the test by clicking the flashing green start button. "));

    // Clears the flash phase and the started flag so a newly loaded test waits for Start.
    state_.startFlashOn = 0;
    state_.examStarted = 0;

    state_.screenWidthTwips = services_.screen->widthTwips();
    placeDesignWindow(this, 12000, 9000, state_.screenWidthTwips);

    title_->setText(fromAnsi(testName));
    // Order matters: the total must exist for the minutes text, the texts must be loaded before
    // the answers are placed and before the grid loop reads slotQuestionText.
    sumTotalPoints(state_);
    loadTestTexts(state_);
    placeCorrectAnswers(state_, *services_.random);
    // The allowance is two minutes per point: a test worth 25 points shows 50.
    minutes_->setText(QString::fromStdString(numberText(2.0 * state_.totalPoints)));
    state_.currentSlot = 0;

    // Slots without a question get a blank, disabled box; filled slots get their 1-based number
    // when the box has no text yet.
    for (int i = 0; i < kGridBoxes; ++i) {
        ClickableLabel* box = grid_[static_cast<std::size_t>(i)];
        if (state_.slotQuestionText[static_cast<std::size_t>(i)].empty()) {
            box->setText(QString());
            box->setEnabled(false);
        } else {
            // Boxes past the numbered ones have no number of their own; a question there still
            // needs one.
            if (box->text().isEmpty())
                box->setText(QString::number(i + 1));
            box->setEnabled(true);
        }
    }
    for (ClickableLabel* label : {previous_, startLabel_, startStrip_, next_, tag_})
        label->setEnabled(true);

    // Starts the Start button flashing every 300 ms; flashTick stops the alternation once
    // examStarted is set.
    flash_.setInterval(300);
    flash_.start();
}

// Returns the title as it was decoded for display, not the stored name.
QString ExamWindow::testName() const {
    return title_->text();
}

// Draws the slot at currentSlot: answer colours, question text, answer texts with the correct
// answer swapped into its shown place, layout for three or four answers, and the header numbers.
void ExamWindow::showCurrentQuestion() {
    const auto s = static_cast<std::size_t>(state_.currentSlot);
    const int shown = letterIndex(state_.slotShownCorrectLetter[s]);
    const int key = letterIndex(state_.slotKeyLetter[s]);
    const std::array<const Text*, 4> answers = {
        &state_.slotAnswerTextA[s], &state_.slotAnswerTextB[s], &state_.slotAnswerTextC[s],
        &state_.slotAnswerTextD[s]};

    // An empty slot leaves the boxes' colours as they were; a filled one marks only the chosen
    // box, green with blue text.
    if (!state_.slotQuestionText[s].empty()) {
        const int chosen = letterIndex(state_.slotChosenLetter[s]);
        for (int p = 0; p < 4; ++p) {
            const bool isChosen = p == chosen;
            setTextColour(answerBoxes_[p], isChosen ? bgrColor(kBlue) : buttonText());
            setBackground(answerBoxes_[p], isChosen ? bgrColor(kGreen) : bgrColor(kWhite));
        }
    }
    questionBox_->setPlainText(displayedText(state_.slotQuestionText[s]));

    // The correct answer (bank letter K) shows in box L and the bank's answer L in box K; the
    // others stay in their bank boxes. A box whose letter pairs with no valid letter keeps what
    // it showed.
    for (int p = 0; p < 4; ++p) {
        const bool isShown = shown == p;
        const bool isKey = key == p;
        // Example: key b (1) and shown d (3). Box 1 gets answer d and box 3 gets answer b, both
        // written when p reaches the key box; boxes a and c match on both tests and keep their own
        // answers.
        if (isShown == isKey) {
            answerBoxes_[p]->setPlainText(displayedText(*answers[p]));
        } else if (isKey && shown >= 0) {
            answerBoxes_[p]->setPlainText(displayedText(*answers[shown]));
            answerBoxes_[shown]->setPlainText(displayedText(*answers[p]));
        }
    }

    // These read the boxes after the swap, so an empty third or fourth answer disables button c or
    // switches to the three-answer layout.
    answerButtons_[2]->setEnabled(!answerBoxes_[2]->toPlainText().isEmpty());
    layOutAnswers(!answerBoxes_[3]->toPlainText().isEmpty());
    // Records which slot is drawn, so recolourBoxLeft can restore that box when the candidate
    // moves on.
    state_.displayedSlot = state_.currentSlot;
    questionNumber_->setText(QString::number(state_.currentSlot + 1));
    // The points of the question on show, not a fixed "1" that tells the candidate a wrong value.
    questionPoints_->setText(displayedText(state_.slotPoints[s]));
}

// Only the positions of a to c change; box and button d keep the place buildQuestionAndAnswers
// gave them and are hidden or shown.
void ExamWindow::layOutAnswers(bool fourAnswers) {
    // Top and heights of answers a to c; answer d shows only in the four-answer layout, at its
    // design place.
    struct Place {
        int top;
        int boxHeight;
        int buttonHeight;
    };
    static constexpr Place kFour[] = {{3600, 975, 975}, {4560, 975, 975}, {5520, 975, 975}};
    // Three answers spread over the same area: a runs from 3600 to 4935, c ends at 7500, just
    // above the navigation row at 7680.
    static constexpr Place kThree[] = {{3600, 1335, 1300}, {4900, 1300, 1300}, {6200, 1300, 1300}};
    const Place* places = fourAnswers ? kFour : kThree;
    for (int i = 0; i < 3; ++i) {
        placeTwips(answerBoxes_[i], 1920, places[i].top, 6615, places[i].boxHeight);
        placeTwips(answerButtons_[i], 8520, places[i].top, 615, places[i].buttonHeight);
    }
    answerBoxes_[3]->setVisible(fourAnswers);
    answerButtons_[3]->setVisible(fourAnswers);
}

// The figure list is keyed by the bank's question number for the current slot, so currentSlot must
// already hold the new slot.
void ExamWindow::loadExamFigureList() {
    const auto s = static_cast<std::size_t>(state_.currentSlot);
    fillFigureListBox(figureList_, FigureList::Exam,
                      loadFigureList(state_, FigureList::Exam, state_.currentSlot,
                                     std::to_string(state_.slotQuestionNumber[s])));
}

// Restacks either way, then decides "started" by whether the exam clock is running, not by
// examStarted.
bool ExamWindow::refuseBeforeStart() {
    host_.restackFloatingWindows();
    if (clock_.isActive())
        return false;
    services_.messages->showMessage(kRefuseBeforeStart);
    return true;
}

void ExamWindow::setGridBackground(int slot, const QColor& colour) {
    // Slots without a grid box are ignored.
    if (slot >= 0 && slot < kGridBoxes)
        setBackground(grid_[static_cast<std::size_t>(slot)], colour);
}

void ExamWindow::setGridBackground(int slot, uint32_t bgr) {
    setGridBackground(slot, bgrColor(bgr));
}

// Tag states are 9 for tagged and 8 for not; the state is kept even for a slot with no grid box.
void ExamWindow::markTag(int slot, bool tagged) {
    state_.slotTagState[static_cast<std::size_t>(slot)] = tagged ? 9 : 8;
    if (slot >= kGridBoxes)
        return;
    ClickableLabel* box = grid_[static_cast<std::size_t>(slot)];
    box->setText(QString::number(slot + 1) + (tagged ? QStringLiteral("*") : QString()));
    setGridTextColour(box, tagged ? bgrColor(kDarkRed) : QColor(Qt::black));
    QFont font = box->font();
    font.setBold(tagged);
    box->setFont(font);
}

// The first click records the letter and turns the box green; any later click on any button clears
// it back to the grid colour. Recording an answer also drops a tag.
void ExamWindow::answer(int box) {
    if (refuseBeforeStart())
        return;
    const auto s = static_cast<std::size_t>(state_.currentSlot);
    if (!state_.slotChosenLetter[s].empty()) {
        // Any button takes a recorded answer back; changing an answer takes two clicks.
        state_.slotChosenLetter[s].clear();
        setGridBackground(state_.currentSlot, gridBackground());
    } else {
        state_.slotChosenLetter[s] = kLetters[box];
        setGridBackground(state_.currentSlot, kGreen);
        if (state_.slotTagState[s] == 9)
            markTag(state_.currentSlot, false);
    }
    showCurrentQuestion();
}

// Works on displayedSlot, the slot whose question was last drawn: green if it holds an answer, the
// plain grid colour otherwise.
void ExamWindow::recolourBoxLeft() {
    const auto left = static_cast<std::size_t>(state_.displayedSlot);
    if (state_.slotChosenLetter[left].empty())
        setGridBackground(state_.displayedSlot, gridBackground());
    else
        setGridBackground(state_.displayedSlot, kGreen);
}

// Recolours before currentSlot changes, loads the figure list for the new slot before drawing it,
// then marks the new box cyan.
void ExamWindow::moveTo(int slot) {
    // The box left is the one on show, whatever slot the move comes from.
    recolourBoxLeft();
    state_.currentSlot = static_cast<int16_t>(slot);
    loadExamFigureList();
    showCurrentQuestion();
    setGridBackground(slot, kCyan);
}

void ExamWindow::previousQuestion() {
    // Slot 0 has no previous question; the click then only restacks.
    if (refuseBeforeStart() || state_.currentSlot <= 0)
        return;
    moveTo(state_.currentSlot - 1);
}

void ExamWindow::nextQuestion() {
    if (refuseBeforeStart())
        return;
    const int following = state_.currentSlot + 1;
    // Stops at kLastSlot and at the first empty slot, so the filled slots are taken to run without
    // gaps from 0.
    if (following > kLastSlot ||
        state_.slotQuestionText[static_cast<std::size_t>(following)].empty())
        return;
    moveTo(following);
}

void ExamWindow::goToQuestion(int slot) {
    if (refuseBeforeStart())
        return;
    moveTo(slot);
}

void ExamWindow::tagOrClear() {
    if (refuseBeforeStart())
        return;
    const int s = state_.currentSlot;
    // Toggles the tag on the current slot, whether or not it has been answered.
    markTag(s, state_.slotTagState[static_cast<std::size_t>(s)] != 9);
}

void ExamWindow::cancelAllTags() {
    // Walks every slot up to kLastSlot, not just those with a grid box, so tags on slots beyond
    // the grid are cleared too.
    for (int i = 0; i <= kLastSlot; ++i) {
        if (state_.slotTagState[static_cast<std::size_t>(i)] == 9)
            markTag(i, false);
    }
}

// Runs once per load: a second click only shows a message. It resets the warning flag and the
// minutes text, then draws the first question and starts the clock.
void ExamWindow::start() {
    host_.restackFloatingWindows();
    if (state_.examStarted == 1) {
        services_.messages->showMessage(QStringLiteral("The exam has already started "));
        return;
    }
    state_.examStarted = 1;
    state_.timeWarningShown = 0;
    showCurrentQuestion();
    minutes_->setText(QString::fromStdString(numberText(2.0 * state_.totalPoints)));
    setGridBackground(state_.currentSlot, kCyan);
    loadExamFigureList();
    clock_.setInterval(kClockTickMilliseconds);
    clock_.start();
    // A test worth no points has no time to run: it is timed out from the start.
    if (state_.totalPoints <= 0)
        examClockTick();
}

// Before the start the label and strip alternate each tick between bright and design green; after
// it both stay design green, though the timer keeps running.
void ExamWindow::flashTick() {
    if (state_.examStarted != 0) {
        setBackground(startLabel_, bgrColor(kDesignGreen));
        setBackground(startStrip_, bgrColor(kDesignGreen));
        return;
    }
    const bool bright = state_.startFlashOn == 0;
    setBackground(startLabel_, bgrColor(bright ? kGreen : kDesignGreen));
    setBackground(startStrip_, bgrColor(bright ? kGreen : kDesignGreen));
    state_.startFlashOn = bright ? 1 : 0;
}

// Each tick adds clockIncrement minutes; once elapsed reaches twice the points, every further tick
// calls timeOut, since the clock keeps running until finishExam stops it.
void ExamWindow::examClockTick() {
    state_.elapsedMinutes += clockIncrement(state_.totalPoints);
    if (state_.elapsedMinutes >= 2.0 * state_.totalPoints) {
        timeOut();
        return;
    }
    progressValue_ = timeUsedPercent(state_.totalPoints, state_.elapsedMinutes);
    progress_->setValue(static_cast<int>(std::lround(progressValue_ * 100)));
    minutes_->setText(
        QString::fromStdString(remainingMinutesText(state_.totalPoints, state_.elapsedMinutes)));
    // The warning shows once, the first tick that shows five or fewer minutes left; start resets
    // the flag.
    state_.timeUp = 0;
    if (displayedRemainingMinutes(state_.totalPoints, state_.elapsedMinutes) <= 5 &&
        state_.timeWarningShown == 0) {
        host_.showTimeWarning();
        state_.timeWarningShown = 1;
    }
}

// Marks the time up and disables answering, navigation, Start and the grid; Finish stays usable so
// the candidate can get a result.
void ExamWindow::timeOut() {
    state_.timeUp = 1;
    const std::initializer_list<QWidget*> locked = {answerButtons_[0],
                                                    answerButtons_[1],
                                                    answerButtons_[2],
                                                    answerButtons_[3],
                                                    previous_,
                                                    next_,
                                                    tag_,
                                                    startLabel_,
                                                    startStrip_};
    for (QWidget* control : locked)
        control->setEnabled(false);
    for (ClickableLabel* box : grid_)
        box->setEnabled(false);
    host_.hideTimeWarning();
    minutes_->setText(QStringLiteral("0"));
    // The notice is modal and the clock keeps ticking behind it: while one is open, the ticks
    // that come meanwhile leave it be, and the first tick after it is closed brings it back.
    if (timeOutNoticeOpen_)
        return;
    timeOutNoticeOpen_ = true;
    services_.messages->showMessage(
        QStringLiteral("Your alotted time is ended, please press 'Finish' to see your result"));
    // Cleared only after the notice has closed, so the next tick opens it again.
    timeOutNoticeOpen_ = false;
}

// Order of checks: not started, then any tagged slot, then time up. Tags therefore block grading
// even after time has run out, until they are cleared.
void ExamWindow::finishExam() {
    host_.restackFloatingWindows();
    if (state_.examStarted == 0) {
        services_.messages->showMessage(
            QStringLiteral(" Click Start and answer questions before clicking Finish."));
        return;
    }
    for (int16_t tag : state_.slotTagState) {
        if (tag == 9) {
            host_.showTagsPending(QStringLiteral(
                "There is one or more 'tagged' questions still in the list. To continue with the "
                "test, click 'Revert to Test'. To remove all tags, click 'Cancel all Tags'."));
            return;
        }
    }
    // Once time is up no confirmation is asked: the clock stops and grading starts.
    if (state_.timeUp == 1) {
        clock_.stop();
        host_.gradeExam();
        return;
    }
    host_.showFinishConfirmation(
        QStringLiteral("You Still have ") +
        QString::fromStdString(remainingMinutesText(state_.totalPoints, state_.elapsedMinutes)) +
        QStringLiteral(" minutes of your alotted time to go. To continue with the test, click "
                       "'Revert to Test', to proceed to the result, click 'Get Result'. "));
}

// The last percentage of time used, before rounding for the bar; it stays 0 until the first tick.
double ExamWindow::progressValue() const {
    return progressValue_;
}

// Accepting keeps the press from going further; a click on any bare part of the window restacks.
void ExamWindow::mousePressEvent(QMouseEvent* event) {
    event->accept();
    host_.restackFloatingWindows();
}

// Only the progress bar's presses are swallowed; presses in text box viewports restack and still
// reach the box.
bool ExamWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        host_.restackFloatingWindows();
        // The time bar takes no clicks of its own: left to travel on, the press would reach the
        // window behind it and restack a second time.
        if (watched == progress_)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace examtrainer
