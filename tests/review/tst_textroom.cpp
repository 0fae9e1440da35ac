#include "app/WindowRegistry.h"
#include "results/ResultsWindow.h"
#include "review/ReferenceWindow.h"
#include "support/DataTree.h"
#include "support/ProgramFixture.h"
#include "support/RecordingMessages.h"
#include "support/RecordingPictures.h"
#include "support/ScriptedRandom.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

using namespace examtrainer;
using namespace examtrainer::testing;

namespace {

// Where the text of a heading or an answer sentence is cut off, in the widget's own pixels: a
// label draws to its edge, a line edit within its frame and the margin it keeps inside it.
int clipRight(const QWidget* widget) {
    const auto* box = qobject_cast<const QLineEdit*>(widget);
    if (!box)
        return widget->width();
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->contentsRect();
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    // The line edit keeps two pixels clear on each side of its text.
    return contents.right() + 1 - box->textMargins().right() - 2;
}

QString textOf(const QWidget* widget) {
    if (const auto* box = qobject_cast<const QLineEdit*>(widget))
        return box->text();
    return static_cast<const QLabel*>(widget)->text();
}

void setTextOf(QWidget* widget, const QString& text) {
    if (auto* box = qobject_cast<QLineEdit*>(widget)) {
        box->setText(text);
        box->setCursorPosition(0);
    } else {
        static_cast<QLabel*>(widget)->setText(text);
    }
}

// The rightmost device-pixel column that the widget's text inks, counted from the widget's left
// edge; -1 when the text inks nothing. The ink is what differs from the widget drawn without
// its text.
int inkRight(QWidget* widget) {
    const QImage with = widget->grab().toImage();
    const QString text = textOf(widget);
    setTextOf(widget, QString());
    const QImage without = widget->grab().toImage();
    setTextOf(widget, text);
    int right = -1;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = right + 1; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y))
                right = x;
        }
    }
    return right;
}

// Why the text's ink does not end inside the place it may draw in with at least one pixel of
// the window's own (two device pixels at 2x) clear before the edge; empty when it does.
QString lacksRoom(QWidget* widget) {
    const QString name = widget->objectName() + " \"" + textOf(widget) + "\"";
    const int ratio = qRound(widget->devicePixelRatioF());
    const int ink = inkRight(widget);
    if (ink < 0)
        return name + " shows no text";
    const int edge = clipRight(widget) * ratio;
    if (ink < edge - ratio)
        return QString();
    return QStringLiteral("%1 inks device column %2 of %3, at %4x")
        .arg(name)
        .arg(ink)
        .arg(edge)
        .arg(ratio);
}

// Keeps a picture of the window in the folder EXAMTRAINER_TEST_GRABS names, to be looked at.
void keepGrab(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("EXAMTRAINER_TEST_GRABS");
    if (!folder.isEmpty())
        window->grab().save(QStringLiteral("%1/%2-%3x.png")
                                .arg(folder, name)
                                .arg(qRound(window->devicePixelRatioF())));
}

// A test of questions of bank Met, one point each unless given, graded: slot s was answered with
// chosen[s] (empty: not answered) where the correct box was correct[s].
struct Graded : GradedTestFixture {
    Graded(const std::vector<std::string>& chosen, const std::vector<std::string>& correct,
           const std::string& points = "1") {
        for (std::size_t s = 0; s < chosen.size(); ++s) {
            const int n = static_cast<int>(s) + 1;
            tree.texts("Met", n, "Question", {"a", "b", "c", "d"}, "a");
            tree.reference("Met", n, tree::ReferenceFile::Comments, "Comment\r\n");
            slot(static_cast<int>(s), "Met", n, points, correct[s]);
            state->slotChosenLetter[s] = chosen[s];
            state->totalPoints += std::stoi(points);
        }
        state->passMarkPercent = 75;
        openWindows();
        windows->gradeExam();
    }
    template <typename T = QWidget> T* find(QWidget* window, const QString& name) {
        T* widget = window->findChild<T*>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
};

} // namespace

// The headings of the results and the review's answer sentences take the room their text needs
// in the screen's font: text metrics do not scale with the pixel density, and a box of the
// design's width cuts the last letter at one density and touches it at another. The suite runs
// at 1x and at 2x.
class TextRoomTest : public QObject {
    Q_OBJECT
private slots:
    // The results' headings, and the totals line with three-digit marks and percentage.
    void theResultsHeadingsHaveRoom() {
        Graded graded({"a", "a", "a", "a"}, {"a", "a", "a", "a"}, "25");
        ResultsWindow* results = graded.windows->resultsWindow();
        results->show();
        QVERIFY(QTest::qWaitForWindowExposed(results));
        for (const char* name : {"Label16", "Label5", "Label6", "Label7", "Label8", "Label15",
                                 "Label9", "Label10", "Label11", "Label12", "Label14", "Label13"}) {
            const QString why = lacksRoom(graded.find<QLabel>(results, QString::fromLatin1(name)));
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
        keepGrab(results, QStringLiteral("results"));
        QCOMPARE(graded.find<QLabel>(results, "Label12")->text(), QStringLiteral("100"));
        // The marks grow to the left, clear of the words that follow them.
        const QLabel* marks = graded.find<QLabel>(results, "Label9");
        QCOMPARE(marks->text(), QStringLiteral("100"));
        QVERIFY(marks->geometry().right() < graded.find(results, "Label10")->x());
    }

    // Every answer sentence the review can show: each letter chosen and correct, and no answer.
    void theAnswerSentencesHaveRoom() {
        const std::vector<std::string> chosen{"d", "c", "b", "a", ""};
        Graded graded(chosen, {"a", "b", "c", "d", "a"});
        for (int row = 0; row < static_cast<int>(chosen.size()); ++row) {
            QTest::mouseClick(
                graded.find(graded.windows->resultsWindow(), QStringLiteral("Text1(%1)").arg(row)),
                Qt::LeftButton);
            ReferenceWindow* review = graded.windows->referenceWindow();
            QVERIFY(review);
            QVERIFY(QTest::qWaitForWindowExposed(review));
            for (const char* name : {"Text1", "Text2"}) {
                const QString why =
                    lacksRoom(graded.find<QLineEdit>(review, QString::fromLatin1(name)));
                QVERIFY2(why.isEmpty(), qPrintable(why));
            }
            keepGrab(review, QStringLiteral("review-%1").arg(row));
        }
        QCOMPARE(graded.find<QLineEdit>(graded.windows->referenceWindow(), "Text1")->text(),
                 QStringLiteral("You did not answer this question."));
    }
};

QTEST_MAIN(TextRoomTest)
#include "tst_textroom.moc"
