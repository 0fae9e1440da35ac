#include "Desktop.h"
#include "support/DataTree.h"
#include "support/RecordingPictures.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace examtrainer::testing;
using examtrainer::tree::ReferenceFile;

// A check whose failure message tells what the window system shows (its list of windows and a
// picture of its screen), made only when the check fails: QVERIFY2 would make it after every
// step.
#define VERIFY_SEEN_WITH(statement, more)                                                          \
    do {                                                                                           \
        if (!(statement))                                                                          \
            QFAIL(qPrintable(QStringLiteral(#statement) + " / " + report() + (more)));             \
    } while (false)
#define VERIFY_SEEN(statement)                                                                     \
    do {                                                                                           \
        if (!(statement))                                                                          \
            QFAIL(qPrintable(QStringLiteral(#statement) + " / " + report()));                      \
    } while (false)

namespace {

const QSize kScreen(1280, 800);
constexpr int kWaitMs = 15000;
constexpr int kSettleMs = 300;
constexpr int kStartMs = 60000;
const QRgb kBackdropBlue = qRgb(0, 0, 255);
const QSize kChartSize(120, 80);
const QSize kMapSize(200, 60);

// A category with one test of 30 one-point questions, each with two figures (a chart and a map
// of another size), an answer figure, an area and a background text.
void figureTest(DataTree& tree) {
    tree.catalogue("Cat", "Mock\r\n", "T,0,0,100,4,75\r\n");
    std::vector<std::pair<std::string, int>> links;
    for (int n = 1; n <= 40; ++n) {
        tree.question("Met", n, "Low", "1");
        tree.texts("Met", n, "Question " + std::to_string(n), {"a", "b", "c", "d"}, "a");
        tree.reference("Met", n, ReferenceFile::Area, "Area " + std::to_string(n));
        tree.reference("Met", n, ReferenceFile::Comments,
                       "Background of question " + std::to_string(n));
        tree.reference("Met", n, ReferenceFile::Figures, figureList({"chart", "map"}));
        tree.reference("Met", n, ReferenceFile::AnswerFigures, figureList({"chart"}));
        links.emplace_back("Met", n);
    }
    tree.links("Cat", "Mock", links);
    tree.figure("chart", maskedPicture(kChartSize.width(), kChartSize.height()));
    tree.figure("map", maskedPicture(kMapSize.width(), kMapSize.height()));
    // The trainer may run as another user than the test (sway refuses to run as root).
    const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                   QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    const QFile::Permissions search = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QFile::setPermissions(QFileInfo(tree.root()).path(), all | search);
    QDirIterator entries(QFileInfo(tree.root()).path(), QDir::AllEntries | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        QFile::setPermissions(path, QFileInfo(path).isDir() ? all | search : all);
    }
}

// The screen-sized backdrop and a message box carry the same title; their size tells them apart.
bool isBackdrop(const ShownWindow& window) {
    return window.title == QLatin1String("Exam Trainer") &&
           window.rect.width() >= kScreen.width() - 8;
}
bool isMessage(const ShownWindow& window) {
    return window.title == QLatin1String("Exam Trainer") && !isBackdrop(window);
}

QString describe(const QList<ShownWindow>& stack) {
    QStringList lines;
    for (const ShownWindow& window : stack)
        lines << QStringLiteral("%1 %2,%3 %4x%5")
                     .arg(window.title)
                     .arg(window.rect.x())
                     .arg(window.rect.y())
                     .arg(window.rect.width())
                     .arg(window.rect.height());
    return lines.join(QStringLiteral(" | "));
}

using Match = std::function<bool(const ShownWindow&)>;
Match titled(const QString& title) {
    return [title](const ShownWindow& window) { return window.title == title; };
}

int indexOf(const QList<ShownWindow>& stack, const Match& match) {
    for (int i = 0; i < stack.size(); ++i) {
        if (match(stack[i]))
            return i;
    }
    return -1;
}

// True when the window is listed above the backdrop and the screen shows it: of the points of
// it that no window listed above it covers, most are not the backdrop's blue.
bool showsAboveBackdrop(const QList<ShownWindow>& stack, const QImage& screen, const Match& match) {
    const int index = indexOf(stack, match);
    const int backdrop = indexOf(stack, isBackdrop);
    if (index < 0 || backdrop < 0 || index > backdrop || screen.isNull())
        return false;
    const QRect rect = stack[index].rect.adjusted(4, 4, -4, -4) & QRect(QPoint(), kScreen);
    int open = 0;
    int coloured = 0;
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 12; ++j) {
            const QPoint point(rect.left() + rect.width() * i / 11,
                               rect.top() + rect.height() * j / 11);
            bool covered = false;
            for (int above = 0; above < index; ++above)
                covered = covered || stack[above].rect.contains(point);
            if (covered)
                continue;
            ++open;
            if (screen.pixel(point) != kBackdropBlue)
                ++coloured;
        }
    }
    return open > 0 && coloured * 10 >= open * 6;
}

} // namespace

// The whole candidate path on the window systems a candidate runs: X11 under a window manager,
// weston and sway natively and through XWayland. After every step that has buried a window on
// one of them, the window the candidate needs must be listed above the backdrop by the window
// system and be seen on its screen.
class DesktopsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Desktop> desktop_;

    QList<ShownWindow> stack() const { return desktop_->windows(); }

    // Waits until the window system shows the window above the backdrop, and has done so for a
    // moment: a window that the trainer shows anew is gone for an instant, and a click then
    // would miss it.
    bool waitShown(const Match& match, int timeoutMs = kWaitMs) {
        QElapsedTimer since;
        return QTest::qWaitFor(
            [&] {
                if (!showsAboveBackdrop(stack(), desktop_->screen(), match)) {
                    since.invalidate();
                    return false;
                }
                if (!since.isValid())
                    since.start();
                return since.elapsed() >= kSettleMs;
            },
            timeoutMs);
    }
    bool waitShown(const QString& title) { return waitShown(titled(title)); }
    bool waitAbove(const QString& upper, const QString& lower) {
        return QTest::qWaitFor(
            [&] {
                const QList<ShownWindow> now = stack();
                const int u = indexOf(now, titled(upper));
                const int l = indexOf(now, titled(lower));
                return u >= 0 && l >= 0 && u < l;
            },
            kWaitMs);
    }
    bool waitGone(const Match& match) {
        return QTest::qWaitFor([&] { return indexOf(stack(), match) < 0; }, kWaitMs);
    }

    // A point of a window's design, in twips from its top-left corner, on the screen.
    QPoint at(const QString& title, int leftTwips, int topTwips) {
        const QList<ShownWindow> now = stack();
        const int index = indexOf(now, titled(title));
        return index < 0 ? QPoint(-1, -1)
                         : now[index].rect.topLeft() + QPoint(leftTwips / 15, topTwips / 15);
    }
    void clickIn(const QString& title, int leftTwips, int topTwips) {
        const QPoint point = at(title, leftTwips, topTwips);
        VERIFY_SEEN_WITH(point.x() >= 0, " / " + title + " is not shown");
        desktop_->click(point);
    }
    void clickBackdrop() { desktop_->click(QPoint(6, kScreen.height() - 6)); }

    // Opens a drop-down list by a click on its arrow and, once it is drawn over or below the
    // list (its design rectangle in twips), picks its first entry: by a click on the entry below
    // the list, or with the keys, which the open list takes (sway's XWayland lets the click
    // through to the window below). False when the list does not open.
    bool pickFirst(const QString& window, QRect listTwips, bool byKeys, bool entryBelow = true) {
        const QRect area(at(window, listTwips.left(), listTwips.top()),
                         QSize(listTwips.width() / 15, listTwips.height() / 15 + 24));
        const QImage before = desktop_->screen().copy(area);
        desktop_->click(at(window, listTwips.right() - 150, listTwips.center().y()));
        const bool opened = QTest::qWaitFor(
            [&] {
                const QImage now = desktop_->screen().copy(area);
                int changed = 0;
                for (int y = 0; y < now.height(); ++y) {
                    for (int x = 0; x < now.width(); ++x)
                        changed += now.pixel(x, y) != before.pixel(x, y);
                }
                return changed >= 40;
            },
            kWaitMs);
        if (!opened)
            return false;
        if (byKeys) {
            desktop_->key(QStringLiteral("Down"));
            desktop_->key(QStringLiteral("Return"));
        } else {
            // A list with an entry chosen opens below itself, one without opens over itself.
            const int entryTop = entryBelow ? listTwips.bottom() : listTwips.top();
            desktop_->click(at(window, listTwips.left() + 600, entryTop + 150));
        }
        return true;
    }

    // Placed by the trainer: the start screen centred, over a backdrop that covers the whole
    // screen.
    bool placedByTheTrainer() {
        const QList<ShownWindow> now = stack();
        const int index = indexOf(now, titled(QStringLiteral("Test Selection")));
        if (index < 0)
            return false;
        const QRect start = now[index].rect;
        if (qAbs(start.center().x() - kScreen.width() / 2) > 2 ||
            qAbs(start.center().y() - kScreen.height() / 2) > 2) {
            qWarning("%s", qPrintable(report()));
            return false;
        }
        const auto cornersBlue = [this] {
            const QImage screen = desktop_->screen();
            // Near the corners, within the strips a shifted backdrop would leave, and beside the
            // pointer that weston draws at the top-left corner until the mouse moves.
            const int in = 24;
            for (const QPoint corner : {QPoint(in, in), QPoint(kScreen.width() - in, in),
                                        QPoint(in, kScreen.height() - in),
                                        QPoint(kScreen.width() - in, kScreen.height() - in)}) {
                if (screen.pixel(corner) != kBackdropBlue)
                    return false;
            }
            return true;
        };
        return QTest::qWaitFor(cornersBlue, kWaitMs);
    }

    // What the window system shows, for a failure's message: its list of windows, and its screen
    // in a picture beside the test's temporary files.
    QString report() {
        const QString picture =
            QDir::temp().filePath(QStringLiteral("tst_desktops-%1.png")
                                      .arg(QString::fromLatin1(QTest::currentDataTag())
                                               .replace(QRegularExpression("\\W+"), "-")));
        desktop_->screen().save(picture);
        return describe(stack()) + " / screen: " + picture + " / trainer" +
               (desktop_->trainerRunning() ? QString() : QStringLiteral(" (ended)")) + ": " +
               desktop_->trainerOutput();
    }

    // Starts the desktop and the trainer on it, and takes the candidate to a started exam with
    // the first figure picked and shown in front of the exam.
    void startExamWithFigure(Desktop::Kind kind, const QString& platform) {
        desktop_ = std::make_unique<Desktop>(kind, kScreen);
        QString why;
        if (!desktop_->start(&why))
            QFAIL(qPrintable(why));
        desktop_->startTrainer(QStringLiteral(EXAMTRAINER_PROGRAM), platform);
        const bool byKeys = platform == QLatin1String("xcb");

        // The first start on a new display also builds the font caches: it is given longer.
        VERIFY_SEEN(waitShown(titled(QStringLiteral("Test Selection")), kStartMs));
        if (kind != Desktop::Kind::Sway && (kind == Desktop::Kind::Openbox || platform == "xcb")) {
            QVERIFY(placedByTheTrainer());
        }
        // The category by keys, the test by a click; a click on the backdrop leaves the start
        // screen in front of it; OK.
        const QRect firstTest(at(QStringLiteral("Test Selection"), 840, 5520), QSize(120, 16));
        const QImage noTest = desktop_->screen().copy(firstTest);
        VERIFY_SEEN(
            pickFirst(QStringLiteral("Test Selection"), QRect(840, 5040, 3975, 360), true, false));
        VERIFY_SEEN(
            QTest::qWaitFor([&] { return desktop_->screen().copy(firstTest) != noTest; }, kWaitMs));
        clickIn(QStringLiteral("Test Selection"), 840 + 1000, 5520 + 120);
        clickBackdrop();
        VERIFY_SEEN(waitShown(QStringLiteral("Test Selection")));
        // sway takes the first click into an X11 window after one into the backdrop for the
        // focus alone: the candidate clicks the picture first, as anyone would click again.
        clickIn(QStringLiteral("Test Selection"), 2400, 1200);
        clickIn(QStringLiteral("Test Selection"), 3000 + 900, 7920 + 180);
        VERIFY_SEEN(waitShown(QStringLiteral("Form1")));
        QVERIFY(waitGone(titled(QStringLiteral("Test Selection"))));

        // Start, and a figure pick: the figure comes up in front of the exam.
        clickIn(QStringLiteral("Form1"), 9360 + 500, 7440 + 250);
        VERIFY_SEEN(pickFirst(QStringLiteral("Form1"), QRect(9360, 6840, 2415, 390), byKeys));
        VERIFY_SEEN(waitShown(QStringLiteral("Figure")));
        VERIFY_SEEN(waitAbove(QStringLiteral("Figure"), QStringLiteral("Form1")));
    }

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server to run the desktops in");
    }

    void cleanup() { desktop_.reset(); }

    // On weston, natively and through XWayland: a click on the backdrop leaves the start screen
    // in front of it; through XWayland the start screen stands centred, over a backdrop that
    // covers the whole screen.
    void theBackdropStaysBehindOnWeston_data() {
        QTest::addColumn<QString>("platform");
        QTest::newRow("Wayland") << QString();
        QTest::newRow("XWayland") << "xcb";
    }
    void theBackdropStaysBehindOnWeston() {
        QFETCH(QString, platform);
        DataTree tree;
        figureTest(tree);
        desktop_ = std::make_unique<Desktop>(Desktop::Kind::Weston, kScreen);
        QString why;
        if (!desktop_->start(&why))
            QFAIL(qPrintable(why));
        desktop_->startTrainer(QStringLiteral(EXAMTRAINER_PROGRAM), platform);
        VERIFY_SEEN(waitShown(titled(QStringLiteral("Test Selection")), kStartMs));
        if (!platform.isEmpty())
            QVERIFY(placedByTheTrainer());
        for (int click = 0; click < 2; ++click) {
            clickBackdrop();
            VERIFY_SEEN(waitShown(QStringLiteral("Test Selection")));
        }
    }

    // On X11 under openbox: the candidate moves the figure window by its title bar, maximises it
    // with a double click there, and picks the other figure (from the keyboard, after switching
    // to the exam: the maximised figure covers it). As the X server reports it, the window is
    // then in its normal state, at the new picture's size, where it stood before it was
    // maximised.
    void aMaximisedFigureGoesBackToItsPlace() {
        DataTree tree;
        figureTest(tree);
        startExamWithFigure(Desktop::Kind::Openbox, QString());
        if (QTest::currentTestFailed())
            return;
        const QString figure = QStringLiteral("Figure");
        const auto client = [&] {
            const QList<ShownWindow> now = stack();
            const int index = indexOf(now, titled(figure));
            return index < 0 ? QRect() : now[index].rect;
        };
        const auto maximised = [&] {
            const QStringList states = desktop_->states(figure);
            return states.contains(QLatin1String("MAXIMIZED_VERT")) ||
                   states.contains(QLatin1String("MAXIMIZED_HORZ"));
        };
        const QRect shown = desktop_->frame(figure);
        const QPoint title(shown.center().x(), (shown.top() + client().top()) / 2);
        const QPoint moved(-300, -150);
        desktop_->drag(title, title + moved);
        VERIFY_SEEN(QTest::qWaitFor(
            [&] { return desktop_->frame(figure).topLeft() == shown.topLeft() + moved; }, kWaitMs));
        const QRect normal = client();
        // The window adds the design's frame and caption bar, 20 by 500 twips, to its picture.
        QCOMPARE(normal.size() - kChartSize, QSize(1, 33));

        desktop_->doubleClick(title + moved);
        VERIFY_SEEN(QTest::qWaitFor(maximised, kWaitMs));
        VERIFY_SEEN(QTest::qWaitFor([&] { return client().width() == kScreen.width(); }, kWaitMs));

        // The list opens below itself, over the maximised figure.
        desktop_->activate(QStringLiteral("Form1"));
        const QRect below(at(QStringLiteral("Form1"), 9360, 6840 + 390), QSize(120, 20));
        const QImage closed = desktop_->screen().copy(below);
        desktop_->key(QStringLiteral("alt+Down"));
        VERIFY_SEEN(
            QTest::qWaitFor([&] { return desktop_->screen().copy(below) != closed; }, kWaitMs));
        desktop_->key(QStringLiteral("Down"));
        desktop_->key(QStringLiteral("Return"));
        const QRect expected(normal.topLeft(), normal.size() - kChartSize + kMapSize);
        VERIFY_SEEN_WITH(
            QTest::qWaitFor([&] { return !maximised() && client() == expected; }, kWaitMs),
            " / states: " + desktop_->states(figure).join(' '));
        VERIFY_SEEN(waitShown(figure));
    }

    void candidatePath_data() {
        QTest::addColumn<Desktop::Kind>("kind");
        // The Qt platform the trainer is started on; none where it chooses itself (natively on
        // weston and sway).
        QTest::addColumn<QString>("platform");
        // Whether the window system keeps a window above the window that owns it when the owner
        // is clicked: X11 window managers and weston do, sway does not, nor does weston's X11
        // window manager.
        QTest::addColumn<bool>("keepsOwnedAbove");
        QTest::newRow("X11, openbox") << Desktop::Kind::Openbox << QString() << true;
        QTest::newRow("sway, Wayland") << Desktop::Kind::Sway << QString() << false;
        QTest::newRow("sway, XWayland") << Desktop::Kind::Sway << "xcb" << false;
        QTest::newRow("weston, Wayland") << Desktop::Kind::Weston << QString() << true;
        QTest::newRow("weston, XWayland") << Desktop::Kind::Weston << "xcb" << false;
    }

    void candidatePath() {
        QFETCH(Desktop::Kind, kind);
        QFETCH(QString, platform);
        QFETCH(bool, keepsOwnedAbove);
        DataTree tree;
        figureTest(tree);
        startExamWithFigure(kind, platform);
        if (QTest::currentTestFailed())
            return;
        const bool byKeys = platform == QLatin1String("xcb");

        // A click on the exam: the exam is in front of the backdrop; the figure stays in front
        // of the exam where the window system keeps owned windows above their owner.
        clickIn(QStringLiteral("Form1"), 3000, 6000);
        VERIFY_SEEN(waitShown(QStringLiteral("Form1")));
        if (keepsOwnedAbove)
            VERIFY_SEEN(waitAbove(QStringLiteral("Figure"), QStringLiteral("Form1")));
        // Wherever the click left it, the next pick brings the figure to the front.
        VERIFY_SEEN(pickFirst(QStringLiteral("Form1"), QRect(9360, 6840, 2415, 390), byKeys));
        VERIFY_SEEN(waitAbove(QStringLiteral("Figure"), QStringLiteral("Form1")));
        VERIFY_SEEN(waitShown(QStringLiteral("Figure")));
        clickBackdrop();
        VERIFY_SEEN(waitShown(QStringLiteral("Form1")));
        VERIFY_SEEN(waitShown(QStringLiteral("Figure")));
        clickIn(QStringLiteral("Form1"), 3000, 6000);

        // Finish, Get Result.
        clickIn(QStringLiteral("Form1"), 10440 + 600, 7440 + 180);
        VERIFY_SEEN(waitShown(QStringLiteral("Dialog1")));
        clickIn(QStringLiteral("Dialog1"), 1800, 300);
        clickIn(QStringLiteral("Dialog1"), 2280 + 600, 2040 + 180);
        VERIFY_SEEN(waitShown(QStringLiteral("Form2")));

        // Print without a printer: the message comes up; a click on the window it refuses, or
        // on the backdrop, leaves it and the results in front of the backdrop.
        clickIn(QStringLiteral("Form2"), 7440 + 500, 7680 + 250);
        VERIFY_SEEN(waitShown(isMessage));
        clickIn(QStringLiteral("Form2"), 3000, 3000);
        VERIFY_SEEN(waitShown(isMessage));
        clickBackdrop();
        VERIFY_SEEN(waitShown(isMessage));
        VERIFY_SEEN(waitShown(QStringLiteral("Form2")));
        {
            // Its only button, OK, stands at its lower right corner; a click on its text first
            // gives sway's XWayland the click it takes for the focus alone.
            const QList<ShownWindow> now = stack();
            const QRect message = now[indexOf(now, isMessage)].rect;
            desktop_->click(message.topLeft() + QPoint(20, 20));
            desktop_->click(message.bottomRight() - QPoint(40, 17));
        }
        VERIFY_SEEN(waitGone(isMessage));
        VERIFY_SEEN(waitShown(QStringLiteral("Form2")));

        // The review of the first row, and a pick in its figure list: the figure comes up in
        // front of the review. (The results' heading takes the click sway's XWayland keeps for
        // the focus.)
        clickIn(QStringLiteral("Form2"), 6000, 400);
        clickIn(QStringLiteral("Form2"), 960 + 2000, 960 + 120);
        VERIFY_SEEN(waitShown(QStringLiteral("References")));
        VERIFY_SEEN(pickFirst(QStringLiteral("References"), QRect(3720, 2520, 3135, 390), byKeys));
        VERIFY_SEEN(waitAbove(QStringLiteral("Figure"), QStringLiteral("References")));
        VERIFY_SEEN(waitShown(QStringLiteral("Figure")));

        // Close, End: the start screen again, and nothing of the test left, its figure neither.
        clickIn(QStringLiteral("References"), 7920 + 1300, 8520 + 200);
        VERIFY_SEEN(waitGone(titled(QStringLiteral("References"))));
        clickIn(QStringLiteral("Form2"), 10200 + 600, 7680 + 240);
        VERIFY_SEEN(waitShown(QStringLiteral("Test Selection")));
        VERIFY_SEEN(waitGone(titled(QStringLiteral("Figure"))));
        QVERIFY(waitGone(titled(QStringLiteral("Form1"))));
        QVERIFY(desktop_->trainerRunning());
    }
};

QTEST_MAIN(DesktopsTest)
#include "tst_desktops.moc"
