/*
 * Tests the bank tool end to end: sources are built into a data tree with
 * writeTree(readSource(...)), and trees are exported back with writeSource(readTree(...)). Both
 * directions are checked against the sample and against each other, byte for byte. A small Source
 * fixture writes a one-test, one-question source into a temporary folder, and each fault case
 * replaces one of its fields; buildFailure turns the refusal into its message text. Other cases
 * read a hand-written tree in the looser style of other tools, run the built tool as a process to
 * check its arguments, exit codes and messages, and check that links and foreign folders are
 * respected.
 */
#include "BankError.h"
#include "SourceJson.h"
#include "TreeBuilder.h"
#include "TreeFiles.h"
#include "TreeReader.h"
#include "platform/FieldReader.h"
#include "support/BankFolders.h"
#include "support/DataTree.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace examtrainer;
using namespace examtrainer::bank;
using examtrainer::testing::folderContents;
using examtrainer::testing::writeFile;

namespace {

// JSON written with single quotes, which read better inside C++ strings.
QString j(const char* text) {
    // Every single quote is replaced, escaped ones too, so a C++ "\\'" becomes a JSON \" inside a
    // string, which is how a double quote reaches a field value.
    return QString::fromUtf8(text).replace('\'', '"');
}

// The explicit length is needed because the bytes contain zeros; without it the array would stop
// at the first \x00.
const QByteArray kJpeg = QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00 picture bytes", 22);

// A small valid source: one category, one test, one bank of one question, one figure. Each
// fault replaces one piece of it.
struct Source {
    // Removed with its contents when the Source goes out of scope, so each test case starts from
    // an empty folder.
    QTemporaryDir dir;
    // The test links bank "B" to question 1, the only question the default bank holds.
    QString catalogue = j("{'categories': [{'name': 'C', 'tests': [\n"
                          "        {'name': 'T', 'settings': ['id', '30', '40', '30', '2', '75'], "
                          "'links': [[1, 'B', 1, 0]]}]}]}");
    QString question =
        j("'number': 1, 'level': 'High', 'points': '2', 'question': 'Q?',\n"
          "        'answers': ['a', 'b', 'c'], 'key': 'b', 'area': 'Area, with a comma',\n"
          "        'comments': ' starts with a blank', 'figures': ['fig']");
    // Left empty unless a case needs a second question; write() then appends it after the first
    // one.
    QString extraQuestion;
    // Only the "name" field inside the bank file changes; the file itself is always banks/B.json.
    QString bankName = "B";
    QByteArray figure = kJpeg;

    // Writes the catalogue, the bank and figures/fig.jpg again on each call, so a test may change
    // a field and call write() a second time into the same folder.
    QString write() {
        writeFile(dir.path() + "/catalogue.json", catalogue.toUtf8());
        QString questions = "{" + question + "}";
        if (!extraQuestion.isEmpty())
            questions += ", {" + extraQuestion + "}";
        writeFile(
            dir.path() + "/banks/B.json",
            ("{\"name\": \"" + bankName + "\", \"questions\": [" + questions + "]}").toUtf8());
        writeFile(dir.path() + "/figures/fig.jpg", figure);
        return dir.path();
    }
};

// Returns the BankError message, or an empty string when the build succeeds; exceptions of any
// other type are not caught and fail the test.
QString buildFailure(const QString& sourceFolder, const QString& target) {
    try {
        writeTree(readSource(sourceFolder), target);
    } catch (const BankError& error) {
        return QString::fromLatin1(error.what());
    }
    return {};
}

} // namespace

class BankTest : public QObject {
    Q_OBJECT
private slots:
    // The first build must match the checked-in sample tree exactly; then an export and a rebuild
    // must reproduce that build.
    void theSampleTreeRoundTripsByteForByte() {
        QTemporaryDir work;
        const QString first = work.path() + "/first";
        writeTree(readSource(EXAMTRAINER_SAMPLE_SOURCE), first);
        QCOMPARE(folderContents(first), folderContents(EXAMTRAINER_SAMPLE_TREE));

        writeSource(readTree(first), work.path() + "/source");
        writeTree(readSource(work.path() + "/source"), work.path() + "/second");
        const auto a = folderContents(first);
        const auto b = folderContents(work.path() + "/second");
        QCOMPARE(a.size(), b.size());
        QVERIFY(a == b);
        // A guard against a vacuous pass: two empty trees would also compare equal.
        QVERIFY(a.size() > 1000);
    }

    // Figures are stored masked in the tree: the first four bytes read "aaaa" instead of the JPEG
    // header. Export restores the header and keeps every later byte.
    void exportOnlyReadsTheTreeAndUnmasksTheCopy() {
        QTemporaryDir work;
        const QString tree = work.path() + "/tree";
        writeTree(readSource(EXAMTRAINER_SAMPLE_SOURCE), tree);
        const auto before = folderContents(tree);
        writeSource(readTree(tree), work.path() + "/source");
        // Exporting must not modify the tree it reads.
        QVERIFY(folderContents(tree) == before);
        QVERIFY(before.at("FigFiles/vor.jpg").startsWith("aaaa"));
        QFile copy(work.path() + "/source/figures/vor.jpg");
        QVERIFY(copy.open(QIODevice::ReadOnly));
        const QByteArray unmasked = copy.readAll();
        QVERIFY(unmasked.startsWith("\xFF\xD8\xFF\xE0"));
        QCOMPARE(unmasked.mid(4), before.at("FigFiles/vor.jpg").mid(4));
    }

    // The first half expects a refusal; the second half reuses the same Source with a valid
    // question and reads the written fields back.
    void fieldsReadBackExactly() {
        Source source;
        QTemporaryDir work;
        source.question = j("'number': 1, 'level': 'High', 'points': '2',\n"
                            "            'area': 'Wind, weather and \\'visibility\\''");
        // The escaped quotes become double quotes in the area, which the tree format cannot hold.
        QVERIFY(buildFailure(source.write(), work.path() + "/t").contains("double quote"));

        source.question =
            j("'number': 1, 'level': 'High', 'points': '2',\n"
              "            'area': 'Wind, weather, visibility', 'comments': ' Two lines,\\r\\nand "
              "a comma',\n"
              "            'figures': ['fig', '', 'fig'], 'answerFigureFields': ['fig']");
        const QString target = work.path() + "/tree";
        QCOMPARE(buildFailure(source.write(), target), QString());
        // The FieldReader calls below use the program's Windows-style paths and expect to find the
        // tree just built at target, so `reading` has to outlive them.
        const ProcessDataRoot reading(target);
        QCOMPARE(FieldReader::open("C:\\Com\\Refs\\BRef\\Q1\\Area.txt").next(),
                 std::string("Wind, weather, visibility"));
        QCOMPARE(FieldReader::open("C:\\Com\\Refs\\BRef\\Q1\\Comments.txt").next(),
                 std::string(" Two lines,\r\nand a comma"));
        FieldReader figures = FieldReader::open("C:\\Com\\Refs\\BRef\\Q1\\FigArray.txt");
        std::vector<std::string> names;
        while (!figures.atEnd())
            names.push_back(figures.next());
        // Three figures were given, yet eleven fields are read. The list is padded to the
        // eleven-figure limit, the empty middle entry is kept, and the third name is still "fig".
        QCOMPARE(names.size(), std::size_t(11));
        QCOMPARE(names[2], std::string("fig"));
        // Answer figures get their own file, with CRLF line ends.
        QCOMPARE(folderContents(target).at("Refs/BRef/Q1/AnsFigArray.txt"), QByteArray("fig\r\n"));
        // Worked example of the mask: kJpeg's first four bytes are replaced with "aaaa" and the
        // remaining bytes follow unchanged.
        QCOMPARE(folderContents(target).at("FigFiles/fig.jpg"), "aaaa" + kJpeg.mid(4));
    }

    void threeAnswerQuestionsHaveAnEmptyAnswerD() {
        Source source;
        QTemporaryDir work;
        QCOMPARE(buildFailure(source.write(), work.path() + "/tree"), QString());
        const auto files = folderContents(work.path() + "/tree");
        // Question 1 is stored under index 0, so its fourth answer file exists but is empty when
        // only three answers are given.
        QCOMPARE(files.at("QuestionSet/B/Ansd/Answerd0.txt"), QByteArray());
        // The correct answer is a single letter, "b" in the default question.
        QCOMPARE(files.at("QuestionSet/B/Correct/Correct0.txt").size(), 1);
        // Files are indexed from 0, so a name with index 1 would mean a second question was
        // written.
        QVERIFY(!files.count("QuestionSet/B/Ques/Question1.txt"));
    }

    // Each row names which part of Source to replace, the replacement, and a piece of the expected
    // error message.
    void faultsAreRefusedAndNothingIsWritten_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("message");
        const QString q = j("'number': 1, 'level': 'High', 'points': '2'");
        QTest::newRow("missing number") << "question" << j("'level': 'High'") << "number: missing";
        // The extra question reuses number 1, so the bank holds two questions with the same
        // number.
        QTest::newRow("duplicate number") << "extra" << q << "question 1: the number is used twice";
        QTest::newRow("key letter") << "question" << q + j(", 'key': 'e'") << "question 1, key";
        // Key letters are case-sensitive; an upper-case "B" is refused just like "e".
        QTest::newRow("capital key") << "question" << q + j(", 'key': 'B'") << "question 1, key";
        QTest::newRow("quote in a level") << "question" << j("'number': 1, 'level': 'Hi\\'gh'")
                                          << "question 1, level: a double quote";
        QTest::newRow("twelve figures")
            << "question" << q + j(", 'figures': ['f','f','f','f','f','f','f','f','f','f','f','f']")
            << "at most 11 figures";
        QTest::newRow("figure name leaves the root")
            << "question" << q + j(", 'figures': ['..\\\\..\\\\x']") << "question 1, figures";
        QTest::newRow("two answers")
            << "question" << q + j(", 'answers': ['a', 'b']") << "three or four answers";
        QTest::newRow("bank name leaves the root") << "bank"
                                                   << ".."
                                                   << "would leave the data root";
        QTest::newRow("bank name with a folder") << "bank"
                                                 << "A\\\\B"
                                                 << "bank \"A\\B\"";
        QTest::newRow("figure not a JPEG") << "figure"
                                           << "GIF89a"
                                           << "figure \"fig\": not a JPEG";
        QTest::newRow("missing settings")
            << "catalogue" << j("{'categories': [{'name': 'C', 'tests': [{'name': 'T'}]}]}")
            << "settings: missing";
        QTest::newRow("short settings")
            << "catalogue"
            << j("{'categories': [{'name': 'C', 'tests': [{'name': 'T', 'settings': ['1']}]}]}")
            << "six fields";
        QTest::newRow("category leaves the root")
            << "catalogue" << j("{'categories': [{'name': '..', 'tests': null}]}")
            << "would leave the data root";
        QTest::newRow("not JSON") << "catalogue"
                                  << "{categories"
                                  << "catalogue.json";
        QTest::newRow("outside the code page")
            << "catalogue" << j("{'categories': [{'name': '中', 'tests': null}]}")
            << "Windows-1252";
        QTest::newRow("outside the code page the source names")
            << "catalogue" << j("{'codePage': 1253, 'categories': [{'name': 'Őr', 'tests': null}]}")
            << "which Windows-1253 cannot store";
        QTest::newRow("a code page we do not know")
            << "catalogue" << j("{'codePage': 1255, 'categories': []}")
            << "codePage: must be one of 1250, 1251, 1252, 1253, 1254 or 1257";
    }
    // A refused build must leave no trace: no target and no leftover temporary folder beside it.
    void faultsAreRefusedAndNothingIsWritten() {
        QFETCH(QString, field);
        QFETCH(QString, replacement);
        QFETCH(QString, message);
        Source source;
        // Any field name not matched below replaces the catalogue.
        if (field == "question")
            source.question = replacement;
        else if (field == "extra")
            source.extraQuestion = replacement;
        else if (field == "bank")
            source.bankName = replacement;
        else if (field == "figure")
            source.figure = replacement.toLatin1();
        else
            source.catalogue = replacement;
        QTemporaryDir work;
        const QString target = work.path() + "/tree";
        const QString failure = buildFailure(source.write(), target);
        QVERIFY2(failure.contains(message), qPrintable(failure));
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void aTreeFromAnotherToolReadsTheSameAfterARoundTrip() {
        // Written the way other tools do it: LF line ends, several fields per line, a level file
        // with more than one field, a short figure list, an unmasked figure, a reference folder
        // in other letter case, an unlinked question with texts only.
        testing::DataTree tree;
        // Met is listed as a category but has no file of its own, so it is read with no tests at
        // all.
        tree.write("TestSets\\Categories\\Primary.txt", "Radio,Met\n\n");
        // The quoted name keeps its comma, and its folder is "Nav, 1Set".
        tree.write("TestSets\\Categories\\Radio.txt", "\"Nav, 1\"\n");
        tree.write("TestSets\\Radio\\Nav, 1Set\\TestData.txt", "x\n30\n40\n30\n2\n75\n");
        tree.write("TestSets\\Radio\\Nav, 1Set\\QuestionLink.txt", " 7 , Radio , 1 , 3\n");
        // Two valid entries are followed by a broken line, which is not counted among the disabled
        // entries.
        tree.write("History\\Disabled.txt", "1,Radio\n0,\nbroken");
        tree.write("QuestionSet\\Radio\\Level\\Level0.txt", "High,ignored\n");
        tree.write("QuestionSet\\Radio\\Points\\Points0.txt", "2\n");
        tree.texts("Radio", 1, "Q", {"a", "b", "c", "d"}, "c");
        tree.texts("Radio", 2, "Unlinked", {"a", "b", "c"}, "a");
        tree.write("Refs\\radioRef\\Q1\\Area.txt", "\"Area, quoted\",rest\n");
        tree.write("Refs\\radioRef\\Q1\\FigArray.txt", "fig\nfig\n");
        tree.write("FigFiles\\fig.jpg", kJpeg.toStdString());
        const DataSource first = readTree(tree.root());

        QTemporaryDir work;
        writeSource(first, work.path() + "/source");
        writeTree(readSource(work.path() + "/source"), work.path() + "/tree");
        const DataSource second = readTree(work.path() + "/tree");
        // sourceFiles compares what an export would write, so this checks that nothing read from
        // the loose tree is lost in a round trip.
        QVERIFY(sourceFiles(first) == sourceFiles(second));

        QCOMPARE(first.categories.size(), std::size_t(2));
        QVERIFY(!first.categories[1].tests);
        // The leading blank of " Radio " is dropped but the trailing one is kept.
        QCOMPARE((*first.categories[0].tests)[0].links->front().bank, std::string("Radio "));
        QCOMPARE(first.disabled->size(), std::size_t(2));
        const QuestionSource& q1 = first.banks[0].questions[0];
        QCOMPARE(*q1.level, std::string("High"));
        QCOMPARE(*q1.area, std::string("Area, quoted"));
        // Two names in FigArray.txt instead of eleven are read and marked as a short file.
        QVERIFY(q1.figures->shortFile);
        QCOMPARE(first.banks[0].questions[1].answers->size(), std::size_t(3));
        // The figure was written unmasked and is read back unchanged.
        QCOMPARE(first.figures.at("fig"), kJpeg.toStdString());
    }

    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "build SOURCE DATAROOT";
        QTest::newRow("no command") << QStringList{} << 2 << "no command given";
        QTest::newRow("unknown command") << QStringList{"inspect"} << 2 << "unknown command";
        QTest::newRow("build without target") << QStringList{"build", "x"} << 2 << "build takes";
        QTest::newRow("missing source")
            << QStringList{"build", "/nonexistent", "@"} << 1 << "catalogue.json: cannot be read";
        QTest::newRow("export of nothing")
            << QStringList{"export", "/nonexistent", "@"} << 1 << "no such folder";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "examtrainer-bank ";
        QTest::newRow("the unknown command is named")
            << QStringList{"frobnicate"} << 2 << "unknown command 'frobnicate'";
        QTest::newRow("export with one folder too many")
            << QStringList{"export", "a", "b", "c"} << 2 << "export takes";
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QTemporaryDir work;
        // "@" stands for an output path inside the temporary folder, so no case writes outside it.
        arguments.replaceInStrings("@", work.path() + "/out");
        QProcess tool;
        tool.start(EXAMTRAINER_BANK_TOOL, arguments);
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), exitCode);
        // Messages may go to either stream, so both are searched.
        const QString printed = tool.readAllStandardOutput() + tool.readAllStandardError();
        QVERIFY2(printed.contains(output), qPrintable(printed));
    }

    void aTargetReachedThroughALinkIsReplacedWhereItLies() {
        QTemporaryDir work;
        const QString real = work.path() + "/real";
        // The third argument lists the folders to replace; the first write replaces none.
        writeFolder({{"TestSets\\old.txt", "old"}}, real, {}, CodePage::Western);
        QVERIFY(QFile::link(real, work.path() + "/link"));
        // Replacing TestSets through the link must delete old.txt and write new.txt inside the
        // real folder.
        writeFolder({{"TestSets\\new.txt", "new"}}, work.path() + "/link", {"TestSets"},
                    CodePage::Western);
        QVERIFY(QFileInfo(work.path() + "/link").isSymLink());
        QCOMPARE(folderContents(real),
                 (std::map<QString, QByteArray>{{"TestSets/new.txt", "new"}}));
        // QDir::System also lists symbolic links, even dangling ones, so this shows the link was
        // kept as a link and nothing else was left beside it.
        QCOMPARE(
            QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList({"link", "real"}));
    }

    // Build draws each test set it writes a few times and names, in one line, one that does not
    // always give a test; check tells why. The sample's all do.
    void buildNamesATestSetThatCannotBeDrawn() {
        QTemporaryDir work;
        Source source;
        const QString target = work.path() + "/Com";
        QProcess tool;
        // The default Source builds successfully, but its one test cannot be drawn, so build still
        // exits 0 and only prints a one-line warning.
        tool.start(EXAMTRAINER_BANK_TOOL, {"build", source.write(), target});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(tool.readAllStandardError()),
                 "examtrainer-bank: build: warning: the test \"T\" of \"C\" cannot be drawn: 20 "
                 "of 20 drawings end the program with \"There is a shortage of test questions for "
                 "this test at its current percentage spread. As a result, this test preparation "
                 "will be terminated.\"; examtrainer-bank check " +
                     target + " says why\n");

        tool.start(EXAMTRAINER_BANK_TOOL, {"build", EXAMTRAINER_SAMPLE_SOURCE, target});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
        // Every test in the sample can be drawn, so the build prints no warning at all.
        QCOMPARE(tool.readAllStandardError(), QByteArray());
    }

    void theToolLeavesOtherFoldersAlone() {
        QTemporaryDir work;
        // A folder that already holds other files is not a data tree; the build refuses it with
        // exit code 1 and leaves the one file as it was.
        writeFile(work.path() + "/mine/letter.txt", "keep me");
        QProcess tool;
        tool.start(EXAMTRAINER_BANK_TOOL,
                   {"build", EXAMTRAINER_SAMPLE_SOURCE, work.path() + "/mine"});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 1);
        QCOMPARE(folderContents(work.path() + "/mine").size(), std::size_t(1));
    }
};

QTEST_MAIN(BankTest)
#include "tst_bank.moc"
