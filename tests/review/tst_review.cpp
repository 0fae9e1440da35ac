/*
 * Qt Test suite for the review window opened from the graded results, the figure lists of the exam
 * and review windows, the figure viewer, the refusal of keys and the stacking of the floating
 * windows. The Review fixture builds a graded test of bank Met, opens its windows and clicks
 * result rows to open the reference window. The Viewer fixture puts a figure window over a data
 * tree and exam state of its own. Each test builds a fresh fixture, acts through clicks, picks and
 * key events, and checks widget text, files on disk and fields of the shared ExamState.
 */
#include "app/WindowRegistry.h"
#include "platform/AnsiText.h"
#include "platform/DataFile.h"
#include "platform/TreeMap.h"
#include "results/FinishConfirmDialog.h"
#include "results/ResultsWindow.h"
#include "review/FigureStore.h"
#include "review/FigureWindow.h"
#include "review/ReferenceWindow.h"
#include "support/BankFolders.h"
#include "support/ExamFixture.h"
#include "support/ProgramFixture.h"
#include "support/RaiseRecorder.h"
#include "support/RecordingPictures.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using namespace examtrainer;
using namespace examtrainer::testing;

namespace {

// Narrows the question number to the 16-bit type referenceFolder takes; the numbers used here are
// small enough to pass unchanged.
std::string refs(const std::string& bank, int number) {
    return tree::referenceFolder(bank, static_cast<int16_t>(number));
}

// Collects only the item texts, not the caption in the edit line, which the tests read separately
// through currentText.
QStringList entriesOf(const QComboBox* box) {
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

// Reads the first count names of the table, so count must stay within the table's size.
QStringList firstNames(const FigureNameTable& names, int count) {
    QStringList first;
    for (int i = 0; i < count; ++i)
        first << QString::fromStdString(names[static_cast<std::size_t>(i)]);
    return first;
}

// The result of open is not checked: a file that cannot be opened reads as an empty string.
std::string fileBytes(const DataTree& tree, const std::string& treePath) {
    QFile file(tree.hostPath(treePath));
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}

// setCurrentIndex alone does not emit activated, the signal of a user's pick that the windows
// react to, so it is emitted here by hand.
void pick(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// sendEvent delivers synchronously and straight to the given widget, whatever has focus, so even
// key code 0 reaches it.
void pressKey(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// A graded test of one-point questions of bank Met in slot order: question n reads "Question n"
// with answers "a n" .. "d n", key a shown at a, and the background text "Comment n".
struct Review : GradedTestFixture {
    // Question i + 1 goes into slot i with one point, so totalPoints equals count. openWindows
    // comes last, once all files and slots are in place.
    explicit Review(int count) {
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i + 1);
            tree.texts("Met", i + 1, "Question " + n, {"a " + n, "b " + n, "c " + n, "d " + n},
                       "a");
            tree.write(refs("Met", i + 1) + "Comments.txt", "Comment " + n + "\r\n");
            slot(i, "Met", i + 1, "1", "a");
        }
        state->totalPoints = count;
        state->passMarkPercent = 75;
        openWindows();
    }
    // Grades the exam on first use so the results window exists; later calls reuse the same
    // window.
    ResultsWindow* results() {
        if (!windows->resultsWindow())
            windows->gradeExam();
        return windows->resultsWindow();
    }
    // The data rows pair row 0 of the third page with slot 54, that is 27 rows per page: 2 × 27 +
    // 0.
    void nextPage() {
        QTest::mouseClick(results()->findChild<QWidget*>("Command3"), Qt::LeftButton);
    }
    // Clicks the row control on the page currently shown, so page turns must come first.
    void review(int row) {
        QTest::mouseClick(results()->findChild<QWidget*>(QStringLiteral("Text1(%1)").arg(row)),
                          Qt::LeftButton);
    }
    ReferenceWindow* window() { return windows->referenceWindow(); }
    // A missing control ends the whole run with qFatal instead of returning null to the test.
    template <typename T = QWidget> T* find(const char* name) {
        T* widget = window()->findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    QString view(const char* name) { return find<QTextEdit>(name)->toPlainText(); }
    QString sentence(const char* name) { return find<QLineEdit>(name)->text(); }
    // The four answer boxes in order, a to d.
    QStringList answers() {
        return {view("RichTextBox4"), view("RichTextBox5"), view("RichTextBox6"),
                view("RichTextBox7")};
    }
    QComboBox* list(const char* name) { return find<QComboBox>(name); }
    // The window is removed through deferred deletion, so posted DeferredDelete events are flushed
    // to make it gone before the next check.
    void closeReview() {
        QTest::mouseClick(find("Command1"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// A figure window over a figure store of its own.
struct Viewer {
    DataTree tree;
    RecordingMessages messages;
    FixedScreen screen;
    RecordingPictures pictures;
    // Held by pointer so the window below can bind to a state that stays at one address.
    std::unique_ptr<ExamState> state = std::make_unique<ExamState>();
    // Members are built in declaration order, so the tree, recorders and state exist before the
    // window that takes them, and the window is destroyed first.
    FigureWindow window{
        *state, HostServices{.messages = &messages, .screen = &screen, .pictures = &pictures},
        nullptr};

    void store(const std::string& name, const std::string& bytes) { tree.figure(name, bytes); }
    std::string stored(const std::string& name) { return fileBytes(tree, tree::figureFile(name)); }
    // Writes the name into entry 0 of the exam list's names, then shows that entry.
    void show(const std::string& name) {
        state->questionFigureNames[0] = name;
        window.showFigure(FigureList::Exam, 0);
    }
    QLabel* image() { return window.findChild<QLabel*>("Image1"); }
};

const QString kNoReference = QStringLiteral("There is no refference for this question.");

} // namespace

class ReviewTest : public QObject {
    Q_OBJECT
private slots:
    // The review window.

    void aRowReviewsTheSlotOfItsPage_data() {
        // One data row per case: how many questions the test has, how many pages to turn, which
        // row to click and the 0-based slot it must review.
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("slot");
        // Sixty questions, two page turns, then row 0 reviews slot 54, question 55.
        QTest::newRow("row 0 of the third page") << 60 << 2 << 0 << 54;
        QTest::newRow("row 26 of the first page") << 30 << 0 << 26 << 26;
    }
    void aRowReviewsTheSlotOfItsPage() {
        QFETCH(int, questions);
        QFETCH(int, page);
        QFETCH(int, row);
        QFETCH(int, slot);
        Review review(questions);
        for (int p = 0; p < page; ++p)
            review.nextPage();
        review.review(row);
        QVERIFY(review.messages.shown.isEmpty());
        QCOMPARE(review.state->reviewSlot, int16_t(slot));
        QVERIFY(review.window()->isVisible());
        QCOMPARE(review.window()->objectName(), QString("Form3"));
        // The window size is given in twips and converted, as are the control geometries.
        QCOMPARE(review.window()->size(), QSize(twipsToPixels(15405), twipsToPixels(9060)));
        // Slots count from 0 but questions from 1, so slot 54 shows "Question 55".
        const QString n = QString::number(slot + 1);
        QCOMPARE(review.view("RichTextBox3"), "Question " + n);
        QCOMPARE(review.view("RichTextBox2"), "Comment " + n);
        QCOMPARE(review.answers(), QStringList({"a " + n, "b " + n, "c " + n, "d " + n}));
        // No letter was chosen in the fixture, so the unanswered sentence shows, and key a was
        // shown at a.
        QCOMPARE(review.sentence("Text1"), QString("You did not answer this question."));
        QCOMPARE(review.sentence("Text2"), QString("The correct answer is: (a)"));
        QCOMPARE(review.find("Combo2")->geometry(), twipsRect(11280, 8520, 3855, 390));
    }

    void aQuestionWithoutReferenceCannotBeReviewed_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("an empty row") << "empty row";
        QTest::newRow("no Comments.txt") << "no comments";
        QTest::newRow("an empty Comments.txt") << "empty comments";
        QTest::newRow("a question file missing") << "no question";
    }
    // Row 1 reviews question 2. Each fault takes away what a review needs: a row past the three
    // questions, or the comments file of question 2 removed or empty, or a question file removed.
    void aQuestionWithoutReferenceCannotBeReviewed() {
        QFETCH(QString, fault);
        Review review(3);
        int row = 1;
        if (fault == "empty row")
            row = 5;
        else if (fault == "no comments")
            review.tree.remove(refs("Met", 2) + "Comments.txt");
        else if (fault == "empty comments")
            review.tree.write(refs("Met", 2) + "Comments.txt", "");
        else
            review.tree.remove("QuestionSet\\Met\\Ques\\Question1.txt");
        review.review(row);
        QCOMPARE(review.messages.shown, QStringList{kNoReference});
        // The window may never have been made, or made and left hidden.
        QVERIFY(!review.window() || !review.window()->isVisible());
    }

    void theAnswersStandAsTheExamShowedThem_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("yours");
        QTest::addColumn<QString>("correct");
        // The answer text b ends in box d and box b takes d's text, so the boxes show the order
        // the exam showed; the correct letter is the shown one, d.
        QTest::newRow("key b shown at d, answered d")
            << "b"
            << "d"
            << "d" << QStringList{"a 1", "d 1", "c 1", "b 1"} << "Your answer was: (d)"
            << "The correct answer is: (d)";
        QTest::newRow("key shown at its own letter, unanswered")
            << "c"
            << "c"
            << "" << QStringList{"a 1", "b 1", "c 1", "d 1"} << "You did not answer this question."
            << "The correct answer is: (c)";
        // With a capital key no box receives the key's text, and the shown box c stays empty.
        QTest::newRow("a capital key leaves the shown box unwritten")
            << "B"
            << "c"
            << "a" << QStringList{"a 1", "b 1", "", "d 1"} << "Your answer was: (a)"
            << "The correct answer is: (c)";
    }
    void theAnswersStandAsTheExamShowedThem() {
        QFETCH(QString, key);
        QFETCH(QString, shown);
        QFETCH(QString, chosen);
        QFETCH(QStringList, boxes);
        QFETCH(QString, yours);
        QFETCH(QString, correct);
        Review review(1);
        // The letters are set after the fixture is built and before the review reads them.
        review.state->slotKeyLetter[0] = key.toStdString();
        review.state->slotShownCorrectLetter[0] = shown.toStdString();
        review.state->slotChosenLetter[0] = chosen.toStdString();
        review.review(0);
        QCOMPARE(review.answers(), boxes);
        QCOMPARE(review.sentence("Text1"), yours);
        QCOMPARE(review.sentence("Text2"), correct);
        // In every row reviewAnswerTextB holds the text of answer b, wherever it was shown.
        QCOMPARE(review.state->reviewAnswerTextB, std::string("b 1"));
    }

    void theBackgroundTextIsTheFirstField_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("shown");
        // Only the first comma-separated field of Comments.txt is shown: an unquoted comma ends
        // it, quotes keep commas, and a quoted field may run over lines, its CRLF shown as a
        // newline.
        QTest::newRow("an unquoted comma cuts it")
            << QByteArray("Fronts, and more\r\n") << "Fronts";
        QTest::newRow("a quoted comma stays")
            << QByteArray("\"Fronts, and more\",x\r\n") << "Fronts, and more";
        QTest::newRow("a quoted text over two lines")
            << QByteArray("\"Warm front.\r\nCold front.\"\r\n") << "Warm front.\nCold front.";
    }
    void theBackgroundTextIsTheFirstField() {
        QFETCH(QByteArray, file);
        QFETCH(QString, shown);
        Review review(1);
        review.tree.write(refs("Met", 1) + "Comments.txt", file.toStdString());
        review.review(0);
        QCOMPARE(review.view("RichTextBox2"), shown);
    }

    void theFigureListsAreFilledWhenTheWindowIsMade() {
        Review review(2);
        // Question 1 has two question figures and one answer figure; question 2 has one question
        // figure and no answer list.
        review.tree.write(refs("Met", 1) + "FigArray.txt", figureList({"one", "two"}));
        review.tree.write(refs("Met", 1) + "AnsFigArray.txt", figureList({"answer"}));
        review.tree.write(refs("Met", 2) + "FigArray.txt", figureList({"three"}));
        // What the exam's list read last: the review's question list reads into the same table.
        for (int i = 0; i < 3; ++i)
            review.state->questionFigureNames[i] = "exam " + std::to_string(i);

        review.review(0);
        QCOMPARE(entriesOf(review.list("Combo1")), QStringList({"Fig.1", "Fig.2"}));
        QCOMPARE(review.list("Combo1")->currentText(), QString("Question Graphics"));
        QCOMPARE(entriesOf(review.list("Combo2")), QStringList{"Fig.1"});
        QCOMPARE(review.list("Combo2")->currentText(), QString("Answer Graphics"));
        // Reading a list fills twelve names, blanking those past the file's entries.
        QCOMPARE(firstNames(review.state->questionFigureNames, 12),
                 QStringList({"one", "two", "", "", "", "", "", "", "", "", "", ""}));
        QCOMPARE(firstNames(review.state->answerFigureNames, 2), QStringList({"answer", ""}));
        // A click on the caption opens the entries, as the arrow does.
        QTest::mouseClick(review.list("Combo1")->lineEdit(), Qt::LeftButton);
        QVERIFY(review.list("Combo1")->view()->isVisible());
        review.list("Combo1")->hidePopup();

        // A second review in the open window keeps the lists it was made with.
        review.review(1);
        QCOMPARE(review.view("RichTextBox3"), QString("Question 2"));
        QCOMPARE(entriesOf(review.list("Combo1")), QStringList({"Fig.1", "Fig.2"}));

        // Only a window made anew reads the lists again, here those of question 2.
        review.closeReview();
        QVERIFY(!review.window());
        review.review(1);
        QCOMPARE(entriesOf(review.list("Combo1")), QStringList{"Fig.1"});
        QCOMPARE(firstNames(review.state->questionFigureNames, 2), QStringList({"three", ""}));
        // No answer list: no entries, no caption, and the names of the last one read stay.
        QCOMPARE(entriesOf(review.list("Combo2")), QStringList{});
        QCOMPARE(review.list("Combo2")->currentText(), QString());
        QCOMPARE(firstNames(review.state->answerFigureNames, 1), QStringList{"answer"});
    }

    void aDoubleClickBringsTheReviewToTheFront() {
        Review review(1);
        review.review(0);
        RaiseRecorder recorder;
        recorder.watch(review.window());
        // A double click on the row of a review already open raises that window once.
        QTest::mouseDClick(review.results()->findChild<QWidget*>("Text1(0)"), Qt::LeftButton);
        QCOMPARE(recorder.raised.count(), 1);
    }

    // The figure lists.

    void figureListFiles_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("editText");
        QTest::addColumn<QStringList>("names");
        // Twelve "old" names mark which table entries a reading overwrites.
        const QStringList old(12, "old");
        // No file: no entries, no caption, and every old name stays.
        QTest::newRow("no file") << QByteArray() << QStringList{} << "" << old;
        // Eleven fields are read, so the twelfth name stays "old"; only filled names get entries.
        QTest::newRow("eleven lines, two filled")
            << QByteArray::fromStdString(figureList({"p", "q"})) << QStringList{"Fig.1", "Fig.2"}
            << "Graphic Figures"
            << QStringList{"p", "q", "", "", "", "", "", "", "", "", "", "old"};
        // Two lines overwrite only two names, and the test expects an empty caption.
        QTest::newRow("two lines") << QByteArray("p\r\nq\r\n") << QStringList{"Fig.1", "Fig.2"}
                                   << "" << QStringList{"p", "q"} + QStringList(10, "old");
        QStringList eleven;
        QStringList labels;
        for (int i = 1; i <= 11; ++i) {
            eleven << QStringLiteral("f%1").arg(i);
            labels << QStringLiteral("Fig.%1").arg(i);
        }
        // A twelfth field that could not even be read.
        QTest::newRow("twelve fields")
            << (eleven.join(',') + ",\"never closed").toLatin1() << labels << "Graphic Figures"
            << eleven + QStringList{"old"};
        // "p,,r" gives three fields and eight empty lines give eight more, eleven in all; entries
        // keep their field number, so the empty second field leaves a gap between Fig.1 and Fig.3.
        QTest::newRow("a gap") << QByteArray("p,,r\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n")
                               << QStringList{"Fig.1", "Fig.3"} << "Graphic Figures"
                               << QStringList{"p", "", "r", "", "", "", "", "", "", "", "", "old"};
    }
    void figureListFiles() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, entries);
        QFETCH(QString, editText);
        QFETCH(QStringList, names);
        Exam exam(plain(1));
        if (!file.isNull())
            exam.tree.write(refs("B", 1) + "FigArray.txt", file.toStdString());
        // fill clears the table past twelve entries before the first twelve are marked old.
        exam.state->questionFigureNames.fill(std::string());
        for (int i = 0; i < 12; ++i)
            exam.state->questionFigureNames[i] = "old";
        // Showing the question in the exam window loads its figure list.
        exam.click("Label16");
        auto* list = exam.find<QComboBox>("Combo1");
        QCOMPARE(entriesOf(list), entries);
        QCOMPARE(list->currentText(), editText);
        QCOMPARE(firstNames(exam.state->questionFigureNames, 12), names);
    }

    void everyLabelOpensThePictureItNames() {
        Exam exam(plain(1));
        exam.tree.write(refs("B", 1) + "FigArray.txt", "p,,r\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
        exam.click("Label16");
        // Entry 1 is Fig.3, and the pick names table position 2, not the entry's position.
        pick(exam.find<QComboBox>("Combo1"), 1);
        QCOMPARE(exam.host.figurePicks, (QList<QPair<FigureList, int>>{{FigureList::Exam, 2}}));
    }

    void theExamListFollowsTheQuestionOnShow() {
        Exam exam(plain(3));
        exam.tree.write(refs("B", 1) + "FigArray.txt", figureList({"one", "two"}));
        exam.tree.write(refs("B", 3) + "FigArray.txt", figureList({"three"}));
        auto* list = exam.find<QComboBox>("Combo1");
        // The list stays empty until a question is shown.
        QCOMPARE(list->count(), 0);
        QCOMPARE(list->currentText(), QString());

        exam.click("Label16");
        QCOMPARE(entriesOf(list), QStringList({"Fig.1", "Fig.2"}));
        // Tagging and answering leave the list as it is.
        exam.tree.write(refs("B", 1) + "FigArray.txt", figureList({"other"}));
        exam.click("Label22");
        exam.click(exam.button('a'));
        QCOMPARE(entriesOf(list), QStringList({"Fig.1", "Fig.2"}));

        // Filling the list from code is no click of the candidate's: one restack per move.
        const int restacks = exam.host.restacks;
        // Moving to question 2, which has no list file, empties the list and restacks once.
        exam.click("Label21");
        QCOMPARE(exam.host.restacks, restacks + 1);
        QCOMPARE(entriesOf(list), QStringList{});
        QCOMPARE(list->currentText(), QString());
        exam.click(exam.grid(2));
        QCOMPARE(entriesOf(list), QStringList{"Fig.1"});
        // Question 3's single name overwrites the table and blanks the next entry.
        QCOMPARE(firstNames(exam.state->questionFigureNames, 2), QStringList({"three", ""}));
        exam.click("Label20");
        QCOMPARE(entriesOf(list), QStringList{});
        exam.click("Label20");
        QCOMPARE(entriesOf(list), QStringList{"Fig.1"});
        // None of these fillings counts as a pick of a figure.
        QVERIFY(exam.host.figurePicks.isEmpty());
    }

    // The figure viewer.

    void aShownFigureIsMaskedAgain_data() {
        QTest::addColumn<bool>("masked");
        QTest::newRow("a masked file") << true;
        QTest::newRow("a file never masked") << false;
    }
    void aShownFigureIsMaskedAgain() {
        QFETCH(bool, masked);
        Viewer viewer;
        // The picture is decoded unmasked, while the stored file ends masked in both rows.
        const std::string picture = jpegPicture(40, 30);
        viewer.store("chart", masked ? maskedPicture(40, 30) : picture);
        viewer.show("chart");
        QCOMPARE(viewer.stored("chart"), maskedPicture(40, 30));
        QCOMPARE(viewer.pictures.decoded, std::vector<std::string>{picture});
        QVERIFY(viewer.window.isVisible());
        QCOMPARE(viewer.window.windowTitle(), QString("Figure"));
        QCOMPARE(viewer.window.notice(), QString());
        QCOMPARE(viewer.image()->pixmap().size(), QSize(40, 30));
        // Entry 0 of the exam list sets kind 1; the answer list of a review sets kind 0.
        QCOMPARE(viewer.state->figureChoice, std::string("0"));
        QCOMPARE(viewer.state->figureListKind, int16_t(1));
        QVERIFY(viewer.messages.shown.isEmpty());
    }

    void theWindowTakesThePictureSize() {
        Viewer viewer;
        viewer.store("chart", maskedPicture());
        // The recorded picture reports its size in twips: 4000 by 3000.
        viewer.pictures.widthTwips = 4000;
        viewer.pictures.heightTwips = 3000;
        const QPoint place = viewer.window.pos();
        viewer.show("chart");
        QCOMPARE(viewer.image()->geometry(), twipsRect(0, 0, 4000, 3000));
        // The window adds 20 twips of width and 500 of height to the picture, 4020 by 3500, and
        // keeps its place.
        QCOMPARE(viewer.window.size(), QSize(twipsToPixels(4020), twipsToPixels(3500)));
        QCOMPARE(viewer.window.pos(), place);
    }

    // Maximised, the window stands in the screen's corner; the next pick puts it back, at the
    // picture's size, where it stood before.
    void aMaximisedWindowGoesBackToItsPlace() {
        Viewer viewer;
        viewer.store("chart", maskedPicture());
        viewer.show("chart");
        viewer.window.move(200, 150);
        const QPoint place = viewer.window.geometry().topLeft();
        viewer.window.showMaximized();
        // Maximising goes through the window system, so the test waits up to two seconds for it.
        QVERIFY(QTest::qWaitFor([&] { return viewer.window.isMaximized(); }, 2000));
        viewer.show("chart");
        QVERIFY(!viewer.window.isMaximized());
        QCOMPARE(viewer.window.geometry().topLeft(), place);
        // The expected size counts 15 twips per pixel of the 40 by 30 picture plus the same
        // margins: 620 by 950 twips.
        QCOMPARE(viewer.window.size(),
                 QSize(twipsToPixels(40 * 15 + 20), twipsToPixels(30 * 15 + 500)));
    }

    // Return in a figure list's caption picks nothing and adds nothing to the entries.
    void returnInAFigureListAddsNoEntry() {
        Review review(1);
        review.tree.write(refs("Met", 1) + "FigArray.txt", figureList({"one"}));
        review.review(0);
        QComboBox* list = review.list("Combo1");
        QCOMPARE(entriesOf(list), QStringList{"Fig.1"});
        list->lineEdit()->setFocus();
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        QCOMPARE(entriesOf(list), QStringList{"Fig.1"});
        QCOMPARE(list->currentText(), QStringLiteral("Question Graphics"));
    }

    void aMinimisedWindowIsRestored() {
        Viewer viewer;
        viewer.store("chart", maskedPicture());
        viewer.show("chart");
        viewer.window.showMinimized();
        QVERIFY(viewer.window.isMinimized());
        // Showing a figure again brings a minimised window back and keeps it visible.
        viewer.show("chart");
        QVERIFY(!viewer.window.isMinimized());
        QVERIFY(viewer.window.isVisible());
    }

    void aFigureThatCannotBeShownIsLeftMasked_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<qint64>("length");
        // A file found unmasked ends masked, whether or not it holds a picture.
        QTest::addColumn<bool>("endsMasked");
        const QByteArray masked = QByteArray::fromStdString(maskedPicture());
        // In every row the window still opens, with a notice in place of the picture.
        QTest::newRow("missing") << QByteArray() << false
                                 << "Figure \"chart\" cannot be shown: its file is missing."
                                 << qint64(0) << false;
        QTest::newRow("read-only")
            << masked << true << "Figure \"chart\" cannot be shown: its file is read-only."
            << qint64(0) << false;
        // The file is grown one byte past the limit on a figure file's size.
        QTest::newRow("past the size of any figure file")
            << masked << false
            << "Figure \"chart\" cannot be shown: its file is larger than a figure file may be "
               "(32 MiB)."
            << qint64(tree::kFigureFileByteLimit) + 1 << false;
        QTest::newRow("two bytes")
            << QByteArray("aa") << false
            << "Figure \"chart\" cannot be shown: its file is damaged or is not a figure picture."
            << qint64(0) << false;
        QTest::newRow("a PNG")
            << QByteArray("\x89PNG\r\n\x1A\n rest of it") << false
            << "Figure \"chart\" cannot be shown: its file is damaged or is not a figure picture."
            << qint64(0) << false;
        QTest::newRow("masked, but no picture")
            << QByteArray("aaaa and then nothing of a picture") << false
            << "Figure \"chart\" cannot be shown: its file is not a JPEG picture." << qint64(0)
            << false;
        QTest::newRow("never masked, and no picture")
            << QByteArray("\xFF\xD8\xFF\xE0 and then nothing of a picture") << false
            << "Figure \"chart\" cannot be shown: its file is not a JPEG picture." << qint64(0)
            << true;
    }
    void aFigureThatCannotBeShownIsLeftMasked() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readOnly);
        QFETCH(QString, notice);
        QFETCH(qint64, length);
        QFETCH(bool, endsMasked);
        Viewer viewer;
        // A good figure stored beside the bad one must still show afterwards.
        viewer.store("other", jpegPicture());
        if (!bytes.isNull())
            viewer.store("chart", bytes.toStdString());
        if (length > 0)
            viewer.tree.resize("FigFiles\\chart.jpg", length);
        const QString chart = viewer.tree.hostPath("FigFiles\\chart.jpg");
        if (readOnly)
            QFile::setPermissions(chart, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // A snapshot of the whole folder before the show: the only change allowed is the masking
        // of a file found unmasked.
        auto expected = folderContents(viewer.tree.root());
        if (endsMasked)
            expected[QDir(viewer.tree.root()).relativeFilePath(chart)].replace(0, 4, "aaaa");

        viewer.show("chart");
        QCOMPARE(folderContents(viewer.tree.root()), expected);
        QCOMPARE(viewer.window.notice(), notice);
        QVERIFY(viewer.window.isVisible());
        QVERIFY(viewer.messages.shown.isEmpty());

        // The next figure shows as ever.
        viewer.show("other");
        QCOMPARE(viewer.window.notice(), QString());
        QCOMPARE(viewer.stored("other"), maskedPicture());
    }

    void aLongFigureNameIsCutInTheNotice() {
        Viewer viewer;
        // A name three times the displayed-text limit, cut by displayedText in the notice.
        const std::string name(3 * tree::kDisplayedTextLimit, 'x');
        viewer.show(name);
        QCOMPARE(viewer.window.notice(),
                 QStringLiteral("Figure \"%1\" cannot be shown: its file is "
                                "missing.")
                     .arg(displayedText(name)));
        // The cut keeps the notice under 1100 characters.
        QVERIFY(viewer.window.notice().size() < 1100);
    }

    void aPickInTheAnswerListShowsItsEntry() {
        Review review(1);
        // The answer list names two figures of different sizes, so the picture decoded tells which
        // one was shown.
        review.tree.write(refs("Met", 1) + "AnsFigArray.txt", figureList({"first", "second"}));
        review.tree.write("FigFiles\\first.jpg", maskedPicture(40, 30));
        review.tree.write("FigFiles\\second.jpg", maskedPicture(60, 20));
        review.review(0);
        auto& confirmation = review.windows->finishConfirmDialog();
        RaiseRecorder recorder;
        recorder.watch(&confirmation);

        pick(review.list("Combo2"), 1);
        FigureWindow* figure = review.windows->figureWindow();
        QVERIFY(figure && figure->isVisible());
        // The second entry is decoded unmasked, while its file on disk stays masked.
        QCOMPARE(review.pictures.decoded, std::vector<std::string>{jpegPicture(60, 20)});
        QCOMPARE(fileBytes(review.tree, "FigFiles\\second.jpg"), maskedPicture(60, 20));
        QCOMPARE(review.state->figureChoice, std::string("1"));
        QCOMPARE(review.state->figureListKind, int16_t(0));
        // A review list brings the figure to the front, and nothing else.
        recorder.watch(figure);
        pick(review.list("Combo2"), 0);
        QCOMPARE(recorder.raised, QStringList{"Form4"});
    }

    // Keys and stacking.

    void keysInTheMainWindows_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("messages");
        // Key code 0 brings no message; Shift or Ctrl alone, and keys in the question or answer
        // texts, bring one. An answer button and the figure list take keys without a message.
        QTest::newRow("key code 0") << "Form1" << 0 << 0;
        QTest::newRow("Shift alone") << "Form1" << int(Qt::Key_Shift) << 1;
        QTest::newRow("Ctrl alone") << "Form1" << int(Qt::Key_Control) << 1;
        QTest::newRow("the question text") << "RichTextBox1" << int(Qt::Key_A) << 1;
        QTest::newRow("an answer text") << "RichTextBox5" << int(Qt::Key_Left) << 1;
        QTest::newRow("an answer button") << "Command1" << int(Qt::Key_A) << 0;
        QTest::newRow("the figure list") << "Combo1" << int(Qt::Key_A) << 0;
    }
    void keysInTheMainWindows() {
        QFETCH(QString, target);
        QFETCH(int, key);
        QFETCH(int, messages);
        Exam exam(plain(1));
        exam.click("Label16");
        exam.messages.shown.clear();
        // "Form1" targets the main window itself.
        QWidget* widget = target == "Form1" ? exam.window.get() : exam.find(target);
        // Focus only reaches a widget in the active window, so the test waits for activation
        // first.
        exam.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(exam.window.get()));
        widget->setFocus();
        pressKey(widget, key);
        QCOMPARE(exam.messages.shown, QStringList(messages, "The keyboard is currently disabled."));
    }

    void everyKeyInTheFigureWindowIsRefused() {
        Viewer viewer;
        viewer.store("chart", maskedPicture());
        viewer.show("chart");
        pressKey(&viewer.window, Qt::Key_Escape);
        pressKey(&viewer.window, Qt::Key_Alt);
        // Each refused key shows the message once: two keys, two messages.
        QCOMPARE(viewer.messages.shown, QStringList(2, "The keyboard is currently disabled."));
    }

    void keysInTheReviewAndResultsWindows() {
        Review review(1);
        review.review(0);
        pressKey(review.find("RichTextBox2"), Qt::Key_PageDown);
        pressKey(review.window(), Qt::Key_Escape);
        pressKey(review.results(), Qt::Key_Space);
        // A key in the review's text, on the review window or on the results each shows the
        // message: three in all.
        QCOMPARE(review.messages.shown, QStringList(3, "The keyboard is currently disabled."));
        // The answer sentences are text boxes that take keys like any other.
        pressKey(review.find("Text1"), Qt::Key_Home);
        QCOMPARE(review.messages.shown.size(), 3);
        for (const char* name : {"RichTextBox2", "RichTextBox3", "RichTextBox4", "RichTextBox7"})
            QVERIFY(review.find<QTextEdit>(name)->isReadOnly());
    }

    void theRestackRaisesTheFigureThenTheConfirmation() {
        Review review(1);
        review.tree.write("FigFiles\\chart.jpg", maskedPicture());
        review.state->questionFigureNames[0] = "chart";
        FinishConfirmDialog& confirmation = review.windows->finishConfirmDialog();
        RaiseRecorder recorder;
        recorder.watch(&confirmation);
        // With no figure window only the confirmation is raised, and raising does not show it.
        review.windows->restackFloatingWindows();
        QCOMPARE(recorder.raised, QStringList{"Dialog1"});
        QVERIFY(!confirmation.isVisible());

        review.windows->showFigure(FigureList::Exam, 0);
        recorder.watch(review.windows->figureWindow());
        recorder.raised.clear();
        review.windows->restackFloatingWindows();
        // The figure window is raised first so the confirmation ends above it.
        QCOMPARE(recorder.raised, QStringList({"Form4", "Dialog1"}));
        // A pick in the exam's list restacks the same way, also without a selection.
        recorder.raised.clear();
        // Index -1 picks nothing, yet restacks the same way without decoding another picture.
        review.windows->showFigure(FigureList::Exam, -1);
        QCOMPARE(recorder.raised, QStringList({"Form4", "Dialog1"}));
        QVERIFY(!confirmation.isVisible());
        QCOMPARE(review.pictures.decoded.size(), std::size_t(1));

        // With the confirmation showing, a first pick still leaves it on top of the figure.
        review.windows->figureWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        review.windows->showFinishConfirmation(QStringLiteral("Are you sure?"));
        RaiseRecorder everyWindow;
        everyWindow.watchEveryWindow();
        review.windows->showFigure(FigureList::Exam, 0);
        QVERIFY(review.windows->figureWindow()->isVisible());
        // Form4 is raised twice on this first pick, and the confirmation is raised last.
        QCOMPARE(everyWindow.raised.filter("Form4").size(), 2);
        QCOMPARE(everyWindow.raised.last(), QString("Dialog1"));
        confirmation.hide();

        // Closed by the candidate, the figure window is gone until the next pick.
        review.windows->figureWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!review.windows->figureWindow());
    }
};

QTEST_MAIN(ReviewTest)
#include "tst_review.moc"
