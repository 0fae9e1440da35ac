/*
 * Draws one question as the trainer's exam and review windows would show it, and shows each
 * drawing as an image in its own tab. showQuestion keeps the question, its bank, the test title
 * and only the figures the question shows, then starts a short single-shot timer, so a run of
 * edits ends in one drawing. render builds a tree of files for a source holding just that
 * question, serves it from memory and draws the exam window and then the review window. Both
 * windows share one ExamState, and the review reads the correct letter that the exam's placement
 * left there, so that order must hold. A click on a figure list in an image drops the list down as
 * a menu, and a pick opens that figure in a figure window made on first use.
 */
#include "QuestionPreview.h"

#include "BankError.h"
#include "PreviewImage.h"
#include "SourceModel.h"
#include "StoredText.h"
#include "TreeBuilder.h"
#include "TreeFiles.h"
#include "exam/ExamWindow.h"
#include "platform/AnsiText.h"
#include "platform/Errors.h"
#include "platform/TreeMap.h"
#include "review/FigureListBox.h"
#include "review/FigureWindow.h"
#include "review/ReferenceWindow.h"
#include "review/ReviewTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace examtrainer::editor {

namespace {

const QString kNotPrepared = QStringLiteral("A Test-set has not been prepared for this test!");
const QString kNoReference = QStringLiteral("There is no refference for this question.");

// The box index of a one-letter key: "a" to "d" give 0 to 3, so key "c" gives 2. A missing key, a
// capital letter or a longer key gives 0.
int keyBox(const bank::QuestionSource& q) {
    const std::string key = q.key.value_or(std::string());
    return key.size() == 1 && key[0] >= 'a' && key[0] <= 'd' ? key[0] - 'a' : 0;
}

// A window of the trainer drawn for the preview only: shown as far as Qt is concerned, so that
// everything in it is laid out as on the screen, but never put on it.
template <typename Window> void keepOffTheScreen(Window& window) {
    // Set before show(), so that show() lays the window out and runs its show handling without
    // putting it on the screen.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    // Shown as far as Qt is concerned, but no window of the author's: closing the editor's last
    // window ends the program all the same.
    window.setAttribute(Qt::WA_QuitOnClose, false);
    window.show();
}

// The scroll area resizes the image with itself and draws no frame, so the tab shows only the
// drawing.
QScrollArea* scrolled(QWidget* view) {
    auto* area = new QScrollArea;
    area->setWidget(view);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

} // namespace

// host_ sends the windows' figure-list requests to openFigure. The windows are given the preview's
// own message, placement, screen and picture objects; the fourth slot is left null.
QuestionPreview::QuestionPreview(QWidget* parent)
    : QWidget(parent), host_([this](FigureList list, int field) { openFigure(list, field); }) {
    const HostServices services{&messages_, &placement_, &screen_, nullptr, &pictures_};
    // Both windows read and write the same state_, which is why renderReview can take the letter
    // renderExam showed.
    exam_ = std::make_unique<ExamWindow>(*state_, services, host_);
    review_ = std::make_unique<ReferenceWindow>(*state_, services, host_);
    keepOffTheScreen(*exam_);
    keepOffTheScreen(*review_);

    // Each start restarts the 60 ms countdown, so a question changed on every keystroke is drawn
    // once, 60 ms after the last keystroke.
    later_.setSingleShot(true);
    later_.setInterval(60);
    connect(&later_, &QTimer::timeout, this, &QuestionPreview::render);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* controls = new QHBoxLayout;
    auto* placementLabel = new QLabel(tr("Correct answer shown in:"), this);
    placementChoice_ = new QComboBox(this);
    placementChoice_->setObjectName(QStringLiteral("placementBox"));
    // The item data carry the box: -1 for the key's own box, 0 to 3 for a) to d). setPlacement
    // finds them again with findData.
    placementChoice_->addItem(tr("its own box"), -1);
    for (int box = 0; box < 4; ++box)
        placementChoice_->addItem(tr("box %1)").arg(QChar('a' + box)), box);
    placementChoice_->setToolTip(tr("The trainer shows the correct answer in a box drawn at "
                                    "random for every test; here it stays where you put it."));
    placementLabel->setBuddy(placementChoice_);
    actualSize_ = new QCheckBox(tr("Actual size"), this);
    actualSize_->setObjectName(QStringLiteral("actualSize"));
    actualSize_->setToolTip(tr("Show the windows at the size the candidate sees them"));
    controls->addWidget(placementLabel);
    controls->addWidget(placementChoice_);
    controls->addStretch();
    controls->addWidget(actualSize_);
    layout->addLayout(controls);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("previewTabs"));
    examView_ = new PreviewImage(QStringLiteral("examPreview"));
    reviewView_ = new PreviewImage(QStringLiteral("reviewPreview"));
    tabs_->addTab(scrolled(examView_), tr("Exam window"));
    tabs_->addTab(scrolled(reviewView_), tr("Review window"));
    layout->addWidget(tabs_);

    // activated fires only on the user's pick, not on setPlacement's own setCurrentIndex, so the
    // two do not call each other.
    connect(placementChoice_, &QComboBox::activated, this,
            [this](int index) { setPlacement(placementChoice_->itemData(index).toInt()); });
    connect(actualSize_, &QCheckBox::toggled, this, [this](bool actual) {
        examView_->setActualSize(actual);
        reviewView_->setActualSize(actual);
    });
    // The click point is passed straight to the hidden window's childAt; only a point over a
    // figure list with items counts as clickable.
    examView_->setClickable([this](QPoint p) { return onFigureList(exam_.get(), p); });
    reviewView_->setClickable([this](QPoint p) { return onFigureList(review_.get(), p); });
    connect(examView_, &PreviewImage::clicked, this,
            [this](QPoint p, QPoint global) { pickFigure(exam_.get(), p, global); });
    connect(reviewView_, &PreviewImage::clicked, this,
            [this](QPoint p, QPoint global) { pickFigure(review_.get(), p, global); });
    clear();
}

// figure_ is a QPointer, so it is null here if the editor's window has already deleted the figure
// window, and deleting null does nothing.
QuestionPreview::~QuestionPreview() {
    delete figure_;
}

void QuestionPreview::showQuestion(const bank::QuestionSource& question, const std::string& bank,
                                   const std::map<std::string, bank::FileContent>& figures,
                                   const std::string& testName) {
    question_ = question;
    bank_ = bank;
    testName_ = testName;
    figures_.clear();
    // Only figures the question names are copied, so the tree holds no more than the question
    // needs. A named figure missing from the store is left out without notice.
    for (const std::string& name : bank::SourceModel::figuresShownBy(question)) {
        const auto it = figures.find(name);
        if (it != figures.end())
            figures_.insert(*it);
    }
    later_.start();
}

void QuestionPreview::clear() {
    // Stopping the timer keeps a pending drawing from redrawing the question just dropped. The
    // empty tree leaves the figure window nothing to read.
    later_.stop();
    question_.reset();
    figures_.clear();
    tree_ = MemoryTree();
    examView_->setNotice(tr("No question is chosen."));
    reviewView_->setNotice(tr("No question is chosen."));
}

void QuestionPreview::renderNow() {
    later_.stop();
    render();
}

void QuestionPreview::setPlacement(int box) {
    placementBox_ = box;
    // A box with no item leaves the combo box as it was. A drawing is scheduled only while a
    // question is shown.
    const int index = placementChoice_->findData(box);
    if (index >= 0)
        placementChoice_->setCurrentIndex(index);
    if (question_)
        later_.start();
}

QImage QuestionPreview::examImage() const {
    return examView_->image();
}
QImage QuestionPreview::reviewImage() const {
    return reviewView_->image();
}
QString QuestionPreview::examNotice() const {
    return examView_->notice();
}
QString QuestionPreview::reviewNotice() const {
    return reviewView_->notice();
}

void QuestionPreview::render() {
    if (!question_)
        return;
    // The question, its figures and its code page go through the same tree building as a whole
    // source. A question the tree cannot hold throws, and both tabs then show the reason instead
    // of an image.
    bank::DataSource one;
    one.banks.push_back({bank_, {*question_}});
    one.figures = figures_;
    one.codePage = codePage_;
    try {
        tree_ = bank::memoryTree(bank::buildTreeFiles(one));
    } catch (const std::exception& error) {
        tree_ = MemoryTree();
        const QString notice =
            tr("The trainer's tree cannot hold this question yet: %1").arg(shownText(error.what()));
        examView_->setNotice(notice);
        reviewView_->setNotice(notice);
        return;
    }
    // The tree is served for as long as this object lives, and both drawings run within its scope.
    const ServedFromMemory served(tree_);
    renderExam();
    renderReview();
}

void QuestionPreview::renderExam() {
    const bank::QuestionSource& q = *question_;
    // Slot 0 of the shared state is filled as it would be for a test of this one question. A
    // missing or empty level becomes "Low".
    resetExamState(*state_);
    state_->questionFigureNames = {};
    state_->answerFigureNames = {};
    // The slot as drawing lays out a test of this one question.
    state_->slotLevel[0] = q.level && !q.level->empty() ? *q.level : "Low";
    state_->slotPoints[0] = q.points.value_or(std::string());
    state_->slotBank[0] = bank_;
    state_->slotQuestionNumber[0] = q.number;

    // There are three boxes when the fourth answer is missing or empty, and four otherwise.
    // Answers {"x","y","z",""} give 3.
    const bool threeAnswers =
        !q.answers || q.answers->size() < 4 || !(*q.answers)[3] || (*q.answers)[3]->empty();
    const int boxes = threeAnswers ? 3 : 4;
    // Without a chosen box the key's box is used, and either is clamped to the last box. Key "d"
    // on three answers gives min(3, 2) = 2, box c).
    placement_.place(std::min(placementBox_ < 0 ? keyBox(q) : placementBox_, boxes - 1), boxes);
    try {
        exam_->load(testName_);
        exam_->start();
    } catch (const DataError& error) {
        exam_->examClock().stop();
        exam_->flashTimer().stop();
        examView_->setNotice(
            QStringLiteral("%1\n\n%2")
                .arg(kNotPrepared,
                     tr("(The trainer says so because: %1)").arg(shownText(error.problem()))));
        return;
    }
    // The preview stands still at the moment the candidate starts the question.
    exam_->examClock().stop();
    exam_->flashTimer().stop();
    // grab() paints the hidden window into a pixmap, as its earlier show laid it out.
    examView_->setImage(exam_->grab().toImage());
}

void QuestionPreview::renderReview() {
    // The review of the question's row as grading leaves it, not answered.
    state_->reviewRow = 0;
    state_->reviewSlot = 0;
    state_->gradedChosenAnswer[0].clear();
    state_->gradedCorrectLetter[0] = state_->slotShownCorrectLetter[0];
    // The cells a results row would hold: row "1", the bank, and the question number as text.
    const ResultRowCells cells{"1", bank_, std::to_string(question_->number)};
    try {
        state_->reviewComment = readReviewComment(*state_, 0, cells.questionNumber);
        review_->load(cells.questionNumber);
        loadReviewTexts(*state_, cells);
        review_->fillReview(reviewAnswerIndex(cells.number));
    } catch (const DataError&) {
        reviewView_->setNotice(kNoReference);
        return;
    }
    reviewView_->setImage(review_->grab().toImage());
}

bool QuestionPreview::onFigureList(QWidget* window, QPoint point) const {
    // The hit may be a child of the combo box rather than the box itself, so its parent is tried
    // too. An empty list is not a target.
    const QWidget* hit = window->childAt(point);
    const auto* box = qobject_cast<const QComboBox*>(hit);
    if (!box && hit)
        box = qobject_cast<const QComboBox*>(hit->parentWidget());
    return box && box->count() > 0;
}

void QuestionPreview::pickFigure(QWidget* window, QPoint point, QPoint global) {
    if (!onFigureList(window, point))
        return;
    // The hit test was already passed above, so a box is found here too.
    QWidget* hit = window->childAt(point);
    auto* box = qobject_cast<QComboBox*>(hit);
    if (!box)
        box = qobject_cast<QComboBox*>(hit->parentWidget());
    // An exam click always means the exam list. In the review window the combo box named "Combo2"
    // holds the answer figures, and any other holds the question figures.
    const FigureList list = window == exam_.get() ? FigureList::Exam
                            : box->objectName() == QLatin1String("Combo2")
                                ? FigureList::ReviewAnswers
                                : FigureList::ReviewQuestion;
    // The list drops down as the trainer's does; a pick opens its figure.
    QMenu menu(this);
    // Each action carries its item index, which figureFieldAt turns into the field that openFigure
    // opens.
    for (int i = 0; i < box->count(); ++i)
        menu.addAction(box->itemText(i))->setData(i);
    if (const QAction* picked = menu.exec(global))
        openFigure(list, figureFieldAt(box, picked->data().toInt()));
}

void QuestionPreview::openFigure(FigureList list, int field) {
    // Nothing opens without a question or for a negative field. The figure window is made once,
    // with the editor's window as parent, and reused; it reads its figure from tree_, so the tree
    // is served again here.
    if (!question_ || field < 0)
        return;
    if (!figure_) {
        const HostServices services{&messages_, &placement_, &screen_, nullptr, &pictures_};
        figure_ = new FigureWindow(*state_, services, nullptr, window());
    }
    const ServedFromMemory served(tree_);
    figure_->showFigure(list, field);
    figure_->raise();
    figure_->activateWindow();
}

void QuestionPreview::openFigureNamed(const std::string& name) {
    // Searches the exam list and then the review answer list, field by field, and opens the first
    // field with that name. Names come from the state the last drawing left, and a name in neither
    // list does nothing.
    for (const FigureList list : {FigureList::Exam, FigureList::ReviewAnswers}) {
        const FigureNameTable& names = figureNames(*state_, list);
        for (int field = 0; field < tree::kFigureListFields; ++field) {
            if (names[static_cast<std::size_t>(field)] == name) {
                openFigure(list, field);
                return;
            }
        }
    }
}

} // namespace examtrainer::editor
