/*
 * Tests the results stage: the exam clock, finishing, grading, the paged results window and the
 * printed report. Clock and finish tests drive a started Exam fixture by clicks and examClockTick
 * calls. Grading and report tests instead fill an ExamState slot by slot through Results and open
 * a ResultsWindow over recording fakes. Printing goes to a RecordingPrinter that logs each
 * operation as a string; pagesOf and listLines cut that log back into pages and lines, and placed,
 * columnHeadings and the two header builders produce the expected logs. One test prints to a real
 * PDF and reads it back through pdftotext.
 */
#include "platform/AnsiText.h"
#include "platform/QtPrinter.h"
#include "platform/TreeMap.h"
#include "results/ExamClock.h"
#include "results/FinishConfirmDialog.h"
#include "results/Grading.h"
#include "results/ResultReport.h"
#include "results/ResultsWindow.h"
#include "results/TimeWarningDialog.h"
#include "support/ExamFixture.h"
#include "support/PdfTarget.h"
#include "support/RecordingPrinter.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace examtrainer;
using namespace examtrainer::testing;

namespace {

// A test of the given number of questions worth points each; Start is clicked.
std::unique_ptr<Exam> startedExam(int questions, const std::string& points) {
    // The size is cast to size_t, so questions must not be negative; each default Question then
    // gets only its points replaced.
    std::vector<Question> list(static_cast<std::size_t>(questions));
    for (Question& q : list)
        q.points = points;
    auto exam = std::make_unique<Exam>(list);
    // With points "0" this click already ends the time, which aTestWorthNothingIsTimedOutAtStart
    // relies on.
    exam->click("Label16");
    return exam;
}

// Counts host calls instead of acting on them, so resultsWindowLayout can check that each button
// reached the host exactly once; bringReviewToFront does nothing and is not counted.
class RecordingResultsHost : public ResultsWindowHost {
public:
    void printResultReport() override { ++prints; }
    void endTestRun() override { ++ends; }
    // Keeps every row passed in, in call order, so a click on the fifth description row reads back
    // as {4}.
    void openQuestionReview(int row) override { reviews << row; }
    void bringReviewToFront() override {}
    int prints = 0;
    int ends = 0;
    QList<int> reviews;
};

// A graded exam shown on a results window: slot i holds question i + 1 of bank B worth one
// point, answered by the letters given ("" unanswered), its correct answer shown at "a".
struct Results {
    DataTree tree;
    RecordingMessages messages;
    FixedScreen screen;
    ScriptedRandom random;
    RecordingResultsHost host;
    RecordingPrinter printer;
    // window is declared after every fake and the state, so it is destroyed first, before anything
    // handed to its constructor.
    std::unique_ptr<ExamState> state = std::make_unique<ExamState>();
    std::unique_ptr<ResultsWindow> window;

    // Slot i gets shown letter "a", so an answer "a" grades Correct, "b" Wrong and "" No Attempt.
    // Question numbers run from 1, so slot 12 is question 13 of bank B.
    explicit Results(const QStringList& answers, int passMark = 75,
                     const std::string& points = "1") {
        for (int i = 0; i < answers.size(); ++i) {
            state->slotLevel[i] = "Low";
            state->slotPoints[i] = points;
            state->slotBank[i] = "B";
            state->slotQuestionNumber[i] = static_cast<int16_t>(i + 1);
            state->slotShownCorrectLetter[i] = "a";
            state->slotChosenLetter[i] = answers[i].toStdString();
        }
        // The total is the answer count times the per-question points, so three answers worth
        // "30000" give 90000, which needs the 32-bit field. std::stoi throws on points that are
        // not a number.
        state->totalPoints = static_cast<int32_t>(answers.size() * std::stoi(points));
        state->passMarkPercent = static_cast<int16_t>(passMark);
        window = std::make_unique<ResultsWindow>(
            *state, HostServices{&messages, &random, &screen, &printer}, host);
    }
    // A misspelt control name ends the run with the name printed, instead of a null dereference
    // inside a comparison.
    QLabel* find(const QString& name) {
        QLabel* label = window->findChild<QLabel*>(name);
        if (!label)
            qFatal("no control %s", qPrintable(name));
        return label;
    }
    QString text(const QString& name) { return find(name)->text(); }
    // Unlike find, this returns null for an unknown name.
    QPushButton* button(const char* name) { return window->findChild<QPushButton*>(name); }
    // The labels are read out of numeric order so the line matches the window's reading order. In
    // "38 Marks out of a posible 50 76 % Passed", Label12 gives 76 and Label13 gives Passed, as
    // summary() and captions() also assume.
    QString bottomLine() {
        return QStringList{text("Label9"),  text("Label10"), text("Label11"),
                           text("Label12"), text("Label14"), text("Label13")}
            .join(' ');
    }
    // Number, area, topic, result and bank number of row r.
    QString row(int r) {
        // Text3 holds three blocks of 27 cells, one per column: topic at r, result at 27 + r and
        // bank number at 54 + r. Row 0 of a correct first question reads "    1||B|Correct|1".
        return QStringList{
            text(QStringLiteral("Text2(%1)").arg(r)), text(QStringLiteral("Text1(%1)").arg(r)),
            text(QStringLiteral("Text3(%1)").arg(r)), text(QStringLiteral("Text3(%1)").arg(27 + r)),
            text(QStringLiteral("Text3(%1)").arg(54 + r))}
            .join('|');
    }
    // Every question's Area.txt reads "Area n".
    void areaTexts() {
        // Walks slots until the first one with no bank, so slot count is taken from the state, not
        // the answer list. Each question n gets the Area reference "Area n" under bank B.
        for (int n = 1; !state->slotBank[static_cast<std::size_t>(n - 1)].empty(); ++n)
            tree.reference("B", n, tree::ReferenceFile::Area, "Area " + std::to_string(n));
    }
    QString summary() {
        // Rebuilds the report's summary line from the window labels with its exact spacing, e.g.
        // "Radio Aids to Navigation  Test Percentage =  76 %    Passed".
        return QStringLiteral("Radio Aids to Navigation  Test Percentage =  ") + text("Label12") +
               QStringLiteral(" %    ") + text("Label13");
    }
    ReportCaptions captions() {
        // The same three parts as summary(), for calling printResultReport directly without the
        // window.
        return {QStringLiteral("Radio Aids to Navigation"), text("Label12"), text("Label13")};
    }
    void print() { window->printResultReport(QStringLiteral("Radio Aids to Navigation")); }
    // Reads as "page third-page-next next:N first:F", with each button's visibility shown as 1 or
    // 0. On the middle page of 60 questions it reads "1 1 next:1 first:0".
    QString paging() {
        return QString("%1 %2 next:%3 first:%4")
            .arg(state->resultsPage)
            .arg(state->resultsThirdPageNext)
            .arg(button("Command3")->isVisible())
            .arg(button("Command4")->isVisible());
    }
};

QStringList answers(int correct, int wrong, int unanswered) {
    // Correct answers come first, then wrong, then unanswered. answers(12, 4, 4) grades slots 0-11
    // Correct, 12-15 Wrong and 16-19 No Attempt.
    return QStringList(correct, "a") + QStringList(wrong, "b") + QStringList(unanswered, "");
}

// All answered correctly but for the slots given, answered "b" (wrong) or "" (unanswered).
QStringList answersWith(int questions, const QList<int>& wrong, const QList<int>& unanswered = {}) {
    // Slots are zero-based and must lie below questions. The unanswered list is applied last, so a
    // slot named in both lists ends up unanswered.
    QStringList list(questions, "a");
    for (int s : wrong)
        list[s] = "b";
    for (int s : unanswered)
        list[s] = "";
    return list;
}

// Both ends are included: range(0, 44) has 45 entries, and first greater than last gives an empty
// list.
QList<int> range(int first, int last) {
    QList<int> listed;
    for (int s = first; s <= last; ++s)
        listed << s;
    return listed;
}

// The one message a failed print must show, checked exactly once per failure in
// aPrinterFailureEndsTheReport.
const QString kPrinterMessage = "Please check your printer set-up. A default printer must be "
                                "installed before the print button can be used.";

// The operations that print a text at a place.
QStringList placed(int x, int y, const QString& text) {
    // Each placed text is three operations in the recording printer's log: x, then y, then the
    // print.
    return {QStringLiteral("x %1").arg(x), QStringLiteral("y %1").arg(y), "print " + text};
}

QStringList columnHeadings() {
    // The headings sit at y 2500 and the rule at y 2800, so list lines start at y 2900. That is
    // why listLines ignores any print placed higher up.
    return QStringList{"bold 1", "size 10"} + placed(700, 2500, "No.") +
           placed(1200, 2500, "Description") + placed(6500, 2500, "Topic") +
           placed(9200, 2500, "Reason") + placed(10000, 2500, "Q\\Bank") +
           QStringList{"width 5", "line 700,2800 10500,2800", "bold 0"};
}

QStringList firstPageHeader(const QString& summary) {
    // Only the first page carries the size-12 summary line at y 2000, between the title and the
    // column headings.
    return QStringList{"face ", "bold 1", "size 20"} + placed(3500, 1000, "Result Statistics") +
           QStringList{"face ", "bold 0", "size 12"} + placed(700, 2000, summary) +
           columnHeadings();
}

QStringList secondPageHeader() {
    // reportPages expects this header on every page after the first. It has no summary line, and
    // its title starts at x 4000 instead of 3500.
    return QStringList{"face ", "bold 1", "size 20"} +
           placed(4000, 1000, "Result Statistics Page 2") + columnHeadings();
}

// What pdftotext (poppler-utils) reads from a PDF; empty when it cannot be run.
QString pdfText(const QStringList& options, const QString& pdf) {
    QProcess process;
    // The "-" argument sends the text to standard output instead of a file beside the PDF.
    process.start("pdftotext", options + QStringList{pdf, "-"});
    // waitForFinished also fails when the program could not be started. A missing tool, a timeout
    // or a failing exit all give the empty string that the caller's QVERIFY2 reports.
    if (!process.waitForFinished() || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The top-left corner of every word of a pdftotext -bbox listing, in whole points, with its page:
// "2:Result@218,68".
QStringList wordCorners(const QString& bbox) {
    // The alternation matches either a page opening tag or one word element. Captures 1 and 2 are
    // xMin and yMin and capture 3 is the word, so the pattern needs xMin to come directly before
    // yMin.
    static const QRegularExpression item(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re");
    QStringList corners;
    int page = 0;
    for (const QRegularExpressionMatch& match : item.globalMatch(bbox)) {
        // The page counter starts at 0 and rises at each page tag, so words on the first page
        // carry 1. A word with xMin="193.4" yMin="67.8" there becomes "1:Result@193,68".
        if (match.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        corners << QStringLiteral("%1:%2@%3,%4")
                       .arg(page)
                       .arg(match.captured(3))
                       .arg(qRound(match.captured(1).toDouble()))
                       .arg(qRound(match.captured(2).toDouble()));
    }
    return corners;
}

// A printed document cut into its pages.
QList<QStringList> pagesOf(const QStringList& document) {
    // Starts with one empty page so the operations before the first "page" land in page 0. n page
    // breaks therefore give n + 1 pages, and the closing "end" is dropped.
    QList<QStringList> pages{{}};
    for (const QString& operation : document) {
        if (operation == "page")
            pages.append(QStringList());
        else if (operation != "end")
            pages.last() << operation;
    }
    return pages;
}

// The list lines of a page, one text each: "y| n|description|topic|reason| bank number".
QStringList listLines(const QStringList& page) {
    QStringList lines;
    int y = 0;
    // lineY starts at -1, which no y of 2900 or more can equal, so the first list print always
    // opens a line before lines.last() is used.
    int lineY = -1;
    for (const QString& operation : page) {
        if (operation.startsWith("y "))
            y = operation.mid(2).toInt();
        // A "y " operation updates y but is never printed itself. Header prints above y 2900 are
        // skipped.
        if (!operation.startsWith("print ") || y < 2900)
            continue;
        // A new line opens whenever y changes. The five cells placed at y 2900 for slot 4
        // therefore join to "2900| 5|Area 5|B|Wrong| 5".
        if (y != lineY) {
            lineY = y;
            lines << QString::number(y);
        }
        lines.last() += '|' + operation.mid(6);
    }
    return lines;
}

} // namespace

// Slot functions grouped by stage: the exam clock, finishing, grading, the results pages and the
// printed report. Each builds its own fixture, so no state passes from one test to the next.
class ResultsTest : public QObject {
    Q_OBJECT
private slots:
    // The exam clock.

    void aFortyEightPointClock() {
        // 24 questions at 2 points make 48 points, and the clock starts at 96 minutes. Each tick
        // takes 0.125 minute, so tick 3 leaves 95.625, shown as "95.6".
        auto exam = startedExam(24, "2");
        QCOMPARE(exam->label("Label5"), QString("96"));
        QStringList readings;
        for (int tick = 1; tick <= 8; ++tick) {
            exam->window->examClockTick();
            readings << exam->label("Label5");
        }
        QCOMPARE(readings,
                 QStringList({"95.9", "95.8", "95.6", "95.5", "95.4", "95.2", "95.1", "95"}));
        // After 727 ticks, 5.125 minutes remain, so no warning yet. Tick 728 reaches exactly 5 (96
        // − 91) and raises the single warning.
        for (int tick = 9; tick <= 727; ++tick)
            exam->window->examClockTick();
        QCOMPARE(exam->host.timeWarnings, 0);
        exam->window->examClockTick();
        QCOMPARE(exam->label("Label5"), QString("5"));
        QCOMPARE(exam->host.timeWarnings, 1);
        // The warning does not repeat on later ticks. Tick 768 reaches 96 × 8 ticks' worth,
        // leaving 0, which ends the time.
        for (int tick = 729; tick <= 767; ++tick)
            exam->window->examClockTick();
        QCOMPARE(exam->host.timeWarnings, 1);
        QCOMPARE(exam->state->timeUp, int16_t(0));
        QVERIFY(exam->messages.shown.isEmpty());
        const double progress = exam->window->progressValue();

        exam->window->examClockTick();
        QCOMPARE(exam->state->timeUp, int16_t(1));
        QCOMPARE(exam->label("Label5"), QString("0"));
        QCOMPARE(exam->host.timeWarningHides, 1);
        QCOMPARE(
            exam->messages.shown,
            QStringList{"Your alotted time is ended, please press 'Finish' to see your result"});
        // The progress bar stays where tick 767 left it, and the clock keeps running after the
        // time is up.
        QCOMPARE(exam->window->progressValue(), progress);
        QVERIFY(exam->window->examClock().isActive());
    }

    void aOnePointClock() {
        // One point gives 2 minutes, so the first tick already leaves under 5 and warns. Progress
        // is 0.125 / 2 = 6.25 % per tick, and 15 ticks give 93.75.
        auto exam = startedExam(1, "1");
        exam->window->examClockTick();
        QCOMPARE(exam->window->progressValue(), 6.25);
        QCOMPARE(exam->host.timeWarnings, 1);
        for (int tick = 2; tick <= 15; ++tick)
            exam->window->examClockTick();
        QCOMPARE(exam->window->progressValue(), 93.75);
        // The 16th tick uses the whole 2 minutes and ends the time, with the bar still at 93.75
        // rather than 100.
        exam->window->examClockTick();
        QCOMPARE(exam->state->timeUp, int16_t(1));
        QCOMPARE(exam->window->progressValue(), 93.75);
    }

    void timeOutLocksTheExamButNotFinish() {
        // 3 points give 6 minutes, which 48 ticks of 0.125 use up.
        auto exam = startedExam(3, "1");
        for (int tick = 1; tick <= 48; ++tick)
            exam->window->examClockTick();
        QCOMPARE(exam->state->timeUp, int16_t(1));
        for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Label20",
                                 "Label21", "Label22", "Label16", "Label18"})
            QVERIFY2(!exam->find(name)->isEnabled(), name);
        // All 96 answer grid cells are locked, not only the questions in use.
        for (int i = 0; i < 96; ++i)
            QVERIFY(!exam->grid(i)->isEnabled());
        for (const char* name : {"Label17", "Label19", "Picture9", "Combo1"})
            QVERIFY2(exam->find(name)->isEnabled(), name);
        exam->messages.shown.clear();
        // Answering, moving and grid clicks after time-out are all ignored silently: no message,
        // and slot 0 keeps no answer.
        exam->click(exam->button('a'));
        exam->click("Label21");
        exam->click(exam->grid(1));
        QVERIFY(exam->messages.shown.isEmpty());
        QVERIFY(exam->state->slotChosenLetter[0].empty());

        // Label17 is one of the controls left enabled; clicking it grades the exam once and stops
        // the clock.
        exam->click("Label17");
        QCOMPARE(exam->host.grades, 1);
        QVERIFY(!exam->window->examClock().isActive());
    }

    void theTimeOutNoticeComesBackWithoutStacking() {
        auto exam = startedExam(1, "1");
        for (int tick = 1; tick <= 15; ++tick)
            exam->window->examClockTick();
        // Three ticks arrive while the notice is open; none opens another.
        int nested = 0;
        // whileOpen runs while the notice is open, so each nested tick arrives as if the timer
        // fired during it. None of the three may open a second notice.
        exam->messages.whileOpen = [&] {
            if (nested++ < 3)
                exam->window->examClockTick();
        };
        exam->window->examClockTick();
        QCOMPARE(exam->messages.shown.size(), 1);
        exam->messages.whileOpen = nullptr;
        // Once the notice has closed, each later tick shows it again, so two more ticks make three
        // notices in all.
        exam->window->examClockTick();
        exam->window->examClockTick();
        QCOMPARE(exam->messages.shown.size(), 3);
    }

    void aTestWorthNothingIsTimedOutAtStart() {
        // With 0 points the time is over before any tick. elapsedMinutes must still be a finite
        // number, not the result of dividing by zero.
        auto exam = startedExam(2, "0");
        QCOMPARE(exam->state->timeUp, int16_t(1));
        QCOMPARE(exam->label("Label5"), QString("0"));
        QCOMPARE(exam->messages.shown.size(), 1);
        QVERIFY(std::isfinite(exam->state->elapsedMinutes));
    }

    void clockArithmetic() {
        // The step is 0.125 minute for any nonzero point total, and zero for none.
        QCOMPARE(clockIncrement(48), 0.125);
        QCOMPARE(clockIncrement(1), 0.125);
        QCOMPARE(clockIncrement(0), 0.0);
        QCOMPARE(remainingMinutesText(48, 0.25), std::string("95.8"));
        QCOMPARE(remainingMinutesText(48, 0.75), std::string("95.2"));
        // 24 points give 48 minutes, and 5.5 elapsed leaves 42.5. A whole remainder is shown
        // without a decimal, as "40".
        QCOMPARE(remainingMinutesText(24, 5.5), std::string("42.5"));
        QCOMPARE(remainingMinutesText(24, 8), std::string("40"));
    }

    // Finishing.

    void finish_data() {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("tagged");
        QTest::addColumn<QString>("outcome");
        // 12 questions at 2 points give 48 minutes. 44 ticks use 5.5 minutes, leaving 42.5, and 64
        // ticks leave 40. 384 ticks use all 48, so finishing grades at once.
        QTest::newRow("before Start")
            << 0 << false << false << " Click Start and answer questions before clicking Finish.";
        QTest::newRow("with a tag") << 0 << true << true << "tags";
        // A tag still blocks finishing after time-out, even though 400 ticks passed the 384 that
        // end the time.
        QTest::newRow("with a tag after time-out") << 400 << true << true << "tags";
        QTest::newRow("42.5 minutes left")
            << 44 << true << false
            << "You Still have 42.5 minutes of your alotted time to go. To continue with the test, "
               "click 'Revert to Test', to proceed to the result, click 'Get Result'. ";
        QTest::newRow("40 minutes left")
            << 64 << true << false
            << "You Still have 40 minutes of your alotted time to go. To continue with the test, "
               "click 'Revert to Test', to proceed to the result, click 'Get Result'. ";
        QTest::newRow("after time-out") << 384 << true << false << "graded";
    }
    void finish() {
        QFETCH(int, ticks);
        QFETCH(bool, started);
        QFETCH(bool, tagged);
        QFETCH(QString, outcome);
        Exam exam(std::vector<Question>(12, Question{"a", 'a', false, false, "2"}));
        if (started)
            exam.click("Label16");
        if (tagged) {
            // Tags the sixth question: grid(5) selects it and Label22 tags it.
            exam.click(exam.grid(5));
            exam.click("Label22");
        }
        for (int tick = 0; tick < ticks; ++tick)
            exam.window->examClockTick();
        exam.messages.shown.clear();
        exam.click("Label19");
        if (outcome == "tags") {
            QCOMPARE(exam.host.tagsPending,
                     QStringList{"There is one or more 'tagged' questions still in the list. To "
                                 "continue with the test, click 'Revert to Test'. To remove all "
                                 "tags, click 'Cancel all Tags'."});
            QCOMPARE(exam.host.grades, 0);
            // After the tags are cancelled, Picture9 must not raise the tag notice again, so the
            // count stays at one.
            exam.window->cancelAllTags();
            exam.click("Picture9");
            QCOMPARE(exam.host.tagsPending.size(), 1);
        } else if (outcome == "graded") {
            QCOMPARE(exam.host.grades, 1);
            QVERIFY(exam.host.confirmations.isEmpty());
            QVERIFY(!exam.window->examClock().isActive());
        } else if (outcome.startsWith("You Still")) {
            QCOMPARE(exam.host.confirmations, QStringList{outcome});
            QCOMPARE(exam.host.grades, 0);
            QVERIFY(exam.window->examClock().isActive());
        } else {
            QCOMPARE(exam.messages.shown, QStringList{outcome});
            QCOMPARE(exam.host.grades, 0);
        }
    }

    void finishDialogs() {
        struct Host : FinishConfirmHost {
            int results = 0;
            void getResult() override { ++results; }
        } host;
        int& results = host.results;
        FinishConfirmDialog confirm(host);
        QCOMPARE(confirm.objectName(), QString("Dialog1"));
        // The dialog's size is given in twips and converted to pixels here.
        QCOMPARE(confirm.size(), QSize(twipsToPixels(3720), twipsToPixels(2505)));
        QVERIFY(confirm.windowFlags() & Qt::FramelessWindowHint);
        confirm.show();
        // Cancel hides the dialog without asking the host for a result; only OK calls getResult.
        QTest::mouseClick(confirm.findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
        QVERIFY(!confirm.isVisible());
        QCOMPARE(results, 0);
        QTest::mouseClick(confirm.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
        QCOMPARE(results, 1);

        TimeWarningDialog warning;
        QCOMPARE(warning.geometry(), twipsRect(2715, 3360, 3405, 1590));
        QCOMPARE(warning.findChild<QLabel*>("Label1")->text(),
                 QString("You have 5 minutes of your allotted time left!"));
        warning.show();
        QTest::mouseClick(warning.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        QVERIFY(!warning.isVisible());
    }

    // Grading.

    void outcomes() {
        auto s = std::make_unique<ExamState>();
        // Grading compares the chosen letter with the shown letter, not with "a". Slot 0 chose "b"
        // where "b" was shown, so it is Correct.
        const char* chosen[] = {"b", "", "a", ""};
        const char* shown[] = {"b", "c", "c", ""};
        for (int i = 0; i < 4; ++i) {
            s->slotBank[i] = "B";
            s->slotChosenLetter[i] = chosen[i];
            s->slotShownCorrectLetter[i] = shown[i];
        }
        gradeAnswers(*s);
        QCOMPARE(s->slotOutcome[0], std::string("Correct"));
        QCOMPARE(s->slotOutcome[1], std::string("No Attempt"));
        QCOMPARE(s->slotOutcome[2], std::string("Wrong"));
        // Unanswered is never correct, even with no shown letter to compare with.
        QCOMPARE(s->slotOutcome[3], std::string("No Attempt"));
        // Slot 4 has no bank, so it is not graded and its outcome stays empty. gradedQuestionCount
        // counts only the four banked slots.
        QVERIFY(s->slotOutcome[4].empty());
        QCOMPARE(s->gradedQuestionCount, int16_t(4));
        QCOMPARE(s->gradedChosenAnswer[0], std::string("b"));
        QCOMPARE(s->gradedCorrectLetter[2], std::string("c"));
    }

    void marksAndVerdict_data() {
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("passMark");
        QTest::addColumn<QString>("line");
        // 38 of 50 is 76 %, above 75. 37 of 50 is 74 % and fails. A mark equal to the pass mark
        // passes: 29 % at 29.
        QTest::newRow("38 of 50") << 38 << 50 << 75 << "38 Marks out of a posible 50 76 % Passed";
        QTest::newRow("37 of 50") << 37 << 50 << 75 << "37 Marks out of a posible 50 74 % Failed";
        QTest::newRow("32 of 43") << 32 << 43 << 75 << "32 Marks out of a posible 43 74 % Passed";
        QTest::newRow("29 of 100")
            << 29 << 100 << 29 << "29 Marks out of a posible 100 29 % Passed";
        QTest::newRow("29 of 100 at 30")
            << 29 << 100 << 30 << "29 Marks out of a posible 100 29 % Failed";
        QTest::newRow("no answers") << 0 << 20 << 75 << "0 Marks out of a posible 20 0 % Failed";
        QTest::newRow("no answers, pass mark 0")
            << 0 << 20 << 0 << "0 Marks out of a posible 20 0 % Passed";
    }
    void marksAndVerdict() {
        QFETCH(int, correct);
        QFETCH(int, questions);
        QFETCH(int, passMark);
        QFETCH(QString, line);
        // The questions not answered correctly are split between wrong and unanswered. For 38 of
        // 50, that gives 6 wrong and 6 unanswered.
        Results results(answers(correct, (questions - correct) / 2, (questions - correct + 1) / 2),
                        passMark);
        results.window->gradeExam();
        QCOMPARE(results.bottomLine(), line);
        QVERIFY(results.window->isVisible());
        // The next-page button appears only when the questions overflow the 27 rows of one page.
        QCOMPARE(results.button("Command3")->isVisible(), questions > 27);
    }

    void pointsCountWhole_data() {
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("line");
        // 3 right and 1 wrong at 2 points give 6 of 8, which is 75 % and exactly the default pass
        // mark.
        QTest::newRow("2 each") << 3 << 1 << "2"
                                << "6 Marks out of a posible 8 75 % Passed";
        // Sums past 16 bits show the true marks.
        QTest::newRow("30000 each") << 3 << 0 << "30000"
                                    << "90000 Marks out of a posible 90000 100 % Passed";
        QTest::newRow("44000 in all") << 2 << 0 << "22000"
                                      << "44000 Marks out of a posible 44000 100 % Passed";
    }
    void pointsCountWhole() {
        QFETCH(int, correct);
        QFETCH(int, wrong);
        QFETCH(QString, points);
        QFETCH(QString, line);
        Results results(answers(correct, wrong, 0), 75, points.toStdString());
        results.window->gradeExam();
        QCOMPARE(results.bottomLine(), line);
    }

    void nextPageFrom28Questions() {
        // 27 questions fill one page exactly. The 28th is the first to need Command3.
        Results twentySeven(answers(27, 0, 0));
        twentySeven.window->gradeExam();
        QVERIFY(!twentySeven.button("Command3")->isVisible());
        Results twentyEight(answers(28, 0, 0));
        twentyEight.window->gradeExam();
        QVERIFY(twentyEight.button("Command3")->isVisible());
        QVERIFY(!twentyEight.button("Command4")->isVisible());
        QVERIFY(twentyEight.button("Command2")->isVisible());
        QVERIFY(twentyEight.button("Command1")->isVisible());
    }

    void gradingTwiceGivesTheSameResult() {
        // 30 questions: 10 correct, 5 wrong and 15 unanswered.
        Results results(answers(10, 5, 15));
        results.window->gradeExam();
        const QString line = results.bottomLine();
        const QString row = results.row(12);
        results.window->showNextResultsPage();
        QTest::mouseClick(results.button("Command4"), Qt::LeftButton);
        QCOMPARE(results.bottomLine(), line);
        // The first grading writes the number with four leading spaces ("    13"), while returning
        // through Command4 writes it bare. The rest of the row is otherwise unchanged.
        QCOMPARE(results.row(12), row.mid(4));
        QCOMPARE(results.text("Text2(12)"), QString("13"));
    }

    // The result pages.

    void aPageOfTwenty() {
        // 20 questions leave rows 20 to 26 blank. The paging reads "0 0 next:0 first:0": page 0,
        // and neither button shown.
        Results results(answers(12, 4, 4));
        results.window->gradeExam();
        QCOMPARE(results.row(0), QString("    1||B|Correct|1"));
        QCOMPARE(results.row(19), QString("    20||B|No Attempt|20"));
        QCOMPARE(results.row(20), QString("||||"));
        QCOMPARE(results.row(26), QString("||||"));
        QCOMPARE(results.paging(), QString("0 0 next:0 first:0"));
    }

    void paging_data() {
        QTest::addColumn<int>("questions");
        QTest::addColumn<QStringList>("pages");
        // 54 questions exactly fill two pages of 27. 60 need a third, and only the middle page
        // sets the second paging field.
        QTest::newRow("30") << 30 << QStringList{"0 0 next:1 first:0", "1 0 next:0 first:1"};
        QTest::newRow("54") << 54 << QStringList{"0 0 next:1 first:0", "1 0 next:0 first:1"};
        QTest::newRow("60") << 60
                            << QStringList{"0 0 next:1 first:0", "1 1 next:1 first:0",
                                           "2 0 next:0 first:1"};
    }
    void paging() {
        QFETCH(int, questions);
        QFETCH(QStringList, pages);
        Results results(answers(questions, 0, 0));
        results.window->gradeExam();
        QCOMPARE(results.paging(), pages[0]);
        for (int page = 1; page < pages.size(); ++page) {
            QTest::mouseClick(results.button("Command3"), Qt::LeftButton);
            QCOMPARE(results.paging(), pages[page]);
        }
        // The number of rows on the last page: 60 questions give 60 − 27 × 2 = 6, so Text2(5) and
        // bank cell Text3(59) read "60" and row 6 is blank.
        const int onLastPage = questions - 27 * (pages.size() - 1);
        QCOMPARE(results.text(QStringLiteral("Text2(%1)").arg(onLastPage - 1)),
                 QString::number(questions));
        QCOMPARE(results.text(QStringLiteral("Text3(%1)").arg(54 + onLastPage - 1)),
                 QString::number(questions));
        // A last page with all 27 rows filled, as for 54 questions, has no blank row to check.
        if (onLastPage < 27)
            QCOMPARE(results.row(onLastPage), QString("||||"));

        QTest::mouseClick(results.button("Command4"), Qt::LeftButton);
        QCOMPARE(results.paging(), pages[0]);
        QCOMPARE(results.text("Text2(0)"), QString("1"));
        QTest::mouseClick(results.button("Command3"), Qt::LeftButton);
        QCOMPARE(results.paging(), pages[1]);
        // From the first page, Command3 moves forward again, and the second page begins with
        // question 28.
        QCOMPARE(results.text("Text2(0)"), QString("28"));
    }

    void areaTexts() {
        Results results(answers(30, 0, 0));
        // A quoted first field keeps its comma, while an unquoted line is cut at its first comma,
        // so "Weather, fronts" shows as "Weather".
        results.tree.write("Refs\\BRef\\Q1\\Area.txt", "\"Airspace, classes\",extra\r\n");
        results.tree.write("Refs\\BRef\\Q2\\Area.txt", "Weather, fronts\r\n");
        results.tree.write("Refs\\BRef\\Q3\\Area.txt", "");
        // q5 and AREA.TXT differ in case from the other paths, yet the file is still found. Q4 has
        // no file, so row 3 stays empty.
        results.tree.write("Refs\\BRef\\q5\\AREA.TXT", "Found in any letter case");
        results.tree.write("Refs\\BRef\\Q28\\Area.txt", "Second page");
        const std::string longArea(3 * tree::kDisplayedTextLimit, 'w');
        results.tree.write("Refs\\BRef\\Q6\\Area.txt", longArea);
        // The empty Q3 file does not overwrite a text already stored for slot 2, though the cell
        // shows nothing.
        results.state->slotAreaText[2] = "kept";
        results.window->gradeExam();
        QCOMPARE(results.text("Text1(0)"), QString("Airspace, classes"));
        QCOMPARE(results.text("Text1(1)"), QString("Weather"));
        QCOMPARE(results.text("Text1(2)"), QString());
        QCOMPARE(results.text("Text1(3)"), QString());
        QCOMPARE(results.text("Text1(4)"), QString("Found in any letter case"));
        // The cell shows kDisplayedTextLimit characters and an ellipsis, while the state keeps the
        // whole text.
        QCOMPARE(results.text("Text1(5)"),
                 QString(qsizetype(tree::kDisplayedTextLimit), 'w') + QChar(0x2026));
        QCOMPARE(results.state->slotAreaText[5], longArea);
        QCOMPARE(results.state->slotAreaText[0], std::string("Airspace, classes"));
        QCOMPARE(results.state->slotAreaText[2], std::string("kept"));
        // Slot 27 is on the second page, so its file is read only once that page is shown.
        QVERIFY(results.state->slotAreaText[27].empty());
        results.window->showNextResultsPage();
        QCOMPARE(results.text("Text1(0)"), QString("Second page"));
        QCOMPARE(results.state->slotAreaText[27], std::string("Second page"));
        results.window->showFirstResultsPage();
        QCOMPARE(results.text("Text1(2)"), QString());
        QCOMPARE(results.text("Text1(1)"), QString("Weather"));
    }

    // The printed report.

    void aReportOfAllCorrectIsItsHeaderAlone() {
        // With nothing wrong or unanswered, the report is its first-page header and "end", with no
        // page break and no list lines.
        Results results(answers(40, 0, 0));
        results.window->gradeExam();
        results.print();
        QCOMPARE(results.printer.documents,
                 QList<QStringList>{
                     firstPageHeader("Radio Aids to Navigation  Test Percentage =  100 %    "
                                     "Passed") +
                     QStringList{"end"}});
        QVERIFY(results.messages.shown.isEmpty());
    }

    void theSummaryLineByteForByte() {
        Results results(answers(38, 12, 0));
        results.window->gradeExam();
        results.print();
        const QStringList& page = results.printer.documents.at(0);
        // The summary print is the operation right after the "y 2000" placement. Its bytes are
        // compared so the double and quadruple spaces are checked too.
        QCOMPARE(page.at(page.indexOf("y 2000") + 1).toUtf8(),
                 QByteArray("print Radio Aids to Navigation  Test Percentage =  76 %    Passed"));
    }

    void aListLineIsPlacedColumnByColumn() {
        Results results(answersWith(40, {4}));
        results.areaTexts();
        results.window->gradeExam();
        results.print();
        const QStringList& document = results.printer.documents.at(0);
        // The bank number is placed at x 10300, not under its heading at 10000. Number and bank
        // number both carry one leading space.
        const QStringList expected = placed(700, 2900, " 5") + placed(1200, 2900, "Area 5") +
                                     placed(6500, 2900, "B") + placed(9200, 2900, "Wrong") +
                                     placed(10300, 2900, " 5") + QStringList{"end"};
        QCOMPARE(document.mid(document.size() - expected.size()), expected);
    }

    void reportPages_data() {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QList<QList<int>>>("pages");
        // Each inner list holds the slots listed on one printed page, in order. Only wrong and
        // unanswered slots are listed, so 40 correct give one empty page.
        QTest::newRow("all correct") << answers(40, 0, 0) << QList<QList<int>>{{}};
        const QList<int> wrong{1, 4, 7, 10, 13, 20, 26, 30, 35, 39};
        const QList<int> unanswered{2, 27, 38};
        QTest::newRow("10 wrong and 3 unanswered of 40")
            << answersWith(40, wrong, unanswered)
            << QList<QList<int>>{{1, 2, 4, 7, 10, 13, 20, 26, 27, 30, 35, 38, 39}};
        // 45 lines fill the first page exactly, and no second page is started for none.
        QTest::newRow("50, the first 45 wrong")
            << answersWith(50, range(0, 44)) << QList<QList<int>>{range(0, 44)};
        QList<int> firstFifty = range(0, 49);
        for (int s : {3, 10, 20, 30, 40})
            firstFifty.removeOne(s);
        // 45 wrong of the first 50 fill page one. Slots 52 and 57 go onto page two.
        QTest::newRow("60, 45 wrong of the first 50 and 2 after")
            << answersWith(60, firstFifty + QList<int>{52, 57})
            << QList<QList<int>>{firstFifty, {52, 57}};
        // Slots 1 to 49 wrong give 49 lines: 45 on page one, up to slot 45, and slots 46 to 49 on
        // page two.
        QTest::newRow("the 45th line from beyond slot 44")
            << answersWith(60, range(1, 49)) << QList<QList<int>>{range(1, 45), range(46, 49)};
        QTest::newRow("46, only the last unanswered")
            << answersWith(46, {}, {45}) << QList<QList<int>>{{45}};
        // 95 unanswered give 90 lines over two full pages. Slots 90 to 94 are never printed,
        // because the report stops at two pages.
        QTest::newRow("95 unanswered: two pages and no more")
            << answers(0, 0, 95) << QList<QList<int>>{range(0, 44), range(45, 89)};
    }

    void reportPages() {
        QFETCH(QStringList, answers);
        QFETCH(QList<QList<int>>, pages);
        Results results(answers);
        results.areaTexts();
        results.window->gradeExam();
        results.print();
        QCOMPARE(results.printer.documents.size(), 1);
        QCOMPARE(results.printer.documents.at(0).last(), QString("end"));
        const QList<QStringList> printed = pagesOf(results.printer.documents.at(0));
        QCOMPARE(printed.size(), pages.size());
        int listed = 0;
        for (int p = 0; p < pages.size(); ++p) {
            const QStringList header =
                p == 0 ? firstPageHeader(results.summary()) : secondPageHeader();
            // The first page's header includes the summary built from the window labels; every
            // later page uses the second-page header.
            QCOMPARE(printed[p].mid(0, header.size()), header);
            QStringList expected;
            for (int k = 0; k < pages[p].size(); ++k) {
                const int s = pages[p][k];
                // Only the first results page has been shown: its descriptions alone are known.
                expected << QStringLiteral("%1| %2|%3|B|%4| %2")
                                .arg(2900 + 250 * k)
                                .arg(s + 1)
                                .arg(s < 27 ? QStringLiteral("Area %1").arg(s + 1) : QString())
                                .arg(answers[s].isEmpty() ? "No Attempt" : "Wrong");
            }
            QCOMPARE(listLines(printed[p]), expected);
            listed += static_cast<int>(pages[p].size());
        }
        // reportRowsListed must equal the lines printed over all pages, 90 for the 95-unanswered
        // row.
        QCOMPARE(results.state->reportRowsListed, int16_t(listed));
    }

    void aDescriptionIsKnownOnceItsResultsPageWasShown() {
        // Slot 28 is on the second results page. Printing before that page was shown leaves its
        // description empty; once shown, it stays known after returning to page one.
        Results results(answersWith(30, {28}));
        results.areaTexts();
        results.window->gradeExam();
        results.print();
        results.window->showNextResultsPage();
        results.print();
        results.window->showFirstResultsPage();
        results.print();
        QStringList lines;
        for (const QStringList& document : results.printer.documents)
            lines << listLines(document);
        QCOMPARE(lines, QStringList({"2900| 29||B|Wrong| 29", "2900| 29|Area 29|B|Wrong| 29",
                                     "2900| 29|Area 29|B|Wrong| 29"}));
    }

    void twoClicksPrintTwoWholeReports() {
        // 47 wrong slots give 45 lines on page one and 2 on page two.
        Results results(answersWith(60, range(0, 46)));
        results.window->gradeExam();
        results.print();
        results.print();
        QCOMPARE(results.printer.documents.size(), 2);
        QCOMPARE(results.printer.documents[0], results.printer.documents[1]);
        QCOMPARE(pagesOf(results.printer.documents[1]).size(), 2);
        // The row count is 47 after two prints, not 94, so each print counts its rows afresh.
        QCOMPARE(results.state->reportRowsListed, int16_t(47));
    }

    void aPrinterFailureEndsTheReport_data() {
        QTest::addColumn<QString>("failingOperation");
        QTest::newRow("no default printer") << QString("face ");
        QTest::newRow("the second page") << QString("page");
        QTest::newRow("the end of the document") << QString("end");
    }

    void aPrinterFailureEndsTheReport() {
        QFETCH(QString, failingOperation);
        Results results(answersWith(60, range(0, 46)));
        results.window->gradeExam();
        results.print();
        const QStringList whole = results.printer.documents.takeFirst();
        const QString before = results.row(0) + results.bottomLine() + results.paging();

        // failAt is the position in the whole log where the printer fails. "face " is the first
        // operation, and "page" the first page break.
        results.printer.failAt = static_cast<int>(whole.indexOf(failingOperation));
        results.print();
        QCOMPARE(results.messages.shown, QStringList{kPrinterMessage});
        QVERIFY(results.printer.documents.isEmpty());
        QVERIFY(results.printer.current.isEmpty());
        // The failed document is abandoned rather than kept. The rows, bottom line, paging and the
        // window all stay as they were before the print.
        QCOMPARE(results.printer.abandoned, 1);
        QCOMPARE(results.row(0) + results.bottomLine() + results.paging(), before);
        QVERIFY(results.window->isVisible());
        QVERIFY(results.button("Command2")->isVisible());

        // The candidate sets the printer up and prints again.
        results.printer.failAt = -1;
        // With failAt at -1 nothing fails, and the same whole document prints without a second
        // message.
        results.print();
        QCOMPARE(results.printer.documents, QList<QStringList>{whole});
        QCOMPARE(results.messages.shown.size(), 1);
    }

    void aTwoPageReportAsPdf() {
        QTemporaryDir folder;
        const QString target = folder.filePath("report.pdf");
        // 49 wrong slots and unanswered slot 57 give 50 lines: 45 on page one and 5 on page two.
        Results results(answersWith(60, range(0, 48), {57}));
        results.areaTexts();
        results.window->gradeExam();
        {
            PdfTarget pdf(target);
            QtPrinter printer;
            printResultReport(*results.state, results.captions(), printer, results.messages);
        }
        QVERIFY(results.messages.shown.isEmpty());

        const QString layout = pdfText({"-layout"}, target);
        QVERIFY2(!layout.isEmpty(), "no text from pdftotext (poppler-utils: scripts/install-deps)");
        // pdftotext separates pages with form feeds. SkipEmptyParts drops the empty part after the
        // last one.
        const QStringList pages = layout.split('\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 2);
        QStringList texts;
        for (const QString& page : pages) {
            for (const QString& line : page.split('\n')) {
                if (!line.trimmed().isEmpty())
                    texts << line.simplified();
            }
        }
        QStringList expected{"Result Statistics", results.summary().simplified(),
                             "No. Description Topic Reason Q\\Bank"};
        // Only slots below 27 have a description, so a known area adds "Area n " and an unknown
        // one adds nothing.
        for (int s = 0; s <= 44; ++s)
            expected << QStringLiteral("%1 %2B Wrong %1")
                            .arg(s + 1)
                            .arg(s < 27 ? QStringLiteral("Area %1 ").arg(s + 1) : QString());
        expected << "Result Statistics Page 2"
                 << "No. Description Topic Reason Q\\Bank"
                 << "46 B Wrong 46"
                 << "47 B Wrong 47"
                 << "48 B Wrong 48"
                 << "49 B Wrong 49"
                 << "58 B No Attempt 58";
        QCOMPARE(texts, expected);

        // Twips from the printable area's corner, a quarter inch (18 points) into the page; the
        // list numbers start one blank to the right of their place.
        const QStringList corners = wordCorners(pdfText({"-bbox"}, target));
        for (const char* word :
             {"1:Result@193,68", "1:Radio@53,118", "1:Description@78,143", "1:Q\\Bank@518,143",
              "1:45@56,713", "1:Wrong@478,713", "2:Result@218,68", "2:46@56,163", "2:58@536,213"})
            QVERIFY2(corners.contains(QString::fromLatin1(word)), word);
    }

    void resultsWindowLayout() {
        // The layout is read before any grading. Row 27's number "    27" is already filled in.
        Results results(answers(1, 0, 0));
        QCOMPARE(results.window->objectName(), QString("Form2"));
        QCOMPARE(results.window->size(), QSize(twipsToPixels(12000), twipsToPixels(9000)));
        QCOMPARE(results.text("Text2(26)"), QString("    27"));
        QCOMPARE(results.text("Label6"), QString("Area of Knowledge "));
        // Description rows start at 960 twips and are 240 twips apart, so row 3 sits at 960 + 720.
        // Text3(60) is row 6 of the bank-number block.
        QCOMPARE(results.find("Text1(3)")->geometry(), twipsRect(960, 960 + 240 * 3, 6495, 255));
        QCOMPARE(results.find("Text3(60)")->geometry(), twipsRect(10440, 960 + 240 * 6, 975, 255));
        QCOMPARE(results.button("Command2")->geometry(), twipsRect(10200, 7680, 1215, 480));
        QCOMPARE(results.button("Command1")->text(), QString("Print "));
        // Result cells take no clicks, while description cells do. A click on row 4's description
        // opens the review of row 4.
        QVERIFY(!results.find("Text3(0)")->isEnabled());
        QVERIFY(results.find("Text1(0)")->isEnabled());
        QTest::mouseClick(results.find("Text1(4)"), Qt::LeftButton);
        QTest::mouseClick(results.button("Command1"), Qt::LeftButton);
        QTest::mouseClick(results.button("Command2"), Qt::LeftButton);
        QCOMPARE(results.host.reviews, QList<int>{4});
        QCOMPARE(results.host.prints, 1);
        QCOMPARE(results.host.ends, 1);
    }

    // Every cell reads as a white box in a grey line, and the cells that take no clicks keep
    // black text: the candidate is reading a result, not a greyed-out control.
    void resultCellsLook() {
        Results results(answers(1, 0, 0));
        results.window->gradeExam();
        const QImage image = results.window->grab().toImage();
        for (const char* name : {"Text2(0)", "Text1(0)", "Text3(27)", "Text3(54)"}) {
            const QRect box = results.find(name)->geometry();
            // Both corners of each cell are the grey edge colour 0xA0A0A0. A point two pixels
            // inside the top-right corner must be white.
            QCOMPARE(image.pixelColor(box.topLeft()), QColor(0xA0, 0xA0, 0xA0));
            QCOMPARE(image.pixelColor(box.bottomRight()), QColor(0xA0, 0xA0, 0xA0));
            QCOMPARE(image.pixelColor(box.right() - 2, box.top() + 2), QColor(Qt::white));
        }
        // Row 0's result cell, Text3(27), shrunk by one pixel to leave out its grey edge.
        const QRect result = results.find("Text3(27)")->geometry().adjusted(1, 1, -1, -1);
        int darkest = 255;
        for (int y = result.top(); y <= result.bottom(); ++y) {
            for (int x = result.left(); x <= result.right(); ++x)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        }
        // Disabled cells keep black text: some text pixel must be darker than grey 0x30.
        QVERIFY2(darkest < 0x30, qPrintable(QString("darkest text pixel %1").arg(darkest)));
    }
};

// QTEST_MAIN creates the application the window and dialog tests need and runs every private slot
// as a test.
QTEST_MAIN(ResultsTest)
#include "tst_results.moc"
