/*
 * Qt Test suite for the test-selection start screen and the catalogue files it reads. Table-driven
 * cases check the path builders, the level-to-minutes table and the readers for category lists,
 * test lists and per-test settings, each against bytes written into a DataTree. The StartScreen
 * fixture builds a TestSelectionDialog over a fresh ExamState and drives it with combo activations
 * and real mouse clicks. RecordingMessages collects every shown message and end request, and the
 * generate hook collects each test name handed on. Each GUI case then asserts on those recordings
 * and on the state the dialog leaves behind.
 */
#include "catalogue/Backdrop.h"
#include "catalogue/CatalogueFiles.h"
#include "catalogue/LevelTable.h"
#include "catalogue/TestSelectionDialog.h"
#include "platform/Errors.h"
#include "platform/TreeMap.h"
#include "platform/Twips.h"
#include "support/DataTree.h"
#include "support/RecordingMessages.h"
#include "support/ScriptedRandom.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <memory>

using namespace examtrainer;
using examtrainer::testing::DataTree;
using examtrainer::testing::RecordingMessages;

namespace {

// Builds count CRLF-terminated lines numbered from 1, so a count of 3 ends with "Name 3\r\n"; the
// name-list cases use it to probe the size limit at 201 and 202.
std::string manyNames(int count) {
    std::string names;
    for (int i = 1; i <= count; ++i)
        names += "Name " + std::to_string(i) + "\r\n";
    return names;
}

// A start screen on a data tree, with everything it reports recorded.
struct StartScreen : TestSelectionHost {
    // Records what the dialog shows and how often it asks to end, so cases can assert it said
    // exactly one thing or asked to quit.
    RecordingMessages messages;
    testing::ScriptedRandom random;
    // Declared before dialog because dialog's initializer dereferences it, and members initialize
    // in declaration order; moving it below dialog would dereference an empty pointer.
    std::unique_ptr<ExamState> state = std::make_unique<ExamState>();
    Backdrop backdrop;
    std::vector<std::string> generated;
    // The default hook records each test name; cases replace it with a throwing lambda to simulate
    // generation failures, and generateTest always calls whichever hook is current.
    std::function<void(const std::string&)> generate = [this](const std::string& test) {
        generated.push_back(test);
    };
    // Declared last so that state, messages, random, backdrop and this host are all constructed
    // before the dialog takes them; the third HostServices entry is left null here.
    TestSelectionDialog dialog{*state, HostServices{&messages, &random, nullptr}, backdrop, *this};

    void generateTest(const std::string& test) override { generate(test); }

    // Children are looked up by object name on each call, so a renamed widget makes these return
    // null.
    QComboBox* combo() { return dialog.findChild<QComboBox*>("Combo1"); }
    QListWidget* list() { return dialog.findChild<QListWidget*>("List1"); }
    QPushButton* ok() { return dialog.findChild<QPushButton*>("OKButton"); }
    QPushButton* end() { return dialog.findChild<QPushButton*>("CancelButton"); }

    // Shows the dialog even when load reports failure, so cases can still inspect it; the result
    // is what load returned.
    bool open() {
        const bool loaded = dialog.load();
        dialog.show();
        return loaded;
    }
    // setCurrentIndex does not emit activated, which Qt raises only for user choices, so the
    // signal is emitted by hand to reach the dialog's handler as a real pick would.
    void pickCategory(int index) {
        combo()->setCurrentIndex(index);
        emit combo()->activated(index);
    }
    // Clicks the centre of the item's rectangle on the viewport, where QListWidget receives mouse
    // events; the row must exist, since item returns null for an absent row.
    void clickTest(int row) {
        QListWidget* l = list();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                          l->visualItemRect(l->item(row)).center());
    }
    void doubleClickTest(int row) {
        // A real double click is a click followed by the double-click event.
        QListWidget* l = list();
        const QPoint centre = l->visualItemRect(l->item(row)).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, centre);
    }
    // Copies the list's rows, top to bottom, into a QStringList for comparison with the expected
    // names.
    QStringList listedTests() {
        QStringList names;
        for (int i = 0; i < list()->count(); ++i)
            names << list()->item(i)->text();
        return names;
    }
};

} // namespace

// Each private slot runs as a test function; a slot named X_data supplies the rows that X fetches.
class CatalogueTest : public QObject {
    Q_OBJECT
private slots:
    void paths() {
        // The test name gets "Set" appended to form its folder, so "Nav 1" maps to the folder "Nav
        // 1Set".
        QCOMPARE(tree::testSettings("Radio", "Nav 1"),
                 std::string("C:\\Com\\TestSets\\Radio\\Nav 1Set\\TestData.txt"));
        QCOMPARE(tree::testList("Radio"), std::string("C:\\Com\\TestSets\\Categories\\Radio.txt"));
    }

    // Codes must match exactly: only "1" to "6" are known, and anything else, including "06" or "
    // 1", yields no level yet still confirms with 40 minutes.
    void levelTable_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("known");
        QTest::newRow("1") << "1" << 60 << true;
        QTest::newRow("2") << "2" << 90 << true;
        QTest::newRow("3") << "3" << 120 << true;
        QTest::newRow("4") << "4" << 30 << true;
        QTest::newRow("5") << "5" << 150 << true;
        QTest::newRow("6") << "6" << 40 << true;
        QTest::newRow("7") << "7" << 40 << false;
        QTest::newRow("empty") << "" << 40 << false;
        QTest::newRow("leading zero") << "06" << 40 << false;
        QTest::newRow("leading blank") << " 1" << 40 << false;
    }
    void levelTable() {
        QFETCH(QString, code);
        QFETCH(int, minutes);
        QFETCH(bool, known);
        // allottedMinutesForConfirm always gives minutes, while allottedMinutesOfLevel marks an
        // unknown code with an empty optional; both are checked on each row.
        QCOMPARE(int(allottedMinutesForConfirm(code.toStdString())), minutes);
        QCOMPARE(allottedMinutesOfLevel(code.toStdString()).has_value(), known);
    }

    // listedBeforeEmpty counts names read before the first empty slot: 201 names fit, 202 make the
    // file unreadable, a blank line stops the count, commas split names unless quoted, and stray
    // bytes or a megabyte line are still read.
    void nameLists_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("listedBeforeEmpty");
        QTest::newRow("201 names") << QByteArray::fromStdString(manyNames(201)) << true << 201;
        QTest::newRow("202 names") << QByteArray::fromStdString(manyNames(202)) << false << 0;
        QTest::newRow("empty name in the middle") << QByteArray("A\r\n\r\nB\r\n") << true << 1;
        QTest::newRow("several on a line") << QByteArray("A,B,\"C, D\"\r\n") << true << 3;
        QTest::newRow("unterminated quote") << QByteArray("A\r\n\"B\r\n") << false << 0;
        QTest::newRow("stray bytes") << QByteArray("A\x01\xFF\r\nB", 7) << true << 2;
        QTest::newRow("a megabyte line") << QByteArray(1 << 20, 'x') + "\r\nB" << true << 2;
    }
    void nameLists() {
        QFETCH(QByteArray, file);
        QFETCH(bool, readable);
        QFETCH(int, listedBeforeEmpty);
        // The same bytes are written as both the category list and the "Cat" test list, so both
        // readers see identical input and their results can be compared.
        DataTree tree;
        tree.write("TestSets\\Categories\\Primary.txt", file.toStdString());
        tree.write("TestSets\\Categories\\Cat.txt", file.toStdString());
        auto state = std::make_unique<ExamState>();
        if (!readable) {
            QVERIFY_THROWS_EXCEPTION(DataError, readCategoryList(*state));
            QVERIFY_THROWS_EXCEPTION(DataError, readTestList(*state, "Cat"));
            return;
        }
        readCategoryList(*state);
        readTestList(*state, "Cat");
        int listed = 0;
        // Scanning stops at 201, so categoryNames must hold at least 201 entries; for
        // "A\r\n\r\nB\r\n" the scan stops at index 1 and counts one.
        while (listed < 201 && !state->categoryNames[listed].empty())
            ++listed;
        QCOMPARE(listed, listedBeforeEmpty);
        // testNames was parsed from the same bytes, so it must match categoryNames element for
        // element.
        QCOMPARE(state->testNames, state->categoryNames);
    }

    // Six fields, split by commas or line breaks, are required; a short file, a non-numeric pass
    // mark or one above the int16_t maximum of 32767 is rejected.
    void settingsFile_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("readable");
        QTest::newRow("six fields") << QByteArray("PPL,30,40,30,2,75\r\n") << true;
        QTest::newRow("one per line") << QByteArray("PPL\r\n30\r\n40\r\n30\r\n2\r\n75\r\n") << true;
        QTest::newRow("cut short") << QByteArray("PPL,30,40,30,2") << false;
        QTest::newRow("pass mark not a number") << QByteArray("PPL,30,40,30,2,high\r\n") << false;
        QTest::newRow("pass mark too large") << QByteArray("PPL,30,40,30,2,40000\r\n") << false;
        QTest::newRow("empty file") << QByteArray() << false;
    }
    void settingsFile() {
        QFETCH(QByteArray, file);
        QFETCH(bool, readable);
        DataTree tree;
        tree.write("TestSets\\Radio\\Nav 1Set\\TestData.txt", file.toStdString());
        if (!readable) {
            QVERIFY_THROWS_EXCEPTION(DataError, readTestSettings("Radio", "Nav 1"));
            return;
        }
        // The first field is not checked; the next five land in highPercent, mediumPercent,
        // lowPercent, levelCode and passMarkPercent in that order.
        const TestSettings settings = readTestSettings("Radio", "Nav 1");
        QCOMPARE(settings.highPercent, std::string("30"));
        QCOMPARE(settings.mediumPercent, std::string("40"));
        QCOMPARE(settings.lowPercent, std::string("30"));
        QCOMPARE(settings.levelCode, std::string("2"));
        QCOMPARE(settings.passMarkPercent, int16_t(75));
    }

    void startScreenLayout() {
        DataTree tree;
        tree.catalogue("Radio", "Nav 1\r\n");
        StartScreen screen;
        QVERIFY(screen.open());
        QCOMPARE(screen.dialog.objectName(), QString("Dialog"));
        QCOMPARE(screen.dialog.windowTitle(), QString("Test Selection"));
        QVERIFY(screen.dialog.windowFlags() & Qt::FramelessWindowHint);
        // Expected geometry is written in twips and converted by twipsToPixels and twipsRect
        // before comparing.
        QCOMPARE(screen.dialog.size(), QSize(twipsToPixels(5610), twipsToPixels(8535)));
        QCOMPARE(backgroundOf(&screen.dialog), bgrColor(0x00FFC0C0));
        const QRect screenRect = QGuiApplication::primaryScreen()->geometry();
        // Allows one pixel off centre, since halving an odd width difference between screen and
        // dialog can round either way.
        QVERIFY(qAbs(screen.dialog.geometry().center().x() - screenRect.center().x()) <= 1);
        QCOMPARE(screen.combo()->geometry(), twipsRect(840, 5040, 3975, 360));
        QCOMPARE(screen.list()->geometry(), twipsRect(840, 5520, 3975, 2190));
        QCOMPARE(screen.end()->geometry(), twipsRect(840, 7920, 1095, 375));
        QCOMPARE(screen.ok()->geometry(), twipsRect(3000, 7920, 1815, 375));
        QCOMPARE(screen.combo()->placeholderText(), QString("Select a Category"));
        QCOMPARE(screen.end()->text(), QString("End"));
        QCOMPARE(screen.ok()->text(), QString("OK"));

        // Opening also shows the backdrop across the whole primary screen behind the dialog.
        QVERIFY(screen.backdrop.isVisible());
        QCOMPARE(screen.backdrop.geometry(), screenRect);
        QCOMPARE(backgroundOf(&screen.backdrop), bgrColor(0x00FF0000));
    }

    void categoriesAndTests() {
        DataTree tree;
        tree.write("TestSets\\Categories\\Primary.txt", "Radio\r\nMet\r\n");
        tree.write("TestSets\\Categories\\Radio.txt", "Nav 1\r\nNav 2\r\n");
        StartScreen screen;
        QVERIFY(screen.open());
        QCOMPARE(screen.combo()->count(), 2);
        QCOMPARE(screen.combo()->itemText(1), QString("Met"));
        // No category is chosen on opening, so the combo shows its placeholder and the list stays
        // empty.
        QCOMPARE(screen.combo()->currentIndex(), -1);
        QVERIFY(screen.list()->count() == 0);

        screen.pickCategory(0);
        QCOMPARE(screen.listedTests(), QStringList({"Nav 1", "Nav 2"}));
        QVERIFY(screen.messages.shown.isEmpty());

        // Met has no test list: the candidate is told, and the list keeps what it showed.
        screen.pickCategory(1);
        QCOMPARE(screen.messages.shown, QStringList{"There are no Tests entered for this Phase."});
        QCOMPARE(screen.listedTests(), QStringList({"Nav 1", "Nav 2"}));
    }

    // A category named "Select primary area" counts as no choice: picking it leaves the Radio
    // tests listed and shows nothing, although a list file exists for it.
    void selectPrimaryAreaChangesNothing() {
        DataTree tree;
        tree.write("TestSets\\Categories\\Primary.txt", "Radio\r\nSelect primary area\r\n");
        tree.write("TestSets\\Categories\\Radio.txt", "Nav 1\r\n");
        tree.write("TestSets\\Categories\\Select primary area.txt", "Other\r\n");
        StartScreen screen;
        QVERIFY(screen.open());
        screen.pickCategory(0);
        screen.pickCategory(1);
        QCOMPARE(screen.listedTests(), QStringList{"Nav 1"});
        QVERIFY(screen.messages.shown.isEmpty());
    }

    void okWithoutATest() {
        DataTree tree;
        tree.catalogue("Radio", "Nav 1\r\n");
        StartScreen screen;
        QVERIFY(screen.open());
        // OK is pressed once with no category and once with a category but no test; each press
        // gives the same prompt and nothing is generated.
        QTest::mouseClick(screen.ok(), Qt::LeftButton);
        screen.pickCategory(0);
        QTest::mouseClick(screen.ok(), Qt::LeftButton);
        QCOMPARE(screen.messages.shown, QStringList({"Click a test before clicking OK.",
                                                     "Click a test before clicking OK."}));
        QVERIFY(screen.generated.empty());
    }

    void okReadsTheSettingsAndDrawsTheTest() {
        DataTree tree;
        tree.catalogue("Radio", "Nav 1\r\nNav 2\r\n", "NAV,25,45,30,1,70\r\n");
        StartScreen screen;
        // Preset to 7 so the check below proves OK overwrote it; level code "1" gives 60 minutes,
        // as in the level table rows.
        screen.state->allottedMinutes = 7;
        QVERIFY(screen.open());
        screen.pickCategory(0);
        screen.clickTest(1);
        QCOMPARE(screen.dialog.selectedTestName(), std::string("Nav 2"));
        QTest::mouseClick(screen.ok(), Qt::LeftButton);
        QVERIFY(screen.messages.shown.isEmpty());
        QCOMPARE(screen.generated, std::vector<std::string>{"Nav 2"});
        QCOMPARE(screen.state->categoryName, std::string("Radio"));
        QCOMPARE(screen.state->highPercent, std::string("25"));
        QCOMPARE(screen.state->mediumPercent, std::string("45"));
        QCOMPARE(screen.state->lowPercent, std::string("30"));
        QCOMPARE(screen.state->levelCode, std::string("1"));
        QCOMPARE(screen.state->allottedMinutes, int16_t(60));
        QCOMPARE(screen.state->passMarkPercent, int16_t(70));
        // No override cursor may remain once the OK handling has finished.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void doubleClickConfirms() {
        DataTree tree;
        // Level code "9" is not in the table, so confirming falls back to 40 minutes, matching the
        // unknown-code rows of the level table.
        tree.catalogue("Radio", "Nav 1\r\n", "NAV,25,45,30,9,70\r\n");
        StartScreen screen;
        QVERIFY(screen.open());
        screen.pickCategory(0);
        // The double click alone starts generation; OK is never pressed.
        screen.doubleClickTest(0);
        QCOMPARE(screen.generated, std::vector<std::string>{"Nav 1"});
        QCOMPARE(screen.state->allottedMinutes, int16_t(40));
    }

    void missingSettingsAreReportedOnceAndTheScreenStays() {
        DataTree tree;
        tree.catalogue("Radio", "Nav 1\r\n");
        // With the settings file removed, OK reports a missing test set once, generates nothing,
        // keeps the dialog open and requests no end.
        tree.remove("TestSets\\Radio\\Nav 1Set\\TestData.txt");
        StartScreen screen;
        QVERIFY(screen.open());
        screen.pickCategory(0);
        screen.clickTest(0);
        QTest::mouseClick(screen.ok(), Qt::LeftButton);
        QCOMPARE(screen.messages.shown,
                 QStringList{"A Test-set has not been prepared for this test!"});
        QVERIFY(screen.generated.empty());
        QVERIFY(screen.dialog.isVisible());
        QCOMPARE(screen.messages.endRequests, 0);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void generationFailuresComeBackToTheStartScreen() {
        DataTree tree;
        tree.catalogue("Radio", "Nav 1\r\n");
        StartScreen screen;
        QVERIFY(screen.open());
        screen.pickCategory(0);
        screen.clickTest(0);
        // A DataError from generation is reported like a missing settings file and keeps the
        // screen; the same selection is then reused with a hook that throws QuestionShortage.
        screen.generate = [](const std::string&) { throw DataError("no links"); };
        QTest::mouseClick(screen.ok(), Qt::LeftButton);
        QCOMPARE(screen.messages.shown,
                 QStringList{"A Test-set has not been prepared for this test!"});
        QCOMPARE(screen.messages.endRequests, 0);

        // Cleared so the next comparison sees only the message from the second click.
        screen.messages.shown.clear();
        screen.generate = [](const std::string&) { throw QuestionShortage("Too few."); };
        QTest::mouseClick(screen.ok(), Qt::LeftButton);
        QCOMPARE(screen.messages.shown, QStringList{"Too few."});
        // A QuestionShortage shows its own text and, unlike a DataError, requests an end.
        QCOMPARE(screen.messages.endRequests, 1);
    }

    void endEndsAtOnce() {
        DataTree tree;
        tree.catalogue("Radio", "Nav 1\r\n");
        StartScreen screen;
        QVERIFY(screen.open());
        screen.pickCategory(0);
        // End requests the quit without any message, even with a category already picked.
        QTest::mouseClick(screen.end(), Qt::LeftButton);
        QCOMPARE(screen.messages.endRequests, 1);
        QVERIFY(screen.messages.shown.isEmpty());
    }

    void missingCatalogueEndsTheProgram() {
        DataTree tree;
        StartScreen screen;
        // With an empty tree, loading fails, shows one message naming Primary.txt and the tree's
        // root, and requests one end.
        QVERIFY(!screen.open());
        QCOMPARE(screen.messages.shown.size(), 1);
        QVERIFY(screen.messages.shown.first().contains("Primary.txt"));
        QVERIFY(screen.messages.shown.first().contains(tree.root()));
        QCOMPARE(screen.messages.endRequests, 1);
    }

    void backdropClickSendsItBehind() {
        DataTree tree;
        tree.catalogue("Radio", "Nav 1\r\n");
        StartScreen screen;
        QVERIFY(screen.open());
        // Clicking the backdrop must leave it visible and show no message.
        QTest::mouseClick(&screen.backdrop, Qt::LeftButton);
        QVERIFY(screen.backdrop.isVisible());
        QVERIFY(screen.messages.shown.isEmpty());
    }
};

// QTEST_MAIN supplies main, creating the application object the widgets need before running each
// slot; the moc include adds the meta-object code for the Q_OBJECT class defined in this source
// file.
QTEST_MAIN(CatalogueTest)
#include "tst_catalogue.moc"
