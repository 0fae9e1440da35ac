/*
 * Shows the graded exam as a table of 27 rows a page, with the marks line and buttons below, and
 * pages through up to 81 slots of the shared ExamState. gradeExam grades the state, fills the
 * first page from the slot arrays, loads each row's area text from its slot's reference file and
 * writes the totals. Next Page steps to slots 27–53 and then 54–80, and First Page renumbers and
 * runs gradeExam again. Each write to a row's number, topic or question-number cell also goes into
 * rows_, which rowCells reads back. Clicks on area cells, Print and End go to the host.
 */
#include "ResultsWindow.h"

#include "Grading.h"
#include "ResultReport.h"
#include "platform/AnsiText.h"
#include "platform/ClickableLabel.h"
#include "platform/DataRoot.h"
#include "platform/Errors.h"
#include "platform/FieldReader.h"
#include "platform/TreeMap.h"
#include "platform/Twips.h"
#include "platform/WindowGuards.h"
#include "platform/WindowStacking.h"
#include "review/KeyLockout.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

namespace examtrainer {

namespace {

// Rows on one page; three pages reach slots 0 to 2 * 27 + 26 = 80 of the slot arrays.
constexpr int kRows = 27;

// A cell of the results table: a white box in a grey line, holding one line of black text, black
// also on the cells that take no clicks. They are disabled, yet their text stays as readable as
// the rest: the candidate is reading a result. The cell paints itself: a QLabel lays its text
// out as a paragraph on every paint, which for 108 cells was most of what showing the results
// cost, where a cell's text is one line at a known place.
template <typename Label> class ResultCell : public Label {
public:
    ResultCell(QWidget* parent, int indent) : Label(parent), indent_(indent) {
        // The paint below covers the whole rectangle, so Qt need not clear the background first.
        this->setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect box = this->rect();
        // A grey fill and then white inset by one pixel on each side leave a one-pixel grey line
        // around the box.
        painter.fillRect(box, QColor(0xA0, 0xA0, 0xA0));
        painter.fillRect(box.adjusted(1, 1, -1, -1), Qt::white);
        const QString text = this->text();
        if (text.isEmpty())
            return;
        // Inside the line, with one pixel of room on the left; the text starts half an "x" further
        // in, as a framed label sets it.
        const QRect room = box.adjusted(2, 1, -1, -1);
        const QFontMetrics metrics = this->fontMetrics();
        // The clip keeps a text longer than the cell off the grey line and off the next cell.
        painter.setClipRect(room);
        painter.setPen(Qt::black);
        // The baseline centres the font's height in the room: with a room 15 pixels high and a
        // font 13 high, the text's top sits 1 pixel down and the baseline one ascent below that.
        painter.drawText(
            QPoint(room.left() + indent_,
                   room.top() + (room.height() - metrics.height()) / 2 + metrics.ascent()),
            text);
    }

private:
    int indent_;
};

// Creates a self-painting cell of the given label type and places it in its row's band, top at 960
// + 240 * row twips and 255 high: row 0 spans 960–1215 and row 26 spans 7200–7455, above the
// buttons at 7680; neighbouring rows overlap by 15 twips.
template <typename Label>
Label* cell(QWidget* parent, int indent, const QString& name, int left, int row, int width,
            const QString& text = QString()) {
    auto* label = new ResultCell<Label>(parent, indent);
    label->setObjectName(name);
    label->setText(text);
    placeTwips(label, left, 960 + 240 * row, width, 255);
    return label;
}

} // namespace

ResultsWindow::ResultsWindow(ExamState& state, HostServices services, ResultsWindowHost& host,
                             QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), state_(state), services_(services),
      host_(host) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    presentAs(this, WindowRole::Floating);
    buildControls();
    KeyLockout::install(*services_.messages, this);
    refuseMinimising(this);
    refuseWindowManagerClose(this);

    // The screen width is kept in the shared state and then used to place the 12000 by 9000 twip
    // design.
    state_.screenWidthTwips = services_.screen->widthTwips();
    placeDesignWindow(this, 12000, 9000, state_.screenWidthTwips);
}

void ResultsWindow::buildControls() {
    // The headings and the 108 cells take the window's font, set once here instead of on each.
    setFont(dialogFont());
    // Cell texts start half an "x" in, where a framed label sets its text.
    const int indent = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;

    // Places a heading at its twip rectangle, top-left aligned; 0 points keeps the window font,
    // and widenToText runs after the font is set so the width fits the final font.
    auto label = [this](const char* name, const QString& text, QRect twips, double points,
                        bool bold) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        placeTwips(l, twips.x(), twips.y(), twips.width(), twips.height());
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (points > 0)
            l->setFont(arial(points, bold));
        widenToText(l);
        return l;
    };
    QLabel* caption = label("Label16",
                            QStringLiteral("Click on an area of knowledge to gain background "
                                           "information on the question."),
                            {480, 360, 11055, 375}, 12, true);
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setTextColour(caption, bgrColor(0x00FF0000));
    label("Label5", QStringLiteral("No."), {600, 720, 375, 255}, 0, false);
    label("Label6", QStringLiteral("Area of Knowledge "), {3600, 720, 2055, 255}, 0, false);
    label("Label7", QStringLiteral("Topic"), {8040, 720, 735, 255}, 0, false);
    label("Label8", QStringLiteral("Result"), {9480, 720, 855, 255}, 0, false);
    label("Label15", QStringLiteral("Ques Bank No."), {10440, 720, 1095, 255}, 0, false);

    for (int r = 0; r < kRows; ++r) {
        // Number cells start as 1 to 27 behind four spaces and are disabled, so they take no
        // clicks yet still paint black.
        numbers_[r] = cell<QLabel>(this, indent, QStringLiteral("Text2(%1)").arg(r), 480, r, 495);
        setNumberCell(r, "    " + std::to_string(r + 1));
        numbers_[r]->setEnabled(false);
        areas_[r] =
            cell<ClickableLabel>(this, indent, QStringLiteral("Text1(%1)").arg(r), 960, r, 6495);
        areas_[r]->setCursor(Qt::PointingHandCursor);
        // The host is given the page row r, 0 to 26, not a slot number.
        connect(areas_[r], &ClickableLabel::clicked, this,
                [this, r] { host_.openQuestionReview(r); });
        connect(areas_[r], &ClickableLabel::doubleClicked, this,
                [this] { host_.bringReviewToFront(); });
        // Three disabled cells a row, stored column by column at column * 27 + r: column 0 under
        // Topic holds the bank, 1 under Result the outcome, 2 under Ques Bank No. the question
        // number; row 4 of column 2 is index 58.
        const int lefts[] = {7440, 9240, 10440};
        const int widths[] = {1815, 1215, 975};
        for (int column = 0; column < 3; ++column) {
            const int index = column * kRows + r;
            cells_[index] = cell<QLabel>(this, indent, QStringLiteral("Text3(%1)").arg(index),
                                         lefts[column], r, widths[column]);
            cells_[index]->setEnabled(false);
        }
    }

    // These labels are kept to be overwritten; their design texts stand until gradeExam writes the
    // figures.
    marks_ = label("Label9", QStringLiteral("48"), {600, 7800, 375, 375}, 14.25, false);
    label("Label10", QStringLiteral("Marks out of a posible"), {1080, 7800, 2895, 375}, 14.25,
          false);
    total_ = label("Label11", QStringLiteral("50"), {4080, 7800, 495, 375}, 14.25, false);
    percentage_ = label("Label12", QStringLiteral("99"), {4680, 7800, 495, 495}, 14.25, false);
    label("Label14", QStringLiteral("%"), {5160, 7800, 375, 495}, 14.25, false);
    verdict_ = label("Label13", QStringLiteral("Passed"), {5640, 7800, 1575, 495}, 14.25, false);

    auto button = [this](const char* name, const QString& text, QRect twips, double points,
                         bool bold) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        placeTwips(b, twips.x(), twips.y(), twips.width(), twips.height());
        b->setFont(arial(points, bold));
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    print_ = button("Command1", QStringLiteral("Print "), {7440, 7680, 1095, 495}, 15.75, false);
    // Next Page and First Page share one place; gradeExam and showButtons show at most one of
    // them.
    next_ = button("Command3", QStringLiteral("Next Page"), {8760, 7680, 1215, 495}, 9.75, true);
    first_ = button("Command4", QStringLiteral("First Page"), {8760, 7680, 1215, 495}, 9.75, true);
    first_->setCursor(Qt::ArrowCursor);
    end_ = button("Command2", QStringLiteral("End"), {10200, 7680, 1215, 480}, 15.75, false);
    connect(print_, &QPushButton::clicked, this, [this] { host_.printResultReport(); });
    connect(next_, &QPushButton::clicked, this, &ResultsWindow::showNextResultsPage);
    connect(first_, &QPushButton::clicked, this, &ResultsWindow::showFirstResultsPage);
    connect(end_, &QPushButton::clicked, this, [this] { host_.endTestRun(); });
}

// Grading runs before anything is read, so the page and the totals come from the graded state, and
// sumMarks comes before the marks are written.
void ResultsWindow::gradeExam() {
    gradeAnswers(state_);
    fillFirstResultsPage();
    loadAreaTexts(0);
    sumMarks(state_);
    marks_->setText(QString::number(state_.marksScored));
    percentage_->setText(QString::number(gradedPercentage(state_)));
    total_->setText(QString::number(state_.totalPoints));
    verdict_->setText(gradedPassed(state_) ? QStringLiteral("Passed") : QStringLiteral("Failed"));
    // The design's boxes hold two digits: marks of a hundred and more, and full marks, would
    // lose their last digit. The marks stand just before the words that count them, so a longer
    // number grows to the left.
    const int marksRight = marks_->geometry().right();
    for (QLabel* total : {marks_, total_, percentage_, verdict_})
        widenToText(total);
    marks_->move(std::max(0, marksRight + 1 - marks_->width()), marks_->y());
    end_->setVisible(true);
    // Next Page shows only when more than 27 questions were graded: 30 shows it, 27 does not.
    next_->setVisible(state_.gradedQuestionCount > kRows);
    print_->setVisible(true);
    first_->setVisible(false);
    show();
    raise();
}

// For each of the first 27 slots, a filled outcome writes the result, question number and bank,
// leaving the row number as it stood; an empty one clears the row's number, bank and
// question-number cells.
void ResultsWindow::fillFirstResultsPage() {
    for (int r = 0; r < kRows; ++r) {
        const Text& outcome = state_.slotOutcome[static_cast<std::size_t>(r)];
        if (outcome.empty()) {
            setNumberCell(r, {});
            setBankCell(r, {});
            setQuestionNumberCell(r, {});
        } else {
            cells_[kRows + r]->setText(fromAnsi(outcome));
            setQuestionNumberCell(
                r, std::to_string(state_.slotQuestionNumber[static_cast<std::size_t>(r)]));
            setBankCell(r, state_.slotBank[static_cast<std::size_t>(r)]);
        }
    }
}

// One DataRootScope is held across the page; each row reads the first field of the area file of
// slot firstSlot + r, shows its displayedText form and keeps the full text in slotAreaText. The
// callers pass 0, 27 or 54.
void ResultsWindow::loadAreaTexts(int firstSlot) {
    const DataRootScope scope;
    for (int r = 0; r < kRows; ++r) {
        const auto s = static_cast<std::size_t>(firstSlot + r);
        try {
            const std::string area =
                FieldReader::open(tree::referenceFile(state_.slotBank[s],
                                                      state_.slotQuestionNumber[s],
                                                      tree::ReferenceFile::Area))
                    .next();
            areas_[r]->setText(displayedText(area));
            state_.slotAreaText[s] = area;
        } catch (const DataError&) {
            // The area text is optional: its cell stays empty.
            areas_[r]->setText(QString());
        }
    }
}

// Each setter writes rows_ and the cell together, so rowCells returns exactly what the row shows.
void ResultsWindow::setNumberCell(int row, const std::string& number) {
    rows_[static_cast<std::size_t>(row)].number = number;
    numbers_[row]->setText(QString::fromLatin1(number));
}

void ResultsWindow::setBankCell(int row, const Text& bank) {
    rows_[static_cast<std::size_t>(row)].bank = bank;
    cells_[row]->setText(fromAnsi(bank));
}

void ResultsWindow::setQuestionNumberCell(int row, const std::string& number) {
    rows_[static_cast<std::size_t>(row)].questionNumber = number;
    cells_[2 * kRows + row]->setText(QString::fromLatin1(number));
}

ResultRowCells ResultsWindow::rowCells(int row) const {
    // A row outside 0 to 26 gets empty texts instead of an out-of-range read.
    if (row < 0 || row >= kRows)
        return {};
    return rows_[static_cast<std::size_t>(row)];
}

void ResultsWindow::showButtons(bool next, bool first) {
    next_->setVisible(next);
    first_->setVisible(first);
}

// resultsThirdPageNext picks the block: 0 shows slots 27–53, 1 shows 54–80. The second page sets
// it when more than 54 were graded, so the next click shows the third, which clears it again. With
// 40 graded and only slots 27–39 filled, the second page fills rows 0–12, clears the rest, hides
// Next and shows First Page.
void ResultsWindow::showNextResultsPage() {
    ++state_.resultsPage;
    const bool third = state_.resultsThirdPageNext == 1;
    const int first = third ? 2 * kRows : kRows;
    for (int r = 0; r < kRows; ++r) {
        const auto s = static_cast<std::size_t>(first + r);
        const Text& outcome = state_.slotOutcome[s];
        // Numbers continue from the page's first slot: row 0 reads 28 on the second page and 55 on
        // the third.
        setNumberCell(r, outcome.empty() ? std::string() : std::to_string(first + r + 1));
        cells_[kRows + r]->setText(fromAnsi(outcome));
    }
    for (int r = 0; r < kRows; ++r) {
        const auto s = static_cast<std::size_t>(first + r);
        if (!state_.slotOutcome[s].empty()) {
            setQuestionNumberCell(r, std::to_string(state_.slotQuestionNumber[s]));
            setBankCell(r, state_.slotBank[s]);
        } else {
            setQuestionNumberCell(r, {});
            setBankCell(r, {});
            if (!third)
                showButtons(false, true);
        }
    }
    loadAreaTexts(first);
    if (!third) {
        if (state_.gradedQuestionCount <= 2 * kRows) {
            end_->setVisible(true);
            print_->setVisible(true);
            showButtons(false, true);
        } else {
            state_.resultsThirdPageNext = 1;
        }
    } else {
        state_.resultsThirdPageNext = 0;
        end_->setVisible(true);
        print_->setVisible(true);
        showButtons(false, true);
    }
}

// Resets the page count, writes plain numbers 1 to 27 back and runs gradeExam, which grades again,
// refills page one and decides on Next afresh.
void ResultsWindow::showFirstResultsPage() {
    state_.resultsPage = 0;
    for (int r = 0; r < kRows; ++r)
        setNumberCell(r, std::to_string(r + 1));
    gradeExam();
}

// The percentage and verdict are taken from the labels as shown, not worked out again.
void ResultsWindow::printResultReport(const QString& testName) {
    end_->setVisible(true);
    examtrainer::printResultReport(state_, {testName, percentage_->text(), verdict_->text()},
                                   *services_.printer, *services_.messages);
}

} // namespace examtrainer
