/*
 * Tests the tree checker and the command-line tool that runs it. Most tests build a known-clean
 * data tree with CleanTree, overwrite or remove one file with put, run checkTree with a chosen
 * number of drawings, and look for a finding on an expected file with an expected severity and
 * message text. linksWith rebuilds the clean link file with extra records, findingsOf turns one
 * file's findings into "error:"/"warning:" lines, and hashes fingerprints every file so a test can
 * show the check left the tree unchanged. The tool tests start the built program through
 * runProgram and compare its exit codes 0, 1 and 2, its standard output and error, and its JSON
 * document.
 */
#include "SourceJson.h"
#include "TreeBuilder.h"
#include "TreeCheck.h"
#include "support/ProgramRun.h"
#include "textstore/TextCipher.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace examtrainer;
using namespace examtrainer::bank;
using Run = examtrainer::testing::ProgramRun;

namespace {

// Encodes a 16 by 8 solid image as JPEG in memory through a QBuffer, giving real picture bytes for
// figure files. Tests use it as is for an unmasked figure, or drop its first four bytes with
// mid(4) and put "aaaa" in front, which is the masked start the checker's messages name.
QByteArray jpeg() {
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// Ciphers a copy of the text in place with textCipher and kCipherKey, so a test can plant a chosen
// key such as "B" or "d" in a Correct file; the findings quote those keys as plain text.
QByteArray enciphered(const char* text) {
    std::string bytes = text;
    textCipher(bytes, kCipherKey);
    return QByteArray::fromStdString(bytes);
}

// A clean tree the checker finds nothing in: one category "C" with one test "T" worth 15
// points (20 % High, 20 % Medium, 60 % Low), and a bank "B" of 18 questions of 2 points:
// 1 to 4 High, 5 to 8 Medium, 9 to 18 Low; odd questions have four answers, even ones three.
// Question 1 has a figure in both of its lists, and question 18 is disabled. Records 1 to 18
// link questions 1 to 18; records 19 to 22 link 9, 17, 8 and 4 again, since the drawing never
// takes the first Low link nor the last link of a level. Every drawing gives a test of 8
// questions.
const int16_t kLinkedAgain[] = {9, 17, 8, 4};

// Owns a QTemporaryDir and writes the clean tree into its "Com" subfolder in the constructor; the
// tree lasts exactly as long as the object, because the temporary folder is removed with it.
class CleanTree {
public:
    // The clean tree must give no findings at all, so every data row below can expect its one
    // change to be the cause of what it finds.
    CleanTree() {
        DataSource source;
        TestSetSource test;
        test.name = "T";
        // The six settings are a name, the High, Medium and Low percentages, a level code and a
        // pass mark; the data rows address them in this order, so "2O" in the third field is
        // reported as the Medium percentage.
        test.settings = std::array<std::string, 6>{"T1", "20", "20", "60", "4", "75"};
        // links is optional; emplace creates the empty vector the loop then pushes into.
        test.links.emplace();
        BankSource bank;
        bank.name = "B";
        // Each n adds link record n to question n of "B" and question n itself. Linked points work
        // out as the drawing rows expect: High has links to 1 to 4 plus 4 again, 5 links of 2
        // points, so 10; Low has links to 9 to 18 plus 9 and 17 again, 12 links, so 24.
        for (int n = 1; n <= 18; ++n) {
            test.links->push_back({static_cast<int16_t>(n), "B", static_cast<int16_t>(n), 0});
            QuestionSource q;
            q.number = static_cast<int16_t>(n);
            q.level = n <= 4 ? "High" : n <= 8 ? "Medium" : "Low";
            q.points = "2";
            q.question = "Question " + std::to_string(n) + "?";
            q.answers = std::vector<std::optional<std::string>>{"one", "two", "three"};
            // Odd questions get an answer d and even ones do not; the rows "key names an empty
            // answer" and "empty answer c with answer d" rely on this difference.
            if (n % 2 == 1)
                q.answers->push_back("four");
            q.key = "b";
            q.area = "Area " + std::to_string(n);
            q.comments = "Background of " + std::to_string(n);
            // Only question 1 names figures, all of them the single figure "fig" whose bytes are
            // stored below.
            if (n == 1) {
                q.figures = FigureList{{"fig"}, false};
                q.answerFigures = FigureList{{"fig"}, false};
            }
            bank.questions.push_back(std::move(q));
        }
        // Record numbers go on from the list's current size, so after the 18 records above, 9 gets
        // record 19, 17 record 20, 8 record 21 and 4 record 22, the same numbering linksWith
        // writes.
        for (const int16_t n : kLinkedAgain)
            test.links->push_back({static_cast<int16_t>(test.links->size() + 1), "B", n, 0});
        source.categories.push_back({"C", std::vector<TestSetSource>{test}});
        source.banks.push_back(std::move(bank));
        // Disabling question 18 leaves 9 Low questions to draw from (9 to 17), the count the
        // never-drawn messages quote.
        source.disabled = std::vector<DisabledRecord>{{18, "B"}};
        // The "figure not masked" row reports the raw jpeg() bytes while the clean tree gives
        // nothing, so writeTree stores this figure in masked form.
        source.figures["fig"] = jpeg().toStdString();
        writeTree(source, root());
    }

    // The data root; the "no tree" tool row appends "/nothing" to get a folder that does not
    // exist.
    QString root() const { return dir_.path() + "/Com"; }

    // Writes the file at a path below the root; a null content removes it.
    void put(const QString& path, const QByteArray& bytes) const {
        // Paths use forward slashes relative to the root, as the kLinks and kSettings constants
        // do.
        const QString host = root() + "/" + path;
        // Only a null QByteArray, such as a default-constructed one, removes the file, and the
        // removal must succeed; QByteArray("") is not null and writes an empty file instead.
        if (bytes.isNull()) {
            QVERIFY(QFile::remove(host));
            return;
        }
        // Creates any missing parent folders, so a row can add a file in a folder the clean tree
        // lacks.
        QDir().mkpath(QFileInfo(host).absolutePath());
        QFile file(host);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

private:
    QTemporaryDir dir_;
};

// The test "T" lives in the folder "TSet": the folder name is the test name plus "Set", as the
// "test without folder" row's TestSets/C/USet/ also shows.
const QString kLinks = "TestSets/C/TSet/QuestionLink.txt";
const QString kSettings = "TestSets/C/TSet/TestData.txt";

// The clean tree's link file with more records after its own 22.
QByteArray linksWith(const QByteArray& more) {
    // Writes records as "record,bank,question,0" with CRLF line ends, in the same order as
    // CleanTree: 1 to 18, then 19 to 22.
    QByteArray file;
    for (int n = 1; n <= 18; ++n)
        file += QByteArray::number(n) + ",B," + QByteArray::number(n) + ",0\r\n";
    // Extra records from the rows are numbered from 23 on, which is why their messages name record
    // 23 and up.
    int record = 18;
    for (const int16_t n : kLinkedAgain)
        file += QByteArray::number(++record) + ",B," + QByteArray::number(n) + ",0\r\n";
    return file + more;
}

// Used to push a list past a limit: a row adding 1980 records to the 22 gets 2002, one over the
// 2001 the message names.
QByteArray repeated(const QByteArray& line, int times) {
    QByteArray bytes;
    for (int i = 0; i < times; ++i)
        bytes += line;
    return bytes;
}

// The full report, used as the failure text of QVERIFY2 so a failing test shows every finding and
// the summary.
QString describe(const CheckReport& report) {
    return report.lines() + report.summary();
}

// Every file below a folder with the hash of its bytes.
std::map<QString, QByteArray> hashes(const QString& folder) {
    // Keys are absolute paths and values SHA-256 digests of the contents, so comparing two maps
    // catches a changed, added or removed file; permission changes are compared separately where
    // they matter.
    std::map<QString, QByteArray> all;
    // Hidden files and every subfolder are included, so no file the check could write escapes the
    // comparison.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        all[path] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
    return all;
}

// EXAMTRAINER_BANK_TOOL names the program to start; the returned Run carries its exit code and its
// standard output and error as text.
Run runTool(const QStringList& arguments) {
    return examtrainer::testing::runProgram(EXAMTRAINER_BANK_TOOL, arguments);
}

// The findings of one file, as "warning: sentence" lines.
QStringList findingsOf(const CheckReport& report, const QString& file) {
    // Keeps the report's own order of findings and matches the file path exactly, letter case
    // included.
    QStringList lines;
    for (const Finding& f : report.findings()) {
        if (f.file == file)
            lines << QLatin1String(f.severity == Severity::Error ? "error: " : "warning: ") +
                         f.message;
    }
    return lines;
}

} // namespace

// Each private slot is one Qt test; a slot with a _data twin runs once per row that twin adds.
class BankCheckTest : public QObject {
    Q_OBJECT
private slots:
    // With default options the checker makes 200 drawings of the one test set, and each drawing of
    // the clean tree has 8 questions.
    void aCleanTreeGivesNothing() {
        CleanTree tree;
        const CheckReport report = checkTree(tree.root());
        QVERIFY2(report.findings().empty(), qPrintable(describe(report)));
        QCOMPARE(report.exitStatus(), 0);
        QCOMPARE(report.drawings.size(), std::size_t(1));
        QCOMPARE(report.drawings[0].drawings, 200);
        QCOMPARE(report.drawings[0].sizes, std::vector<int>(200, 8));
        // The summary names a set as "category / test" followed by three sizes, all 8 here.
        QVERIFY(report.summary().contains("C / T: 8, 8, 8"));
    }

    // The sample tree is built from the source the Air Law test below reads; it holds six test
    // sets, each drawn.
    void theSampleTreeIsClean() {
        const CheckReport report = checkTree(EXAMTRAINER_SAMPLE_TREE);
        QVERIFY2(report.findings().empty(), qPrintable(describe(report)));
        QCOMPARE(report.drawings.size(), std::size_t(6));
    }

    // The drawing never takes the first Low link nor the last link of a level: a question linked
    // only there is never drawn. Linked again where the drawing looks, it is drawn, and cannot
    // show twice; linked twice where the drawing looks, it can.
    void whatTheDrawingNeverTakesIsNamed_data() {
        // The rows replace the whole link file and list, in report order, every finding the
        // checker makes on it.
        QTest::addColumn<QByteArray>("links");
        QTest::addColumn<QStringList>("findings");
        // Links each of the 18 questions once, without records 19 to 22.
        QByteArray inOrder;
        for (int n = 1; n <= 18; ++n)
            inOrder += QByteArray::number(n) + ",B," + QByteArray::number(n) + ",0\r\n";
        // Builds the expected never-drawn line; %1 stands for both question and record because
        // inOrder gives question n record n. The Low average is kept as the exact text, while
        // Medium and High put "@" in its place, matching the rewrite of the found lines in the
        // test.
        const auto never = [](int n, const char* level, const char* place, int of) {
            return QStringLiteral("warning: Question %1 of bank \"B\" (record %1) is never drawn: "
                                  "none of 200 drawings took it, while they took each %2 question "
                                  "%3 times on average; it is the %4 of the %5 %2 questions the "
                                  "test draws from.")
                .arg(n)
                .arg(QLatin1String(level))
                .arg(QLatin1String(level == QLatin1String("Low") ? "111" : "@"))
                .arg(QLatin1String(place))
                .arg(of);
        };
        // Without the extra links, the first Low link (9), the last Low link (17, since 18 is
        // disabled) and the last Medium and High links (8 and 4) are never drawn: four warnings,
        // Low first.
        QTest::newRow("each question linked once")
            << inOrder
            << QStringList{never(9, "Low", "first", 9), never(17, "Low", "last", 9),
                           never(8, "Medium", "last", 4), never(4, "High", "last", 4)};
        // Records 19 to 22 link 9, 17, 8 and 4 again where the drawing looks, so no finding
        // remains.
        QTest::newRow("linked again where the drawing looks") << linksWith("") << QStringList{};
        // Inserts, after record 11, a record numbered 0 that links question 12 a second time,
        // inside the Low links the drawing uses.
        QByteArray twice = linksWith("");
        twice.replace("11,B,11,0\r\n", "11,B,11,0\r\n0,B,12,0\r\n");
        // Only the duplicate link is reported; a second link where the drawing looks clears
        // nothing and names nothing else.
        QTest::newRow("linked twice where the drawing looks")
            << twice
            << QStringList{"warning: Question 12 of bank \"B\" is linked 2 times, so a test can "
                           "show it more than once."};
    }
    void whatTheDrawingNeverTakesIsNamed() {
        // The expected lines come from the data row; the found lines come from the links file
        // alone.
        QFETCH(QByteArray, links);
        QFETCH(QStringList, findings);
        CleanTree tree;
        tree.put(kLinks, links);
        QStringList found = findingsOf(checkTree(tree.root()), kLinks);
        // The averages of Medium and High are the drawing's own business.
        static const QRegularExpression average(" question \\d+ times on average");
        // Lines naming a Low question keep their exact average; any other line gets "@" in place
        // of its count, as the never lambda writes it.
        for (QString& line : found) {
            if (!line.contains("Low question"))
                line.replace(average, " question @ times on average");
        }
        QCOMPARE(found, findings);
    }

    // The first Medium or High link is drawn only as the first question of its level: where a
    // level draws thirty, it comes up thirty times less often than the others.
    void aQuestionDrawnFarLessOftenIsNamed() {
        // Builds its own tree: a test set that draws 100 % Medium at level code 1, from 40 Medium
        // questions of one point in bank "M", each linked once in order.
        DataSource source;
        // TestSetSource is filled in member order: name, settings, then an empty link vector.
        TestSetSource test{"T", std::array<std::string, 6>{"T1", "0", "100", "0", "1", "75"},
                           std::vector<LinkRecord>{}};
        // BankSource takes a name and an empty question list, filled by the loop.
        BankSource bank{"M", {}};
        for (int16_t n = 1; n <= 40; ++n) {
            test.links->push_back({n, "M", n, 0});
            QuestionSource q;
            q.number = n;
            q.level = "Medium";
            q.points = "1";
            q.question = "Question?";
            q.answers = std::vector<std::optional<std::string>>{"one", "two", "three"};
            q.key = "a";
            q.area = "Area";
            q.comments = "Background";
            bank.questions.push_back(std::move(q));
        }
        source.categories.push_back({"C", std::vector<TestSetSource>{test}});
        source.banks.push_back(std::move(bank));
        QTemporaryDir dir;
        // The category and test are named as in CleanTree, so kLinks is also this tree's link
        // file.
        writeTree(source, dir.path() + "/Com");
        const QStringList found = findingsOf(checkTree(dir.path() + "/Com"), kLinks);
        // Exactly two findings on the links file: question 1, drawn but far less often, and
        // question 40, never drawn.
        QCOMPARE(found.size(), 2);
        // The counts in the middle of the message depend on the drawing, so only its start and end
        // are compared.
        QVERIFY2(found[0].startsWith("warning: Question 1 of bank \"M\" (record 1) is drawn far "
                                     "less often than the other Medium questions: 200 drawings "
                                     "took it "),
                 qPrintable(found[0]));
        // "first of the 40" places question 1 as the first link of its level.
        QVERIFY2(found[0].endsWith("; it is the first of the 40 Medium questions the test draws "
                                   "from."),
                 qPrintable(found[0]));
        // Question 40 is the last Medium link, which the drawing never takes.
        QVERIFY2(found[1].startsWith("warning: Question 40 of bank \"M\" (record 40) is never "
                                     "drawn: none of 200 drawings took it"),
                 qPrintable(found[1]));
    }

    // The sample's Air Law 1 linked its forty questions once each, in order, before the sample
    // linked the four the drawing never takes a second time.
    void theSampleAsItWasHadQuestionsNeverDrawn() {
        // Reads the sample's source, changes it in memory and writes a new tree, leaving the
        // sample itself as it is.
        DataSource source = readSource(EXAMTRAINER_SAMPLE_SOURCE);
        // The first test of the first category must be Air Law 1, or the edit below would hit the
        // wrong set.
        TestSetSource& airLaw = source.categories[0].tests->at(0);
        QCOMPARE(airLaw.name, std::string("Air Law 1"));
        // Replaces its links with questions 1 to 40 of "AirLaw", once each and in order.
        airLaw.links->clear();
        for (int16_t n = 1; n <= 40; ++n)
            airLaw.links->push_back({n, "AirLaw", n, 0});
        QTemporaryDir dir;
        writeTree(source, dir.path() + "/Com");
        const CheckReport report = checkTree(dir.path() + "/Com");
        const QString file = "TestSets/Private Pilot/Air Law 1Set/QuestionLink.txt";
        QStringList named;
        // Every finding on the link file must be a never-drawn warning; anything else fails the
        // QVERIFY2.
        for (const QString& line : findingsOf(report, file)) {
            // For "warning: Question 1 of bank "AirLaw" (record 1) is never drawn: …", section("
            // (", 0, 0) keeps the text before " (record", and section(' ', 1) drops the leading
            // "warning:", leaving "Question 1 of bank "AirLaw"".
            QVERIFY2(line.contains(" is never drawn: none of "), qPrintable(line));
            named << line.section(" (", 0, 0).section(' ', 1);
        }
        // Four questions are named in report order: 1, 40, 39 and 38.
        QCOMPARE(named,
                 QStringList({"Question 1 of bank \"AirLaw\"", "Question 40 of bank \"AirLaw\"",
                              "Question 39 of bank \"AirLaw\"", "Question 38 of bank \"AirLaw\""}));
        // The whole report holds just these four findings, so nothing else in the sample is
        // reported.
        QCOMPARE(report.findings().size(), std::size_t(4));
    }

    // Each row names the file to write or remove, its bytes, the file the finding must be reported
    // on, whether it must be an error, and a piece of the message text.
    void eachFaultIsReportedOnItsFile_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("message");
        // A null array: put removes the file instead of writing it.
        const QByteArray removed;
        // The category list, TestSets/Categories/C.txt (the test list of category "C"), the
        // disabled list, question 1's reference folder and the bank folder, as path prefixes for
        // the rows.
        const QString primary = "TestSets/Categories/Primary.txt";
        const QString tests = "TestSets/Categories/C.txt";
        const QString disabled = "History/Disabled.txt";
        const QString refs = "Refs/BRef/Q1/";
        const QString bank = "QuestionSet/B/";

        // The code page.
        QTest::newRow("code page we do not know")
            << "CodePage.txt" << QByteArray("1255\r\n") << "CodePage.txt" << true
            << "The code page \"1255\" is not one of 1250, 1251, 1252, 1253, 1254 or 1257. The "
               "trainer cannot start";
        // The file is put under a lower-case name; the checker is to warn that the trainer asks
        // for "CodePage.txt".
        QTest::newRow("code page file in other case")
            << "codepage.txt" << QByteArray("1250\r\n") << "codepage.txt" << false
            << "The trainer asks for \"CodePage.txt\", which matches this name only where letter "
               "case is ignored.";

        // The catalogue.
        QTest::newRow("no category list")
            << primary << removed << primary << true << "The file is missing. The trainer cannot";
        // "C" plus 201 names gives 202 names, one over the limit of 201.
        QTest::newRow("202 categories") << primary << "C\r\n" + repeated("X\r\n", 201) << primary
                                        << true << "more than 201 names";
        // The empty second name ends the list, so "D" after it is never listed: a warning, not an
        // error.
        QTest::newRow("empty category name")
            << primary << QByteArray("C\r\n\r\nD\r\n") << primary << false
            << "Name 2 is empty, so the 1 name after it is never listed.";
        // The category list splits at commas too, so "C,D" holds a second name, "D", which has no
        // folder.
        QTest::newRow("category without folder")
            << primary << QByteArray("C,D\r\n") << primary << true
            << "The category \"D\" has no folder TestSets/D/";
        QTest::newRow("no test list")
            << tests << removed << tests << true << "There are no Tests entered for this Phase.";
        // "T" is the existing test; "U" is a second name without a TestSets/C/USet/ folder.
        QTest::newRow("test without folder") << tests << QByteArray("T\r\nU\r\n") << tests << true
                                             << "The test \"U\" has no folder TestSets/C/USet/";

        // The settings.
        QTest::newRow("five settings") << kSettings << QByteArray("T1,20,20,60,4\r\n") << kSettings
                                       << true << "The file ends after 5 of its six fields.";
        // "2O" holds the letter O, not a zero.
        QTest::newRow("percentage") << kSettings << QByteArray("T1,20,2O,60,4,75\r\n") << kSettings
                                    << true << "The Medium percentage \"2O\" is not a number";
        // A leading zero makes "04" differ from the level code "4" of the clean tree; this is only
        // a warning.
        QTest::newRow("level code") << kSettings << QByteArray("T1,20,20,60,04,75\r\n") << kSettings
                                    << false << "The level code \"04\" is not one of";
        QTest::newRow("pass mark") << kSettings << QByteArray("T1,20,20,60,4,75%\r\n") << kSettings
                                   << true << "The pass mark \"75%\" is not a whole number";
        // 20 + 20 + 50 adds up to 90.
        QTest::newRow("percentages") << kSettings << QByteArray("T1,20,20,50,4,75\r\n") << kSettings
                                     << false << "The percentages add up to 90, not 100";

        // The links.
        QTest::newRow("no links") << kLinks << removed << kLinks << true << "The file is missing.";
        // Record 23 has three fields where four are needed.
        QTest::newRow("record cut short")
            << kLinks << linksWith("23,B,1\r\n") << kLinks << true
            << "Record 23 is cut short: the file ends before its field 4.";
        // 32768 is one past the largest 16-bit signed value, the range the message states.
        QTest::newRow("field out of range")
            << kLinks << linksWith("23,B,32768,0\r\n") << kLinks << true
            << "Field 3 of record 23, \"32768\", is not a whole number from -32768 to 32767.";
        // 22 records plus 1980 added make 2002 records.
        QTest::newRow("2002 records") << kLinks << linksWith(repeated("0,B,1,0\r\n", 1980))
                                      << kLinks << true << "more than 2001 records";
        // 22 links plus 1480 added make 1502 links, one over 1501.
        QTest::newRow("1502 links") << kLinks << linksWith(repeated("0,B,1,0\r\n", 1480)) << kLinks
                                    << true << "links 1502 questions, more than the 1501";
        // The empty bank name ends the list, so record 24 after it is never used.
        QTest::newRow("empty bank name")
            << kLinks << linksWith("23,,1,0\r\n24,B,1,0\r\n") << kLinks << false
            << "Record 23 has an empty bank name, which ends the list: the 1 record after it is "
               "never used.";
        // 22 plus 486 records make 508, and records 502 to 508 lie past the 501 the drawing reads.
        QTest::newRow("links past 501") << kLinks << linksWith(repeated("0,B,1,0\r\n", 486))
                                        << kLinks << false << "Records 502 to 508 are never drawn";
        // Bank "B" has questions 1 to 18, so 19 does not exist.
        QTest::newRow("no such question")
            << kLinks << linksWith("23,B,19,0\r\n") << kLinks << true
            << "Record 23 links question 19 of bank \"B\", which does not exist.";
        // The count at the start of the message counts records that link the missing bank.
        QTest::newRow("no such bank") << kLinks << linksWith("23,A,1,0\r\n") << kLinks << true
                                      << "1 record links bank \"A\", which has no folder "
                                         "QuestionSet/A/.";
        // In the C++ literal "..\\B" is the name ..\B, with a backslash.
        QTest::newRow("bank out of the root")
            << kLinks << linksWith("23,..\\B,1,0\r\n") << kLinks << true
            << "bank \"..\\B\", whose name leads out of the data root.";
        // The lower-case "b" is reported with the folders it matches and a warning about hosts
        // that match names exactly.
        QTest::newRow("bank in other case")
            << kLinks << linksWith("23,b,1,0\r\n") << kLinks << false
            << "Record 23 links bank \"b\", which matches the folders QuestionSet/B/ and "
               "Refs/BRef/ only where letter case is ignored: on a host that matches names "
               "exactly its question is missing.";
        // With four such records the message names three and counts the rest as "1 more".
        QTest::newRow("bank in other case in many records")
            << kLinks << linksWith("23,b,1,0\r\n24,b,2,0\r\n25,b,3,0\r\n26,b,4,0\r\n") << kLinks
            << false
            << "Records 23, 24, 25 and 1 more link bank \"b\", which matches the folders "
               "QuestionSet/B/ and Refs/BRef/ only where letter case is ignored: on a host that "
               "matches names exactly their questions are missing.";

        // The questions.
        QTest::newRow("no level file")
            << bank + "Level/Level4.txt" << removed << bank + "Level/Level4.txt" << true
            << "The file is missing. Every test that links this";
        // Points4.txt belongs to a question every drawing can take, and its removal is an error.
        QTest::newRow("no points file")
            << bank + "Points/Points4.txt" << removed << bank + "Points/Points4.txt" << true
            << "The file is missing.";
        // Removing an answer file is an error that makes the question's exam fail as it opens.
        QTest::newRow("no answer file")
            << bank + "Ansb/Answerb4.txt" << removed << bank + "Ansb/Answerb4.txt" << true
            << "fails as its exam opens";
        // Only the letter case differs from a known level, so this is a warning.
        QTest::newRow("level in lower case")
            << bank + "Level/Level4.txt" << QByteArray("medium\r\n") << bank + "Level/Level4.txt"
            << false << "The level \"medium\" differs from \"Medium\" in letter case";
        QTest::newRow("level of no kind")
            << bank + "Level/Level4.txt" << QByteArray("Hard\r\n") << bank + "Level/Level4.txt"
            << false << "is not \"High\", \"Medium\" or \"Low\"";
        // "two" is no number at all, an error, while the next rows are only warnings.
        QTest::newRow("points not a number")
            << bank + "Points/Points9.txt" << QByteArray("two\r\n") << bank + "Points/Points9.txt"
            << true << "The points \"two\" are not a number";
        // "1.5" is a number, but not a whole one above 0.
        QTest::newRow("points not whole")
            << bank + "Points/Points9.txt" << QByteArray("1.5\r\n") << bank + "Points/Points9.txt"
            << false << "The points \"1.5\" are not a whole number above 0.";
        // 0 is whole but not above 0.
        QTest::newRow("no points")
            << bank + "Points/Points9.txt" << QByteArray("0\r\n") << bank + "Points/Points9.txt"
            << false << "not a whole number above 0";
        // An empty question file is an error; QByteArray("") writes the file instead of removing
        // it.
        QTest::newRow("empty question")
            << bank + "Ques/Question4.txt" << QByteArray("") << bank + "Ques/Question4.txt" << true
            << "The question file is empty";
        // The key is compared exactly: a capital "B" does not match.
        QTest::newRow("capital key")
            << bank + "Correct/Correct4.txt" << enciphered("B") << bank + "Correct/Correct4.txt"
            << true << "The key \"B\" is not exactly one of";
        // Line-end bytes count as part of the key, and the message shows them escaped as \r\n.
        QTest::newRow("key and line end")
            << bank + "Correct/Correct4.txt" << enciphered("b\r\n") << bank + "Correct/Correct4.txt"
            << true << "The key \"b\\r\\n\" is not exactly one of";
        // Correct5 belongs to a question without answer d, so the key "d" names an empty answer.
        QTest::newRow("key names an empty answer")
            << bank + "Correct/Correct5.txt" << enciphered("d") << bank + "Correct/Correct5.txt"
            << true << "The key \"d\" names answer d, which is empty.";
        // Answer c is emptied in a question that has answer d, leaving a gap before d.
        QTest::newRow("empty answer c with answer d")
            << bank + "Ansc/Answerc4.txt" << QByteArray("") << bank + "Ansc/Answerc4.txt" << true
            << "Answer c is empty while answer d is not";

        // Whether the test can be drawn.
        QTest::newRow("low target unfit")
            << kSettings << QByteArray("T1,10,10,80,1,75\r\n") << kSettings << true
            << "The Low target comes to 24 points, more than the 24 Low points linked less a "
               "margin of 3, so every drawing ends the program with \"There is a shortage of "
               "test questions";
        // 60 % of the test's 15 points is 9; the 10 High points linked less the margin of 3 allow
        // 7, so 2 points move to Medium.
        QTest::newRow("high target fitted")
            << kSettings << QByteArray("T1,60,20,20,4,75\r\n") << kSettings << false
            << "The High target of 9 points is more than the 10 High points linked less a margin "
               "of 3: it becomes 7, and 2 points move to Medium.";
        // The new disabled list replaces the clean one; it disables 5 to 8, all the Medium
        // questions, so each of the 50 drawings ends in a shortage, reported on the links file.
        QTest::newRow("medium shortage")
            << disabled << QByteArray("5,B\r\n6,B\r\n7,B\r\n8,B\r\n") << kLinks << true
            << "50 of 50 drawings end the program with \"There is a shortage of Medium Level "
               "Questions in this set. As a result a test could not be set.\"";
        // Points text that is no number ends the drawings, and that is reported on the links file
        // as well as on the points file.
        QTest::newRow("drawn points not a number")
            << bank + "Points/Points9.txt" << QByteArray("2 points\r\n") << kLinks << true
            << "drawings fail with \"A Test-set has not been prepared for this test!\": The "
               "points text \"2 points\" is not a number";

        // The references and figures.
        QTest::newRow("no area") << refs + "Area.txt" << removed << refs + "Area.txt" << false
                                 << "The file is missing. The results show no area";
        // The missing area is only a warning; missing comments are an error, since the review then
        // refuses the question.
        QTest::newRow("no comments")
            << refs + "Comments.txt" << removed << refs + "Comments.txt" << true
            << "The file is missing. The review refuses this question with \"There is no "
               "refference for this question.\"";
        QTest::newRow("empty comments") << refs + "Comments.txt" << QByteArray("")
                                        << refs + "Comments.txt" << true << "The file is empty.";
        // An unquoted comma cuts the comments; the quoted form in harmlessFormsGiveNothing is read
        // in full.
        QTest::newRow("comma in comments")
            << refs + "Comments.txt" << QByteArray("Wind, weather\r\n") << refs + "Comments.txt"
            << false << "The text is cut at a comma outside quotes: only \"Wind\" is shown.";
        QTest::newRow("comma in area") << refs + "Area.txt" << QByteArray("Law, rules\r\n")
                                       << refs + "Area.txt" << false << "cut at a comma";
        // A figure named in field 2 after an empty field 1 keeps the number 2.
        QTest::newRow("figure list gap")
            << refs + "FigArray.txt" << QByteArray(",fig,,,,,,,,,\r\n") << refs + "FigArray.txt"
            << false
            << "Field 1 is empty while a later field names a figure: the list shows no Fig.1, and "
               "every figure keeps the number of its own field.";
        QTest::newRow("figure list gaps")
            << refs + "AnsFigArray.txt" << QByteArray(",fig,,fig,fig\r\n")
            << refs + "AnsFigArray.txt" << false
            << "Fields 1 and 3 are empty while a later field names a figure: the list shows no "
               "Fig.1 or Fig.3,";
        // "fig" in the twelfth field lies past the eleven fields the list shows.
        QTest::newRow("twelve figures")
            << refs + "AnsFigArray.txt" << QByteArray("fig,,,,,,,,,,,fig\r\n")
            << refs + "AnsFigArray.txt" << false
            << "The list names 1 more figure after its eleventh field";
        // "fig" has a file; "chart" does not.
        QTest::newRow("figure without file")
            << refs + "FigArray.txt" << QByteArray("fig,chart\r\n") << refs + "FigArray.txt" << true
            << "The figure \"chart\" has no file FigFiles/chart.jpg";
        // The backslashes walk up two folders, out of the data root.
        QTest::newRow("figure out of the root")
            << refs + "FigArray.txt" << QByteArray("..\\..\\x\r\n") << refs + "FigArray.txt" << true
            << "leads out of the data root";
        // The raw JPEG is shown, but only a warning says it is not masked.
        QTest::newRow("figure not masked") << "FigFiles/fig.jpg" << jpeg() << "FigFiles/fig.jpg"
                                           << false << "The file is not masked";
        // The mask is in place, but what follows is no JPEG.
        QTest::newRow("figure not a JPEG")
            << "FigFiles/fig.jpg" << QByteArray("aaaa not a picture") << "FigFiles/fig.jpg" << true
            << "Unmasked, the file is not a JPEG picture";
        // The mask followed by 40 bytes of a real JPEG: the picture is cut short.
        QTest::newRow("figure cut short")
            << "FigFiles/fig.jpg" << QByteArray("aaaa") + jpeg().mid(4, 40) << "FigFiles/fig.jpg"
            << true << "Unmasked, the file is not a JPEG picture";

        // The disabled list.
        QTest::newRow("unreadable disabled record")
            << disabled << QByteArray("18,B\r\nB,5\r\n6,B\r\n") << disabled << false
            << "Field 1 of record 2, \"B\", is not a whole number from -32768 to 32767. Reading "
               "stops there";
        // Question number 0 ends the list, so "6,B" after it disables nothing.
        QTest::newRow("disabled list ended by 0")
            << disabled << QByteArray("18,B\r\n0,B\r\n6,B\r\n") << disabled << false
            << "Record 2 has question number 0, which ends the list: the 1 record after it "
               "disable";
        // "b" names no bank any link uses, since bank names are compared letter for letter.
        QTest::newRow("disabled question not linked")
            << disabled << QByteArray("18,B\r\n18,b\r\n") << disabled << false
            << "Record 2 disables question 18 of bank \"b\", which no test set links (bank names "
               "must match letter for letter";
    }
    // Each row passes when any finding matches the row's file, severity and message piece.
    void eachFaultIsReportedOnItsFile() {
        QFETCH(QString, path);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, file);
        QFETCH(bool, error);
        QFETCH(QString, message);
        CleanTree tree;
        tree.put(path, bytes);
        CheckOptions options;
        // 50 drawings instead of 200 keep the rows quick; the "medium shortage" message counts
        // them as "50 of 50".
        options.drawings = 50;
        const CheckReport report = checkTree(tree.root(), options);
        const std::vector<Finding> findings = report.findings();
        const bool found = std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
            return f.file == file && (f.severity == Severity::Error) == error &&
                   f.message.contains(message);
        });
        QVERIFY2(found, qPrintable(describe(report)));
        // Rows with only warnings also expect exit status 1: any finding gives 1, as the tool test
        // with its two warnings confirms.
        QCOMPARE(report.exitStatus(), 1);
    }

    // The author with many test sets finds the record that names the bank in another letter
    // case; the bank's folders themselves are as they should be.
    void aBankInAnotherCaseIsReportedOnlyOnTheLinks() {
        // Record 5 names bank "b" in lower case; the bank's own folders stay as they are.
        CleanTree tree;
        tree.put(kLinks, linksWith("").replace("5,B,5,0", "5,b,5,0"));
        const std::vector<Finding> findings = checkTree(tree.root()).findings();
        // Only one finding: the record on the links file, nothing on the bank's files.
        QCOMPARE(findings.size(), std::size_t(1));
        QCOMPARE(findings[0].file, kLinks);
    }

    // A figure file the figure window refuses is reported as refused, once: the trainer never
    // decodes it, never writes it, and neither does the check.
    void aFigureTheTrainerRefusesIsReportedOnce_data() {
        // Each row gives the figure's bytes, whether to make it read-only and a piece of the one
        // expected message.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("message");
        const QString foreign = "The file starts with neither the mask \"aaaa\" nor the JPEG "
                                "start FF D8 FF E0, so the figure window says it cannot be shown;";
        const QString readOnly = "The file is marked read-only (its owner has no write "
                                 "permission), so the figure window says it cannot be shown";
        QTest::newRow("foreign start") << QByteArray("GIF89a not a picture") << false << foreign;
        // A good picture with its first four bytes replaced by "XXXX" is refused all the same:
        // only the start is judged.
        QTest::newRow("a good picture behind a foreign start")
            << "XXXX" + jpeg().mid(4) << false << foreign;
        QTest::newRow("too short") << QByteArray("aa") << false
                                   << "The file is shorter than the four bytes of the mask, so "
                                      "the figure window says it cannot be shown.";
        // Empty bytes write an empty file, shorter than the mask.
        QTest::newRow("empty") << QByteArray("") << false << "shorter than the four bytes";
        QTest::newRow("read-only") << QByteArray("aaaa not a picture") << true << readOnly;
        // Read-only is reported instead of the missing mask of the raw JPEG, since one finding is
        // expected on the figure.
        QTest::newRow("read-only and not masked") << jpeg() << true << readOnly;
        // A masked picture followed by 32 MiB of zero bytes goes past the 32 MiB the message
        // names.
        QTest::newRow("too large")
            << "aaaa" + jpeg().mid(4) + QByteArray(32 * 1024 * 1024, '\0') << false
            << "The file is larger than any data file may be (32 MiB). The figure window says it "
               "cannot be shown.";
    }
    // The figure is checked for exactly one error, for unchanged contents and for unchanged
    // permissions.
    void aFigureTheTrainerRefusesIsReportedOnce() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readOnly);
        QFETCH(QString, message);
        CleanTree tree;
        const QString figure = "FigFiles/fig.jpg";
        tree.put(figure, bytes);
        const QString host = tree.root() + "/" + figure;
        // Leaves only read bits for owner and group, so the owner has no write permission.
        if (readOnly)
            QVERIFY(QFile::setPermissions(host, QFile::ReadOwner | QFile::ReadGroup));
        // Permissions are read after the change, so the final comparison shows the check restored
        // nothing and changed nothing.
        const QFile::Permissions permissions = QFile(host).permissions();
        const auto before = hashes(tree.root());
        CheckOptions options;
        // Ten drawings are enough; the test is about the figure, not the drawing.
        options.drawings = 10;
        const CheckReport report = checkTree(tree.root(), options);
        std::vector<Finding> onFigure;
        for (const Finding& f : report.findings()) {
            if (f.file == figure)
                onFigure.push_back(f);
        }
        // Exactly one finding on the figure, whatever else the tree gives.
        QVERIFY2(onFigure.size() == 1, qPrintable(describe(report)));
        QCOMPARE(onFigure[0].severity, Severity::Error);
        QVERIFY2(onFigure[0].message.contains(message), qPrintable(onFigure[0].message));
        // No file contents changed and none were added or removed.
        QVERIFY(hashes(tree.root()) == before);
        QCOMPARE(QFile(host).permissions(), permissions);
    }

    // Data fields may hold line ends, escapes and megabytes; every finding stays one short line
    // of the text report, and the JSON document stays valid.
    void everyFindingIsOneLine_data() {
        // Each row gives a file, bytes with a large or odd field, the file the finding lands on
        // and the start of its quoted text.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        // One MiB of "x", far longer than the 400 characters a report line may have.
        const QByteArray big(1024 * 1024, 'x');
        // The quoted field holds a CRLF and the big run; the message shows \r\n escaped and cuts
        // the value with "...".
        QTest::newRow("a link field")
            << kLinks << linksWith("23,B,\"1\r\n" + big + "\",0\r\n") << kLinks
            << "Field 3 of record 23, \"1\\r\\nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
               "...\", is not a whole number from -32768 to 32767. The trainer shows";
        // The pass mark holds a line feed, an escape sequence, a byte above 0x7F and a DEL, each
        // shown as an escape.
        QTest::newRow("a pass mark with a terminal escape")
            << kSettings << "T1,20,20,60,4,\"75\n\x1b[2J\x81\x7f" + big + "\"\r\n"
            << kSettings << "The pass mark \"75\\n\\x1b[2J\\x81\\x7fxxxxxxx";
        // Quoted points with a line end and the big run: reported on the links file, where the
        // drawing fails.
        QTest::newRow("a drawing ending")
            << "QuestionSet/B/Points/Points9.txt"
            << "\"2\r\n" + big + "\"\r\n"
            << kLinks
            << "drawings fail with \"A Test-set has not been prepared for this test!\": The "
               "points text \"2\\r\\nxxx";
        // The "@" becomes a zero byte in the test, which the message shows as \x00.
        QTest::newRow("where reading stops") << "History/Disabled.txt"
                                             << "18,B\r\n\"@\r\n" + big + "\",B\r\n"
                                             << "History/Disabled.txt"
                                             << "Field 1 of record 2, \"\\x00\\r\\nxxx";
    }
    void everyFindingIsOneLine() {
        QFETCH(QString, path);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, file);
        QFETCH(QString, message);
        CleanTree tree;
        // Turns each "@" in the row's bytes into a zero byte; only the last row holds one.
        tree.put(path, bytes.replace('@', '\0'));
        CheckOptions options;
        options.drawings = 10;
        const CheckReport report = checkTree(tree.root(), options);
        const std::vector<Finding> findings = report.findings();
        QVERIFY2(std::any_of(findings.begin(), findings.end(),
                             [&](const Finding& f) {
                                 return f.file == file && f.message.contains(message);
                             }),
                 qPrintable(describe(report)));

        // lines() ends each finding with a line end, so splitting gives one element per finding
        // plus an empty last one.
        const QStringList lines = report.lines().split('\n');
        QCOMPARE(lines.size(), qsizetype(findings.size()) + 1);
        QVERIFY(lines.last().isEmpty());
        for (const QString& line : lines) {
            // Each line stays under 400 characters and holds no control character.
            QVERIFY2(line.size() < 400, qPrintable(line.left(400)));
            QVERIFY2(std::none_of(line.begin(), line.end(),
                                  [](QChar c) { return c.category() == QChar::Other_Control; }),
                     qPrintable(line));
        }
        QJsonParseError error;
        // The JSON document must parse and list as many findings as the report holds.
        const QJsonDocument json = QJsonDocument::fromJson(report.json(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(json["findings"].toArray().size(), qsizetype(findings.size()));
    }

    // What the trainer reads without harm must not be reported.
    void harmlessFormsGiveNothing_data() {
        // Each row writes or removes one file the trainer reads without harm; none may be
        // reported.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("blank lines after the disabled records")
            << "History/Disabled.txt" << QByteArray("18,B\r\n\r\n \r\n");
        // A null array removes the disabled list.
        QTest::newRow("no disabled list") << "History/Disabled.txt" << QByteArray();
        QTest::newRow("empty name at the end of a list")
            << "TestSets/Categories/Primary.txt" << QByteArray("C\r\n\r\n");
        // Line feeds alone are read the same as CRLF.
        QTest::newRow("links with line feeds only")
            << kLinks << linksWith("").replace("\r\n", "\n");
        // Quotes keep both commas and the line end inside the text.
        QTest::newRow("quoted background text with commas")
            << "Refs/BRef/Q1/Comments.txt" << QByteArray("\"Wind, weather\r\nand visibility\"");
        QTest::newRow("no figure list") << "Refs/BRef/Q1/FigArray.txt" << QByteArray();
        // One field with a line feed, far fewer than eleven.
        QTest::newRow("short figure list") << "Refs/BRef/Q1/FigArray.txt" << QByteArray("fig\n");
        QTest::newRow("empty fields after the eleventh")
            << "Refs/BRef/Q1/FigArray.txt" << QByteArray("fig,,,,,,,,,,,,,\r\n");
    }
    // With 20 drawings the drawing findings still come out as in the clean tree.
    void harmlessFormsGiveNothing() {
        QFETCH(QString, path);
        QFETCH(QByteArray, bytes);
        CleanTree tree;
        tree.put(path, bytes);
        CheckOptions options;
        options.drawings = 20;
        const CheckReport report = checkTree(tree.root(), options);
        QVERIFY2(report.findings().empty(), qPrintable(describe(report)));
    }

    // Builds a report by hand, without a tree.
    void findingsAreSortedByFileInNaturalOrder() {
        CheckReport report;
        report.warning("b/Level10.txt", "Third.");
        report.error("b/Level9.txt", "First.");
        report.warning("b/Level9.txt", "Second.");
        // The same error twice is listed once: the summary counts 2 errors, Zeroth and First, and
        // 2 warnings.
        report.error("a.txt", "Zeroth.");
        report.error("a.txt", "Zeroth.");
        // Files sort in natural order, so Level9 comes before Level10 because 9 is less than 10,
        // although "1" sorts before "9" as text.
        QCOMPARE(report.lines(), QString("a.txt: error: Zeroth.\n"
                                         "b/Level9.txt: error: First.\n"
                                         "b/Level9.txt: warning: Second.\n"
                                         "b/Level10.txt: warning: Third.\n"));
        QVERIFY(report.summary().startsWith("2 errors, 2 warnings.\n"));
    }

    // Exit status 0 for no findings, 1 for findings and 2 when the root does not exist.
    void theToolReportsAndExits_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("clean") << "" << 0;
        QTest::newRow("faulty") << "fault" << 1;
        QTest::newRow("no tree") << "gone" << 2;
    }
    // Each row runs the tool twice, as text and as JSON, and checks that neither run changes the
    // tree.
    void theToolReportsAndExits() {
        QFETCH(QString, fault);
        QFETCH(int, exitCode);
        CleanTree tree;
        // Lower-case "low" in two level files gives exactly two warnings.
        if (fault == "fault") {
            tree.put("QuestionSet/B/Level/Level10.txt", "low\r\n");
            tree.put("QuestionSet/B/Level/Level9.txt", "low\r\n");
        }
        // The missing root is a child of the real one, while the hashes are still taken over the
        // real tree.
        const QString root = fault == "gone" ? tree.root() + "/nothing" : tree.root();
        const auto before = hashes(tree.root());

        // Runs the text report with 20 drawings.
        const Run text = runTool({"check", "--drawings", "20", root});
        QCOMPARE(text.exitCode, exitCode);
        // Standard error is no terminal here: no progress line.
        QVERIFY(!text.err.contains('\r'));
        // Same check with --json; its exit status must match the text run's.
        const Run json = runTool({"check", "--json", "--drawings", "20", root});
        QCOMPARE(json.exitCode, exitCode);
        QVERIFY(hashes(tree.root()) == before);

        // Without a tree the tool names itself and the command on standard error and stops there.
        if (exitCode == 2) {
            QVERIFY2(text.err.contains("examtrainer-bank: check: ") &&
                         text.err.contains("no such folder"),
                     qPrintable(text.err));
            return;
        }
        // The JSON run prints its document on standard output.
        const QJsonObject document = QJsonDocument::fromJson(json.out.toUtf8()).object();
        const QJsonArray sets = document["testSets"].toArray();
        QCOMPARE(sets.size(), 1);
        QCOMPARE(sets[0]["drawings"].toInt(), 20);
        // A clean tree prints nothing on standard output; the summary goes to standard error.
        if (exitCode == 0) {
            QCOMPARE(text.out, QString());
            QVERIFY2(text.err.contains("0 errors, 0 warnings.") &&
                         text.err.contains("C / T: 8, 8, 8"),
                     qPrintable(text.err));
            QCOMPARE(document["findings"].toArray().size(), 0);
            QCOMPARE(sets[0]["median"].toInt(), 8);
            return;
        }
        // Two findings, in natural order: Level9 before Level10.
        const QStringList lines = text.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith("QuestionSet/B/Level/Level9.txt: warning: The level \"low\""));
        QVERIFY(lines[1].startsWith("QuestionSet/B/Level/Level10.txt: warning: "));
        QVERIFY(text.err.contains("0 errors, 2 warnings."));
        // The JSON lists the same findings, in the same order, with a warning count of 2.
        const QJsonArray findings = document["findings"].toArray();
        QCOMPARE(findings.size(), 2);
        QCOMPARE(findings[0]["file"].toString(), "QuestionSet/B/Level/Level9.txt");
        QCOMPARE(findings[0]["severity"].toString(), "warning");
        QCOMPARE(document["warnings"].toInt(), 2);
    }

    void theCheckNeverChangesTheTree() {
        // Every kind of file the checker reads, figures masked and not, faults and all.
        CleanTree tree;
        tree.put("FigFiles/fig.jpg", jpeg());
        tree.put("FigFiles/other.jpg", "aaaa" + jpeg().mid(4));
        tree.put("Refs/BRef/Q3/FigArray.txt", "other,gone\r\n");
        tree.put("QuestionSet/B/Ques/Question2.txt", "");
        tree.put("History/Disabled.txt", "x\r\n");
        const auto before = hashes(tree.root());
        // Runs the tool with default options; the faults make it exit 1.
        const Run run = runTool({"check", tree.root()});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(hashes(tree.root()) == before);
    }

    void progressIsToldPerDrawing() {
        CleanTree tree;
        CheckOptions options;
        // Seven drawings give exactly seven calls of the callback.
        options.drawings = 7;
        QStringList told;
        // The callback gets the set's name, the drawings done and the total.
        options.progress = [&](const QString& set, int done, int total) {
            told << QString("%1 %2/%3").arg(set).arg(done).arg(total);
        };
        checkTree(tree.root(), options);
        QCOMPARE(told.size(), 7);
        // The last call reports the full count for set "C / T".
        QCOMPARE(told.last(), "C / T 7/7");
    }

    // Each row gives arguments the tool must refuse, with a piece of its message on standard
    // error.
    void usageErrorsNameTheCommand_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");
        QTest::newRow("no root") << QStringList{"check"} << "check takes a data root";
        QTest::newRow("two roots") << QStringList{"check", "a", "b"} << "check takes options";
        // A count of 0 drawings is refused.
        QTest::newRow("bad count")
            << QStringList{"check", "--drawings", "0", "a"} << "check: --drawings takes";
        QTest::newRow("unknown option") << QStringList{"check", "--fast", "a"} << "check takes";
    }
    void usageErrorsNameTheCommand() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        const Run run = runTool(arguments);
        // Every usage error exits with status 2, the same as a missing root.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(output), qPrintable(run.err));
    }
};

// QTEST_MAIN provides main; the moc include builds the Q_OBJECT class declared in this file.
QTEST_MAIN(BankCheckTest)
#include "tst_bankcheck.moc"
