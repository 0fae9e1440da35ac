#include "platform/AnsiText.h"
#include "platform/CodePage.h"
#include "platform/DataFile.h"
#include "platform/DataFileMemory.h"
#include "platform/DataRoot.h"
#include "platform/DefaultDataRoot.h"
#include "platform/Errors.h"
#include "platform/FieldReader.h"
#include "platform/FileStart.h"
#include "platform/MemoryTree.h"
#include "platform/NumberText.h"
#include "platform/QtHostServices.h"
#include "platform/QtPrinter.h"
#include "platform/TreeMap.h"
#include "platform/Twips.h"
#include "support/BankFolders.h"
#include "support/DataTree.h"
#include "support/PdfTarget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QProcess>
#include <QRawFont>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <thread>

using namespace examtrainer;
using examtrainer::testing::writeFile;

namespace {
// A file that cannot be opened gives an empty array rather than an error, so a missing target
// simply compares unequal to the contents a test expects.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Drains the reader and turns each field into text with the one-argument fromAnsi, so a row can
// state its fields as plain strings: "a,b\r\nc\r\n" gives a, b and c.
QStringList fieldsOf(const std::string& bytes) {
    FieldReader reader(bytes);
    QStringList fields;
    while (!reader.atEnd())
        fields << fromAnsi(reader.next());
    return fields;
}
} // namespace

// QTEST_MAIN runs each private slot as one test, in declaration order; a slot named x_data
// supplies the rows for slot x.
class PlatformTest : public QObject {
    Q_OBJECT
private slots:
    // The rows fix the reader's rules: a comma, CR LF, LF or a lone CR each end a field, and a
    // last field needs no line end. Leading blanks are skipped and trailing ones kept. Quotes keep
    // commas, blanks and line ends, and text after a closing quote is dropped.
    void fieldReader_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("comma and CR LF")
            << QByteArray("a,b\r\nc\r\n") << QStringList{"a", "b", "c"};
        QTest::newRow("bare LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("lone CR") << QByteArray("a\rb") << QStringList{"a", "b"};
        QTest::newRow("no final line end") << QByteArray("a,b") << QStringList{"a", "b"};
        QTest::newRow("leading blanks skipped, trailing kept")
            << QByteArray("  a ,\tb") << QStringList{"a ", "b"};
        QTest::newRow("quoted keeps commas and blanks")
            << QByteArray("\" x, y \",z\r\n") << QStringList{" x, y ", "z"};
        QTest::newRow("quoted keeps line ends")
            << QByteArray("\"one\r\ntwo\"\r\nthree") << QStringList{"one\r\ntwo", "three"};
        QTest::newRow("text after closing quote dropped")
            << QByteArray("\"a\"bc,d") << QStringList{"a", "d"};
        // Four fields: before the comma, after it up to the CR LF, the empty line, then x. A blank
        // line counts as an empty field and is not skipped.
        QTest::newRow("empty fields") << QByteArray(",\r\n\r\nx") << QStringList{"", "", "", "x"};
        // The explicit length 7 keeps the zero byte, which would otherwise end the literal; the
        // high byte comes back as one character.
        QTest::newRow("zero and high bytes")
            << QByteArray("a\0b,\xE9\r\n", 7)
            << QStringList{QString("a") + QChar(0) + "b", "\u00E9"};
    }
    // The whole list is compared, so an extra or missing empty field fails as surely as a wrong
    // one.
    void fieldReader() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, fields);
        QCOMPARE(fieldsOf(bytes.toStdString()), fields);
    }

    // An empty input is at its end at once, and asking it for a field throws DataError instead of
    // giving an empty one. A quote left open throws only when its field is reached, after the
    // fields before it were given.
    void fieldReaderFailures() {
        FieldReader empty{std::string()};
        QVERIFY(empty.atEnd());
        QVERIFY_THROWS_EXCEPTION(DataError, empty.next());

        FieldReader unterminated{std::string("ok,\"never closed")};
        QCOMPARE(unterminated.next(), std::string("ok"));
        QVERIFY_THROWS_EXCEPTION(DataError, unterminated.next());
    }

    // A field of 1 << 20 bytes, 1,048,576 x's, must come back at full length, and the field after
    // the comma must still follow, with the reader then at its end.
    void fieldReaderLongLine() {
        const std::string line(1 << 20, 'x');
        FieldReader reader(line + ",y");
        QCOMPARE(reader.next().size(), line.size());
        QCOMPARE(reader.next(), std::string("y"));
        QVERIFY(reader.atEnd());
    }

    // lenient is what lenientNumber gives: the number at the start of the text, whatever follows
    // it (12 from "12 points", 1 from "1,5", 0 where no number starts). isNumber and strict are
    // what strictNumber gives; it takes only text that is wholly a number apart from the blanks
    // around it.
    void numbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("lenient");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("strict");
        QTest::newRow("whole") << "12" << 12.0 << true << 12.0;
        QTest::newRow("blanks around") << "  3.5 " << 3.5 << true << 3.5;
        QTest::newRow("sign and exponent") << "-1.5e1" << -15.0 << true << -15.0;
        QTest::newRow("leading point") << ".5" << 0.5 << true << 0.5;
        QTest::newRow("trailing words") << "12 points" << 12.0 << false << 0.0;
        QTest::newRow("word") << "two" << 0.0 << false << 0.0;
        QTest::newRow("empty") << "" << 0.0 << false << 0.0;
        QTest::newRow("comma decimal") << "1,5" << 1.0 << false << 0.0;
        QTest::newRow("lone sign") << "-" << 0.0 << false << 0.0;
    }
    // strict is compared only when strictNumber returns a value; for refused text the row's 0.0 is
    // not used.
    void numbers() {
        QFETCH(QString, text);
        QFETCH(double, lenient);
        QFETCH(bool, isNumber);
        QFETCH(double, strict);
        const std::string bytes = text.toStdString();
        QCOMPARE(lenientNumber(bytes), lenient);
        const std::optional<double> value = strictNumber(bytes);
        QCOMPARE(value.has_value(), isNumber);
        if (isNumber)
            QCOMPARE(*value, strict);
    }

    // strictInt16 takes exactly the range of int16_t, -32768 to 32767, and gives nullopt one past
    // either end. A fraction is dropped, so "2.5" gives 2, and a word gives nullopt.
    void int16Fields() {
        QCOMPARE(strictInt16("32767"), std::optional<int16_t>(32767));
        QCOMPARE(strictInt16("-32768"), std::optional<int16_t>(-32768));
        QCOMPARE(strictInt16("32768"), std::nullopt);
        QCOMPARE(strictInt16("-32769"), std::nullopt);
        QCOMPARE(strictInt16("2.5"), std::optional<int16_t>(2));
        QCOMPARE(strictInt16("x"), std::nullopt);
    }

    // roundHalfEven sends exact halves to the even neighbour (0.5 to 0, 1.5 and 2.5 to 2, -2.5 to
    // -2) and other values to the nearest whole number. roundToOneDecimal does the same at the
    // first decimal: 95.75 gives 95.8 and 95.25 gives 95.2. numberText drops a zero fraction, so
    // 96.0 prints as 96.
    void rounding() {
        QCOMPARE(roundHalfEven(0.5), 0.0);
        QCOMPARE(roundHalfEven(1.5), 2.0);
        QCOMPARE(roundHalfEven(2.5), 2.0);
        QCOMPARE(roundHalfEven(-2.5), -2.0);
        QCOMPARE(roundHalfEven(2.6), 3.0);
        QCOMPARE(roundToOneDecimal(95.75), 95.8);
        QCOMPARE(roundToOneDecimal(95.25), 95.2);
        QCOMPARE(numberText(96.0), std::string("96"));
        QCOMPARE(numberText(95.9), std::string("95.9"));
        QCOMPARE(numberText(-3.0), std::string("-3"));
        QCOMPARE(numberText(0.0), std::string("0"));
    }

    // Every code page reads each byte as one character and writes it back as the same byte, the
    // zero byte and the holes of the code page included, so that any file survives an export and
    // a build unchanged.
    void everyCodePageReadsEveryByteBack_data() {
        // number is looked up with codePageNumbered; letters and bytes are the same text in that
        // page, and each must turn into the other.
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("1250") << 1250 << QString::fromUtf8("őűŐŰčŠ€")
                              << QByteArray("\xF5\xFB\xD5\xDB\xE8\x8A\x80");
        QTest::newRow("1251") << 1251 << QString::fromUtf8("АЯжё€")
                              << QByteArray("\xC0\xDF\xE6\xB8\x88");
        QTest::newRow("1252") << 1252 << QString::fromUtf8("éŠ€Ÿ")
                              << QByteArray("\xE9\x8A\x80\x9F");
        QTest::newRow("1253") << 1253 << QString::fromUtf8("αΩάΐ€")
                              << QByteArray("\xE1\xD9\xDC\xC0\x80");
        QTest::newRow("1254") << 1254 << QString::fromUtf8("ğışİŞ")
                              << QByteArray("\xF0\xFD\xFE\xDD\xDE");
        QTest::newRow("1257") << 1257 << QString::fromUtf8("ąčėįšųūž")
                              << QByteArray("\xE0\xE8\xEB\xE1\xF0\xF8\xFB\xFE");
    }
    void everyCodePageReadsEveryByteBack() {
        QFETCH(int, number);
        QFETCH(QString, letters);
        QFETCH(QByteArray, bytes);
        // A page unknown by its number stops the test here, since the rest dereferences it.
        const std::optional<CodePage> page = codePageNumbered(number);
        QVERIFY(page);
        std::string all;
        // All 256 byte values in order, zero included.
        for (int b = 0; b < 256; ++b)
            all.push_back(static_cast<char>(b));
        const QString text = fromAnsi(all, *page);
        // One character per byte, and 256 distinct ones, so no two bytes share a character and
        // toAnsi can give each byte back; the holes of a page must therefore read as characters of
        // their own.
        QCOMPARE(text.size(), 256);
        QCOMPARE(QSet<QChar>(text.begin(), text.end()).size(), 256);
        QCOMPARE(toAnsi(text, *page), std::optional<std::string>(all));
        QCOMPARE(fromAnsi(bytes.toStdString(), *page), letters);
        QCOMPARE(toAnsi(letters, *page), std::optional<std::string>(bytes.toStdString()));
        std::string utf8;
        // The UTF-8 path must agree with fromAnsi, so both show the same text for every byte.
        appendAnsiAsUtf8(utf8, all, *page);
        QCOMPARE(QString::fromStdString(utf8), text);
        // A character no byte of the page stands for has no ANSI form: toAnsi gives nullopt rather
        // than a replacement byte.
        QCOMPARE(toAnsi(QStringLiteral("\u4E2D"), *page), std::nullopt);
    }

    // A tree that says nothing reads as every tree always did: Windows-1252, with its five holes
    // read as the control characters of the same number.
    void windows1252ReadsAsItAlwaysDid() {
        // The expected character for each byte from 0x80 to 0x9F, in order; every byte outside
        // that range reads as the character of its own number.
        const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
        // The tree writes no code page file, so treeCodePage falls back to Western while it lives.
        testing::DataTree tree;
        QCOMPARE(treeCodePage(), CodePage::Western);
        for (int b = 0; b < 256; ++b) {
            const char16_t expected = b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b);
            QCOMPARE(fromAnsi(std::string(1, static_cast<char>(b))), QString(QChar(expected)));
        }
        // A letter with no byte in the default page is refused rather than written as a wrong
        // byte.
        QCOMPARE(toAnsi(QString::fromUtf8("ő")), std::nullopt);
    }

    // Every letter of every code page a tree may be in shows in the font the windows and the
    // printed report show the tree's texts in: Arial, which is Liberation Sans here, regular and
    // bold.
    void theFontsHoldEveryLetterOfEveryCodePage_data() {
        // Each row is one face: the windows' face as designFont builds it at 11.25 points, regular
        // and bold, and the report's face at 10 points.
        QTest::addColumn<QFont>("font");
        QTest::newRow("Arial") << designFont("Arial", 11.25);
        QTest::newRow("Arial bold") << designFont("Arial", 11.25, true);
        QTest::newRow("the report's face") << QFont("Liberation Sans", 10);
    }
    void theFontsHoldEveryLetterOfEveryCodePage() {
        QFETCH(QFont, font);
        // The raw font is the one font file the face resolves to, so the check is on that font and
        // not on others that text drawing might fall back to.
        const QRawFont raw = QRawFont::fromFont(font);
        QVERIFY(raw.isValid());
        std::string all;
        // Bytes from 0x21 up: the space and the control bytes below it need no glyph.
        for (int b = 0x21; b < 0x100; ++b)
            all.push_back(static_cast<char>(b));
        for (const CodePage page : kCodePages) {
            for (const QChar c : fromAnsi(all, page)) {
                // Only printable characters that are not blanks must have a glyph; the control
                // characters a hole reads as are skipped.
                if (c.isPrint() && !c.isSpace())
                    QVERIFY2(
                        raw.supportsCharacter(c),
                        qPrintable(QStringLiteral("%1 has no %2 of %3")
                                       .arg(raw.familyName(), QString(c), codePageName(page))));
            }
        }
    }

    // The tree says its code page in one small file at its root; what the file says is seen as
    // soon as it is written, and a file that names no code page we know is refused by name.
    void theTreeSaysItsCodePage_data() {
        // file is the name written at the tree's root, number the code page treeCodePage then
        // reports, and problem the text a DataError from readTreeCodePage must contain, empty
        // where the file is taken. A refused file leaves treeCodePage at 1252.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("problem");
        QTest::newRow("Central European")
            << QByteArray("CodePage.txt") << QByteArray("1250\r\n") << 1250 << QString();
        QTest::newRow("Greek, any letter case, blanks")
            << QByteArray("codepage.TXT") << QByteArray(" 1253 \r\n\r\n") << 1253 << QString();
        QTest::newRow("quoted") << QByteArray("CodePage.txt") << QByteArray("\"1251\"") << 1251
                                << QString();
        // The message names the file by its C:\Com path and lists each code page that is accepted.
        QTest::newRow("Hebrew is not ours")
            << QByteArray("CodePage.txt") << QByteArray("1255\r\n") << 1252
            << "C:\\Com\\CodePage.txt: The code page \"1255\" is not one of 1250, 1251, 1252, "
               "1253, 1254 or 1257.";
        QTest::newRow("a name, not a number")
            << QByteArray("CodePage.txt") << QByteArray("windows-1250") << 1252
            << "The code page \"windows-1250\" is not one of";
        QTest::newRow("two fields")
            << QByteArray("CodePage.txt") << QByteArray("1250,1252\r\n") << 1252
            << "The file holds more than the one field that names the code page.";
        QTest::newRow("empty") << QByteArray("CodePage.txt") << QByteArray() << 1252
                               << "The file is empty.";
    }
    void theTreeSaysItsCodePage() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, contents);
        QFETCH(int, number);
        QFETCH(QString, problem);
        testing::DataTree tree;
        // A folder whose name holds a byte above ASCII; its bytes find it only while the tree
        // reads them as Western, which the end of the test checks.
        tree.write("Refs\\\xD5Ref\\Q1\\Area.txt", "area");
        QCOMPARE(treeCodePage(), CodePage::Western);
        tree.write(file.toStdString(), contents.toStdString());
        // treeCodePage sees the file as soon as it is written, without a reload, and for a refused
        // file it stays Western instead of failing.
        QCOMPARE(codePageNumber(treeCodePage()), number);
        if (problem.isEmpty()) {
            QCOMPARE(codePageNumber(readTreeCodePage()), number);
        } else {
            // Only readTreeCodePage reports why a file was refused; it must throw where
            // treeCodePage quietly fell back.
            try {
                readTreeCodePage();
                QFAIL("the file was taken");
            } catch (const DataError& error) {
                QVERIFY2(QString::fromStdString(error.what()).contains(problem), error.what());
            }
        }
        // The same bytes name another folder in another code page.
        QCOMPARE(dataFileExists("C:\\Com\\Refs\\\xD5Ref\\Q1\\Area.txt"), number == 1252);
        // Removing the file takes the tree back to Western at once.
        tree.remove(file.toStdString());
        QCOMPARE(treeCodePage(), CodePage::Western);
    }

    // Names are read in the tree's code page: a Hungarian bank's folder is "Ő" on the host, and
    // the same byte in a Western tree is "Õ".
    void namesAreMappedThroughTheTreesCodePage() {
        testing::DataTree tree;
        tree.write("CodePage.txt", "1250\r\n");
        // Written under 1250, the byte lands on the host as the UTF-8 of that page's letter, which
        // the QFileInfo check finds.
        tree.write("QuestionSet\\\xD5rs\\Level\\Level0.txt", "High");
        QVERIFY(QFileInfo::exists(tree.root() +
                                  QString::fromUtf8("/QuestionSet/Őrs/Level/Level0.txt")));
        // The same name in other letter case, another byte for the first letter and "RS" in
        // capitals, is still found: case is compared on the letters of the tree's code page, not
        // on bytes.
        QCOMPARE(readDataFile("C:\\Com\\QuestionSet\\\xF5RS\\Level\\Level0.txt"),
                 std::string("High"));
        // Inside a load's DataRootScope the exact name must be found through the code page as
        // well.
        const DataRootScope load;
        QCOMPARE(readDataFile("C:\\Com\\QuestionSet\\\xD5rs\\Level\\Level0.txt"),
                 std::string("High"));
        QCOMPARE(fromAnsi(std::string("\xD5rs")), QString::fromUtf8("Őrs"));
    }

    // The host path mapDataPath gives must be the tree's own file; canonical paths are compared so
    // that links in the temporary folder's path do not make one file look like two.
    void mappingFollowsTheDataRoot() {
        testing::DataTree tree;
        tree.write("QuestionSet\\Radio\\Level\\Level0.txt", "High");
        const std::optional<QString> host =
            mapDataPath("C:\\Com\\QuestionSet\\Radio\\Level\\Level0.txt");
        QVERIFY(host);
        QCOMPARE(
            QFileInfo(*host).canonicalFilePath(),
            QFileInfo(tree.hostPath("QuestionSet\\Radio\\Level\\Level0.txt")).canonicalFilePath());
        QCOMPARE(readDataFile("C:\\Com\\QuestionSet\\Radio\\Level\\Level0.txt"),
                 std::string("High"));
    }

    // Two folders differ only in letter case. The first read names Radio exactly and so gets that
    // folder although its other parts are in another case; the second gets the other folder; the
    // third has no exact match at any level and is found by case alone.
    void mappingIgnoresLetterCaseWhereNeeded() {
        testing::DataTree tree;
        tree.write("QuestionSet\\Radio\\Level\\Level0.txt", "exact");
        tree.write("QuestionSet\\radio\\Level\\Level0.txt", "other folder");
        tree.write("Refs\\MetRef\\Q12\\Area.txt", "area");
        QCOMPARE(readDataFile("c:\\com\\QUESTIONSET\\Radio\\level\\LEVEL0.TXT"),
                 std::string("exact"));
        QCOMPARE(readDataFile("C:\\Com\\QuestionSet\\radio\\Level\\Level0.txt"),
                 std::string("other folder"));
        QCOMPARE(readDataFile("C:\\Com\\refs\\metref\\q12\\area.TXT"), std::string("area"));
    }

    // Each row reaches outside C:\Com or names no place under it: parent folders by either slash,
    // a drive letter inside a name, another root, an empty part before an absolute name, and a
    // relative path.
    void mappingRefusesEscapes_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("parent folder") << "C:\\Com\\QuestionSet\\..\\..\\secret.txt";
        QTest::newRow("parent via slash") << "C:\\Com\\QuestionSet\\../../secret.txt";
        QTest::newRow("drive letter in a bank name") << "C:\\Com\\QuestionSet\\D:\\x\\Level0.txt";
        QTest::newRow("outside the root") << "C:\\Windows\\win.ini";
        QTest::newRow("absolute after the root") << "C:\\Com\\\\etc\\passwd";
        QTest::newRow("relative") << "secret.txt";
    }
    // secret.txt exists at the tree's root, so a refusal comes from the path itself, even for the
    // relative row that names it, and never from a missing file.
    void mappingRefusesEscapes() {
        QFETCH(QString, path);
        testing::DataTree tree;
        tree.write("secret.txt", "inside");
        QCOMPARE(mapDataPath(path.toStdString()), std::nullopt);
        QVERIFY_THROWS_EXCEPTION(DataError, readDataFile(path.toStdString()));
    }

    // Without a setting the program looks for its sample tree beside itself: where an install puts
    // it, else where the build puts it.
    void sampleTreeBesideTheProgram_data() {
        // folders are made under a fresh prefix; expected is where sampleTreeBeside, given
        // prefix/bin, must point, whether or not that folder exists.
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("expected");
        QTest::newRow("installed")
            << QStringList{"bin", "share/examtrainer/Com"} << "share/examtrainer/Com";
        QTest::newRow("build folder") << QStringList{"bin/data/Com"} << "bin/data/Com";
        QTest::newRow("both: the installed tree wins")
            << QStringList{"bin/data/Com", "share/examtrainer/Com"} << "share/examtrainer/Com";
        QTest::newRow("neither: names where the install belongs")
            << QStringList{"bin"} << "share/examtrainer/Com";
    }
    void sampleTreeBesideTheProgram() {
        QFETCH(QStringList, folders);
        QFETCH(QString, expected);
        QTemporaryDir prefix;
        for (const QString& folder : folders)
            QVERIFY(QDir(prefix.path()).mkpath(folder));
        QCOMPARE(sampleTreeBeside(prefix.filePath("bin")), prefix.filePath(expected));
    }

    // A missing file, and a path that names the root folder itself, throw DataError.
    void missingFileAndMissingRoot() {
        {
            testing::DataTree tree;
            QVERIFY(!dataFileExists("C:\\Com\\nothing.txt"));
            QVERIFY_THROWS_EXCEPTION(DataError, readDataFile("C:\\Com\\nothing.txt"));
            QVERIFY_THROWS_EXCEPTION(DataError, readDataFile("C:\\Com\\"));
        }
        // Set only after the tree's scope has ended, and unset afterwards so the tests that follow
        // use their own trees.
        qputenv("EXAMTRAINER_DATA_ROOT", "/nonexistent/examtrainer/root");
        QVERIFY_THROWS_EXCEPTION(DataError,
                                 readDataFile("C:\\Com\\TestSets\\Categories\\Primary.txt"));
        qunsetenv("EXAMTRAINER_DATA_ROOT");
    }

    // A tree in memory stands in for the host's files, on its own thread only, with the same
    // answers: the same paths refused, letter case ignored where the exact name is not there,
    // the same limit, and in-place writes that change only the memory.
    void aTreeInMemoryServesEveryDataFile() {
        // The host tree holds other contents at the same path, so each read shows which side
        // answered.
        testing::DataTree host;
        host.write("QuestionSet\\Radio\\Level\\Level0.txt", "Host");
        MemoryTree tree({{"QuestionSet\\Radio\\Level\\Level0.txt", "High,x\r\n"},
                         {"FigFiles\\chart.jpg", "aaaa-picture"},
                         {"Big.txt", std::string(20, 'x')}});
        {
            // Until this scope ends, this thread's reads are answered from the MemoryTree.
            ServedFromMemory served(tree);
            QCOMPARE(readDataFile("C:\\Com\\QuestionSet\\Radio\\Level\\Level0.txt"),
                     std::string("High,x\r\n"));
            // FieldReader::open goes through the same path and finds the file in other letter
            // case.
            QCOMPARE(FieldReader::open("c:\\com\\questionset\\RADIO\\level\\level0.TXT").next(),
                     std::string("High"));
            QVERIFY(dataFileExists("C:\\Com\\FigFiles\\CHART.jpg"));
            QVERIFY(!dataFileExists("C:\\Com\\FigFiles\\other.jpg"));
            QVERIFY_THROWS_EXCEPTION(DataError, readDataFile("C:\\Com\\Missing.txt"));
            // Big.txt holds 20 bytes, so a limit of 19 refuses it.
            QVERIFY_THROWS_EXCEPTION(DataError, readDataFile("C:\\Com\\Big.txt", 19));
            // The path climbs above C:\Com, so it is refused although Big.txt lies at the memory
            // tree's root.
            QVERIFY_THROWS_EXCEPTION(DataError, readDataFile("C:\\Com\\FigFiles\\..\\..\\Big.txt"));
            // The length is the 12 bytes of "aaaa-picture".
            QCOMPARE(dataFileLength("C:\\Com\\FigFiles\\chart.jpg"), std::optional<qint64>(12));
            QVERIFY(dataFileWritable("C:\\Com\\FigFiles\\chart.jpg"));
            // Written the first time; Unchanged once the start has been rewritten; Failed for a
            // file that is not there.
            QCOMPARE(rewriteFileStart("C:\\Com\\FigFiles\\chart.jpg", "aaaa", "JPEG"),
                     FileStartRewrite::Written);
            QCOMPARE(rewriteFileStart("C:\\Com\\FigFiles\\chart.jpg", "aaaa", "JPEG"),
                     FileStartRewrite::Unchanged);
            QCOMPARE(rewriteFileStart("C:\\Com\\FigFiles\\none.jpg", "aaaa", "JPEG"),
                     FileStartRewrite::Failed);
            // The rewrite changed the MemoryTree's own map and kept the rest of the file.
            QCOMPARE(tree.files().at("FigFiles\\chart.jpg"), std::string("JPEG-picture"));

            // Another thread still reads the host's files.
            std::string elsewhere;
            std::thread([&] {
                elsewhere = readDataFile("C:\\Com\\QuestionSet\\Radio\\Level\\Level0.txt");
            }).join();
            QCOMPARE(elsewhere, std::string("Host"));
        }
        // Once the scope has ended this thread reads the host again.
        QCOMPARE(readDataFile("C:\\Com\\QuestionSet\\Radio\\Level\\Level0.txt"),
                 std::string("Host"));
    }

    // An override of the data root holds for its own thread: a check of one tree on a thread of
    // its own leaves the others, and the environment handed to other programs, as they were.
    void aDataRootOverrideHoldsForItsThreadOnly() {
        testing::DataTree host;
        host.write("Primary.txt", "host");
        QTemporaryDir other;
        writeFile(other.filePath("Primary.txt"), "other");
        const QByteArray environment = qgetenv("EXAMTRAINER_DATA_ROOT");
        std::string seenInside;
        std::string seenBeside;
        {
            // For its scope this thread reads under the other folder.
            DataRootOverride inside(other.path());
            seenInside = readDataFile("C:\\Com\\Primary.txt");
            std::thread([&] { seenBeside = readDataFile("C:\\Com\\Primary.txt"); }).join();
            // The variable must hold the same value inside the override as before it, an empty one
            // included.
            QCOMPARE(qgetenv("EXAMTRAINER_DATA_ROOT"), environment);
        }
        QCOMPARE(seenInside, std::string("other"));
        QCOMPARE(seenBeside, std::string("host"));
        // After the scope the thread is back on the host tree.
        QCOMPARE(readDataFile("C:\\Com\\Primary.txt"), std::string("host"));
    }

    // PdfTarget points QtPrinter at the file. Until endDocument the old file stays as it was;
    // afterwards it holds a PDF and no other file is left beside it.
    void aPdfReplacesTheOldFileOnlyOnceComplete() {
        QTemporaryDir folder;
        const QString target = folder.filePath("report.pdf");
        writeFile(target, "the last report");
        testing::PdfTarget pdf(target);
        QtPrinter printer;
        printer.setFontSize(20);
        printer.printText("Result Statistics");
        printer.newPage();
        printer.printText("Result Statistics Page 2");
        // Two pages are printed, yet nothing has reached the target.
        QCOMPARE(contentsOf(target), QByteArray("the last report"));
        printer.endDocument();
        QVERIFY(contentsOf(target).startsWith("%PDF-"));
        // A single file in the folder shows that the new PDF replaced the old one rather than
        // being written beside it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"report.pdf"});
    }

    void aPdfThatCannotBeWrittenIsAPrinterError_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("a folder that does not exist") << "missing/report.pdf";
        QTest::newRow("a folder in its place") << "report.pdf";
    }

    void aPdfThatCannotBeWrittenIsAPrinterError() {
        QFETCH(QString, name);
        QTemporaryDir folder;
        // A folder named report.pdf, with a folder inside it, stands where the second row writes;
        // the first row writes into a folder that does not exist.
        QVERIFY(QDir(folder.path()).mkpath("report.pdf/inside"));
        QtPrinter printer;
        {
            testing::PdfTarget pdf(folder.filePath(name));
            // A first call on the printer, even one that only sets a position, reports the target
            // that cannot be written as a PrinterError.
            QVERIFY_THROWS_EXCEPTION(PrinterError, printer.setCurrentX(700));
        }
        // The failed attempt leaves no file behind.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
        // Once the set-up is put right, the same printer prints.
        const QString good = folder.filePath("good.pdf");
        // The same QtPrinter object, after the failure, prints to a new target.
        testing::PdfTarget pdf(good);
        printer.printText("Result Statistics");
        printer.endDocument();
        QVERIFY(contentsOf(good).startsWith("%PDF-"));
    }

    void withoutADefaultPrinterNothingPrints() {
        // Runs only where no default printer exists; without one, setting the font and ending the
        // document both throw PrinterError.
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this machine has a default printer; a test prints nothing on paper");
        QtPrinter printer;
        QVERIFY_THROWS_EXCEPTION(PrinterError, printer.setFontName(QString()));
        QVERIFY_THROWS_EXCEPTION(PrinterError, printer.endDocument());
    }

    void dataFilesAreReadUpToTheLimit_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("read");
        // The row at tree::kDataFileByteLimit and the row one byte over it make the bound
        // inclusive; 3 << 30 bytes is more than a signed 32-bit size can hold.
        QTest::newRow("at the limit") << qint64(tree::kDataFileByteLimit) << true;
        QTest::newRow("one byte more") << qint64(tree::kDataFileByteLimit) + 1 << false;
        QTest::newRow("gigabytes") << (qint64(3) << 30) << false;
    }
    void dataFilesAreReadUpToTheLimit() {
        QFETCH(qint64, size);
        QFETCH(bool, read);
        testing::DataTree tree;
        tree.write("big.txt", "x");
        // Sparse: a file of gigabytes that costs nothing on disk.
        QVERIFY(QFile::resize(tree.hostPath("big.txt"), size));
        if (read)
            QCOMPARE(readDataFile("C:\\Com\\big.txt").size(), std::size_t(size));
        else
            QVERIFY_THROWS_EXCEPTION(DataError, FieldReader::open("C:\\Com\\big.txt"));
    }

    // A text of exactly tree::kDisplayedTextLimit bytes shows whole; two bytes more are cut at the
    // limit and end in one ellipsis character.
    void longTextsAreCutForDisplay() {
        const std::string limit(tree::kDisplayedTextLimit, 'x');
        QCOMPARE(displayedText(limit), fromAnsi(limit));
        QCOMPARE(displayedText(limit + "yz"), fromAnsi(limit) + QChar(0x2026));
    }

    // A load maps its files against one reading of the data root and keeps the folder listings
    // it reads: the matches must be those of single look-ups, and the next load must see the
    // next root.
    void mappingWithinALoad() {
        // Each outer pass makes a new tree with other contents, so a listing kept from the first
        // load would wrongly give "first tree" in the second.
        for (const std::string content : {"first tree", "second tree"}) {
            testing::DataTree tree;
            tree.write("QuestionSet\\Radio\\Level\\Level0.txt", content);
            tree.write("QuestionSet\\radio\\Level\\Level0.txt", "other folder");
            tree.write("Refs\\MetRef\\Q12\\Area.txt", "area");
            const DataRootScope load;
            // The second pass inside one load answers from what the first kept, and must match it.
            for (int pass = 0; pass < 2; ++pass) {
                QCOMPARE(readDataFile("c:\\com\\QUESTIONSET\\Radio\\level\\LEVEL0.TXT"), content);
                QCOMPARE(readDataFile("C:\\Com\\QuestionSet\\radio\\Level\\Level0.txt"),
                         std::string("other folder"));
                // A scope nested within a load must give the same answers as the load itself.
                const DataRootScope nested;
                QCOMPARE(readDataFile("C:\\Com\\refs\\metref\\q12\\area.TXT"), std::string("area"));
                QVERIFY(dataFileExists("C:\\Com\\REFS\\MetRef\\Q12\\Area.txt"));
                QVERIFY(!dataFileExists("C:\\Com\\Refs\\MetRef\\Q13\\Area.txt"));
            }
        }
    }

    // A file read while the memory records is served from memory from then on, and so is the
    // fault of one that could not be read; what was read before or after recording, and a file
    // read with another size limit (a figure), is not kept.
    void aDataFileMemoryServesWhatItKept() {
        testing::DataTree tree;
        tree.write("TestSets\\Categories\\Primary.txt", "kept");
        tree.write("History\\Disabled.txt", "not kept");
        tree.write("FigFiles\\Chart.jpg", "picture");
        const std::string kept = "C:\\Com\\TestSets\\Categories\\Primary.txt";
        const std::string missing = "C:\\Com\\QuestionSet\\B\\Level\\Level0.txt";
        const std::string figure = "C:\\Com\\FigFiles\\Chart.jpg";
        // The memory records only while a Recording lives; the read just before it is not kept.
        DataFileMemory memory;
        readDataFile("C:\\Com\\History\\Disabled.txt");
        {
            const DataFileMemory::Recording recording(memory);
            QCOMPARE(readDataFile(kept), std::string("kept"));
            // The failure is recorded as well, so the file still counts as missing after it is
            // created.
            QVERIFY_THROWS_EXCEPTION(DataError, readDataFile(missing));
            // A read with the limit 1024 is a figure's read, which is not kept.
            readDataFile(figure, 1024);
        }
        // Each file is changed or created after the recording, so an old answer can only come from
        // the memory.
        tree.write("TestSets\\Categories\\Primary.txt", "changed");
        tree.write("QuestionSet\\B\\Level\\Level0.txt", "High");
        tree.write("History\\Disabled.txt", "changed");
        tree.write("FigFiles\\Chart.jpg", "changed");
        QCOMPARE(readDataFile(kept), std::string("kept"));
        QVERIFY(dataFileExists(kept));
        QVERIFY_THROWS_EXCEPTION(DataError, readDataFile(missing));
        QCOMPARE(readDataFile("C:\\Com\\History\\Disabled.txt"), std::string("changed"));
        QCOMPARE(readDataFile(figure, 1024), std::string("changed"));
        // A kept file is still held to the limit it is read with.
        QVERIFY_THROWS_EXCEPTION(DataError, readDataFile(kept, 2));
    }

    // Names are stored in the trees' code page and live on the host in UTF-8, whatever their
    // letter case.
    void mappingTakesNamesBeyondAscii_data() {
        // written is the path as the tree stores it, read the path asked for. The second row gives
        // the accented letters in capitals; the third writes the ligature with one byte and asks
        // for it with another, found by letter case alone.
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("read");
        QTest::newRow("accents as written")
            << QByteArray("QuestionSet\\M\xE9t\xE9o\\Level\\Level0.txt")
            << QByteArray("C:\\Com\\QuestionSet\\M\xE9t\xE9o\\Level\\Level0.txt");
        QTest::newRow("accents in capitals")
            << QByteArray("QuestionSet\\M\xE9t\xE9o\\Level\\Level0.txt")
            << QByteArray("C:\\Com\\QuestionSet\\M\xC9T\xC9O\\Level\\Level0.txt");
        QTest::newRow("euro sign and ligature")
            << QByteArray("Refs\\\x80\x9CRef\\Q1\\Area.txt")
            << QByteArray("C:\\Com\\Refs\\\x80\x8CRef\\Q1\\Area.txt");
    }
    void mappingTakesNamesBeyondAscii() {
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, read);
        testing::DataTree tree;
        tree.write(written.toStdString(), "found");
        QCOMPARE(readDataFile(read.toStdString()), std::string("found"));
        // The host path must be the very file written, compared canonically.
        const std::optional<QString> host = mapDataPath(read.toStdString());
        QVERIFY(host);
        QCOMPARE(QFileInfo(*host).canonicalFilePath(),
                 QFileInfo(tree.hostPath(written.toStdString())).canonicalFilePath());
    }

    // Only regular files are data files. A FIFO planted in a tree would block a plain open for
    // ever; it is refused at once.
    void readingRefusesWhatIsNoFile() {
        testing::DataTree tree;
        tree.write("History\\Folder\\x.txt", "x");
        // A folder is not a data file, for reading or for existence, in either letter case.
        QVERIFY_THROWS_EXCEPTION(DataError, readDataFile("C:\\Com\\History\\Folder"));
        QVERIFY(!dataFileExists("C:\\Com\\History\\folder"));
        // mkfifo makes a named pipe where a data file is looked for; the test fails here if the
        // program cannot be run.
        QCOMPARE(QProcess::execute("mkfifo", {tree.hostPath("History\\Disabled.txt")}), 0);
        QVERIFY_THROWS_EXCEPTION(DataError, readDataFile("C:\\Com\\History\\Disabled.txt"));
        QVERIFY(!dataFileExists("C:\\Com\\History\\disabled.txt"));
    }

    // The message is modal: minimised, it would leave every window refusing clicks with nothing
    // on the screen to answer.
    void aMinimisedMessageComesBack() {
        bool cameBack = false;
        // The timer fires from the event loop that the modal box runs while showMessage waits, so
        // the lambda finds the box as the active modal widget.
        QTimer::singleShot(0, [&cameBack] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Without a box, cameBack stays false and the test fails.
            if (!box)
                return;
            box->setWindowState(Qt::WindowMinimized);
            // The box must leave the minimised state by itself within two seconds and still be
            // visible.
            cameBack =
                QTest::qWaitFor([box] { return !box->isMinimized(); }, 2000) && box->isVisible();
            // Closing the box lets showMessage return, whatever the outcome, so the test cannot
            // hang.
            box->done(QMessageBox::Ok);
        });
        QtMessageService().showMessage(QStringLiteral("The keyboard is currently disabled."));
        QVERIFY(cameBack);
    }

    void colours() {
        // bgrColor takes blue from the third byte and red from the lowest: 0x00FF0000 is pure blue
        // and 0x000080FF is red 0xFF with green 0x80.
        const QColor blue = bgrColor(0x00FF0000);
        QCOMPARE(blue, QColor(0, 0, 255));
        QCOMPARE(bgrColor(0x00C00000), QColor(0, 0, 0xC0));
        QCOMPARE(bgrColor(0x000080FF), QColor(0xFF, 0x80, 0));
    }
};

// With QApplication included, QTEST_MAIN makes a QApplication, which the font and message-box
// tests need.
QTEST_MAIN(PlatformTest)
#include "tst_platform.moc"
