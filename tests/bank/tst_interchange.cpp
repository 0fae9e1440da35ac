#include "AikenFormat.h"
#include "BankImport.h"
#include "FormatUnit.h"
#include "GiftFormat.h"
#include "HtmlText.h"
#include "MoodleXml.h"
#include "SourceJson.h"
#include "TreeBuilder.h"
#include "TreeCheck.h"
#include "TreeFiles.h"
#include "TreeReader.h"
#include "app/WindowRegistry.h"
#include "catalogue/TestSelectionDialog.h"
#include "exam/ExamWindow.h"
#include "platform/AnsiText.h"
#include "platform/DataFile.h"
#include "platform/QtPrinter.h"
#include "platform/RandomSource.h"
#include "platform/TreeMap.h"
#include "results/FinishConfirmDialog.h"
#include "results/ResultsWindow.h"
#include "review/FigureStore.h"
#include "review/FigureWindow.h"
#include "review/ReferenceWindow.h"
#include "support/BankFolders.h"
#include "support/DataTree.h"
#include "support/PdfTarget.h"
#include "support/ProgramRun.h"
#include "support/RecordingMessages.h"
#include "support/RecordingPictures.h"
#include "textstore/TextCipher.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace examtrainer;
using namespace examtrainer::bank;
using examtrainer::testing::jpegPicture;
using examtrainer::testing::writeFile;
using Run = examtrainer::testing::ProgramRun;

namespace {

// Hidden files too: what an import leaves behind when it fails must show.
std::map<QString, QByteArray> folderContents(const QString& folder) {
    // The map's keys are paths relative to the folder, such as "banks/Met.json" or
    // "figures/chart.jpg", as the lookups below use them. Two maps compare equal only when they
    // hold the same files with the same bytes.
    return examtrainer::testing::folderContents(folder, QDir::Hidden);
}

// If the file cannot be opened, readAll gives an empty array, so a comparison against it fails
// rather than the helper throwing.
QByteArray readFile(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// JSON written with single quotes, which read better inside C++ strings.
QByteArray j(const char* text) {
    return QByteArray(text).replace('\'', '"');
}

// A missing or unparsable bank file gives a null document and so an empty array. Callers that
// compare sizes see that as zero questions.
QJsonArray questionsOf(const QString& bankFile) {
    return QJsonDocument::fromJson(readFile(bankFile)).object().value("questions").toArray();
}

// A picture half transparent at its left, as drawing programs save diagrams.
QByteArray pngPicture() {
    // A 40 by 30 picture filled opaque with qRgba(0, 0, 128), whose columns 0 to 9 are then made
    // fully transparent. The figure-store test samples one pixel in each part.
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 128, 255));
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 10; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
    // Saved into memory through a QBuffer as PNG, which keeps the alpha channel that the import
    // must flatten.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A JPEG as cameras write it: an Exif segment where a JFIF file has its JFIF segment.
QByteArray exifPicture() {
    // Bytes 4 and 5 of a JPEG are the big-endian length of the segment after the start marker.
    // That length counts its own two bytes but not the two marker bytes, so jfif.mid(4 +
    // app0Length) starts at the segment that follows.
    const QByteArray jfif = QByteArray::fromStdString(jpegPicture(24, 16));
    const int app0Length =
        (static_cast<unsigned char>(jfif[4]) << 8) | static_cast<unsigned char>(jfif[5]);
    // The length is passed explicitly because the segment holds zero bytes, where a C-string
    // constructor would stop. Its length field, 0x0E = 14, counts itself plus the 12 bytes after
    // it, so marker and segment take 16 bytes in all.
    const QByteArray exif("\xFF\xE1\x00\x0E"
                          "Exif\x00\x00MM\x00\x2A\x00\x00",
                          16);
    // The start marker, then the Exif segment in place of the JFIF one, then everything the JFIF
    // file had after its first segment. The image data is unchanged, so the picture still decodes
    // at 24 by 16.
    return jfif.left(2) + exif + jfif.mid(4 + app0Length);
}

// A start-of-image marker followed by the JFIF segment marker. Every figure the import stores must
// begin with these four bytes, and the tree's copy replaces exactly four leading bytes.
const QByteArray kJfifStart("\xFF\xD8\xFF\xE0", 4);

// Runs the bank tool whose path the build supplies. The Run result holds the exit code and the
// text written to standard output and standard error, which the tests compare.
Run tool(const QStringList& arguments) {
    return examtrainer::testing::runProgram(EXAMTRAINER_BANK_TOOL, arguments);
}

// A Moodle export of our own, shaped like the platform's: a category with a description, HTML
// with entities and inline styles, pictures referred to by @@PLUGINFILE@@, feedback of every
// kind, and the questions a bank cannot hold.
QByteArray moodleFile() {
    // Expected messages cite positions within this text by line, so adding or removing a line
    // above a question shifts every position reported after it. The words PNG, JPEG and EXIF
    // inside file elements are placeholders for base64 bytes.
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<quiz>
<!-- question: 0  -->
  <question type="category">
    <category>
      <text>$course$/top/Meteorology/Clouds &amp; fog</text>
    </category>
    <info format="moodle_auto_format">
      <text>Questions on clouds</text>
    </info>
    <idnumber></idnumber>
  </question>
<!-- question: 101  -->
  <question type="multichoice">
    <name>
      <text>Fog types</text>
    </name>
    <questiontext format="html">
      <text><![CDATA[<p dir="ltr" style="text-align: left;">Which fog forms when moist air&nbsp;moves over a <strong>colder</strong>
 surface?</p><p>See the chart:<br><img src="@@PLUGINFILE@@/fog%20chart.png" alt="chart" width="40" height="30" class="img-fluid"></p>]]></text>
      <file name="fog chart.png" path="/" encoding="base64">PNG</file>
    </questiontext>
    <generalfeedback format="html">
      <text><![CDATA[<p>Advection fog: warm, moist air &amp; a cold surface.</p><p>Radiation fog forms on clear nights, wind &lt;5&nbsp;kt.</p>]]></text>
    </generalfeedback>
    <defaultgrade>2.0000000</defaultgrade>
    <penalty>0.3333333</penalty>
    <hidden>0</hidden>
    <idnumber></idnumber>
    <single>true</single>
    <shuffleanswers>true</shuffleanswers>
    <answernumbering>abc</answernumbering>
    <showstandardinstruction>0</showstandardinstruction>
    <correctfeedback format="html">
      <text>Your answer is correct.</text>
    </correctfeedback>
    <answer fraction="0" format="html">
      <text><![CDATA[<p>Radiation fog</p>]]></text>
      <feedback format="html">
        <text></text>
      </feedback>
    </answer>
    <answer fraction="100" format="html">
      <text><![CDATA[<p>Advection fog</p>]]></text>
      <feedback format="html">
        <text></text>
      </feedback>
    </answer>
    <answer fraction="-33.33333" format="html">
      <text>Steam fog</text>
      <feedback format="html">
        <text></text>
      </feedback>
    </answer>
    <answer fraction="0" format="html">
      <text>Frontal fog</text>
      <feedback format="html">
        <text></text>
      </feedback>
    </answer>
    <tags>
      <tag><text>High</text>
</tag>
      <tag><text>PPL</text>
</tag>
    </tags>
  </question>
<!-- question: 102  -->
  <question type="multichoice">
    <name>
      <text>Cumulus</text>
    </name>
    <questiontext format="html">
      <text><![CDATA[<p>Which cloud is this?</p><p><img src="@@PLUGINFILE@@/cumulus.jpg"></p>]]></text>
      <file name="cumulus.jpg" path="/" encoding="base64">JPEG</file>
    </questiontext>
    <generalfeedback format="html">
      <text><![CDATA[<p>&ldquo;Fair-weather&rdquo; cumulus; pilots call them "cotton balls".</p>]]></text>
      <file name="tops.jpeg" path="/" encoding="base64">EXIF</file>
    </generalfeedback>
    <defaultgrade>1.0000000</defaultgrade>
    <single>true</single>
    <answer fraction="100" format="html">
      <text>Cumulus humilis</text>
      <feedback format="html">
        <text>Yes: flat bases, little vertical extent.</text>
      </feedback>
    </answer>
    <answer fraction="0" format="html">
      <text>Cumulonimbus</text>
    </answer>
    <answer fraction="0" format="plain_text">
      <text>Stratus &amp;amp; co</text>
    </answer>
    <tags>
      <tag><text>low</text></tag>
    </tags>
  </question>
  <question type="truefalse">
    <name><text>Fog is a cloud</text></name>
    <questiontext format="html"><text>Fog is a cloud on the ground.</text></questiontext>
    <answer fraction="100"><text>true</text></answer>
    <answer fraction="0"><text>false</text></answer>
  </question>
  <question type="multichoice">
    <name><text>Two clouds</text></name>
    <questiontext format="html"><text>Which are low clouds?</text></questiontext>
    <single>false</single>
    <answer fraction="50"><text>Stratus</text></answer>
    <answer fraction="50"><text>Stratocumulus</text></answer>
    <answer fraction="0"><text>Cirrus</text></answer>
  </question>
  <question type="multichoice">
    <name><text>Five answers</text></name>
    <questiontext format="html"><text>Which is a high cloud?</text></questiontext>
    <single>true</single>
    <answer fraction="100"><text>Cirrus</text></answer>
    <answer fraction="0"><text>Stratus</text></answer>
    <answer fraction="0"><text>Cumulus</text></answer>
    <answer fraction="0"><text>Nimbostratus</text></answer>
    <answer fraction="0"><text>Altostratus</text></answer>
  </question>
  <question type="multichoice">
    <name><text>Veering</text></name>
    <questiontext format="html"><text><![CDATA[Wind 270&deg; &rarr; 300&deg; is called?]]></text></questiontext>
    <single>true</single>
    <answer fraction="100"><text>Veering</text></answer>
    <answer fraction="0"><text>Backing</text></answer>
    <answer fraction="0"><text>Gusting</text></answer>
  </question>
  <question type="multichoice">
    <name><text>Half points</text></name>
    <questiontext format="html"><text>What is a METAR?</text></questiontext>
    <defaultgrade>1.5000000</defaultgrade>
    <single>true</single>
    <answer fraction="100"><text>A routine report</text></answer>
    <answer fraction="0"><text>A forecast</text></answer>
    <answer fraction="0"><text>A warning</text></answer>
  </question>
  <question type="category">
    <category><text>$course$/Default for PPL</text></category>
  </question>
  <question type="multichoice">
    <name><text>Rule of thumb</text></name>
    <questiontext format="moodle_auto_format"><text>1 in 60:
how many degrees is 1 NM off track after 60 NM?</text></questiontext>
    <single>1</single>
    <answer fraction="0"><text>6</text></answer>
    <answer fraction="0"><text>60</text></answer>
    <answer fraction="100"><text>1</text></answer>
    <tags><tag><text>Navigation</text></tag></tags>
  </question>
</quiz>
)";
    return xml.replace("PNG<", pngPicture().toBase64() + "<")
        .replace("JPEG<", QByteArray::fromStdString(jpegPicture()).toBase64() + "<")
        .replace("EXIF<", exifPicture().toBase64() + "<");
}

// The right answer of "Spelling G" starts with a zero-width space ahead of its blank, as text
// pasted from a web page can; "Guard" shows a picture of the platform, which GIFT does not carry.
const QByteArray kGiftFile = R"(// Exported from the course "PPL radio"; UTF-8
$CATEGORY: $course$/top/Radio/Phonetic alphabet/Low

::Spelling G::How is the letter 'G' spoken? {
	~George#That is the old alphabet.
	~Gamma
	=​ Golf
	~Gulf
	####The ICAO alphabet\: Alfa, Bravo, Charlie ... Golf.
}

::Guard::[html]Which frequency is &quot;guard&quot;?<br>Answer in MHz.<img src\="@@PLUGINFILE@@/dial.png"> {
=121.5 MHz
~%-50%123.45 MHz
~118.0 MHz
}

$CATEGORY: $course$/top/Radio/Standard words/High

::Escapes::What does \= mean in \{x\} \~ y\#z\: 1\\2?\nSecond line: été, 5 € {
=a \~ tilde
~b \= equals
~c \# hash
~d \{ \} braces
}

The ICAO word for 9 is {=niner ~nine ~nein} in radiotelephony.

::Wilco::Wilco means yes. {F}

::Spell::Spell G. {=Golf =golf}

::Match::Match them. {=A -> Alfa =B -> Bravo =C -> Charlie}

::Count::How many letters? {#26:0}

::Explain::Explain the alphabet. {}

An introduction with no answers.

::Two::Which two are letters? {~%50%Alfa ~%50%Bravo ~Nine}

::Five::Which? {=a ~b ~c ~d ~e}
)";

// The second answer of the QNH question follows its letter with a hard space, as text pasted from
// a word processor does.
const QByteArray kAikenFile = R"(Which cloud brings thunderstorms?
A. Cumulonimbus
B. Stratus
C. Cirrus
D. Altostratus
ANSWER: A

What is the QNH
of an airfield?
A) The pressure reduced to mean sea level by the ISA
B)  The pressure at the airfield
C) 1013.25 hPa
ANSWER: A

Is fog a cloud?
A. Yes
B. No
ANSWER: A

Which are clouds?
A. a
B. b
C. c
D. d
E. e
ANSWER: A

Which letter?
A. x
B. y
C. z
ANSWER: E
)";

// A readable source of one category whose test links count questions of bank B (the first and
// last twice), for the
// trainer or for a replacement to break; with otherBank, a second test "Other" links question 1
// of bank B and question 1 of that bank.
void linkedSource(const QString& folder, const QString& bank, int count,
                  const QString& otherBank = {}) {
    // Each link is a four-element array: its record number, the bank name, the question number in
    // that bank and 0. With count 0 the catalogue holds one test with no links, which the
    // malformed-file tests use as a bare source.
    QJsonArray links;
    for (int n = 1; n <= count; ++n)
        links.append(QJsonArray{n, bank, n, 0});
    // The drawing never takes the first Low link nor the last: the first and the last question
    // are linked again after the others, where the drawing takes them.
    if (count >= 3) {
        // For count 3 the records 1 to 5 link questions 1, 2, 3, 1 and 3.
        links.append(QJsonArray{count + 1, bank, 1, 0});
        links.append(QJsonArray{count + 2, bank, count, 0});
    }
    // Every test gets the same six settings. The category "Cat" and test "Mock" become the tree
    // folder TestSets/Cat/MockSet, which the check messages below name.
    const QJsonArray settings{"T", "0", "0", "100", "1", "75"};
    QJsonArray tests{QJsonObject{{"name", "Mock"}, {"settings", settings}, {"links", links}}};
    if (!otherBank.isEmpty()) {
        // Appended, not braced: a QJsonArray braced around a single QJsonArray is that array
        // itself to some compilers, not a list holding it.
        QJsonArray otherLinks;
        otherLinks.append(QJsonArray{1, bank, 1, 0});
        // The second test, built as OtherSet, links question 1 of bank and question 1 of
        // otherBank. When otherBank names a bank the source lacks, that test set has faults of its
        // own before any import.
        otherLinks.append(QJsonArray{2, otherBank, 1, 0});
        tests.append(QJsonObject{{"name", "Other"}, {"settings", settings}, {"links", otherLinks}});
    }
    const QJsonObject catalogue{
        {"categories", QJsonArray{QJsonObject{{"name", "Cat"}, {"tests", tests}}}}};
    // Writes over any catalogue already there. The replacement test relies on that to link the
    // bank only after its first import.
    writeFile(folder + "/catalogue.json", QJsonDocument(catalogue).toJson());
}

// A file of count one-point Low questions in the format: question n reads "Question n" and
// has the background "Background n"; Moodle questions show a picture.
QByteArray generatedFile(const QString& format, int count) {
    // Question n's right answer always comes first, so every generated question has key 'a' and
    // the level Low. For Moodle the level comes from the tag; for GIFT it comes from the category.
    QByteArray out;
    if (format == "moodle") {
        out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
        // Every Moodle question embeds the same PNG under the name chart.png, so an import stores
        // one figure, chart.jpg, shared by all questions.
        const QByteArray picture = pngPicture().toBase64();
        for (int n = 1; n <= count; ++n) {
            const QByteArray k = QByteArray::number(n);
            out += "<question type=\"multichoice\"><name><text>Q" + k +
                   "</text></name><questiontext format=\"html\"><text><![CDATA[<p>Question " + k +
                   "</p><p><img src=\"@@PLUGINFILE@@/chart.png\"></p>]]></text><file "
                   "name=\"chart.png\" path=\"/\" encoding=\"base64\">" +
                   picture +
                   "</file></questiontext><generalfeedback format=\"html\"><text>Background " + k +
                   "</text></generalfeedback><defaultgrade>1</defaultgrade><single>true</single>"
                   "<answer fraction=\"100\"><text>Right " +
                   k +
                   "</text></answer><answer fraction=\"0\"><text>Wrong</text></answer><answer "
                   "fraction=\"0\"><text>Wrong too</text></answer><answer "
                   "fraction=\"0\"><text>Wrong as well</text></answer><tags><tag><text>Low</text>"
                   "</tag></tags></question>\n";
        }
        // No question carries points, so each gets one point by default, as the "one-point" in the
        // comment above says.
        return out + "</quiz>\n";
    }
    if (format == "gift") {
        // The category path ends in Low, and the part before it, Mock, becomes the area. So a
        // generated GIFT file imports without --level.
        out = "$CATEGORY: $course$/top/Mock/Low\n\n";
        for (int n = 1; n <= count; ++n) {
            const QByteArray k = QByteArray::number(n);
            out += "::Q" + k + "::Question " + k + " {\n=Right " + k +
                   "\n~Wrong\n~Wrong too\n~Wrong as well\n####Background " + k + "\n}\n\n";
        }
        return out;
    }
    // The Aiken branch writes no background and no level, which is why callers importing Aiken
    // give the level themselves.
    for (int n = 1; n <= count; ++n) {
        const QByteArray k = QByteArray::number(n);
        out += "Question " + k + "\nA. Right " + k +
               "\nB. Wrong\nC. Wrong too\nD. Wrong as well\nANSWER: A\n\n";
    }
    return out;
}

// A bank of count one-point Low questions in a school's own language, written as its teachers'
// platform writes it: Hungarian Moodle XML with a picture whose name is Hungarian too, or Greek
// GIFT. Question n reads "<question> n", its right answer "<right> n", its background
// "<background> n".
struct NationalBank {
    // "moodle" selects Moodle XML; any other value writes GIFT.
    QString format;
    // The code page the school's texts are stored in. It is given to the import and written into
    // the catalogue, and the tree must use it.
    CodePage codePage;
    // The bank name. It also names the tree folder QuestionSet/<bank>, so it must survive as a
    // folder name in the code page.
    QString bank;
    QString category;
    QString test;
    // The category path under $course$/top that becomes each question's area.
    QString area;
    QString question;
    QString right;
    // The wrong answers, written after the right one, so each question has one more answer than
    // this list.
    QStringList wrong;
    QString background;
    // The picture's file name without ".png"; empty for the GIFT row, which has no picture.
    QString figure;

    // The text is built as a QString and converted to UTF-8 only at the end, so the file itself is
    // always UTF-8. The code page applies only to what the import writes.
    QByteArray file(int count) const {
        QString out;
        if (format == "moodle") {
            out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n<question type=\"category\">"
                  "<category><text>$course$/top/" +
                  area + "</text></category></question>\n";
            const QString picture = QString::fromLatin1(pngPicture().toBase64());
            for (int n = 1; n <= count; ++n) {
                // .arg(n) fills every %1 first. The five-argument arg then fills the lowest
                // remaining markers in order: question into %2, figure into %3, picture into %4,
                // background into %5 and right into %6.
                out += QStringLiteral(
                           "<question type=\"multichoice\"><name><text>K%1</text></name>"
                           "<questiontext format=\"html\"><text><![CDATA[<p>%2 %1</p><p><img "
                           "src=\"@@PLUGINFILE@@/%3.png\"></p>]]></text><file name=\"%3.png\" "
                           "path=\"/\" encoding=\"base64\">%4</file></questiontext>"
                           "<generalfeedback format=\"html\"><text>%5 %1</text></generalfeedback>"
                           "<defaultgrade>1</defaultgrade><single>true</single>"
                           "<answer fraction=\"100\"><text>%6 %1</text></answer>")
                           .arg(n)
                           .arg(question, figure, picture, background, right);
                for (const QString& w : wrong)
                    out += "<answer fraction=\"0\"><text>" + w + "</text></answer>";
                out += "<tags><tag><text>Low</text></tag></tags></question>\n";
            }
            out += "</quiz>\n";
        } else {
            // The last path part, Low, gives the level, and area gives the area, as in the Moodle
            // branch's category.
            out = "$CATEGORY: $course$/top/" + area + "/Low\n\n";
            for (int n = 1; n <= count; ++n) {
                // After .arg(n) fills %1, arg(question, right) fills %2 and %3, giving for example
                // "::E1::<question> 1 {" and "=<right> 1".
                out += QStringLiteral("::E%1::%2 %1 {\n=%3 %1\n").arg(n).arg(question, right);
                for (const QString& w : wrong)
                    out += "~" + w + "\n";
                // arg(background) fills %1 first, then .arg(n) fills the %2 that remains, giving
                // "####<background> n".
                out += QStringLiteral("####%1 %2\n}\n\n").arg(background).arg(n);
            }
        }
        return out.toUtf8();
    }
};

} // namespace

// Lets QTest::addColumn and QFETCH carry a NationalBank as a row value. The macro specializes a
// template at global scope, so it must stand outside the anonymous namespace.
Q_DECLARE_METATYPE(NationalBank)

namespace {

// The source's catalogue: one category of one test that links count questions of the bank.
void nationalCatalogue(const QString& folder, const NationalBank& bank, int count) {
    // Same link pattern as linkedSource, but the two repeated links are always added. For count 40
    // the test has 42 records.
    QJsonArray links;
    for (int n = 1; n <= count; ++n)
        links.append(QJsonArray{n, bank.bank, n, 0});
    // The first and the last Low link are never drawn: their questions are linked again.
    links.append(QJsonArray{count + 1, bank.bank, 1, 0});
    links.append(QJsonArray{count + 2, bank.bank, count, 0});
    const QJsonArray settings{"T", "0", "0", "100", "1", "75"};
    const QJsonArray tests{
        QJsonObject{{"name", bank.test}, {"settings", settings}, {"links", links}}};
    // The catalogue records the code page by number, and the built tree's CodePage.txt repeats it.
    const QJsonObject catalogue{
        {"codePage", codePageNumber(bank.codePage)},
        {"categories", QJsonArray{QJsonObject{{"name", bank.category}, {"tests", tests}}}}};
    writeFile(folder + "/catalogue.json", QJsonDocument(catalogue).toJson());
}

// findChild searches the whole widget tree by object name. A missing control stops the entire run
// with its name through qFatal, rather than leaving a null pointer for a later line to
// dereference.
template <typename T = QWidget> T* child(QWidget* window, const QString& name) {
    T* widget = window->findChild<T*>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

// QTest::mouseClick with no position clicks at the widget's centre.
void click(QWidget* window, const QString& name) {
    QTest::mouseClick(child(window, name), Qt::LeftButton);
}

} // namespace

// Qt Test runs every private slot as a test. A slot named X_data supplies the rows, and X runs
// once for each row.
class InterchangeTest : public QObject {
    Q_OBJECT
private slots:
    // The import dialog takes the format from the file's ending where only one format ends so;
    // a .txt may be GIFT or Aiken.
    void formatByFileEnding_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("format");
        QTest::newRow("xml") << "xml" << InterchangeFormat::Moodle.word();
        QTest::newRow("upper case") << "XML" << InterchangeFormat::Moodle.word();
        QTest::newRow("gift") << "gift" << InterchangeFormat::Gift.word();
        QTest::newRow("txt is either") << "txt" << QString();
        QTest::newRow("unknown") << "docx" << QString();
        QTest::newRow("none") << "" << QString();
    }
    void formatByFileEnding() {
        QFETCH(QString, ending);
        QFETCH(QString, format);
        // The function gives no format where the ending is unknown, missing or shared by two
        // formats. The comparison maps that to an empty string, and the "upper case" row shows
        // that the ending's case is ignored.
        const std::optional<InterchangeFormat> found = formatOfFileEnding(ending);
        QCOMPARE(found ? found->word() : QString(), format);
    }

    void htmlIsReducedToPlainText_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("entities") << "a &amp; b &lt;c&gt; &quot;d&quot; &eacute;&#233;&#xE9; &euro;"
                                  << "a & b <c> \"d\" ééé €";
        QTest::newRow("unknown entity and lone ampersand") << "R&D &bogus; x"
                                                           << "R&D &bogus; x";
        QTest::newRow("paragraphs and breaks") << "<p>one</p><p>two<br>three</p><div>four</div>"
                                               << "one\ntwo\nthree\nfour";
        // A paragraph that holds only a hard space gives an empty line, as two breaks in a row do.
        QTest::newRow("a blank line between paragraphs") << "<p>one</p><p>&nbsp;</p><p>two</p>"
                                                         << "one\n\ntwo";
        QTest::newRow("two breaks") << "one<br><br />two"
                                    << "one\n\ntwo";
        QTest::newRow("white space folds") << "  a \n\t b  <b> c </b>  "
                                           << "a b c";
        QTest::newRow("hard blanks do not fold") << "a&nbsp;&nbsp; b"
                                                 << "a   b";
        QTest::newRow("comments, scripts and styles")
            << "a<!-- <p>x</p> --><script>var p = '<p>';</script><style>p{}</style>b"
            << "ab";
        // A '<' followed by a blank or a digit opens no tag and is kept as text.
        QTest::newRow("a less-than that is no tag") << "3 < 5 and 2<3"
                                                    << "3 < 5 and 2<3";
        // Hidden elements go with all they hold. The inner span must not end the hidden outer one,
        // so the reader has to count nesting, and the display check ignores the case of
        // "DISPLAY:NONE".
        QTest::newRow("what the page never shows")
            << "a<span style=\"display: none;\">x<span>y</span>z</span>b<math hidden><mi>c</mi>"
               "</math><img style=\"DISPLAY:NONE\" src=\"d.png\">e"
            << "abe";
        QTest::newRow("list items") << "<ul><li>one</li><li>two</li></ul>"
                                    << "one\ntwo";
        // A '>' inside a quoted attribute value does not end the tag, so "a > b" never leaks into
        // the text.
        QTest::newRow("quoted attribute with >") << "<img alt=\"a > b\" src=\"x.png\">c"
                                                 << "c";
        QTest::newRow("invisible characters") << "a&shy;b\u200Bc"
                                              << "abc";
        // A NUL is spliced in by replacing '@', because fromUtf8 on a C string stops at its first
        // zero byte. Tracing it: NUL dropped gives "ab"; escape dropped keeps " c"; form feed,
        // vertical tab and U+2028 become blanks; &#1; disappears, leaving " g".
        QTest::newRow("control characters and odd blanks")
            << QString::fromUtf8("a@b\x1b c\fd\ve\u2028f &#1;g").replace('@', QChar(0))
            << "ab c d e f g";
    }
    void htmlIsReducedToPlainText() {
        QFETCH(QString, html);
        QFETCH(QString, text);
        // plainFromHtml gives both the text and the list of pictures it found. Only the text is
        // checked here.
        QCOMPARE(plainFromHtml(html).text, text);
    }

    void plainTextLosesControlCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        // The literal is split before "c" because a hex escape takes every hex digit after it, so
        // "\x1bc" would be a single character. The explicit length 5 keeps the NUL.
        QTest::newRow("nul and escape dropped") << QString::fromUtf8("a\0b\x1b"
                                                                     "c",
                                                                     5)
                                                << "abc";
        QTest::newRow("form feed and vertical tab are blanks") << "a\fb\vc"
                                                               << "a b c";
        // The input is x, a backslash, a form feed, a line end, y, a tab and a vertical tab. The
        // form feed becomes a blank at the end of its line and is dropped, the backslash stays,
        // and the trailing tab and vertical tab go too.
        QTest::newRow("a blank at a line end goes, a backslash stays") << "x\\\f\ny\t\v"
                                                                       << "x\\\ny";
        // Both CRLF and a lone CR become a single "\n".
        QTest::newRow("line ends stay, a tab is a blank") << "a\tb\r\nc\rd"
                                                          << "a b\nc\nd";
    }
    void plainTextLosesControlCharacters() {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        QCOMPARE(tidyPlain(text), plain);
    }

    void plainTextSurvivesHtml_data() {
        QTest::addColumn<QString>("text");
        // Characters that would be markup in HTML must be escaped by htmlFromPlain to read back as
        // written.
        QTest::newRow("markup characters") << "if a < b && c > d: \"q\" 'a'";
        QTest::newRow("blanks") << "two  blanks,   three, and\n  indented";
        QTest::newRow("blank lines") << "one\n\n\ntwo";
        // "&amp;" typed as text must itself be escaped, or it would come back as "&".
        QTest::newRow("entity-like text") << "&amp; stays &amp;";
    }
    void plainTextSurvivesHtml() {
        QFETCH(QString, text);
        // Plain to HTML and back must give the original text.
        QCOMPARE(plainFromHtml(htmlFromPlain(text)).text, text);
        // With a picture ahead and the escaped text inside a paragraph, the only picture found is
        // the real one, so escaped text never reads as an image.
        QCOMPARE(plainFromHtml("<img src=\"a.png\"><p>" + htmlFromPlain(text) + "</p>").images,
                 QStringList{"a.png"});
    }

    // Importing.

    void aFileImportsAsABank_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("questions");
        QTest::addColumn<QStringList>("lines");
        // The tags give the levels High and Low; the --level option, given in lower case, reaches
        // only "Rule of thumb", whose tags name no level, and makes it Medium. defaultgrade
        // 2.0000000 becomes the points '2'. The key is 'b' because the 100 fraction sits on the
        // second answer, and the -33.33333 answer is kept as a wrong one. Paragraphs become CRLF
        // line ends. "fog chart.png" gives the figure 'fog chart', and the picture in the general
        // feedback becomes the answer figure 'tops'.
        QTest::newRow("moodle")
            << "moodle" << moodleFile() << QStringList{"--level", "medium"}
            << j("[{'number': 1, 'level': 'High', 'points': '2', 'question': 'Which fog forms "
                 "when moist air moves over a colder surface?\\r\\nSee the chart:', 'answers': "
                 "['Radiation fog', 'Advection fog', 'Steam fog', 'Frontal fog'], 'key': 'b', "
                 "'area': 'Clouds & fog', 'comments': 'Advection fog: warm, moist air & a cold "
                 "surface.\\r\\nRadiation fog forms on clear nights, wind <5 kt.', 'figures': "
                 "['fog chart']},"
                 " {'number': 2, 'level': 'Low', 'points': '1', 'question': 'Which cloud is "
                 "this?', 'answers': ['Cumulus humilis', 'Cumulonimbus', 'Stratus &amp; co'], "
                 "'key': 'a', 'area': 'Clouds & fog', 'comments': '\u201CFair-weather\u201D "
                 "cumulus; pilots call them \u201Ccotton balls\u201D.', 'figures': ['cumulus'], "
                 "'answerFigures': ['tops']},"
                 " {'number': 3, 'level': 'Medium', 'points': '1', 'question': '1 in "
                 "60:\\r\\nhow many degrees is 1 NM off track after 60 NM?', 'answers': ['6', "
                 "'60', '1'], 'key': 'c', 'area': 'Navigation', 'comments': ''}]")
            << QStringList{
                   ":69: question 2 \"Cumulus\": left out: the feedback of its answers",
                   ":99: question 3 \"Fog is a cloud\": skipped: it is a true/false question; "
                   "only single-answer multiple choice is taken",
                   ":105: question 4 \"Two clouds\": skipped: it lets the candidate choose more "
                   "than one answer",
                   ":113: question 5 \"Five answers\": skipped: it has 5 answers; a bank question "
                   "has three or four",
                   ":123: question 6 \"Veering\": skipped: its question text holds the character "
                   "\"\u2192\" (U+2192), which Windows-1252 cannot store",
                   ":131: question 7 \"Half points\": skipped: it gives 1.5000000 points",
                   "imported 3 questions into bank \"Met\"",
                   "; skipped 5"};
        QTest::newRow("gift")
            << "gift" << kGiftFile << QStringList{"--points", "2", "--level", "Medium"}
            << j("[{'number': 1, 'level': 'Low', 'points': '2', 'question': 'How is the letter "
                 "\\u0027G\\u0027 spoken?', 'answers': ['George', 'Gamma', 'Golf', 'Gulf'], 'key': "
                 "'c', "
                 "'area': 'Phonetic alphabet', 'comments': 'The ICAO alphabet: Alfa, Bravo, "
                 "Charlie ... Golf.'},"
                 " {'number': 2, 'level': 'Low', 'points': '2', 'question': 'Which frequency is "
                 "\\'guard\\'?\\r\\nAnswer in MHz.', 'answers': ['121.5 MHz', '123.45 MHz', "
                 "'118.0 MHz'], 'key': 'a', 'area': 'Phonetic alphabet', 'comments': ''},"
                 " {'number': 3, 'level': 'High', 'points': '2', 'question': 'What does = mean "
                 "in {x} ~ y#z: 1\\\\2?\\r\\nSecond line: été, 5 €', 'answers': ['a ~ tilde', "
                 "'b = equals', 'c # hash', 'd { } braces'], 'key': 'a', 'area': 'Standard "
                 "words', 'comments': ''},"
                 " {'number': 4, 'level': 'High', 'points': '2', 'question': 'The ICAO word for "
                 "9 is _____ in radiotelephony.', 'answers': ['niner', 'nine', 'nein'], 'key': "
                 "'a', 'area': 'Standard words', 'comments': ''}]")
            << QStringList{":4: question 1 \"Spelling G\": left out: the feedback of its answers",
                           ":12: question 2 \"Guard\": left out: its text shows the picture at "
                           "\"@@PLUGINFILE@@/dial.png\", which a GIFT file does not hold",
                           ":29: question 5 \"Wilco\": skipped: it is a true/false question",
                           ":31: question 6 \"Spell\": skipped: it is a short-answer question",
                           ":33: question 7 \"Match\": skipped: it is a matching question",
                           ":35: question 8 \"Count\": skipped: it is a numerical question",
                           ":37: question 9 \"Explain\": skipped: it is an essay question",
                           ":39: question 10 \"An introduction with no answers.\": skipped: it "
                           "has no answers in braces",
                           ":41: question 11 \"Two\": skipped: it lets the candidate choose more "
                           "than one answer",
                           ":43: question 12 \"Five\": skipped: it has 5 answers",
                           "imported 4 questions",
                           "; skipped 8"};
        // The two-line question keeps its line end as CRLF, and the hard space after "B)" is
        // dropped. Both kept questions have an empty background, which the check reports as one
        // warning "and 1 more like it".
        QTest::newRow("aiken")
            << "aiken" << kAikenFile << QStringList{"--level", "Low"}
            << j("[{'number': 1, 'level': 'Low', 'points': '1', 'question': 'Which cloud brings "
                 "thunderstorms?', 'answers': ['Cumulonimbus', 'Stratus', 'Cirrus', "
                 "'Altostratus'], 'key': 'a', 'comments': ''},"
                 " {'number': 2, 'level': 'Low', 'points': '1', 'question': 'What is the "
                 "QNH\\r\\nof an airfield?', 'answers': ['The pressure reduced to mean sea level "
                 "by the ISA', 'The pressure at the airfield', '1013.25 hPa'], 'key': 'a', "
                 "'comments': ''}]")
            << QStringList{":15: question 3 \"Is fog a cloud?\": skipped: it has 2 answers",
                           ":20: question 4 \"Which are clouds?\": skipped: it has 5 answers",
                           ":28: question 5 \"Which letter?\": skipped: its ANSWER line names E, "
                           "which is none of its answers",
                           "check: Refs/MetRef/Q1/Comments.txt (and 1 more like it): warning: The "
                           "background text is empty.",
                           "imported 2 questions",
                           "; skipped 3"};
    }
    // Options are appended after the fixed arguments, so each row adds only what differs, such as
    // --level or --points.
    void aFileImportsAsABank() {
        QFETCH(QString, format);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, options);
        QFETCH(QByteArray, questions);
        QFETCH(QStringList, lines);
        QTemporaryDir work;
        const QString input = work.filePath("bank." + format);
        writeFile(input, file);
        const QString source = work.filePath("source");
        const Run run =
            tool(QStringList{"import", format, input, source, "--bank", "Met"} + options);
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        // Warnings and skip lines go to standard output, so any text on standard error fails the
        // row.
        QCOMPARE(run.err, QString());
        const QStringList printed = run.out.split('\n', Qt::SkipEmptyParts);
        // Each expected line need only be contained in some printed line, in any order. That lets
        // the rows leave out the file path that prefixes positions such as ":69:".
        for (const QString& line : lines) {
            QVERIFY2(std::any_of(printed.begin(), printed.end(),
                                 [&](const QString& p) { return p.contains(line); }),
                     qPrintable(line + "\nnot in\n" + run.out));
        }
        const QJsonArray expected = QJsonDocument::fromJson(questions).array();
        QVERIFY(!expected.isEmpty());
        const QJsonArray imported = questionsOf(source + "/banks/Met.json");
        QCOMPARE(imported.size(), expected.size());
        // QJsonObject keeps its keys sorted, so the compact text of two objects matches whatever
        // order the row writes keys in. Value types must match, though: points is the string '2',
        // not the number 2.
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(QJsonDocument(imported[i].toObject()).toJson(QJsonDocument::Compact),
                     QJsonDocument(expected[i].toObject()).toJson(QJsonDocument::Compact));
    }

    // Question files that other people wrote for other tools, each imported as its format's
    // documentation reads it, and each cut short inside its last question; what each must give
    // is written beside them in expected.json.
    void everyRealFileImportsAsItsFormatSays_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QJsonObject>("expected");
        // EXAMTRAINER_REAL_FILES is a folder the build supplies, holding the sample files and
        // expected.json.
        const QDir folder(EXAMTRAINER_REAL_FILES);
        const QJsonObject all =
            QJsonDocument::fromJson(readFile(folder.filePath("expected.json"))).object();
        // Every file in the folder except the two named ones becomes a row. A file that
        // expected.json does not describe gets an empty object, which the test rejects at once.
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
            if (name != "SOURCES.md" && name != "expected.json")
                QTest::newRow(qPrintable(name)) << name << all.value(name).toObject();
        }
    }
    void everyRealFileImportsAsItsFormatSays() {
        QFETCH(QString, name);
        QFETCH(QJsonObject, expected);
        QVERIFY2(!expected.isEmpty(), "expected.json says nothing of this file");
        const QString format = expected.value("format").toString();
        const QString file = QDir(EXAMTRAINER_REAL_FILES).filePath(name);
        QTemporaryDir work;
        const QString source = work.filePath("source");
        const QStringList options{"--bank", "B", "--level", "Low"};
        const Run run = tool(QStringList{"import", format, file, source} + options);
        // A refused file ends with exit code 1 and a message that starts with the file's path, and
        // no source folder is created.
        if (expected.contains("refused")) {
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains(file + expected.value("refused").toString()),
                     qPrintable(run.err));
            QVERIFY(!QFileInfo::exists(source));
        } else {
            const QJsonArray questions = expected.value("questions").toArray();
            // The tool exits with 1 exactly when no question could be imported.
            QVERIFY2(run.exitCode == (questions.isEmpty() ? 1 : 0), qPrintable(run.out + run.err));
            QCOMPARE(run.err, QString());
            QStringList lines;
            // Only skip and left-out lines are collected, in printed order. Each must start with
            // the file path followed by the expected position and reason.
            for (const QString& line : run.out.split('\n', Qt::SkipEmptyParts)) {
                if (line.contains(": skipped: ") || line.contains(": left out: "))
                    lines << line;
            }
            const QJsonArray expectedLines = expected.value("lines").toArray();
            QCOMPARE(lines.size(), expectedLines.size());
            for (qsizetype i = 0; i < lines.size(); ++i)
                QVERIFY2(lines[i].startsWith(file + expectedLines[i].toString()),
                         qPrintable(lines[i]));
            if (questions.isEmpty()) {
                QVERIFY(
                    run.out.contains(file + ": no question can be imported; nothing is written"));
                QVERIFY(!QFileInfo::exists(source));
            } else {
                QCOMPARE(questionsOf(source + "/banks/B.json"), questions);
                QStringList figures;
                for (const QJsonValue& figure : expected.value("figures").toArray())
                    figures << figure.toString();
                // QDir::Name sorts the stored figure names, so expected.json lists them
                // alphabetically.
                QCOMPARE(QDir(source + "/figures").entryList(QDir::Files, QDir::Name), figures);
            }
        }

        if (!expected.contains("cutBefore"))
            return;
        // The file is cut at the last occurrence of the cutBefore text, so it ends inside its last
        // question. The whole file must then be refused, not read up to the cut.
        QByteArray bytes = readFile(file);
        bytes.truncate(bytes.lastIndexOf(expected.value("cutBefore").toString().toUtf8()));
        const QString cut = work.filePath(name);
        writeFile(cut, bytes);
        // The cut file is imported into a separate folder, "cut", so the full file's source above
        // cannot hide a write.
        const QString cutSource = work.filePath("cut");
        const Run refused = tool(QStringList{"import", format, cut, cutSource} + options);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(cut + expected.value("cutRefused").toString()),
                 qPrintable(refused.err));
        QVERIFY(!QFileInfo::exists(cutSource));
    }

    void picturesAreStoredAsTheFigureStoreNeedsThem() {
        QTemporaryDir work;
        writeFile(work.filePath("met.xml"), moodleFile());
        ImportRequest request;
        request.file = work.filePath("met.xml");
        request.source = work.filePath("source");
        request.bank = "Met";
        request.level = "Medium";
        // Called directly rather than through the tool. request.format is left unset here, and the
        // Moodle file still imports.
        QVERIFY(importBank(request).written);
        const auto figures = folderContents(request.source + "/figures");
        // Three figures: cumulus.jpg, tops.jpg from "tops.jpeg", whose ending is changed to .jpg,
        // and "fog chart.jpg" converted from the PNG.
        QCOMPARE(figures.size(), std::size_t(3));

        // A JFIF picture keeps its bytes.
        QCOMPARE(figures.at("cumulus.jpg"), QByteArray::fromStdString(jpegPicture()));
        // An Exif one keeps them too, behind the segment the store's mask stands for.
        const QByteArray exif = exifPicture();
        // The stored file begins with the JFIF start. From byte 20 on it equals the camera file
        // from its Exif segment on, since exif.mid(2) skips only the start marker. So 20 bytes,
        // the start marker and a JFIF segment, are put ahead of the untouched remainder.
        const QByteArray tops = figures.at("tops.jpg");
        QVERIFY(tops.startsWith(kJfifStart));
        QCOMPARE(tops.mid(20), exif.mid(2));
        QCOMPARE(QImage::fromData(tops).size(), QSize(24, 16));
        // A PNG becomes a JPEG, its transparent part white rather than black.
        const QByteArray chart = figures.at("fog chart.jpg");
        QVERIFY(chart.startsWith(kJfifStart));
        const QImage image = QImage::fromData(chart, "JPEG");
        QCOMPARE(image.size(), QSize(40, 30));
        // Pixel (2, 15) lies in the transparent strip of columns 0 to 9, which must be flattened
        // to near white. Pixel (30, 15) keeps the navy, within JPEG loss.
        QVERIFY(qGray(image.pixel(2, 15)) > 240);
        QVERIFY(qBlue(image.pixel(30, 15)) > 100 && qRed(image.pixel(30, 15)) < 40);

        // The built tree masks them all, and the check finds nothing wrong with the new bank.
        const QString tree = work.filePath("tree");
        writeTree(readSource(request.source), tree);
        // The tree's copy of a figure differs from the source's only in its first four bytes,
        // which become "aaaa".
        QCOMPARE(readFile(tree + "/FigFiles/fog chart.jpg"), "aaaa" + chart.mid(4));
        const Run check = tool({"check", tree});
        // The check prints nothing when it finds nothing.
        QCOMPARE(check.out, QString());
    }

    void aPictureUsedTwiceIsStoredOnceAndNamesDoNotClash() {
        QTemporaryDir work;
        const QString source = work.filePath("source");
        // The source already holds an 8 by 8 chart.jpg unrelated to the picture the import brings.
        writeFolder(
            {{"catalogue.json", "{\"categories\": []}"}, {"figures/chart.jpg", jpegPicture(8, 8)}},
            source, {}, CodePage::Western);
        // Two questions show the same new picture, under the name an older, different
        // picture of the source has.
        QByteArray file = generatedFile("moodle", 2);
        writeFile(work.filePath("two.xml"), file);
        ImportRequest request;
        request.file = work.filePath("two.xml");
        request.source = source;
        request.bank = "Two";
        // request.level is unset, so the level comes from the generated questions' Low tags.
        QVERIFY(importBank(request).written);
        const auto figures = folderContents(source + "/figures");
        // Two figures: the old chart.jpg untouched, and the new picture stored once under
        // chart-2.jpg because its name was taken.
        QCOMPARE(figures.size(), std::size_t(2));
        QCOMPARE(figures.at("chart.jpg"), QByteArray::fromStdString(jpegPicture(8, 8)));
        const QJsonArray questions = questionsOf(source + "/banks/Two.json");
        // Both questions refer to the one stored figure by its new name.
        for (const QJsonValue& q : questions)
            QCOMPARE(q.toObject().value("figures").toArray(), QJsonArray{"chart-2"});
    }

    // The trainer shows no figure file past the size of any data file: only the question that
    // shows such a picture is skipped.
    void aPictureTooLargeToShowSkipsOnlyItsQuestion_data() {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<int>("imported");
        // At exactly the limit both questions import. One byte more skips only the picture's
        // question.
        QTest::newRow("at the limit") << qsizetype(tree::kFigureFileByteLimit) << 2;
        QTest::newRow("past the limit") << qsizetype(tree::kFigureFileByteLimit) + 1 << 1;
    }
    void aPictureTooLargeToShowSkipsOnlyItsQuestion() {
        QFETCH(qsizetype, size);
        QFETCH(int, imported);
        // A JPEG padded past its end to the size wanted; decoders stop at its end.
        QByteArray big = QByteArray::fromStdString(jpegPicture());
        // The JPEG is padded with zero bytes to the exact size wanted; the limit is far larger
        // than the picture, so the padding length is positive.
        big += QByteArray(size - big.size(), '\0');
        QByteArray file = generatedFile("moodle", 1);
        // "Big" is added as question 2, with three answers and the Low tag, after the generated
        // question 1.
        file.replace("</quiz>",
                     "<question type=\"multichoice\"><name><text>Big</text></name><questiontext "
                     "format=\"html\"><text><![CDATA[Which? <img src=\"@@PLUGINFILE@@/big.jpg\">]]>"
                     "</text><file name=\"big.jpg\" path=\"/\" encoding=\"base64\">" +
                         big.toBase64() +
                         "</file></questiontext><answer fraction=\"100\"><text>a</text></answer>"
                         "<answer fraction=\"0\"><text>b</text></answer><answer "
                         "fraction=\"0\"><text>c</text></answer><tags><tag><text>Low</text></tag>"
                         "</tags></question></quiz>");
        QTemporaryDir work;
        writeFile(work.filePath("big.xml"), file);
        ImportRequest request;
        request.file = work.filePath("big.xml");
        request.source = work.filePath("source");
        request.bank = "Big";
        const ImportOutcome outcome = importBank(request);
        QVERIFY2(outcome.written, qPrintable(outcome.lines.join('\n')));
        QCOMPARE(outcome.imported, imported);
        QCOMPARE(outcome.skipped, 2 - imported);
        // The message is checked only in the past-the-limit row, where it must name 33554433
        // bytes, that is 32 × 1048576 + 1, one byte past the 32 MiB the trainer shows. In the
        // other row no line may match.
        const QStringList skipped = outcome.lines.filter(
            "question 2 \"Big\": skipped: its picture \"big.jpg\" would make a figure file of "
            "33554433 bytes, larger than the 32 MiB the trainer shows");
        QCOMPARE(skipped.size(), 2 - imported);
        // The figure file is written only when its question was kept.
        QCOMPARE(QFileInfo::exists(request.source + "/figures/big.jpg"), imported == 2);
    }

    void giftPicturesAreLeftOutWithALine_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("leftOut");
        // In these GIFT texts "src\=" escapes the '=', which GIFT would otherwise read as the
        // start of a right answer.
        const QString dial = "its text shows the picture at \"@@PLUGINFILE@@/dial.png\", which "
                             "a GIFT file does not hold";
        QTest::newRow("a file of the platform")
            << QByteArray("[html]Which? <img src\\=\"@@PLUGINFILE@@/dial.png\"> {=a ~b ~c}\n")
            << QStringList{dial};
        // A picture shown twice gives one line, not two.
        QTest::newRow("one picture shown twice")
            << QByteArray("[html]<img src\\=\"@@PLUGINFILE@@/dial.png\"> or <img "
                          "src\\=\"@@PLUGINFILE@@/dial.png\">? {=a ~b ~c}\n")
            << QStringList{dial};
        // A picture written into the text as a data: URI gets its own reason, distinct from a
        // picture merely referred to.
        QTest::newRow("in the background and an answer")
            << QByteArray("[html]Which? {=a <img src\\=\"@@PLUGINFILE@@/dial.png\"> ~b ~c "
                          "####See <img src\\=\"data\\:image/png;base64,iVBORw0K\">}\n")
            << QStringList{"its text shows a picture written into the text, which the tool does "
                           "not take from GIFT",
                           dial};
        // [plain] makes the img tag plain text, so no picture is seen and nothing is left out.
        QTest::newRow("markup in a text marked plain is text")
            << QByteArray("[plain]Which <img src\\=\"dial.png\">? {=a ~b ~c}\n") << QStringList{};
        QTest::newRow("a text that names no format is Moodle's own, markup and all")
            << QByteArray("Which <img src\\=\"dial.png\">? {=a ~b ~c}\n")
            << QStringList{"its text shows the picture at \"dial.png\", which a GIFT file does "
                           "not hold"};
    }
    void giftPicturesAreLeftOutWithALine() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, leftOut);
        // readGift takes the bytes and a name used in its messages. Only the single question's
        // leftOut list is checked here.
        const ForeignBank bank = readGift(file, "pictures.gift");
        QCOMPARE(bank.questions.size(), std::size_t(1));
        QCOMPARE(bank.questions.front().leftOut, leftOut);
    }

    // A GIFT text may name its format at its start: the name is no part of the text, which is
    // read in that format; a text that names none is in the format of its question text, and that
    // is Moodle's own auto-format. The first row is shaped like Moodle's own test of its reader.
    void giftTextsNameTheirFormat_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("background");
        // "# right; good!" after an answer is that answer's feedback and no part of its text. The
        // [html] and [plain] marks are removed from the texts they start.
        QTest::newRow("a plain answer and an HTML background")
            << QByteArray("::Q2:: What's between orange and green in the spectrum?\n{\n"
                          "    =yellow # right; good!\n    ~red # [html]wrong, it's yellow\n"
                          "    ~[plain]blue # wrong, it's yellow\n"
                          "    ####[html]<b>Yellow</b> lies between.\n}\n")
            << "What's between orange and green in the spectrum?"
            << QStringList{"yellow", "red", "blue"} << "Yellow lies between.";
        // The unmarked answers and background take the question's HTML format: "\n" there is white
        // space that folds into a blank, and "&lt;" is read as "<". The [moodle] answer keeps "\n"
        // as a line end.
        QTest::newRow("answers in the format of an HTML question")
            << QByteArray("::T::[html]<p>Which &amp; why?</p>{\n\t~[moodle]One\\nTwo\n"
                          "\t~<b>b</b> two\\nlines\n\t=c &lt; d\n\t####<p>x</p><p>y</p>\n}\n")
            << "Which & why?" << QStringList{"One\nTwo", "b two lines", "c < d"} << "x\ny";
        QTest::newRow("Moodle's own format keeps line ends and reads markup")
            << QByteArray("First line\\nsecond <i>line</i> &amp; more {=a ~b ~c}\n")
            << "First line\nsecond line & more" << QStringList{"a", "b", "c"} << QString();
        QTest::newRow("plain text keeps its markup")
            << QByteArray("[plain]Is <b> a tag? {=yes ~no &amp; ~[html]<i>maybe</i>}\n")
            << "Is <b> a tag?" << QStringList{"yes", "no &amp;", "maybe"} << QString();
        QTest::newRow("markdown is taken as it is written")
            << QByteArray("[markdown]Who is **buried** here? {=no one ~Grant ~Julia}\n")
            << "Who is **buried** here?" << QStringList{"no one", "Grant", "Julia"} << QString();
        // Format names are matched only in Moodle's own lower-case spelling. "[HTML]" and "[text]"
        // stay as part of their texts.
        QTest::newRow("only Moodle's own names, in lower case")
            << QByteArray("[HTML]x {=[text]a ~b ~c}\n") << "[HTML]x"
            << QStringList{"[text]a", "b", "c"} << QString();
    }
    void giftTextsNameTheirFormat() {
        QFETCH(QByteArray, file);
        QFETCH(QString, text);
        QFETCH(QStringList, answers);
        QFETCH(QString, background);
        const ForeignBank bank = readGift(file, "formats.gift");
        // A row whose question the reader skipped would fail here, before its texts are compared.
        QCOMPARE(bank.skipped.size(), std::size_t(0));
        QCOMPARE(bank.questions.size(), std::size_t(1));
        const ForeignQuestion& q = bank.questions.front();
        QCOMPARE(q.text, text);
        QStringList read;
        for (const ForeignAnswer& answer : q.answers)
            read << answer.text;
        QCOMPARE(read, answers);
        // A question with no background holds no value; value_or turns that into the empty string
        // the rows expect.
        QCOMPARE(q.background.value_or(QString()), background);
    }

    // Moodle trims what surrounds every text as it imports it: the indentation of a file written
    // by hand, and line ends around a CDATA section. The other texts of a question are in the
    // format of its text unless they name their own.
    void moodleTextsAreTrimmedAsMoodleTrimsThem() {
        const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<quiz>
  <question type="multichoice">
    <name>
      <text>Indented</text>
    </name>
    <questiontext format="plain_text">
      <text>
        <![CDATA[How far is  it?]]>
      </text>
    </questiontext>
    <generalfeedback>
      <text>
        Far &amp; away.
      </text>
    </generalfeedback>
    <answer fraction="100">
      <text>
        One   mile
      </text>
    </answer>
    <answer fraction="0" format="html"><text>  <![CDATA[<p>Two</p>]]>  </text></answer>
    <answer fraction="0"><text>
Three
</text></answer>
  </question>
</quiz>
)";
        // The question's plain_text format keeps the double blank in "How far is  it?". The
        // unmarked feedback and answers take that format too, so "One   mile" keeps its three
        // blanks. The XML reader decodes &amp; once, giving "Far & away.".
        const ForeignBank bank = readMoodleXml(xml, "indented.xml");
        QCOMPARE(bank.questions.size(), std::size_t(1));
        const ForeignQuestion& q = bank.questions.front();
        QCOMPARE(q.text, QString("How far is  it?"));
        QCOMPARE(q.background, std::optional<QString>("Far & away."));
        QCOMPARE(q.answers[0].text, QString("One   mile"));
        QCOMPARE(q.answers[1].text, QString("Two"));
        QCOMPARE(q.answers[2].text, QString("Three"));
    }

    // Aiken as Moodle reads it, shaped like the files teachers write: answers without a blank
    // after their letter, an ANSWER line that repeats its answer, lines too short to mean
    // anything. What Moodle cannot read either is refused, naming the line.
    void aikenAsMoodleReadsIt_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("right");
        QTest::addColumn<QString>("problem");
        // The right answer is given as a zero-based index: B is 1.
        QTest::newRow("no blank after the letter")
            << QByteArray("A second good question\nA)Incorrect (No space)\nB)Correct (No space)\n"
                          "C.Incorrect too\nANSWER: B")
            << QStringList{"Incorrect (No space)", "Correct (No space)", "Incorrect too"} << 1
            << QString();
        QTest::newRow("the ANSWER line repeats the answer")
            << QByteArray("Which stage ships the build?\nA) Testing\nB) Deployment\n"
                          "C) Review\nANSWER: B) Deployment\n")
            << QStringList{"Testing", "Deployment", "Review"} << 1 << QString();
        // A lower-case letter followed by a point is read as C, index 2.
        QTest::newRow("a small letter and a point")
            << QByteArray("Which?\nA. a1\nB. b1\nC. c1\nANSWER: c.\n")
            << QStringList{"a1", "b1", "c1"} << 2 << QString();
        // The "." before the question and the "-" among the answers are lines of one character,
        // passed over.
        QTest::newRow("lines of one character are passed over")
            << QByteArray(".\nWhich?\nA) a1\n-\nB) b1\nC) c1\nANSWER: A\n")
            << QStringList{"a1", "b1", "c1"} << 0 << QString();
        // A row whose question is skipped has no answers and a reason prefixed with "skipped: ".
        QTest::newRow("two letters")
            << QByteArray("Which?\nA) a1\nB) b1\nC) c1\nANSWER: AB\n") << QStringList{} << -1
            << "skipped: its ANSWER line names \"AB\", not the one letter of its right answer";
        // A row whose file cannot be read at all has no answers and a message that begins with
        // "aiken.txt:" and the position, taken from the name passed to readAiken.
        QTest::newRow("an answer before any question")
            << QByteArray("A question with too few answers\nA) Only answer\nANSWER: A\n\n"
                          "A) Question not started\n\nANSWER: Question not started\n")
            << QStringList{} << -1
            << "aiken.txt:5: an answer where no question has started (a question starts with "
               "its text)";
        QTest::newRow("an ANSWER line before any question")
            << QByteArray("ANSWER: A\n") << QStringList{} << -1
            << "aiken.txt:1: an ANSWER line where no question has started";
    }
    void aikenAsMoodleReadsIt() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, answers);
        QFETCH(int, right);
        QFETCH(QString, problem);
        ForeignBank bank;
        // A fault in the file's structure throws BankError. The row passes only if the message
        // begins with its problem text.
        try {
            bank = readAiken(file, "aiken.txt");
        } catch (const BankError& error) {
            QVERIFY2(QString::fromStdString(error.what()).startsWith(problem), error.what());
            return;
        }
        if (answers.isEmpty()) {
            QCOMPARE(bank.skipped.size(), std::size_t(1));
            QCOMPARE("skipped: " + bank.skipped.front().reason, problem);
            return;
        }
        QCOMPARE(bank.questions.size(), std::size_t(1));
        QStringList read;
        for (const ForeignAnswer& answer : bank.questions.front().answers)
            read << answer.text;
        QCOMPARE(read, answers);
        // rightAnswer gives the zero-based index of the right answer among those read.
        QCOMPARE(rightAnswer(bank.questions.front().answers), right);
        // Only rows that describe no problem may reach this point.
        QVERIFY(problem.isEmpty());
    }

    void aPictureShownTwiceIsOneFigure_data() {
        QTest::addColumn<QByteArray>("texts");
        QTest::addColumn<QByteArray>("rightAnswer");
        QTest::addColumn<int>("figures");
        QTest::addColumn<int>("answerFigures");
        // "X" stands for base64 bytes, filled in by the test before the text is read.
        const QByteArray x = "<file name=\"x.png\" path=\"/\" encoding=\"base64\">X</file>";
        const QByteArray showX = "<img src=\"@@PLUGINFILE@@/x.png\">";
        QTest::newRow("twice in the question text")
            << "<questiontext format=\"html\"><text><![CDATA[" + showX + " and " + showX +
                   "]]></text>" + x + "</questiontext>"
            << QByteArray("<text>a</text>") << 1 << 0;
        QTest::newRow("written into the text twice")
            << QByteArray("<questiontext format=\"html\"><text><![CDATA[<img src=\"data:image/"
                          "png;base64,X\"> and <img src=\"data:image/png;base64,X\">]]></text>"
                          "</questiontext>")
            << QByteArray("<text>a</text>") << 1 << 0;
        // The same picture, shown in the general feedback and in the right answer, becomes one
        // answer figure and no question figure.
        QTest::newRow("in the feedback and an answer")
            << "<questiontext format=\"html\"><text>Which?</text></questiontext><generalfeedback "
               "format=\"html\"><text><![CDATA[" +
                   showX + "]]></text>" + x + "</generalfeedback>"
            << "<text><![CDATA[a " + showX + "]]></text>" + x << 0 << 1;
        // Two different pictures, X a PNG and Y a JPEG, give two figures.
        QTest::newRow("two pictures")
            << "<questiontext format=\"html\"><text><![CDATA[" + showX +
                   " and <img src=\"@@PLUGINFILE@@/y.png\">]]></text>" + x +
                   "<file name=\"y.png\" path=\"/\" encoding=\"base64\">Y</file></questiontext>"
            << QByteArray("<text>a</text>") << 2 << 0;
    }
    void aPictureShownTwiceIsOneFigure() {
        QFETCH(QByteArray, texts);
        QFETCH(QByteArray, rightAnswer);
        QFETCH(int, figures);
        QFETCH(int, answerFigures);
        // Each question has three answers, the first with fraction 100, taken from the row's
        // rightAnswer column.
        const QByteArray xml = "<quiz><question type=\"multichoice\">" + texts +
                               "<answer fraction=\"100\">" + rightAnswer +
                               "</answer><answer fraction=\"0\"><text>b</text></answer><answer "
                               "fraction=\"0\"><text>c</text></answer></question></quiz>";
        // xml is copied first because replace changes its array in place. The second replacement
        // fills the X inside a data: URI, which ends in a quote rather than '<'.
        const ForeignBank bank = readMoodleXml(
            QByteArray(xml)
                .replace(">X<", ">" + pngPicture().toBase64() + "<")
                .replace(",X\"", "," + pngPicture().toBase64() + "\"")
                .replace(">Y<", ">" + QByteArray::fromStdString(jpegPicture()).toBase64() + "<"),
            "twice.xml");
        QCOMPARE(bank.questions.size(), std::size_t(1));
        const ForeignQuestion& q = bank.questions.front();
        QCOMPARE(int(q.figures.size()), figures);
        QCOMPARE(int(q.answerFigures.size()), answerFigures);
        // Every picture shown was found, so nothing is reported as left out.
        QCOMPARE(q.leftOut, QStringList());
    }

    // Round trips.

    // Aiken holds every text on one line: the lines of a text come back joined with a blank.
    void roundTripsKeepEveryFieldTheFormatCarries_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("carried");
        QTest::addColumn<bool>("lineBreaks");
        // Moodle carries every field, figures included. GIFT drops points and figures. Aiken keeps
        // only question, answers and key.
        QTest::newRow("moodle") << "moodle" << QStringList{"level",    "points",  "question",
                                                           "answers",  "key",     "area",
                                                           "comments", "figures", "answerFigures"}
                                << true;
        QTest::newRow("gift") << "gift" << QStringList{"level", "question", "answers",
                                                       "key",   "area",     "comments"}
                              << true;
        QTest::newRow("aiken") << "aiken" << QStringList{"question", "answers", "key"} << false;
    }
    void roundTripsKeepEveryFieldTheFormatCarries() {
        QFETCH(QString, format);
        QFETCH(QStringList, carried);
        QFETCH(bool, lineBreaks);
        // No question of this bank may be skipped on export; the tool must report "; skipped 0".
        const int skipped = 0;
        QTemporaryDir work;
        const QString source = work.filePath("source");
        writeFile(source + "/catalogue.json", "{\"categories\": []}");
        // Five questions built to test the writers: CRLF line ends, '&' and '<...>', both kinds of
        // quotes, every GIFT special mark, a text starting with "[html]", an answer that looks
        // like a GIFT weight, and an answer over two lines. Only question 1 has figures.
        writeFile(
            source + "/banks/Met.json",
            j("{'name': 'Met', 'questions': ["
              "{'number': 1, 'level': 'High', 'points': '3', 'question': 'Which cloud is "
              "shown?\\r\\nCompare Fig.1 & Fig.2 <carefully>.', 'answers': ['Cumulonimbus', "
              "'Stratus, low', 'Cirrus \\'hook\\'', 'Nimbostratus \\\"rain\\\"'], 'key': 'a', "
              "'area': 'Clouds / fog, Europe', 'comments': 'CB: towering, anvil "
              "top.\\r\\n\\r\\nSee   the answer figure.', 'figures': ['cb', 'ci'], "
              "'answerFigures': ['anvil']},"
              "{'number': 2, 'level': 'Low', 'points': '1', 'question': 'Temp\u00E9rature 15 "
              "\u00B0C \u2013 ISA? \u2026 \u20AC', 'answers': ['Yes', 'No', 'Only at sea level'], "
              "'key': 'c', 'area': 'ISA', 'comments': 'ISA: 15 \u00B0C at MSL.'},"
              "{'number': 3, 'level': 'Medium', 'points': '2', 'question': 'Braces {x} ~ = # : "
              "\\\\ in GIFT?', 'answers': ['~a', '=b', '#c', '{d}'], 'key': 'd', 'area': "
              "'Escapes', 'comments': 'Colon: and hash #'},"
              "{'number': 4, 'level': 'Low', 'points': '1', 'question': '[html] or [plain] at "
              "the start of a text?', 'answers': ['Text', '%50% a weight', 'Both'], 'key': "
              "'a', 'area': 'Formats', 'comments': 'y'},"
              "{'number': 5, 'level': 'Low', 'points': '1', 'question': 'An answer over two "
              "lines?', 'answers': ['one\\r\\ntwo', 'b', 'c'], 'key': 'b', 'area': 'Lines', "
              "'comments': 'x'}]}"));
        writeFile(source + "/figures/cb.jpg", QByteArray::fromStdString(jpegPicture(30, 20)));
        writeFile(source + "/figures/ci.jpg", QByteArray::fromStdString(jpegPicture(20, 30)));
        writeFile(source + "/figures/anvil.jpg", QByteArray::fromStdString(jpegPicture(10, 10)));

        const QString file = work.filePath("met." + format);
        const Run exported = tool({"export-as", format, source, "--bank", "Met", file});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.out + exported.err));
        QVERIFY2(exported.out.contains(QStringLiteral("; skipped %1").arg(skipped)),
                 qPrintable(exported.out));
        const QString copy = work.filePath("copy");
        // --level Low matters only for Aiken, which writes no level. Moodle and GIFT bring their
        // own levels back, which the carried list checks.
        const Run imported =
            tool({"import", format, file, copy, "--bank", "Met", "--level", "Low"});
        QVERIFY2(imported.exitCode == 0, qPrintable(imported.out + imported.err));

        const QJsonArray before = questionsOf(source + "/banks/Met.json");
        const QJsonArray after = questionsOf(copy + "/banks/Met.json");
        QCOMPARE(after.size(), before.size() - skipped);
        for (qsizetype i = 0; i < after.size(); ++i) {
            QJsonObject a = before[i].toObject();
            const QJsonObject b = after[i].toObject();
            // Aiken cannot hold a line end, so the expected question and answers have each CRLF
            // replaced with a blank before the comparison.
            if (!lineBreaks) {
                a["question"] = a.value("question").toString().replace("\r\n", " ");
                QJsonArray answers = a.value("answers").toArray();
                for (qsizetype k = 0; k < answers.size(); ++k)
                    answers[k] = answers[k].toString().replace("\r\n", " ");
                a["answers"] = answers;
            }
            // The question number is compared in every format, including those that cannot carry a
            // field for it.
            QCOMPARE(b.value("number"), a.value("number"));
            for (const QString& field : carried)
                QVERIFY2(
                    a.value(field) == b.value(field),
                    qPrintable(QStringLiteral("question %1, %2: %3 became %4")
                                   .arg(i + 1)
                                   .arg(field, QJsonDocument(QJsonArray{a.value(field)}).toJson(),
                                        QJsonDocument(QJsonArray{b.value(field)}).toJson())));
        }
        if (carried.contains("figures")) {
            // Moodle carries the picture bytes unchanged through export and import.
            for (const char* name : {"cb.jpg", "ci.jpg", "anvil.jpg"})
                QCOMPARE(readFile(copy + "/figures/" + name),
                         readFile(source + "/figures/" + name));
        } else {
            QVERIFY(!QFileInfo::exists(copy + "/figures"));
            // Only question 1 had figures, so the exporter reports a single question losing them.
            QVERIFY(exported.out.contains("has no place for figures: left out of 1 question"));
        }
    }

    // Safety.

    // A question read, written and read again is the same question, whatever odd characters its
    // file held; the import's own check counts on it.
    void aQuestionReadsBackAsWritten_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("file");
        // An answer that ends in an escaped form feed, followed on the next line by more answer
        // text.
        QTest::newRow("gift: an escaped form feed at an answer's end")
            << "gift" << QByteArray("Q {\n=a\n~b \\= equals\\\f~\nb sh\n~c\n}\n");
        // Zero bytes are spliced in by replacing '@', because a NUL in the literal would end the
        // QByteArray constructor's C string.
        QTest::newRow("gift: control characters inside texts")
            << "gift" << QByteArray("Q\x01 one {\n=a\x1a\n~b @@sh\n~c\x1b\n}\n").replace('@', '\0');
        QTest::newRow("gift: control characters ahead of a blank")
            << "gift" << QByteArray("Q {\n=a\n~\t@ @@sh\n~c\n}\n").replace('@', '\0');
        QTest::newRow("gift: escapes of every mark")
            << "gift" << QByteArray("Q \\~ \\= \\# \\{ \\} \\: \\\\ {=a ~b ~c\\\\}\n");
        QTest::newRow("moodle: a tab in a plain text")
            << "moodle"
            << QByteArray(
                   "<quiz><question type=\"multichoice\"><questiontext format=\"plain_text\">"
                   "<text>Q\tone</text></questiontext>"
                   "<answer fraction=\"100\" format=\"plain_text\"><text>a\tb</text></answer>"
                   "<answer fraction=\"0\"><text>c</text></answer>"
                   "<answer fraction=\"0\"><text>d</text></answer></question></quiz>");
    }
    void aQuestionReadsBackAsWritten() {
        QFETCH(QString, format);
        QFETCH(QByteArray, file);
        const bool gift = format == "gift";
        // The reader and writer pair is chosen by format; both readers take (bytes, name) and both
        // writers take the question list.
        const auto read = gift ? readGift : readMoodleXml;
        const auto write = gift ? writeGift : writeMoodleXml;
        const ForeignBank first = read(file, "first");
        QCOMPARE(first.questions.size(), std::size_t(1));
        // The questions read the first time are written back out in the same format and read
        // again.
        const ForeignBank again = read(write(first.questions), "again");
        QCOMPARE(again.questions.size(), std::size_t(1));
        const ForeignQuestion& a = first.questions.front();
        const ForeignQuestion& b = again.questions.front();
        QCOMPARE(b.text, a.text);
        QCOMPARE(b.answers.size(), a.answers.size());
        for (std::size_t i = 0; i < a.answers.size(); ++i) {
            QCOMPARE(b.answers[i].text, a.answers[i].text);
            QCOMPARE(b.answers[i].fraction, a.answers[i].fraction);
            // No NUL from the file may reach an answer text, or the second read could not match.
            QVERIFY(!a.answers[i].text.contains(QChar(0)));
        }
    }

    // What Moodle XML has no place for is told before anything is written: written, it would
    // leave the rest of the file unreadable.
    void whatMoodleCannotCarry_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        // A lone high surrogate, which is no character on its own.
        const QString lone = QString(QChar(0xD800));
        // A character beyond the basic plane is allowed; the empty reason sends this row through
        // the write-and-read check.
        QTest::newRow("a letter beyond the basic plane") << "text"
                                                         << "Fog \U0001F32B"
                                                         << "";
        QTest::newRow("half a surrogate pair") << "background"
                                               << "Fog " + lone
                                               << "a text holds the character U+D800, which XML "
                                                  "cannot hold";
        QTest::newRow("a non-character") << "answer" << QString("a") + QChar(0xFFFF)
                                         << "a text holds the character U+FFFF, which XML "
                                            "cannot hold";
        QTest::newRow("a control character in a picture's name")
            << "picture" << QString("chart\x01.png")
            << "a text holds the character U+0001, which XML cannot hold";
    }
    void whatMoodleCannotCarry() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        ForeignQuestion q;
        q.text = "Q";
        // A valid three-answer question with the right answer first. The row's text then replaces
        // one of its fields.
        q.answers = {{"a", 100}, {"b", 0}, {"c", 0}};
        if (field == "text")
            q.text = text;
        else if (field == "background")
            q.background = text;
        else if (field == "answer")
            q.answers[1].text = text;
        else
            q.figures.push_back({text, QByteArray::fromStdString(jpegPicture())});
        // moodleCannotCarry gives the reason, or nothing when the question can be written.
        QCOMPARE(moodleCannotCarry(q).value_or(QString()), reason);
        if (reason.isEmpty()) {
            // Only questions that can be carried are written and read back; the text must survive
            // unchanged.
            const ForeignBank again = readMoodleXml(writeMoodleXml({q}), "again.xml");
            QCOMPARE(again.questions.size(), std::size_t(1));
            QCOMPARE(again.questions.front().text, q.text);
        }
    }

    void malformedFilesChangeNothing_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        const QByteArray moodle = moodleFile();
        // Cutting just before "Two clouds" leaves the file ending inside the question opened above
        // it.
        QTest::newRow("moodle cut short")
            << "moodle" << moodle.left(moodle.indexOf("Two clouds")) << ":106: not well-formed XML";
        QTest::newRow("moodle that is not XML")
            << "moodle" << QByteArray("Fog is a cloud.\n") << ":1: not well-formed XML";
        QTest::newRow("moodle of another root")
            << "moodle" << QByteArray("<?xml version=\"1.0\"?>\n<html><body/></html>\n")
            << ":2: not a Moodle XML question file: it starts with <html>, not <quiz>";
        QTest::newRow("moodle with a broken picture")
            << "moodle"
            << QByteArray(moodle).replace("<file name=\"cumulus.jpg\" path=\"/\" "
                                          "encoding=\"base64\">",
                                          "<file name=\"cumulus.jpg\" path=\"/\" "
                                          "encoding=\"base64\">!!")
            << ":75: the embedded file \"cumulus.jpg\" is not valid base64";
        // Each level of entities repeats the one below 16 times: a holds 16 characters, b 256, c
        // 4096 and d 65536. The reader refuses the document, reporting the line of the element
        // that uses &d;.
        QTest::newRow("moodle with an entity that expands without end")
            << "moodle"
            << QByteArray(
                   "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [\n<!ENTITY a \"aaaaaaaaaaaaaaaa\">\n"
                   "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
                   "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
                   "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n]>\n"
                   "<quiz><question type=\"multichoice\"><name><text>&d;</text></name>"
                   "</question></quiz>\n")
            << ":8: not well-formed XML";
        QTest::newRow("gift with an unclosed brace")
            << "gift" << QByteArray("::A::One {=a ~b ~c}\n\n::B::Two {\n=a\n~b\n~c\n")
            << ":3: the { of this line is never closed";
        QTest::newRow("gift with a stray brace")
            << "gift" << QByteArray("::A::One }{=a ~b ~c}\n") << ":1: a } that no { opened";
        QTest::newRow("gift with nested braces")
            << "gift" << QByteArray("Q {\n=a {b}\n~c\n}\n")
            << ":2: a { inside the answers that the { of line 1 opened";
        QTest::newRow("gift with an unclosed title")
            << "gift" << QByteArray("\n\n::A One {=a ~b ~c}\n") << ":3: the question's title";
        // The bytes after "::B::" are single high bytes that do not form valid UTF-8, so the
        // reader reports their line.
        QTest::newRow("gift that is not UTF-8")
            << "gift" << QByteArray("::A::One {=a ~b ~c}\n\n::B::\xE9t\xE9 {=a ~b ~c}\n")
            << ":3: the line is not UTF-8 text";
        QTest::newRow("aiken cut short")
            << "aiken" << QByteArray("Q?\nA. a\nB. b\nC. c\nANSWER: A\n\nR?\nA. a\nB. b\n")
            << ":9: the file ends before the ANSWER line of the question at line 7";
        QTest::newRow("aiken with a line among the answers")
            << "aiken" << QByteArray("Q?\nA. a\nB. b\nand more\nC. c\nANSWER: A\n")
            << ":4: an answer (\"D. ...\") or the ANSWER line of the question at line 1";
    }
    void malformedFilesChangeNothing() {
        QFETCH(QString, format);
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QTemporaryDir work;
        const QString source = work.filePath("source");
        // A source whose catalogue links nothing, so the only possible change would come from the
        // import itself.
        linkedSource(source, "Radio", 0);
        // The snapshot covers the whole work folder, including any file the tool might leave
        // beside the source, taken before the input file exists.
        const auto before = folderContents(work.path());
        const QString input = work.filePath("bank." + format);
        writeFile(input, file);
        const Run run = tool({"import", format, input, source, "--bank", "New", "--level", "Low"});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        // The single error line names the tool, then the input path, then the position and reason;
        // standard output stays empty.
        QVERIFY2(run.err.startsWith("examtrainer-bank: " + input + message), qPrintable(run.err));
        QCOMPARE(run.err.count('\n'), 1);
        auto after = folderContents(work.path());
        // The input file written after the snapshot is the only expected difference, so it is
        // taken out before comparing.
        after.erase("bank." + format);
        QVERIFY(after == before);
        // No staging or temporary entry may remain beside the input and the source.
        QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"bank." + format, "source"}));
    }

    void anExistingBankIsReplacedOnlyWhenAsked() {
        QTemporaryDir work;
        const QString source = work.filePath("source");
        linkedSource(source, "Met", 0);
        writeFile(source + "/notes.txt", "the school's own notes");
        writeFile(work.filePath("three.xml"), generatedFile("moodle", 3));
        writeFile(work.filePath("four.gift"), generatedFile("gift", 4));
        writeFile(work.filePath("two.gift"), generatedFile("gift", 2));
        // Builds the tool's command line for one import, adding --replace only when asked.
        const auto import = [&](const QString& format, const QString& file, const QString& bank,
                                bool replace) {
            QStringList arguments{"import", format, work.filePath(file), source, "--bank", bank};
            if (replace)
                arguments << "--replace";
            return tool(arguments);
        };
        // The three Moodle questions carry Low tags, so no --level is needed. Their shared picture
        // is stored as chart.jpg.
        QCOMPARE(import("moodle", "three.xml", "Met", false).exitCode, 0);
        QVERIFY(QFileInfo::exists(source + "/figures/chart.jpg"));
        // Linked once the bank is there: three one-point questions are too few for the test's
        // points, so the test set fails before and after every replacement alike.
        linkedSource(source, "Met", 3);
        const auto first = folderContents(source);

        // Bank names are matched without regard to case: "met" is refused too, and the message
        // names the bank as stored, "Met".
        for (const char* name : {"Met", "met"}) {
            const Run again = import("gift", "four.gift", name, false);
            QCOMPARE(again.exitCode, 1);
            QVERIFY2(again.err.contains("already holds the bank \"Met\" (banks/Met.json): give "
                                        "--replace to replace it"),
                     qPrintable(again.err));
            QVERIFY(folderContents(source) == first);
        }

        // Two questions would leave the test's third link without a question.
        const Run shorter = import("gift", "two.gift", "Met", true);
        QCOMPARE(shorter.exitCode, 1);
        QVERIFY2(shorter.out.contains("TestSets/Cat/MockSet/QuestionLink.txt: error:"),
                 qPrintable(shorter.out));
        QVERIFY(
            shorter.out.contains("the import would leave the errors above; nothing is written"));
        QVERIFY(folderContents(source) == first);

        // Four questions fill every link, so the replacement is written.
        const Run replaced = import("gift", "four.gift", "Met", true);
        QVERIFY2(replaced.exitCode == 0, qPrintable(replaced.out + replaced.err));
        auto now = folderContents(source);
        QCOMPARE(questionsOf(source + "/banks/Met.json").size(), 4);
        // The old bank's picture went with it; everything else is as it was, byte for byte.
        QVERIFY(!now.count("figures/chart.jpg"));
        for (const auto& [path, bytes] : first) {
            if (path != "banks/Met.json" && path != "figures/chart.jpg")
                QCOMPARE(now.at(path), bytes);
        }
        // One file fewer: chart.jpg is gone and Met.json is replaced in place.
        QCOMPARE(now.size(), first.size() - 1);
        // Only the source folder itself may remain; no side copy made during the replacement is
        // left behind.
        QCOMPARE(QDir(work.path()).entryList({"source*"}, QDir::AllEntries), QStringList{"source"});
    }

    // Links prepared before the bank are checked with it: the import is written only when the
    // test sets that link the bank's name can run, and the faults they had before refuse
    // nothing.
    void anImportIsCheckedWithTheTestSetsThatLinkItsBank_data() {
        QTest::addColumn<int>("links");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("otherBank");
        QTest::addColumn<QString>("line");
        // Three links give five records, and record 3 links question 3, which a two-question bank
        // lacks.
        QTest::newRow("fewer questions than links")
            << 3 << 2 << QString()
            << "check: TestSets/Cat/MockSet/QuestionLink.txt: error: Record 3 links question 3 "
               "of bank \"Met\", which does not exist.";
        // Three one-point questions reach five Low links, 3 plus the 2 repeated, so 5 points
        // against a Low target of 30.
        QTest::newRow("too few points for the test")
            << 3 << 3 << QString()
            << "check: TestSets/Cat/MockSet/TestData.txt: error: The Low target comes to 30 "
               "points, more than the 5 Low points linked";
        // Forty questions for 42 records, of which the drawing takes enough for the target.
        QTest::newRow("links the file fills") << 40 << 40 << QString() << "imported 40 questions";
        // "Gone" is a bank the source lacks, so the Other test set has errors before the import;
        // they are counted and reported but refuse nothing.
        QTest::newRow("a fault of another test set that links the bank")
            << 40 << 40 << "Gone"
            << "check: the test sets that link the bank had 2 errors and 0 warnings before the "
               "import, which it leaves as they were (examtrainer-bank check on the built tree "
               "lists them)";
    }
    void anImportIsCheckedWithTheTestSetsThatLinkItsBank() {
        QFETCH(int, links);
        QFETCH(int, questions);
        QFETCH(QString, otherBank);
        QFETCH(QString, line);
        QTemporaryDir work;
        const QString source = work.filePath("source");
        linkedSource(source, "Met", links, otherBank);
        writeFile(work.filePath("met.gift"), generatedFile("gift", questions));
        const auto before = folderContents(source);
        const Run run =
            tool({"import", "gift", work.filePath("met.gift"), source, "--bank", "Met"});
        QVERIFY2(run.out.contains(line), qPrintable(run.out + run.err));
        // Only the rows with 40 links and 40 questions expect a write.
        const bool written = links == questions && questions == 40;
        QCOMPARE(run.exitCode, written ? 0 : 1);
        if (!written) {
            QVERIFY(
                run.out.contains("the import would leave the errors above; nothing is written"));
            QVERIFY(folderContents(source) == before);
            return;
        }
        // The built source passes the check, but for the other test set's own faults.
        const QString tree = work.filePath("tree");
        writeTree(readSource(source), tree);
        CheckOptions options;
        // The check runs with drawings set to 20. Any finding must belong to the Other test set,
        // and a row without otherBank allows none at all.
        options.drawings = 20;
        for (const Finding& f : checkTree(tree, options).findings())
            QVERIFY2(!otherBank.isEmpty() && f.file.startsWith("TestSets/Cat/OtherSet/"),
                     qPrintable(f.file + ": " + f.message));
    }

    void theCommandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        // Arguments starting with '@' are paths inside the work folder, filled in by the test.
        // "@source" has a catalogue; "@s", "@out" and "@missing" do not exist.
        QTest::newRow("help lists import") << QStringList{"--help"} << 0
                                           << "import FORMAT FILE "
                                              "SOURCE --bank NAME";
        QTest::newRow("help lists export-as")
            << QStringList{"--help"} << 0 << "export-as FORMAT SOURCE --bank NAME FILE";
        QTest::newRow("import without a bank")
            << QStringList{"import", "gift", "@f", "@s"} << 2 << "import needs --bank NAME";
        QTest::newRow("import of an unknown format")
            << QStringList{"import", "qti", "@f", "@s", "--bank", "B"} << 2
            << "import: unknown format 'qti'; give moodle, gift or aiken";
        QTest::newRow("import with too few arguments")
            << QStringList{"import", "gift", "@f", "--bank", "B"} << 2
            << "import takes a format, a file and a source folder";
        QTest::newRow("import with fractional points")
            << QStringList{"import", "gift", "@f", "@s", "--bank", "B", "--points", "1.5"} << 2
            << "import: --points takes a whole number from 1 to 32767";
        QTest::newRow("import with an unknown level")
            << QStringList{"import", "gift", "@f", "@s", "--bank", "B", "--level", "Hard"} << 2
            << "import: --level takes High, Medium or Low";
        QTest::newRow("import with an unknown option")
            << QStringList{"import", "gift", "@f", "@s", "--bank", "B", "--force"} << 2
            << "import: unknown option '--force'";
        // The sample file has no category, so without --level its one question has no level, and
        // that is a usage error.
        QTest::newRow("import of questions without a level")
            << QStringList{"import", "gift", "@f", "@s", "--bank", "B"} << 2
            << "import: 1 question names no level (";
        QTest::newRow("import to a bank name that leaves the tree")
            << QStringList{"import", "gift", "@f", "@s", "--bank", "..", "--level", "Low"} << 2
            << "import: the bank name: the name \"..\" would leave the data root";
        QTest::newRow("import in a code page we do not know")
            << QStringList{"import", "gift", "@f", "@s", "--bank", "B", "--code-page", "1255"} << 2
            << "import: --code-page takes 1250, 1251, 1252, 1253, 1254 or 1257";
        // A catalogue that names no code page is read as Windows-1252, so asking for 1250
        // conflicts with it.
        QTest::newRow("import in another code page than the source's")
            << QStringList{"import", "gift",        "@f",   "@source", "--bank",
                           "B",      "--code-page", "1250", "--level", "Low"}
            << 2 << "holds texts in Windows-1252, not in Windows-1250";
        // Exit code 2 marks a fault in the command line; 1 marks a fault met while running, such
        // as an unreadable file.
        QTest::newRow("import of a missing file")
            << QStringList{"import", "gift", "@missing", "@s", "--bank", "B"} << 1
            << "missing: cannot be read";
        QTest::newRow("export-as without a file")
            << QStringList{"export-as", "gift", "@s", "--bank", "B"} << 2
            << "export-as takes a format, a source folder and a file";
        QTest::newRow("export-as of a bank the source lacks")
            << QStringList{"export-as", "gift", "@source", "--bank", "Nav", "@out"} << 1
            << "holds no bank \"Nav\"";
    }
    void theCommandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QTemporaryDir work;
        // One GIFT question with three answers and no category, hence no level.
        writeFile(work.filePath("f"), "::Q::Which? {=a ~b ~c}\n");
        writeFile(work.filePath("source/catalogue.json"), "{\"categories\": []}");
        // Replaces the leading '@' of each argument with the work folder's path and a slash.
        arguments.replaceInStrings(QRegularExpression("^@"), work.path() + "/");
        const Run run = tool(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2((run.out + run.err).contains(output), qPrintable(run.out + run.err));
        // A fault of the command line is its reason and where to read more, not the whole usage
        // that would bury it.
        if (exitCode == 2)
            QVERIFY2(run.err.endsWith("\nTry 'examtrainer-bank --help' for more information.\n") &&
                         run.err.count('\n') == 2,
                     qPrintable(run.err));
        // No command of the list may create the nonexistent source "s" or the output file "out".
        QVERIFY(!QFileInfo::exists(work.filePath("s")));
        QVERIFY(!QFileInfo::exists(work.filePath("out")));
    }

    // In the trainer.

    // A Hungarian and a Greek school's banks, in the code pages of their Windows: imported,
    // built, checked clean, drawn, shown in the exam and the review with every letter right,
    // printed, and exported back unchanged.
    void aBankInItsOwnCodePageGoesAllTheWay_data() {
        QTest::addColumn<NationalBank>("national");
        // ő and ű exist in Windows-1250 but not in Windows-1252, so every one of them must reach
        // the tree in the right code page.
        QTest::newRow("Hungarian Moodle XML in 1250")
            << NationalBank{"moodle",
                            CodePage::CentralEuropean,
                            "Időjárás",
                            "Meteorológia",
                            "Próbavizsga ő",
                            "Légköri jelenségek",
                            "Mikor fagy meg a tó vize, ha a hőmérséklet ű?",
                            "Őszi hajnalon, fagypont alatt",
                            {"Nyáron, délben", "Soha", "Csak szélcsendben ő"},
                            "Háttér: a jég 0 °C-on képződik, Győr fölött",
                            "ábra"};
        // GIFT has no pictures, so the figure is empty and the figure check is passed over.
        QTest::newRow("Greek GIFT in 1253") << NationalBank{"gift",
                                                            CodePage::Greek,
                                                            "Μετεωρολογία",
                                                            "Πτητικά",
                                                            "Δοκιμή",
                                                            "Ατμόσφαιρα",
                                                            "Ποιο νέφος φέρνει καταιγίδα;",
                                                            "Σωρειτομελανίας",
                                                            {"Θύσανος", "Στρώμα", "Υψισωρείτης"},
                                                            "Υπόβαθρο: ομίχλη, άνεμος και ΐ",
                                                            {}};
    }
    void aBankInItsOwnCodePageGoesAllTheWay() {
        QFETCH(NationalBank, national);
        // Forty questions, as in the import-check test, are enough for the test's Low target.
        const int count = 40;
        QTemporaryDir work;
        writeFile(work.filePath("bank"), national.file(count));
        ImportRequest request;
        // interchangeFormatNamed gives an optional. The two names used here are known formats, so
        // it is dereferenced directly.
        request.format = *interchangeFormatNamed(national.format);
        request.file = work.filePath("bank");
        request.source = work.filePath("source");
        request.bank = national.bank;
        request.codePage = national.codePage;
        const ImportOutcome outcome = importBank(request);
        QVERIFY2(outcome.written, qPrintable(outcome.lines.join('\n')));
        QCOMPARE(outcome.imported, count);

        // Linked into a test set and built: the tree says its code page, names its folders in
        // it and stores its texts in it.
        nationalCatalogue(request.source, national, count);
        const QString tree = work.filePath("tree");
        writeTree(readSource(request.source), tree);
        QCOMPARE(readFile(tree + "/CodePage.txt"),
                 QByteArray::number(codePageNumber(national.codePage)) + "\r\n");
        QVERIFY(QFileInfo(tree + "/QuestionSet/" + national.bank).isDir());
        QVERIFY(QFileInfo(tree + "/TestSets/" + national.category + "/" + national.test + "Set")
                    .isDir());
        // Question0.txt holds bank question 1; file numbering starts at zero.
        std::string question =
            readFile(tree + "/QuestionSet/" + national.bank + "/Ques/Question0.txt").toStdString();
        // Running textCipher with kCipherKey over the stored bytes must give the code-page bytes
        // of "<question> 1", so the stored text is those bytes passed through the cipher.
        textCipher(question, kCipherKey);
        QCOMPARE(question, *toAnsi(national.question + " 1", national.codePage));
        const CheckReport check = checkTree(tree);
        QVERIFY2(check.findings().empty(), qPrintable(check.lines()));

        const ProcessDataRoot reading(tree);
        testing::RecordingMessages messages;
        ClockSeededRandom random;
        testing::FixedScreen screen;
        testing::RecordingPictures pictures;
        QtPrinter printer;
        // The exam state lives on the heap and is shared by every window the registry opens.
        auto state = std::make_unique<ExamState>();
        // Recording fakes stand in for message boxes, the screen and picture display, so the test
        // can read what the trainer would have shown. An empty messages.shown means no message box
        // appeared.
        WindowRegistry windows{*state, HostServices{.messages = &messages,
                                                    .random = &random,
                                                    .screen = &screen,
                                                    .printer = &printer,
                                                    .pictures = &pictures}};
        QVERIFY(windows.openStartScreen());
        TestSelectionDialog* start = windows.startScreen();
        auto* categories = child<QComboBox>(start, "Combo1");
        QCOMPARE(categories->itemText(0), national.category);
        categories->setCurrentIndex(0);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // the signal is emitted by hand to fill the test list.
        emit categories->activated(0);
        auto* tests = child<QListWidget>(start, "List1");
        QCOMPARE(tests->item(0)->text(), national.test);
        // Clicking the centre of the first item's rectangle in the viewport selects it as a user
        // would.
        QTest::mouseClick(tests->viewport(), Qt::LeftButton, {},
                          tests->visualItemRect(tests->item(0)).center());
        click(start, "OKButton");
        // Any message box at this point, such as a refusal to start, fails the test.
        QCOMPARE(messages.shown, QStringList());

        ExamWindow* exam = windows.examWindow();
        QVERIFY(exam && exam->isVisible());
        QCOMPARE(child<QLabel>(exam, "Text2")->text(), national.test);
        click(exam, "Label16");
        // The question number drawn into the first slot is read from the shared state. Generated
        // question n reads "<question> n", so that number predicts every text shown.
        const int16_t number = state->slotQuestionNumber[0];
        QCOMPARE(child<QTextEdit>(exam, "RichTextBox1")->toPlainText(),
                 QStringLiteral("%1 %2").arg(national.question).arg(number));
        QStringList shown;
        // The answers are shown in drawn order, so both lists are sorted before comparing.
        for (const char* box : {"RichTextBox2", "RichTextBox3", "RichTextBox4", "RichTextBox5"})
            shown << child<QTextEdit>(exam, box)->toPlainText();
        QStringList answers = national.wrong;
        answers << QStringLiteral("%1 %2").arg(national.right).arg(number);
        shown.sort();
        answers.sort();
        QCOMPARE(shown, answers);
        click(exam, "Label17");
        click(&windows.finishConfirmDialog(), "OKButton");

        ResultsWindow* results = windows.resultsWindow();
        QVERIFY(results && results->isVisible());
        // The first result row names the question's area and its bank.
        QCOMPARE(child<QLabel>(results, "Text1(0)")->text(), national.area);
        QCOMPARE(child<QLabel>(results, "Text3(0)")->text(), national.bank);
        const QString pdf = work.filePath("report.pdf");
        {
            // The block ends the PdfTarget before the report file is read.
            testing::PdfTarget target(pdf);
            click(results, "Command1");
        }
        QCOMPARE(messages.shown, QStringList());
        QProcess pdftotext;
        // pdftotext with -layout writes the PDF's text to standard output, "-".
        pdftotext.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY2(pdftotext.waitForFinished() && pdftotext.exitCode() == 0,
                 "pdftotext (poppler-utils: scripts/install-deps) cannot read the report");
        const QString report = QString::fromUtf8(pdftotext.readAllStandardOutput());
        // simplified() folds the layout's runs of blanks, so the heading can be matched as one
        // phrase.
        QVERIFY2(report.simplified().contains(national.test + " Test Percentage =") &&
                     report.contains(national.area) && report.contains(national.bank),
                 qPrintable(report));

        // Clicking the first result row opens the review of that question.
        click(results, "Text1(0)");
        ReferenceWindow* review = windows.referenceWindow();
        QVERIFY(review && review->isVisible());
        QCOMPARE(child<QTextEdit>(review, "RichTextBox2")->toPlainText(),
                 QStringLiteral("%1 %2").arg(national.background).arg(number));
        QCOMPARE(child<QTextEdit>(review, "RichTextBox3")->toPlainText(),
                 QStringLiteral("%1 %2").arg(national.question).arg(number));
        if (!national.figure.isEmpty()) {
            auto* list = child<QComboBox>(review, "Combo1");
            QCOMPARE(list->itemText(0), QString("Fig.1"));
            list->setCurrentIndex(0);
            emit list->activated(0);
            FigureWindow* figure = windows.figureWindow();
            QVERIFY(figure && figure->isVisible());
            // The bytes the trainer decoded from the tree's masked figure must equal the source's
            // figure file.
            QCOMPARE(QByteArray::fromStdString(pictures.decoded.back()),
                     readFile(request.source + "/figures/" + national.figure + ".jpg"));
        }
        QCOMPARE(messages.shown, QStringList());

        // Exported back, the tree gives the source it was built from, and the bank goes out in
        // its format and comes back the same.
        const QString exported = work.filePath("exported");
        // Reads the tree back into a source, which must match the imported one file for file.
        writeSource(readTree(tree), exported);
        const auto before = folderContents(request.source);
        const auto after = folderContents(exported);
        QCOMPARE(after.size(), before.size());
        for (const auto& [path, bytes] : before) {
            // The catalogue is compared as parsed JSON, so its layout may differ; every other file
            // must match byte for byte.
            if (path == "catalogue.json")
                QCOMPARE(QJsonDocument::fromJson(after.at(path)), QJsonDocument::fromJson(bytes));
            else
                QVERIFY2(after.count(path) && after.at(path) == bytes, qPrintable(path));
        }
        const QString file = work.filePath("again." + national.format);
        const Run out =
            tool({"export-as", national.format, request.source, "--bank", national.bank, file});
        QVERIFY2(out.exitCode == 0, qPrintable(out.out + out.err));
        // The import names the code page so it can check it against the source's catalogue.
        const Run in =
            tool({"import", national.format, file, work.filePath("again"), "--bank", national.bank,
                  "--code-page", QString::number(codePageNumber(national.codePage))});
        QVERIFY2(in.exitCode == 0, qPrintable(in.out + in.err));
        const QString bankFile = "/banks/" + national.bank + ".json";
        // The bank exported and imported again must give the same question objects.
        QCOMPARE(questionsOf(work.filePath("again") + bankFile),
                 questionsOf(request.source + bankFile));
    }

    void anImportedBankRunsInTheTrainer_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("background");
        QTest::addColumn<bool>("figures");
        // Aiken carries no background, and only Moodle carries the picture.
        QTest::newRow("moodle") << "moodle" << true << true;
        QTest::newRow("gift") << "gift" << true << false;
        QTest::newRow("aiken") << "aiken" << false << false;
    }
    void anImportedBankRunsInTheTrainer() {
        QFETCH(QString, format);
        QFETCH(bool, background);
        QFETCH(bool, figures);
        QTemporaryDir work;
        writeFile(work.filePath("bank"), generatedFile(format, 40));
        ImportRequest request;
        request.format = *interchangeFormatNamed(format);
        request.file = work.filePath("bank");
        request.source = work.filePath("source");
        request.bank = "Imported";
        // The level is needed for Aiken, whose questions name none. The others bring Low
        // themselves.
        request.level = "Low";
        const ImportOutcome outcome = importBank(request);
        QVERIFY2(outcome.written, qPrintable(outcome.lines.join('\n')));
        QCOMPARE(outcome.imported, 40);

        // Linked into a test set and built, as an author would.
        linkedSource(request.source, "Imported", 40);
        const QString tree = work.filePath("tree");
        writeTree(readSource(request.source), tree);
        const ProcessDataRoot reading(tree);

        testing::RecordingMessages messages;
        ClockSeededRandom random;
        testing::FixedScreen screen;
        testing::RecordingPictures pictures;
        auto state = std::make_unique<ExamState>();
        // No printer is set, since this test prints nothing.
        WindowRegistry windows{*state, HostServices{.messages = &messages,
                                                    .random = &random,
                                                    .screen = &screen,
                                                    .pictures = &pictures}};
        QVERIFY(windows.openStartScreen());
        TestSelectionDialog* start = windows.startScreen();
        auto* categories = child<QComboBox>(start, "Combo1");
        categories->setCurrentIndex(0);
        emit categories->activated(0);
        auto* tests = child<QListWidget>(start, "List1");
        QTest::mouseClick(tests->viewport(), Qt::LeftButton, {},
                          tests->visualItemRect(tests->item(0)).center());
        click(start, "OKButton");
        QCOMPARE(messages.shown, QStringList());

        ExamWindow* exam = windows.examWindow();
        QVERIFY(exam && exam->isVisible());
        click(exam, "Label16");
        const int16_t number = state->slotQuestionNumber[0];
        QCOMPARE(child<QTextEdit>(exam, "RichTextBox1")->toPlainText(),
                 QStringLiteral("Question %1").arg(number));
        // The exam's figure list holds one entry for the Moodle bank's shared picture and none for
        // the others.
        QCOMPARE(child<QComboBox>(exam, "Combo1")->count(), figures ? 1 : 0);
        click(exam, "Label17");
        click(&windows.finishConfirmDialog(), "OKButton");

        ResultsWindow* results = windows.resultsWindow();
        QVERIFY(results && results->isVisible());
        click(results, "Text1(0)");
        ReferenceWindow* review = windows.referenceWindow();
        QVERIFY(review && review->isVisible());
        QCOMPARE(child<QTextEdit>(review, "RichTextBox2")->toPlainText(),
                 background ? QStringLiteral("Background %1").arg(number) : QString());
        QCOMPARE(child<QTextEdit>(review, "RichTextBox3")->toPlainText(),
                 QStringLiteral("Question %1").arg(number));
        if (figures) {
            auto* list = child<QComboBox>(review, "Combo1");
            QCOMPARE(list->itemText(0), QString("Fig.1"));
            list->setCurrentIndex(0);
            emit list->activated(0);
            FigureWindow* figure = windows.figureWindow();
            QVERIFY(figure && figure->isVisible());
            // The figure shown is the one stored picture, chart.jpg, that every Moodle question
            // refers to.
            QCOMPARE(QByteArray::fromStdString(pictures.decoded.back()),
                     readFile(request.source + "/figures/chart.jpg"));
        }
        QCOMPARE(messages.shown, QStringList());
    }
};

// QTEST_MAIN supplies a main that creates the application object and runs every test slot. The moc
// include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(InterchangeTest)
#include "tst_interchange.moc"
