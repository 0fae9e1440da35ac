#include "app/WindowRegistry.h"
#include "catalogue/TestSelectionDialog.h"
#include "exam/ExamWindow.h"
#include "platform/AnsiText.h"
#include "platform/DataFile.h"
#include "platform/DataRoot.h"
#include "platform/TreeMap.h"
#include "results/FinishConfirmDialog.h"
#include "results/ResultsWindow.h"
#include "review/FigureStore.h"
#include "review/FigureWindow.h"
#include "review/ReferenceWindow.h"
#include "support/DataTree.h"
#include "support/ProgramFixture.h"
#include "support/RecordingMessages.h"
#include "support/RecordingPictures.h"
#include "support/RecordingPrinter.h"
#include "support/SmallTree.h"
#include "support/SpreadRandom.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <memory>

using namespace examtrainer;
using namespace examtrainer::testing;

namespace {

// The whole program on a data tree, with its messages and printing recorded and its figures
// decoded by the real decoder.
struct Program : ProgramFixture<SpreadRandom> {
    // What the figure window said of each figure picked, in the order picked: its sentence, or
    // nothing when it showed the picture.
    QStringList figureNotices;
    // The edit text of each of the review's figure lists before the first pick.
    QMap<QString, QString> figureCaptions;

    bool stopped() const { return !messages.shown.isEmpty() || messages.endRequests > 0; }
};

template <typename T = QWidget> T* child(QWidget* window, const char* name) {
    T* widget = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

// The steps of one test run, in the order the candidate takes them. Each drives the real windows
// and says whether the run can go on to the next. A step for another window goes in where the
// candidate meets it.
enum class Stage { Select, Generate, Start, Answer, Finish, Results, Print, Review, Figures, End };

const char* stageName(Stage stage) {
    static const char* const kNames[] = {"select",  "generate", "Start",  "answer",  "Finish",
                                         "results", "print",    "review", "figures", "End"};
    return kNames[static_cast<int>(stage)];
}

// The question the run leaves unanswered, so that the printed report lists it, and reviews: the
// small tree's question 5, which every test drawn from it holds.
constexpr const char* kReviewedBank = "Met";
constexpr int kReviewedNumber = 5;

// Loads the start screen, picks the first category and selects its first test.
bool select(Program& p) {
    if (!p.windows.openStartScreen())
        return false;
    auto* combo = child<QComboBox>(p.windows.startScreen(), "Combo1");
    if (combo->count() == 0)
        return false;
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    auto* list = child<QListWidget>(p.windows.startScreen(), "List1");
    if (list->count() > 0)
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
    return true;
}

bool generate(Program& p) {
    click(child(p.windows.startScreen(), "OKButton"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return p.windows.examWindow() != nullptr;
}

bool start(Program& p) {
    click(child(p.windows.examWindow(), "Label16"));
    return true;
}

// Every question answered by the box that shows its correct answer, but the reviewed one.
bool answer(Program& p) {
    ExamWindow* exam = p.windows.examWindow();
    for (std::size_t slot = 0; slot <= kLastSlot && !p.state->slotLevel[slot].empty(); ++slot) {
        const std::string& shown = p.state->slotShownCorrectLetter[slot];
        const bool reviewed = p.state->slotBank[slot] == kReviewedBank &&
                              p.state->slotQuestionNumber[slot] == kReviewedNumber;
        if (!reviewed && shown.size() == 1 && shown[0] >= 'a' && shown[0] <= 'd') {
            auto* button = child<QPushButton>(
                exam, qPrintable(QStringLiteral("Command%1").arg(shown[0] - 'a' + 1)));
            if (button->isVisible() && button->isEnabled())
                click(button);
        }
        click(child(exam, "Label21"));
    }
    return true;
}

bool finish(Program& p) {
    click(child(p.windows.examWindow(), "Label17"));
    FinishConfirmDialog& confirm = p.windows.finishConfirmDialog();
    if (confirm.isVisible())
        click(child(&confirm, "OKButton"));
    return p.windows.resultsWindow() && p.windows.resultsWindow()->isVisible();
}

// Pages through to the last page and back to the first.
bool results(Program& p) {
    ResultsWindow* window = p.windows.resultsWindow();
    for (int page = 0; page < 2 && child(window, "Command3")->isVisible(); ++page)
        click(child(window, "Command3"));
    if (child(window, "Command4")->isVisible())
        click(child(window, "Command4"));
    return true;
}

// "Print " on the results: one report, on the recording printer.
bool print(Program& p) {
    click(child(p.windows.resultsWindow(), "Command1"));
    return p.printer.documents.size() == 1;
}

// The results row of a question on the page shown; -1 when it is not there.
int resultsRowOf(Program& p, const char* bank, int number) {
    ResultsWindow* window = p.windows.resultsWindow();
    for (int r = 0; r < 27; ++r) {
        if (child<QLabel>(window, qPrintable(QStringLiteral("Text3(%1)").arg(r)))->text() ==
                QLatin1String(bank) &&
            child<QLabel>(window, qPrintable(QStringLiteral("Text3(%1)").arg(54 + r)))->text() ==
                QString::number(number))
            return r;
    }
    return -1;
}

// Opens the review of the reviewed question, or of the first row in a tree without it.
bool review(Program& p) {
    const int row = std::max(0, resultsRowOf(p, kReviewedBank, kReviewedNumber));
    click(child(p.windows.resultsWindow(), qPrintable(QStringLiteral("Text1(%1)").arg(row))));
    return p.windows.referenceWindow() && p.windows.referenceWindow()->isVisible();
}

// Picks every entry of the review's question figures, then of its answer figures.
bool figures(Program& p) {
    for (const char* name : {"Combo1", "Combo2"}) {
        auto* list = child<QComboBox>(p.windows.referenceWindow(), name);
        p.figureCaptions.insert(QLatin1String(name), list->currentText());
        for (int i = 0; i < list->count(); ++i) {
            list->setCurrentIndex(i);
            emit list->activated(i);
            FigureWindow* figure = p.windows.figureWindow();
            if (!figure || !figure->isVisible())
                return false;
            p.figureNotices << figure->notice();
        }
    }
    return true;
}

bool end(Program& p) {
    click(child(p.windows.resultsWindow(), "Command2"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return p.windows.startScreen() && p.windows.startScreen()->isVisible() &&
           !p.windows.examWindow() && !p.windows.resultsWindow();
}

bool drive(Program& p, Stage stage) {
    switch (stage) {
    case Stage::Select:
        return select(p);
    case Stage::Generate:
        return generate(p);
    case Stage::Start:
        return start(p);
    case Stage::Answer:
        return answer(p);
    case Stage::Finish:
        return finish(p);
    case Stage::Results:
        return results(p);
    case Stage::Print:
        return print(p);
    case Stage::Review:
        return review(p);
    case Stage::Figures:
        return figures(p);
    case Stage::End:
        break;
    }
    return end(p);
}

const QString kCannotStart =
    "The list of test categories could not be read, so the trainer cannot start.";
const QString kNoTests = "There are no Tests entered for this Phase.";
const QString kClickATest = "Click a test before clicking OK.";
const QString kNotPrepared = "A Test-set has not been prepared for this test!";
const QString kNoReference = "There is no refference for this question.";

// A message matches when it is the text expected, or begins with it as its own paragraph (the
// start screen's failure goes on to name the file and the folder).
bool matches(const QString& shown, const QString& expected) {
    return shown == expected || shown.startsWith(expected + QLatin1Char('\n'));
}

// One fault: how it breaks the small tree, the step of the run at which the candidate meets it,
// what the candidate is told there (nothing: the run goes on to End), and whether the program
// then ends. check looks at what else the windows show at that step. The fault is made before
// the program starts, or just before the step faultAt: a file that goes away mid-run.
struct Row {
    const char* name;
    std::function<void(DataTree&)> fault;
    Stage stage;
    QStringList messages;
    bool programEnds = false;
    std::function<void(Program&)> check = {};
    Stage faultAt = Stage::Select;
};

std::string allBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

std::string names(const char* prefix, int count) {
    std::string file;
    for (int i = 0; i < count; ++i)
        file += prefix + std::to_string(i) + "\r\n";
    return file;
}

void setSettings(DataTree& tree, const std::string& settings) {
    tree.write(tree::testSettings("Cat", "Mock"), settings + "\r\n");
}

// Every link of test "Mock" names this bank instead of "Met".
void linkBank(DataTree& tree, const std::string& bank) {
    writeMockLinks(tree, bank, 17);
}

QString examLabel(Program& p, const char* name) {
    return child<QLabel>(p.windows.examWindow(), name)->text();
}

QString resultsLabel(Program& p, const char* name) {
    return child<QLabel>(p.windows.resultsWindow(), name)->text();
}

// The area cell of the results row that shows question number of the bank.
QString areaCellOf(Program& p, int number) {
    for (int r = 0; r < 27; ++r) {
        if (resultsLabel(p, qPrintable(QStringLiteral("Text3(%1)").arg(54 + r))) ==
            QString::number(number))
            return resultsLabel(p, qPrintable(QStringLiteral("Text1(%1)").arg(r)));
    }
    qFatal("question %d is not on the first results page", number);
}

// A test drawn from one question per level plus Low's two that are never drawn: levels and
// points per question 1.., with the settings given; every question has its background text.
void bigPointsTest(DataTree& tree, const std::string& settings,
                   const std::vector<std::pair<std::string, std::string>>& questions) {
    std::vector<std::pair<std::string, int>> links;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        tree.question("Big", n, questions[i].first, questions[i].second);
        tree.texts("Big", n, "Question", {"a", "b", "c", "d"}, "a");
        tree.reference("Big", n, tree::ReferenceFile::Comments, "Comment\r\n");
        links.emplace_back("Big", n);
    }
    tree.links("Cat", "Mock", links);
    setSettings(tree, settings);
}

void checkMarks(Program& p, const QString& marks) {
    QCOMPARE(resultsLabel(p, "Label9"), marks);
    QCOMPARE(resultsLabel(p, "Label11"), marks);
    QCOMPARE(resultsLabel(p, "Label12"), QString("100"));
    QCOMPARE(resultsLabel(p, "Label13"), QString("Passed"));
}

// Twenty one-point questions drawn at a budget of 20: the 40 minutes of any level code that is
// not "1" to "6".
void fortyMinuteTest(DataTree& tree, const std::string& levelCode) {
    writeLowBank(tree, "Met", 22);
    writeMockLinks(tree, "Met", 22);
    setSettings(tree, "Mock,0,0,100," + levelCode + ",75");
}

void checkFortyMinutes(Program& p) {
    QCOMPARE(examLabel(p, "Label5"), QString("40"));
}

void checkFifteenQuestions(Program& p) {
    QCOMPARE(examLabel(p, "Label5"), QString("30"));
}

// The reference folder of the reviewed question, and its first question figure.
const std::string kReviewedRefs = tree::referenceFolder(kReviewedBank, int16_t{kReviewedNumber});
const std::string kChart = tree::figureFile("Chart5");

// The area of the reviewed question in its results cell and in the printed report, which lists
// it alone; the area of the next question as ever.
void checkArea(Program& p, const QString& area) {
    QCOMPARE(areaCellOf(p, kReviewedNumber), area);
    QCOMPARE(areaCellOf(p, kReviewedNumber + 1), QString("Area 6"));
    QStringList descriptions;
    int x = 0;
    int y = 0;
    for (const QString& operation : p.printer.documents.value(0)) {
        if (operation.startsWith(QLatin1String("x ")))
            x = operation.mid(2).toInt();
        else if (operation.startsWith(QLatin1String("y ")))
            y = operation.mid(2).toInt();
        else if (operation.startsWith(QLatin1String("print ")) && x == 1200 && y >= 2900)
            descriptions << operation.mid(6);
    }
    QCOMPARE(descriptions, QStringList{area});
}

QString reviewText(Program& p, const char* name) {
    return child<QTextEdit>(p.windows.referenceWindow(), name)->toPlainText();
}

void checkFigureList(Program& p, const char* name, const QStringList& entries,
                     const QString& editText) {
    auto* list = child<QComboBox>(p.windows.referenceWindow(), name);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->itemText(i);
    QCOMPARE(shown, entries);
    QCOMPARE(p.figureCaptions.value(QLatin1String(name)), editText);
}

QString cannotShow(const std::string& name, const char* reason) {
    return QStringLiteral("Figure \"%1\" cannot be shown: %2").arg(fromAnsi(name), reason);
}

// The reviewed question's one question figure is called name, and a picture never masked lies
// where that name would lead if it were followed: showing it would mask it.
void figureNamed(DataTree& tree, const std::string& name, const std::string& bait) {
    tree.write(kReviewedRefs + "FigArray.txt", name + "\r\n" + std::string(10, '\n'));
    tree.write(bait, jpegPicture());
}

void checkFigureRefused(Program& p, const std::string& name) {
    QCOMPARE(p.figureNotices, QStringList({cannotShow(name, "its file is missing."), QString()}));
}

// A small picture whose frame header claims the largest size a JPEG can have: decoding it whole
// would take 16 GiB.
std::string hugePicture() {
    std::string picture = jpegPicture();
    const std::size_t frame = picture.find("\xFF\xC0");
    if (frame == std::string::npos)
        qFatal("the picture has no baseline frame header");
    picture.replace(frame + 5, 4, "\xFF\xFF\xFF\xFF");
    return picture;
}

// The first question figure says why it cannot be shown; the other two show.
void checkChartNotice(Program& p, const char* reason) {
    QCOMPARE(p.figureNotices, QStringList({cannotShow("Chart5", reason), QString(), QString()}));
}

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        // The catalogue.
        {"missing data root",
         [](DataTree& t) { QDir(t.root()).removeRecursively(); },
         Stage::Select,
         {kCannotStart},
         true},
        {"a code page the trainer does not know",
         [](DataTree& t) { t.write("CodePage.txt", "1255\r\n"); },
         Stage::Select,
         {"The code page of the texts could not be read, so the trainer cannot start."},
         true},
        {"missing category list",
         [](DataTree& t) { t.remove("TestSets\\Categories\\Primary.txt"); },
         Stage::Select,
         {kCannotStart},
         true},
        {"category list without a final line end",
         [](DataTree& t) { t.write("TestSets\\Categories\\Primary.txt", "Cat"); },
         Stage::End,
         {}},
        {"category list with an unclosed quote",
         [](DataTree& t) { t.write("TestSets\\Categories\\Primary.txt", "\"Cat\r\n"); },
         Stage::Select,
         {kCannotStart},
         true},
        {"202 category names",
         [](DataTree& t) {
             t.write("TestSets\\Categories\\Primary.txt",
                     names("C", static_cast<int>(tree::kListedNames) + 1));
         },
         Stage::Select,
         {kCannotStart},
         true},
        {"1 MB line in the category list",
         [](DataTree& t) {
             t.write("TestSets\\Categories\\Primary.txt",
                     std::string(1 << 20, 'x') + "\r\nCat\r\n");
         },
         Stage::Select,
         {kNoTests},
         false,
         [](Program& p) {
             auto* combo = child<QComboBox>(p.windows.startScreen(), "Combo1");
             QCOMPARE(combo->count(), 2);
             QCOMPARE(combo->itemText(0).size(), qsizetype(tree::kDisplayedTextLimit) + 1);
         }},
        {"binary category list",
         [](DataTree& t) { t.write("TestSets\\Categories\\Primary.txt", allBytes()); },
         Stage::Select,
         {kNoTests}},
        {"empty name in the middle of the category list",
         [](DataTree& t) { t.write("TestSets\\Categories\\Primary.txt", "Cat\r\n\r\nOther\r\n"); },
         Stage::Select,
         {},
         false,
         [](Program& p) {
             QCOMPARE(child<QComboBox>(p.windows.startScreen(), "Combo1")->count(), 1);
         }},
        {"missing test list",
         [](DataTree& t) { t.remove("TestSets\\Categories\\Cat.txt"); },
         Stage::Select,
         {kNoTests}},
        {"202 test names",
         [](DataTree& t) {
             t.write("TestSets\\Categories\\Cat.txt",
                     names("T", static_cast<int>(tree::kListedNames) + 1));
         },
         Stage::Select,
         {kNoTests}},
        {"empty test list",
         [](DataTree& t) { t.write("TestSets\\Categories\\Cat.txt", ""); },
         Stage::Generate,
         {kClickATest}},

        // The settings.
        {"missing settings",
         [](DataTree& t) { t.remove("TestSets\\Cat\\MockSet\\TestData.txt"); },
         Stage::Generate,
         {kNotPrepared}},
        {"settings cut short",
         [](DataTree& t) { setSettings(t, "Mock,0,0,100"); },
         Stage::Generate,
         {kNotPrepared}},
        {"pass mark abc",
         [](DataTree& t) { setSettings(t, "Mock,0,0,100,4,abc"); },
         Stage::Generate,
         {kNotPrepared}},
        {"pass mark 40000",
         [](DataTree& t) { setSettings(t, "Mock,0,0,100,4,40000"); },
         Stage::Generate,
         {kNotPrepared}},
        {"level code 07",
         [](DataTree& t) { fortyMinuteTest(t, "07"); },
         Stage::Generate,
         {},
         false,
         checkFortyMinutes},
        {"level code 9",
         [](DataTree& t) { fortyMinuteTest(t, "9"); },
         Stage::Generate,
         {},
         false,
         checkFortyMinutes},
        {"empty level code",
         [](DataTree& t) { fortyMinuteTest(t, ""); },
         Stage::Generate,
         {},
         false,
         checkFortyMinutes},
        {"level code with a leading blank",
         [](DataTree& t) { fortyMinuteTest(t, "\" 1\""); },
         Stage::Generate,
         {},
         false,
         checkFortyMinutes},

        // The links.
        {"missing links",
         [](DataTree& t) { t.remove("TestSets\\Cat\\MockSet\\QuestionLink.txt"); },
         Stage::Generate,
         {kNotPrepared}},
        {"link field of 40000",
         [](DataTree& t) {
             t.write("TestSets\\Cat\\MockSet\\QuestionLink.txt", "40000,Met,1,0\r\n");
         },
         Stage::Generate,
         {kNotPrepared}},
        {"2002 link records",
         [](DataTree& t) {
             std::string file;
             for (int i = 1; i <= static_cast<int>(tree::kLinkRecordsRead) + 1; ++i)
                 file += std::to_string(i) + ",Met," + std::to_string(i % 17 + 1) + ",0\r\n";
             t.write("TestSets\\Cat\\MockSet\\QuestionLink.txt", file);
         },
         Stage::Generate,
         {kNotPrepared}},

        // Bank names that would leave the root, each with a whole bank where the name leads.
        {"bank name ..\\..\\x",
         [](DataTree& t) {
             writeLowBank(t, "..\\..\\x", 17);
             linkBank(t, "..\\..\\x");
         },
         Stage::Generate,
         {kNotPrepared}},
        {"absolute bank name",
         [](DataTree& t) {
             writeLowBank(t, "..\\..\\Abs", 17);
             linkBank(t, QDir::cleanPath(t.root() + "/../Abs").toStdString());
         },
         Stage::Generate,
         {kNotPrepared}},
        {"bank name with a drive letter",
         [](DataTree& t) { linkBank(t, "D:\\Met"); },
         Stage::Generate,
         {kNotPrepared}},
        {"bank name \\\\server",
         [](DataTree& t) { linkBank(t, "\\\\server\\Met"); },
         Stage::Generate,
         {kNotPrepared}},

        // The files of question 5, which every test from the small tree holds.
        {"missing level file",
         [](DataTree& t) { t.remove("QuestionSet\\Met\\Level\\Level4.txt"); },
         Stage::Generate,
         {kNotPrepared}},
        {"missing points file",
         [](DataTree& t) { t.remove("QuestionSet\\Met\\Points\\Points4.txt"); },
         Stage::Generate,
         {kNotPrepared}},
        {"missing answer file",
         [](DataTree& t) { t.remove("QuestionSet\\Met\\Ansc\\Answerc4.txt"); },
         Stage::Generate,
         {kNotPrepared}},
        {"points followed by pages of blanks",
         [](DataTree& t) {
             for (int n = 0; n < 16; ++n)
                 t.write(tree::bankFile("Met", tree::BankFile::Points, static_cast<int16_t>(n + 1)),
                         "1" + std::string(64 * 1024, ' ') + "\r\n");
         },
         Stage::Answer,
         {},
         false,
         [](Program& p) {
             QCOMPARE(examLabel(p, "Label8").size(), qsizetype(tree::kDisplayedTextLimit) + 1);
         }},
        {"points abc",
         [](DataTree& t) { t.write("QuestionSet\\Met\\Points\\Points4.txt", "abc\r\n"); },
         Stage::Generate,
         {kNotPrepared}},
        {"empty key file",
         [](DataTree& t) { t.write("QuestionSet\\Met\\Correct\\Correct4.txt", ""); },
         Stage::End,
         {}},
        {"key file of gigabytes",
         [](DataTree& t) { t.resize("QuestionSet\\Met\\Correct\\Correct4.txt", qint64(3) << 30); },
         Stage::Generate,
         {kNotPrepared}},
        {"odd key file",
         [](DataTree& t) { t.write("QuestionSet\\Met\\Correct\\Correct4.txt", "B\r\n"); },
         Stage::End,
         {}},
        {"question text at the size limit",
         [](DataTree& t) {
             t.resize("QuestionSet\\Met\\Ques\\Question4.txt", qint64(tree::kDataFileByteLimit));
         },
         Stage::Answer,
         {},
         false,
         [](Program& p) {
             for (QTextEdit* box : p.windows.examWindow()->findChildren<QTextEdit*>())
                 QVERIFY(box->toPlainText().size() <= qsizetype(tree::kDisplayedTextLimit) + 1);
         }},
        {"binary question text",
         [](DataTree& t) { t.write("QuestionSet\\Met\\Ques\\Question4.txt", allBytes()); },
         Stage::End,
         {}},
        {"question text past the size limit",
         [](DataTree& t) {
             t.resize("QuestionSet\\Met\\Ques\\Question4.txt",
                      qint64(tree::kDataFileByteLimit) + 1);
         },
         Stage::Generate,
         {kNotPrepared}},

        // The references.
        {"missing area text",
         [](DataTree& t) { t.remove(kReviewedRefs + "Area.txt"); },
         Stage::Print,
         {},
         false,
         [](Program& p) { checkArea(p, QString()); }},
        {"empty area text",
         [](DataTree& t) { t.write(kReviewedRefs + "Area.txt", ""); },
         Stage::Print,
         {},
         false,
         [](Program& p) { checkArea(p, QString()); }},
        {"binary area text",
         [](DataTree& t) { t.write(kReviewedRefs + "Area.txt", allBytes()); },
         Stage::Print,
         {},
         false,
         [](Program& p) { checkArea(p, fromAnsi(allBytes().substr(0, 10))); }},
        {"area text at the size limit",
         [](DataTree& t) {
             t.write(kReviewedRefs + "Area.txt", std::string(tree::kDataFileByteLimit, 'x'));
         },
         Stage::Print,
         {},
         false,
         [](Program& p) {
             checkArea(p, displayedText(std::string(tree::kDataFileByteLimit, 'x')));
         }},
        {"missing disabled list",
         [](DataTree& t) { t.remove("History\\Disabled.txt"); },
         Stage::Generate,
         {},
         false,
         checkFifteenQuestions},
        {"empty disabled list",
         [](DataTree& t) { t.write("History\\Disabled.txt", ""); },
         Stage::Generate,
         {},
         false,
         checkFifteenQuestions},
        {"binary disabled list",
         [](DataTree& t) { t.write("History\\Disabled.txt", allBytes()); },
         Stage::Generate,
         {},
         false,
         checkFifteenQuestions},

        // The review of question 5.
        {"missing background text",
         [](DataTree& t) { t.remove(kReviewedRefs + "Comments.txt"); },
         Stage::Review,
         {kNoReference}},
        {"empty background text",
         [](DataTree& t) { t.write(kReviewedRefs + "Comments.txt", ""); },
         Stage::Review,
         {kNoReference}},
        {"binary background text",
         [](DataTree& t) { t.write(kReviewedRefs + "Comments.txt", allBytes()); },
         Stage::Review,
         {},
         false,
         [](Program& p) {
             QCOMPARE(p.state->reviewComment, allBytes().substr(0, 10));
             QCOMPARE(reviewText(p, "RichTextBox3"), QString("Question 5"));
         }},
        {"background text with an unclosed quote",
         [](DataTree& t) {
             t.write(kReviewedRefs + "Comments.txt", "\"Warm fronts, and cold\r\n");
         },
         Stage::Review,
         {kNoReference}},
        {"background text at the size limit",
         [](DataTree& t) {
             t.write(kReviewedRefs + "Comments.txt",
                     "\"" + std::string(tree::kDataFileByteLimit - 2, 'x') + "\"");
         },
         Stage::Review,
         {},
         false,
         [](Program& p) {
             QCOMPARE(p.state->reviewComment.size(), tree::kDataFileByteLimit - 2);
             QCOMPARE(reviewText(p, "RichTextBox2").size(),
                      qsizetype(8 * tree::kDisplayedTextLimit) + 1);
         }},
        {"background text past the size limit",
         [](DataTree& t) {
             t.resize(kReviewedRefs + "Comments.txt", qint64(tree::kDataFileByteLimit) + 1);
         },
         Stage::Review,
         {kNoReference}},
        {"question text deleted after the exam started",
         [](DataTree& t) { t.remove("QuestionSet\\Met\\Ques\\Question4.txt"); },
         Stage::Review,
         {kNoReference},
         false,
         {},
         Stage::Start},

        // The figure lists of question 5.
        {"missing question figure list",
         [](DataTree& t) { t.remove(kReviewedRefs + "FigArray.txt"); },
         Stage::Figures,
         {},
         false,
         [](Program& p) {
             checkFigureList(p, "Combo1", {}, QString());
             QCOMPARE(p.figureNotices, QStringList{QString()});
         }},
        {"missing answer figure list",
         [](DataTree& t) { t.remove(kReviewedRefs + "AnsFigArray.txt"); },
         Stage::Figures,
         {},
         false,
         [](Program& p) {
             checkFigureList(p, "Combo2", {}, QString());
             QCOMPARE(p.figureNotices, QStringList(2, QString()));
         }},
        {"binary question figure list",
         [](DataTree& t) { t.write(kReviewedRefs + "FigArray.txt", allBytes()); },
         Stage::Figures,
         {},
         false,
         [](Program& p) {
             // The file ends after four fields, all names that no figure file has.
             checkFigureList(p, "Combo1", {"Fig.1", "Fig.2", "Fig.3", "Fig.4"}, QString());
             QCOMPARE(p.figureNotices.size(), 5);
             for (int i = 0; i < 4; ++i)
                 QVERIFY2(p.figureNotices[i].endsWith(QLatin1String(": its file is missing.")),
                          qPrintable(p.figureNotices[i]));
             QCOMPARE(p.figureNotices[4], QString());
         }},
        {"binary answer figure list",
         [](DataTree& t) { t.write(kReviewedRefs + "AnsFigArray.txt", allBytes()); },
         Stage::Figures,
         {},
         false,
         [](Program& p) {
             checkFigureList(p, "Combo2", {"Fig.1", "Fig.2", "Fig.3", "Fig.4"}, QString());
             QCOMPARE(p.figureNotices.size(), 6);
             QCOMPARE(p.figureNotices.mid(0, 2), QStringList(2, QString()));
             for (int i = 2; i < 6; ++i)
                 QVERIFY2(p.figureNotices[i].endsWith(QLatin1String(": its file is missing.")),
                          qPrintable(p.figureNotices[i]));
         }},
        {"question figure list with a gap",
         [](DataTree& t) {
             t.write(kReviewedRefs + "FigArray.txt", "Chart5,,Map5\r\n" + std::string(8, '\n'));
         },
         Stage::Figures,
         {},
         false,
         [](Program& p) {
             checkFigureList(p, "Combo1", {"Fig.1", "Fig.3"}, "Question Graphics");
             QCOMPARE(p.figureNotices, QStringList(3, QString()));
             QCOMPARE(p.pictures.decoded.size(), std::size_t(3));
         }},
        {"question figure list of twelve fields",
         [](DataTree& t) {
             std::string fields;
             for (int i = 0; i < 11; ++i)
                 fields += "Chart5,";
             t.write(kReviewedRefs + "FigArray.txt", fields + "Nowhere\r\n");
         },
         Stage::Figures,
         {},
         false,
         [](Program& p) {
             QStringList labels;
             for (int i = 1; i <= 11; ++i)
                 labels << QStringLiteral("Fig.%1").arg(i);
             checkFigureList(p, "Combo1", labels, "Question Graphics");
             QCOMPARE(p.figureNotices, QStringList(12, QString()));
         }},

        // Figure names that would leave the root, each with a picture where the name leads.
        {"figure name ..\\x",
         [](DataTree& t) { figureNamed(t, "..\\x", "x.jpg"); },
         Stage::Figures,
         {},
         false,
         [](Program& p) { checkFigureRefused(p, "..\\x"); }},
        {"figure name ..\\..\\x",
         [](DataTree& t) { figureNamed(t, "..\\..\\x", "..\\x.jpg"); },
         Stage::Figures,
         {},
         false,
         [](Program& p) { checkFigureRefused(p, "..\\..\\x"); }},
        {"absolute figure name",
         [](DataTree& t) {
             figureNamed(t, QDir::cleanPath(t.root() + "/../x").toStdString(), "..\\x.jpg");
         },
         Stage::Figures,
         {},
         false,
         [](Program& p) {
             checkFigureRefused(p, QDir::cleanPath(dataRootFolder() + "/../x").toStdString());
         }},
        {"figure name with a drive letter",
         [](DataTree& t) { figureNamed(t, "D:\\x", "..\\x.jpg"); },
         Stage::Figures,
         {},
         false,
         [](Program& p) { checkFigureRefused(p, "D:\\x"); }},
        {"figure name \\\\server",
         [](DataTree& t) { figureNamed(t, "\\\\server\\x", "..\\x.jpg"); },
         Stage::Figures,
         {},
         false,
         [](Program& p) { checkFigureRefused(p, "\\\\server\\x"); }},

        // The figure files of question 5: its first question figure.
        {"missing figure file",
         [](DataTree& t) { t.remove(kChart); },
         Stage::Figures,
         {},
         false,
         [](Program& p) { checkChartNotice(p, "its file is missing."); }},
        {"read-only figure file",
         [](DataTree& t) {
             QFile::setPermissions(t.hostPath(kChart),
                                   QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
         },
         Stage::Figures,
         {},
         false,
         [](Program& p) { checkChartNotice(p, "its file is read-only."); }},
        {"figure file of two bytes",
         [](DataTree& t) { t.write(kChart, "aa"); },
         Stage::Figures,
         {},
         false,
         [](Program& p) {
             checkChartNotice(p, "its file is damaged or is not a figure picture.");
         }},
        {"figure file that is no JPEG",
         [](DataTree& t) { t.write(kChart, "\x89PNG\r\n\x1A\n" + allBytes()); },
         Stage::Figures,
         {},
         false,
         [](Program& p) {
             checkChartNotice(p, "its file is damaged or is not a figure picture.");
         }},
        {"masked figure file that is no JPEG",
         [](DataTree& t) { t.write(kChart, "aaaa" + allBytes()); },
         Stage::Figures,
         {},
         false,
         [](Program& p) { checkChartNotice(p, "its file is not a JPEG picture."); }},
        {"figure file past the size limit",
         [](DataTree& t) { t.resize(kChart, qint64(tree::kFigureFileByteLimit) + 1); },
         Stage::Figures,
         {},
         false,
         [](Program& p) {
             checkChartNotice(p, "its file is larger than a figure file may be (32 MiB).");
         }},
        {"figure of 65535 by 65535 pixels",
         [](DataTree& t) { t.write(kChart, "aaaa" + hugePicture().substr(4)); },
         Stage::Figures,
         {},
         false,
         [](Program& p) { checkChartNotice(p, "its file is not a JPEG picture."); }},
        {"figure file never masked",
         [](DataTree& t) { t.write(kChart, jpegPicture()); },
         Stage::Figures,
         {},
         false,
         [](Program& p) {
             QCOMPARE(p.figureNotices, QStringList(3, QString()));
             QCOMPARE(readDataFile(tree::figureFile("Chart5")), maskedPicture());
         }},

        // Numbers past the fields they are stored in.
        {"High percentage of a million",
         [](DataTree& t) { setSettings(t, "Mock,1000000,0,0,4,75"); },
         Stage::Generate,
         {kNotPrepared}},
        {"three questions of 30000 points",
         [](DataTree& t) {
             bigPointsTest(t, "Mock,34,33,33,4,75",
                           {{"High", "30000"},
                            {"Medium", "30000"},
                            {"Low", "1"},
                            {"Low", "30000"},
                            {"Low", "1"}});
         },
         Stage::Results,
         {},
         false,
         [](Program& p) { checkMarks(p, "90000"); }},
        {"a test of 44000 points",
         [](DataTree& t) {
             bigPointsTest(t, "Mock,0,50,50,4,75",
                           {{"Medium", "22000"}, {"Low", "1"}, {"Low", "22000"}, {"Low", "1"}});
         },
         Stage::Results,
         {},
         false,
         [](Program& p) { checkMarks(p, "44000"); }},
    };
    return table;
}

// The figure files of the store that start as the picture itself, never masked.
QStringList unmaskedFigures(const DataTree& tree) {
    QStringList found;
    const QDir store(tree.hostPath("FigFiles"));
    for (const QString& name : store.entryList(QDir::Files)) {
        QFile file(store.filePath(name));
        if (file.open(QIODevice::ReadOnly) && file.read(4).toStdString() == kJpegStart)
            found << file.fileName();
    }
    return found;
}

// A figure found unmasked may end masked, and nothing else of it may change: its start put back,
// it reads as before. False when it starts with neither.
bool unmaskAgain(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const std::string start = file.read(4).toStdString();
    if (start == kJpegStart)
        return true;
    return start == kMaskedFigureStart && file.seek(0) && file.write(kJpegStart.data(), 4) == 4;
}

} // namespace

class BadDataTest : public QObject {
    Q_OBJECT
private slots:
    void faults_data() {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < rows().size(); ++i)
            QTest::newRow(rows()[i].name) << static_cast<int>(i);
    }

    // Each fault meets the candidate where the row says, with the row's message and nothing
    // else; the run before it and after a silent fault goes on as with good data; and not one
    // byte of the tree, nor of what lies beside it, changes, but for the start of a figure file
    // found unmasked, which ends masked.
    void faults() {
        QFETCH(int, row);
        const Row& fault = rows()[static_cast<std::size_t>(row)];
        DataTree tree;
        writeSmallTree(tree);
        writeSmallTreeFigures(tree, jpegPicture());
        QMap<QString, QByteArray> before;
        QStringList unmasked;
        const auto breakTree = [&] {
            fault.fault(tree);
            before = tree.snapshot();
            unmasked = unmaskedFigures(tree);
        };
        if (fault.faultAt == Stage::Select)
            breakTree();
        {
            Program program;
            Stage reached = Stage::Select;
            bool wentOn = true;
            for (int s = 0; s <= static_cast<int>(Stage::End) && wentOn; ++s) {
                reached = static_cast<Stage>(s);
                if (reached == fault.faultAt && reached != Stage::Select)
                    breakTree();
                wentOn = drive(program, reached);
                // Lets the windows paint what the step left on them, as the candidate sees it.
                QApplication::processEvents();
                if (reached == fault.stage && fault.check) {
                    fault.check(program);
                    if (QTest::currentTestFailed())
                        return;
                }
                // Where the figures are not the fault, every one picked shows.
                if (reached == Stage::Figures && fault.stage != Stage::Figures)
                    QCOMPARE(program.figureNotices,
                             QStringList(program.figureNotices.size(), QString()));
                if (program.stopped())
                    break;
            }
            QCOMPARE(stageName(reached),
                     stageName(fault.messages.isEmpty() && !fault.programEnds ? Stage::End
                                                                              : fault.stage));
            QVERIFY2(wentOn || program.stopped(),
                     qPrintable(QStringLiteral("the run stopped at %1 without a message")
                                    .arg(stageName(reached))));
            QCOMPARE(program.messages.shown.size(), fault.messages.size());
            for (qsizetype i = 0; i < fault.messages.size(); ++i)
                QVERIFY2(matches(program.messages.shown[i], fault.messages[i]),
                         qPrintable(program.messages.shown[i]));
            QCOMPARE(program.messages.endRequests, fault.programEnds ? 1 : 0);
        }
        for (const QString& figure : unmasked)
            QVERIFY(unmaskAgain(figure));
        QCOMPARE(tree.snapshot(), before);
    }
};

QTEST_MAIN(BadDataTest)
#include "tst_baddata.moc"
