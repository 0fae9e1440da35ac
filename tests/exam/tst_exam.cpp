/*
 * Qt Test suite that drives an ExamWindow through the Exam fixture: each slot builds a fresh
 * window from generated questions, clicks its named controls, and checks labels, geometry,
 * colours, timers and the shared ExamState behind it. Refused actions are observed through the
 * recorded message texts in exam.messages, and every click that brings the floating windows
 * forward is counted in exam.host.restacks. Timers are never left to run; tests call flashTick and
 * examClockTick directly, so each step is deterministic. Label16 and Label18 start the exam,
 * Label21 and Label20 move forward and back, and Label22 toggles the tag on the current slot.
 */
#include "exam/TagsPendingDialog.h"
#include "platform/AnsiText.h"
#include "platform/Errors.h"
#include "platform/TreeMap.h"
#include "support/ExamFixture.h"

#include <QTest>

using namespace examtrainer;
using namespace examtrainer::testing;

// Each private slot is a separate test case, and the _data slots feed rows to the slot of the same
// name without the suffix.
class ExamTest : public QObject {
    Q_OBJECT
private slots:
    // After load, and before any click, the window has its design size and caption texts, the
    // flash timer runs and the exam clock is still idle.
    void theLoadPreparesTheWindow() {
        Exam exam(plain(20));
        QCOMPARE(exam.window->objectName(), QString("Form1"));
        QVERIFY(exam.window->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(exam.window->size(), QSize(twipsToPixels(12000), twipsToPixels(9000)));
        QCOMPARE(exam.label("Text2"), QString("Radio Aids"));
        QCOMPARE(exam.label("Label5"), QString("40"));
        QCOMPARE(exam.label("Text3"),
                 QString("Start the test by clicking the flashing green start button. "));
        // The grid always has 96 boxes, but only the first totalPoints of them are enabled and
        // numbered. Here boxes 21 to 96 are disabled and blank.
        for (int i = 0; i < 96; ++i) {
            QCOMPARE(exam.grid(i)->isEnabled(), i < 20);
            QCOMPARE(exam.grid(i)->text(), i < 20 ? QString::number(i + 1) : QString());
        }
        // Boxes stack 32 to a column, 240 twips apart from a top of 360. Box 7 sits in the first
        // column at 480 twips, on row 7.
        QCOMPARE(exam.grid(7)->geometry(), twipsRect(480, 360 + 240 * 7, 375, 285));
        // Box 40 is 40 - 32 = 8 rows into the second column, which lies 360 twips to the right of
        // the first.
        QCOMPARE(exam.grid(40)->geometry(), twipsRect(840, 360 + 240 * 8, 375, 285));
        QCOMPARE(exam.find("Label16")->geometry(), twipsRect(9360, 7440, 1095, 495));
        QCOMPARE(exam.find("Command3")->geometry(), twipsRect(8520, 5520, 615, 975));
        QVERIFY(exam.window->flashTimer().isActive());
        QCOMPARE(exam.window->flashTimer().interval(), 300);
        QVERIFY(!exam.window->examClock().isActive());
        QCOMPARE(exam.state->totalPoints, 20);
        QCOMPARE(exam.state->currentSlot, int16_t(0));
    }

    // Every action before start is refused with one message per click. Each of the five refused
    // clicks still restacks the floating windows, giving a count of 5.
    void beforeStartNothingIsShownAndEverythingIsRefused() {
        Exam exam(plain(3));
        QCOMPARE(exam.find<QTextEdit>("RichTextBox1")->toPlainText(), QString());
        QCOMPARE(exam.boxTexts(), QStringList({"", "", "", ""}));
        QCOMPARE(exam.label("Label4"), QString("1"));
        exam.click(exam.button('b'));
        exam.click("Label21");
        exam.click("Label20");
        exam.click("Label22");
        exam.click(exam.grid(2));
        QCOMPARE(exam.messages.shown, QStringList(5, "Please click 'Start' to proceed."));
        // A refused answer, move or tag leaves the slot's chosen letter, the current slot, the tag
        // state and the grid box unchanged.
        QVERIFY(exam.state->slotChosenLetter[0].empty());
        QCOMPARE(exam.state->currentSlot, int16_t(0));
        QCOMPARE(exam.state->slotTagState[0], int16_t(0));
        QCOMPARE(exam.grid(2)->text(), QString("3"));
        QCOMPARE(backgroundOf(exam.grid(2)), windowBackground());
        QCOMPARE(exam.host.restacks, 5);
    }

    // Either start control begins the exam; once it has started, both of them are refused.
    void startShowsTheFirstQuestionAndRunsTheClock() {
        std::vector<Question> questions = plain(2);
        // Label8 shows the points of the question on show, so giving question 1 three points tells
        // it apart from the default.
        questions[0].points = "3";
        Exam exam(questions);
        exam.click("Label18");
        QCOMPARE(exam.find<QTextEdit>("RichTextBox1")->toPlainText(), QString("Question 1"));
        QCOMPARE(exam.boxTexts(), QStringList({"a 1", "b 1", "c 1", "d 1"}));
        QCOMPARE(backgroundOf(exam.grid(0)), kCyan);
        QCOMPARE(exam.label("Label4"), QString("1"));
        QCOMPARE(exam.label("Label8"), QString("3"));
        QCOMPARE(exam.label("Label5"), QString("8"));
        QVERIFY(exam.window->examClock().isActive());
        // The exam clock ticks every 7500 ms on a precise timer, once started.
        QCOMPARE(exam.window->examClock().interval(), 7500);
        QCOMPARE(exam.window->examClock().timerType(), Qt::PreciseTimer);

        exam.click("Label16");
        exam.click("Label18");
        QCOMPARE(exam.messages.shown, QStringList(2, "The exam has already started "));
    }

    // Each flashTick swaps both start controls between their design colour and green. The ticks go
    // green, design, then green again, and after start the next ticks leave the design colour in
    // place.
    void startControlsFlashUntilStart() {
        Exam exam(plain(1));
        // The colour value is in BGR byte order, as bgrColor reads it.
        const QColor design = bgrColor(0x0000C000);
        QCOMPARE(backgroundOf(exam.find("Label16")), design);
        exam.window->flashTick();
        QCOMPARE(backgroundOf(exam.find("Label16")), kGreen);
        QCOMPARE(backgroundOf(exam.find("Label18")), kGreen);
        exam.window->flashTick();
        QCOMPARE(backgroundOf(exam.find("Label18")), design);
        exam.window->flashTick();
        exam.click("Label16");
        exam.window->flashTick();
        QCOMPARE(backgroundOf(exam.find("Label16")), design);
        exam.window->flashTick();
        QCOMPARE(backgroundOf(exam.find("Label16")), design);
    }

    // Rows give the key letter, the letter where the correct answer is to appear, and the expected
    // box texts. The key's answer and the answer in the shown box trade places, and the other
    // boxes keep theirs. With key a and shown c, box c holds "a 1" and box a holds "c 1"; when
    // both letters are equal, nothing moves.
    void correctAnswerPlacement_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("L c, K a") << "a"
                                  << "c" << QStringList{"c 1", "b 1", "a 1", "d 1"};
        QTest::newRow("L = K = b") << "b"
                                   << "b" << QStringList{"a 1", "b 1", "c 1", "d 1"};
        QTest::newRow("L d, K b") << "b"
                                  << "d" << QStringList{"a 1", "d 1", "c 1", "b 1"};
    }
    void correctAnswerPlacement() {
        QFETCH(QString, key);
        QFETCH(QString, shown);
        QFETCH(QStringList, boxes);
        Question q;
        q.key = key.toStdString();
        // The shown letter is a single char, taken from the first byte of the row value.
        q.shown = shown.toLatin1()[0];
        Exam exam({q});
        exam.click("Label16");
        QCOMPARE(exam.boxTexts(), boxes);
        // The letter where the correct answer was placed is recorded per slot, for later grading
        // and review.
        QCOMPARE(exam.state->slotShownCorrectLetter[0], shown.toStdString());
    }

    void aFaultyKeyLeavesItsBoxAsItWas() {
        // An upper-case key matches none of the lower-case box letters.
        Question capital;
        capital.key = "B";
        capital.shown = 'c';
        // A default question comes first, so its texts are already in the boxes when the faulty
        // one is shown.
        Exam exam({Question{}, capital});
        exam.click("Label16");
        exam.click("Label21");
        // No box matches the key: box c keeps question 1's answer, the others show their own.
        QCOMPARE(exam.boxTexts(), QStringList({"a 2", "b 2", "c 1", "d 2"}));
    }

    // Display cuts a text to tree::kDisplayedTextLimit characters and adds an ellipsis (U+2026).
    // The slot texts in the state stay whole.
    void longTextsShowTheirBeginning() {
        Exam exam(plain(1));
        // A 10 MiB question text checks that a very long text is cut as well.
        const std::string question(10 * 1024 * 1024, 'q');
        // An answer just four characters over the limit is enough to be cut.
        const std::string answer = std::string(tree::kDisplayedTextLimit, 'b') + "tail";
        // The texts are written into the state before start, so the first question shown reads
        // them.
        exam.state->slotQuestionText[0] = question;
        exam.state->slotAnswerTextB[0] = answer;
        exam.click("Label16");
        const QString cut = QString(qsizetype(tree::kDisplayedTextLimit), 'q') + QChar(0x2026);
        QCOMPARE(exam.find<QTextEdit>("RichTextBox1")->toPlainText(), cut);
        QCOMPARE(exam.box('b')->toPlainText(),
                 QString(qsizetype(tree::kDisplayedTextLimit), 'b') + QChar(0x2026));
        // Grading and review read the whole texts.
        QCOMPARE(exam.state->slotQuestionText[0].size(), question.size());
        QCOMPARE(exam.state->slotAnswerTextB[0], answer);
    }

    // The first question has three answers, so d is hidden, and boxes a to c grow to about 1300
    // twips tall, from a top of 3600. The second question restores four rows of 975 twips, 960
    // apart. The third lacks answer c, so its button is disabled.
    void threeAndFourAnswerLayouts() {
        Question three;
        three.threeAnswers = true;
        three.shown = 'c';
        Question noC;
        noC.noAnswerC = true;
        noC.threeAnswers = true;
        Exam exam({three, Question{}, noC});
        exam.click("Label16");
        QVERIFY(!exam.box('d')->isVisible());
        QVERIFY(!exam.button('d')->isVisible());
        QCOMPARE(exam.box('a')->geometry(), twipsRect(1920, 3600, 6615, 1335));
        QCOMPARE(exam.box('b')->geometry(), twipsRect(1920, 4900, 6615, 1300));
        QCOMPARE(exam.box('c')->geometry(), twipsRect(1920, 6200, 6615, 1300));
        QCOMPARE(exam.button('a')->geometry(), twipsRect(8520, 3600, 615, 1300));
        QCOMPARE(exam.button('c')->geometry(), twipsRect(8520, 6200, 615, 1300));
        QVERIFY(exam.button('c')->isEnabled());

        exam.click("Label21");
        QVERIFY(exam.box('d')->isVisible());
        QVERIFY(exam.button('d')->isVisible());
        for (char c : {'a', 'b', 'c', 'd'}) {
            // For c this gives 3600 + 960 * 2 = 5520, the same place that the load test expects
            // for Command3.
            const int top = 3600 + 960 * (c - 'a');
            QCOMPARE(exam.box(c)->geometry(), twipsRect(1920, top, 6615, 975));
            QCOMPARE(exam.button(c)->geometry(), twipsRect(8520, top, 615, 975));
        }

        exam.click("Label21");
        QVERIFY(!exam.button('c')->isEnabled());
    }

    // The chosen answer box turns green with blue text, and the other boxes stay white with
    // button-text colour. A click on any button while an answer is held withdraws it instead of
    // switching, and the click after that records the new letter. None of this brings up a
    // message.
    void answeringWithdrawingAndReanswering() {
        Exam exam(plain(2));
        exam.click("Label16");
        exam.click(exam.button('b'));
        QCOMPARE(exam.state->slotChosenLetter[0], std::string("b"));
        QCOMPARE(backgroundOf(exam.box('b')), kGreen);
        QCOMPARE(textColourOf(exam.box('b')), kBlue);
        for (char c : {'a', 'c', 'd'}) {
            QCOMPARE(backgroundOf(exam.box(c)), kWhite);
            QCOMPARE(textColourOf(exam.box(c)), buttonText());
        }
        // The box of the question on show turns green at once.
        QCOMPARE(backgroundOf(exam.grid(0)), kGreen);

        // A click on d while b is held clears the answer and returns both the box and the grid
        // cell to their plain colours.
        exam.click(exam.button('d'));
        QVERIFY(exam.state->slotChosenLetter[0].empty());
        QCOMPARE(backgroundOf(exam.box('b')), kWhite);
        QCOMPARE(backgroundOf(exam.grid(0)), windowBackground());

        exam.click(exam.button('d'));
        QCOMPARE(exam.state->slotChosenLetter[0], std::string("d"));
        QCOMPARE(backgroundOf(exam.box('d')), kGreen);
        QVERIFY(exam.messages.shown.isEmpty());
    }

    // Answered slots are green, the current slot is cyan, and any other slot has the window
    // background. Clicking a grid box jumps straight to that slot.
    void movingRecoloursTheGrid() {
        Exam exam(plain(20));
        exam.click("Label16");
        exam.click(exam.button('a'));
        exam.click("Label21");
        QCOMPARE(backgroundOf(exam.grid(0)), kGreen);
        QCOMPARE(backgroundOf(exam.grid(1)), kCyan);
        QCOMPARE(exam.label("Label4"), QString("2"));
        exam.click(exam.grid(5));
        QCOMPARE(backgroundOf(exam.grid(1)), windowBackground());
        QCOMPARE(backgroundOf(exam.grid(5)), kCyan);
        QCOMPARE(exam.find<QTextEdit>("RichTextBox1")->toPlainText(), QString("Question 6"));
        exam.click(exam.grid(0));
        QCOMPARE(backgroundOf(exam.grid(0)), kCyan);
        QCOMPARE(backgroundOf(exam.box('a')), kGreen);
        // Going back from the first slot leaves the current slot at 0.
        exam.click("Label20");
        QCOMPARE(exam.state->currentSlot, int16_t(0));

        // Going forward from the last slot, 19 of 20, also stays put, and neither end shows a
        // message.
        exam.click(exam.grid(19));
        exam.click("Label21");
        QCOMPARE(exam.state->currentSlot, int16_t(19));
        exam.click(exam.grid(0));
        exam.click("Label20");
        QCOMPARE(exam.state->currentSlot, int16_t(0));
        QVERIFY(exam.messages.shown.isEmpty());
        // A disabled box takes no click.
        exam.click(exam.grid(20));
        QCOMPARE(exam.state->currentSlot, int16_t(0));
    }

    // A grid box shows its line and its number in its text colour, over its background.
    void gridBoxLook() {
        Exam exam(plain(12));
        exam.click("Label16");
        exam.click(exam.grid(11));
        exam.click("Label22");
        // The corner pixels give the border colour and pixel (2,2) the fill. The darkest grey
        // inside a 2-pixel margin shows whether any text was drawn, taking 0x60 as the cut-off.
        const auto look = [](const QImage& image) {
            int darkest = 255;
            for (int y = 2; y < image.height() - 2; ++y) {
                for (int x = 2; x < image.width() - 2; ++x)
                    darkest = std::min(darkest, qGray(image.pixel(x, y)));
            }
            return QStringList{image.pixelColor(0, 0).name(),
                               image.pixelColor(image.width() - 1, image.height() - 1).name(),
                               image.pixelColor(2, 2).name(), darkest < 0x60 ? "text" : "none"};
        };
        QCOMPARE(look(exam.grid(1)->grab().toImage()),
                 QStringList({"#000000", "#000000", windowBackground().name(), "text"}));
        // The tagged current box has a border in the tag red #c00000 and a cyan fill.
        QCOMPARE(look(exam.grid(11)->grab().toImage()),
                 QStringList({"#c00000", "#c00000", kCyan.name(), "text"}));
        // Box 13 lies past the 12 questions and draws no text, so only the text check is compared.
        QCOMPARE(look(exam.grid(12)->grab().toImage()).mid(3), QStringList({"none"}));
    }

    // Tagging appends "*" to the grid text, turns it bold in the tag colour and sets the slot's
    // tag state to 9. Clearing the tag restores the number and black text, and sets the tag state
    // to 8.
    void tags() {
        Exam exam(plain(12));
        exam.click("Label16");
        exam.click(exam.grid(11));
        exam.click("Label22");
        QCOMPARE(exam.grid(11)->text(), QString("12*"));
        QCOMPARE(textColourOf(exam.grid(11)), bgrColor(0x000000C0));
        QVERIFY(exam.grid(11)->font().bold());
        QCOMPARE(exam.state->slotTagState[11], int16_t(9));
        QCOMPARE(backgroundOf(exam.grid(11)), kCyan);
        exam.click("Label22");
        QCOMPARE(exam.grid(11)->text(), QString("12"));
        QCOMPARE(textColourOf(exam.grid(11)), QColor(Qt::black));
        QVERIFY(!exam.grid(11)->font().bold());
        QCOMPARE(exam.state->slotTagState[11], int16_t(8));

        // Recording an answer clears the tag; taking the answer back does not restore it.
        exam.click("Label22");
        exam.click(exam.button('c'));
        QCOMPARE(exam.grid(11)->text(), QString("12"));
        QCOMPARE(exam.state->slotTagState[11], int16_t(8));
        // Tagging again while the answer is held, then withdrawing the answer, leaves this new tag
        // in place.
        exam.click("Label22");
        exam.click(exam.button('c'));
        QCOMPARE(exam.grid(11)->text(), QString("12*"));
    }

    // Thirty-two clock ticks are enough to run out the time of a two-question exam, which disables
    // the grid.
    void tagMarksStayReadableAfterTheTimeOut() {
        Exam exam(plain(2));
        exam.click("Label16");
        exam.click("Label22");
        for (int tick = 0; tick < 32; ++tick)
            exam.window->examClockTick();
        QVERIFY(!exam.grid(0)->isEnabled());
        // Finish still refuses while tags are set: the disabled grid must show which ones.
        const QPalette palette = exam.grid(0)->palette();
        // The disabled role of the palette carries the tag colour, so a tagged box still reads red
        // once the grid is disabled.
        QCOMPARE(palette.color(QPalette::Disabled, QPalette::WindowText), bgrColor(0x000000C0));
        QCOMPARE(exam.grid(1)->palette().color(QPalette::Disabled, QPalette::WindowText),
                 QColor(Qt::black));
        QVERIFY(exam.grid(0)->font().bold());
        QCOMPARE(exam.grid(0)->text(), QString("1*"));
    }

    // With slots 4 and 8 tagged, the dialog's Cancel button only hides it and keeps the tags. Its
    // OK button, labelled "Cancel all Tags", hides it and clears every tag through the host.
    void tagsPendingDialog() {
        Exam exam(plain(10));
        exam.click("Label16");
        for (int slot : {3, 7}) {
            exam.click(exam.grid(slot));
            exam.click("Label22");
        }
        // The dialog only knows the TagsPendingHost interface, so this local host forwards
        // cancelAllTags to the exam window.
        struct Host : TagsPendingHost {
            ExamWindow* exam;
            explicit Host(ExamWindow* window) : exam(window) {}
            void cancelAllTags() override { exam->cancelAllTags(); }
        } host(exam.window.get());
        TagsPendingDialog dialog(host);
        QCOMPARE(dialog.objectName(), QString("Dialog2"));
        QCOMPARE(dialog.windowTitle(), QString("Dialog Caption"));
        QCOMPARE(dialog.size(), QSize(twipsToPixels(3960), twipsToPixels(2595)));
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(exam.grid(3)->text(), QString("4*"));
        QCOMPARE(exam.state->slotTagState[7], int16_t(9));

        dialog.show();
        auto* cancelTags = dialog.findChild<QPushButton*>("OKButton");
        QCOMPARE(cancelTags->text(), QString("Cancel all Tags"));
        QTest::mouseClick(cancelTags, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(exam.grid(3)->text(), QString("4"));
        QCOMPARE(exam.grid(7)->text(), QString("8"));
        QCOMPARE(exam.state->slotTagState[3], int16_t(8));
    }

    // With 101 questions, the slots past the 96 grid boxes have no box of their own. Grid 96 is
    // slot 95, and five forward moves reach slot 100, which Label4 shows as 101.
    void questionsPastTheNumberedGrid() {
        Exam exam(plain(101));
        for (int i : {75, 95})
            QCOMPARE(exam.grid(i)->text(), QString::number(i + 1));
        exam.click("Label16");
        exam.click(exam.grid(80));
        exam.click("Label22");
        QCOMPARE(exam.grid(80)->text(), QString("81*"));
        exam.click(exam.grid(95));
        for (int i = 0; i < 5; ++i)
            exam.click("Label21");
        QCOMPARE(exam.state->currentSlot, int16_t(100));
        QCOMPARE(exam.label("Label4"), QString("101"));
        exam.click("Label22");
        // Tagging and answering slot 100 still update its tag state, even though it has no grid
        // box.
        QCOMPARE(exam.state->slotTagState[100], int16_t(9));
        exam.click(exam.button('a'));
        QCOMPARE(exam.state->slotTagState[100], int16_t(8));
        // Slot 100 is the last one, so moving forward stays there.
        exam.click("Label21");
        QCOMPARE(exam.state->currentSlot, int16_t(100));
        exam.click("Label22");
        // cancelAllTags clears both the boxless slot 100 and the grid box of slot 80.
        exam.window->cancelAllTags();
        QCOMPARE(exam.state->slotTagState[100], int16_t(8));
        QCOMPARE(exam.grid(80)->text(), QString("81"));
    }

    // The window is maximised only when the screen is exactly 12000 twips wide; one twip either
    // way leaves it unmaximised.
    void screenMeasure_data() {
        QTest::addColumn<int>("twips");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("12000") << 12000 << true;
        QTest::newRow("11999") << 11999 << false;
        QTest::newRow("12001") << 12001 << false;
    }
    void screenMeasure() {
        QFETCH(int, twips);
        QFETCH(bool, maximised);
        Exam exam(plain(1), twips);
        // The measured width is stored in the state whether or not the window maximises.
        QCOMPARE(exam.state->screenWidthTwips, twips);
        QCOMPARE(bool(exam.window->windowState() & Qt::WindowMaximized), maximised);
    }

    // The state is filled by hand for one slot of bank B, and the data tree then loses that
    // question's answer c file. Loading must throw DataError before the flash timer starts.
    void aMissingTextFailsTheLoad() {
        DataTree tree;
        tree.texts("B", 1, "Q", {"a", "b", "c", "d"}, "a");
        tree.remove("QuestionSet\\B\\Ansc\\Answerc0.txt");
        RecordingMessages messages;
        RecordingHost host;
        FixedScreen screen;
        // The scripted random source supplies a single value for the load to draw on.
        ScriptedRandom random({0.1});
        auto state = std::make_unique<ExamState>();
        state->slotLevel[0] = "Low";
        state->slotPoints[0] = "1";
        state->slotBank[0] = "B";
        state->slotQuestionNumber[0] = 1;
        ExamWindow window(*state, HostServices{&messages, &random, &screen}, host);
        QVERIFY_THROWS_EXCEPTION(DataError, window.load("T"));
        QVERIFY(!window.flashTimer().isActive());
    }

    // Every part of the window that has no work of its own brings the floating windows back in
    // front when clicked, and does nothing else.
    void clicksOnTheWindowRestack_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("the window itself") << "Form1";
        for (const char* name :
             {"Label1",       "Label2",       "Label3",       "Label4",       "Label5",
              "Label6",       "Label7",       "Label8",       "Label9",       "Label10",
              "Label11",      "Label12",      "Label13",      "Label14",      "Label15",
              "Text1",        "Text2",        "Text4",        "Text5",        "Text6",
              "Picture1",     "Picture2",     "Picture3",     "Picture4",     "Picture5",
              "Picture6",     "Picture7",     "Picture8",     "RichTextBox1", "RichTextBox2",
              "RichTextBox3", "RichTextBox4", "RichTextBox5", "ProgressBar1"})
            QTest::newRow(name) << name;
    }
    void clicksOnTheWindowRestack() {
        QFETCH(QString, control);
        Exam exam(plain(1));
        const int before = exam.host.restacks;
        if (control == "Form1") {
            // The window is clicked at (2, 300), not on any child control.
            QTest::mouseClick(exam.window.get(), Qt::LeftButton, {}, QPoint(2, 300));
        } else if (auto* text = exam.window->findChild<QTextEdit*>(control)) {
            QTest::mouseClick(text->viewport(), Qt::LeftButton);
        } else {
            QWidget* widget = exam.find(control);
            QVERIFY(widget);
            QTest::mouseClick(widget, Qt::LeftButton);
        }
        // The click restacks the floating windows exactly once, shows no message and leaves the
        // exam unstarted.
        QCOMPARE(exam.host.restacks, before + 1);
        QVERIFY(exam.messages.shown.isEmpty());
        QCOMPARE(exam.state->examStarted, int16_t(0));
    }
};

// QTEST_MAIN supplies main() for this test class. The moc include is needed because a Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(ExamTest)
#include "tst_exam.moc"
