/*
 * Installs the build once into a temporary prefix, moves the result, and then checks the installed
 * tree from outside. It checks for the expected files, a byte-identical sample tree, desktop
 * entries and AppStream metadata that pass their validators, command-line answers, behaviour
 * without a usable display, and the start of each graphical program on a private Xvfb display.
 * run() wraps one QProcess with a time limit, and VirtualDisplay starts Xvfb and polls its windows
 * through xdotool; whyNotShown() joins the two. initTestCase() must run first, because every other
 * slot reads prefix_, and the one test that moves the sample tree aside renames it back before any
 * of its checks.
 */
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <map>

namespace {

// Base of the installed desktop-entry and metainfo file names; the editor's id is this with
// ".Editor" appended.
const QString kAppId = QStringLiteral("org.examtrainer.ExamTrainer");

// exitCode stays -1 when the program timed out, crashed or never ran, so it never equals the 0, 1
// or 2 the tests expect.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    // The limit is two minutes. On timeout the process is killed and reaped, out stays empty and
    // err only names the program. A program that cannot be started also lands here, because
    // waitForFinished() returns false at once.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        result.err = program + QStringLiteral(" did not finish");
        return result;
    }
    // A crash maps to -1 whatever exit code QProcess reports.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// A virtual X display of its own, so that the installed trainer runs as it would on a desktop,
// with the window system it finds there rather than the test's offscreen platform.
class VirtualDisplay {
public:
    VirtualDisplay() {
        // -displayfd 1 makes Xvfb pick a free display number itself and write it to its stdout, so
        // parallel runs do not collide on a fixed number.
        server_.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                       QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        // If Xvfb cannot be started, name_ stays empty; every caller checks name() for that.
        if (!server_.waitForStarted(10000))
            return;
        QByteArray number;
        QElapsedTimer clock;
        clock.start();
        // Reads until the number's line is complete, 20 seconds pass, or the server exits. For
        // example, output "42\n" gives the name ":42".
        while (!number.contains('\n') && clock.elapsed() < 20000 &&
               server_.state() == QProcess::Running) {
            server_.waitForReadyRead(500);
            number += server_.readAllStandardOutput();
        }
        if (number.contains('\n'))
            name_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }
    // Asks Xvfb to end, then kills it if it has not ended within five seconds.
    ~VirtualDisplay() {
        server_.terminate();
        if (!server_.waitForFinished(5000))
            server_.kill();
        server_.waitForFinished();
    }
    QString name() const { return name_; }

    // Waits until a visible window with exactly this title is on the display.
    bool showsWindow(const QString& title, int timeoutMs = 30000) const {
        // The title is anchored with ^ and $ for xdotool's pattern match, so "Test Selection" does
        // not also match a longer title. xdotool prints one window id per match, so empty output
        // means no such window yet.
        return waitFor(timeoutMs, [&] {
            return !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')})
                        .trimmed()
                        .isEmpty();
        });
    }
    // Waits until the window that has the keyboard carries this title.
    bool focusIsOn(const QString& title, int timeoutMs = 30000) const {
        return waitFor(timeoutMs, [&] {
            return xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")})
                       .trimmed() == title;
        });
    }
    // Output and exit code of xdotool are ignored; a failed key press shows up only in the checks
    // that follow.
    void pressKey(const QString& key) const { xdotool({QStringLiteral("key"), key}); }

private:
    // Each xdotool call is pointed at this display through DISPLAY, leaving the test's own
    // environment unchanged.
    QString xdotool(const QStringList& arguments) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), name_);
        return run(QStringLiteral("xdotool"), arguments, environment).out;
    }
    // The condition is tried before the clock is read, so a timeout of 0 still checks exactly
    // once. QTest::qWait keeps the event loop running between the polls, which are 200 ms apart.
    template <typename Condition> static bool waitFor(int timeoutMs, Condition condition) {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            if (condition())
                return true;
            if (clock.elapsed() >= timeoutMs)
                return false;
            QTest::qWait(200);
        }
    }

    QProcess server_;
    // Empty until Xvfb has reported its display number.
    QString name_;
};

// The environment of a user who has set nothing: no data root, no platform chosen for Qt.
QProcessEnvironment plainEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("EXAMTRAINER_DATA_ROOT"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Both display variables go too, so every test chooses the display, or none, itself.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

} // namespace

// Test fixture whose slots all run against the one installed and moved tree kept in work_.
class PackagingTest : public QObject {
    Q_OBJECT

    QTemporaryDir work_;
    // Set by initTestCase() to the moved location, which is the only place the install exists
    // afterwards.
    QString prefix_;

    QString installed(const QString& path) const { return prefix_ + QLatin1Char('/') + path; }

    // Starts an installed program on a display of its own, with the environment given besides
    // the plain one, and says why it failed: nothing when the window of that title showed and
    // the program kept running.
    QString whyNotShown(const QString& program, const QString& title,
                        const std::map<QString, QString>& environmentAdded) {
        // Each call gets its own display; its destructor stops Xvfb on return, after the program
        // has been killed.
        VirtualDisplay display;
        if (display.name().isEmpty())
            return QStringLiteral("Xvfb did not start");
        QProcessEnvironment environment = plainEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display.name());
        for (const auto& [name, value] : environmentAdded)
            environment.insert(name, value);
        QProcess process;
        process.setProcessEnvironment(environment);
        // The program runs in the temporary directory rather than in the test's own working
        // directory.
        process.setWorkingDirectory(work_.path());
        process.start(installed(program), {});
        if (!process.waitForStarted())
            return program + QStringLiteral(" did not start");
        const bool shown = display.showsWindow(title);
        // Sampled right after the window was seen and before the kill, so a program that showed
        // its window and then exited is reported as "ended".
        const bool stillRunning = process.state() == QProcess::Running;
        process.kill();
        process.waitForFinished();
        // A missing window is reported before an ended program, together with whatever the program
        // wrote to stderr before the kill.
        if (!shown)
            return QStringLiteral("no window \"%1\" showed: %2")
                .arg(title, QString::fromLocal8Bit(process.readAllStandardError()));
        return stillRunning ? QString() : program + QStringLiteral(" ended");
    }

private slots:
    // One install for every test, made in one place and then moved to another: nothing in it may
    // depend on where it was installed.
    void initTestCase() {
        QVERIFY(work_.isValid());
        const QString first = work_.filePath(QStringLiteral("first"));
        // cmake, the build directory and, below, the sample tree, source directory and version
        // come from macros defined when this test is built.
        const Run install = run(QStringLiteral(EXAMTRAINER_CMAKE),
                                {QStringLiteral("--install"), QStringLiteral(EXAMTRAINER_BUILD_DIR),
                                 QStringLiteral("--prefix"), first});
        QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));
        // Installing to "first" and renaming to "moved" means any absolute install path written
        // into the tree now names a directory that no longer exists.
        prefix_ = work_.filePath(QStringLiteral("moved"));
        QVERIFY(QDir().rename(first, prefix_));
    }

    void installsEverything_data() {
        QTest::addColumn<QString>("path");
        // Each path is also its row's name, so a failure names the missing file.
        for (const char* path :
             {"bin/examtrainer", "bin/examtrainer-bank", "bin/examtrainer-editor",
              "share/examtrainer/Com/TestSets/Categories/Primary.txt",
              "share/doc/examtrainer/README.md", "share/doc/examtrainer/copyright",
              "share/doc/examtrainer/changelog.gz", "share/man/man1/examtrainer.1.gz",
              "share/man/man1/examtrainer-bank.1.gz", "share/man/man1/examtrainer-editor.1.gz",
              "share/applications/org.examtrainer.ExamTrainer.Editor.desktop",
              "share/metainfo/org.examtrainer.ExamTrainer.Editor.metainfo.xml",
              "share/icons/hicolor/scalable/apps/org.examtrainer.ExamTrainer.Editor.svg",
              "share/icons/hicolor/48x48/apps/org.examtrainer.ExamTrainer.Editor.png",
              "share/applications/org.examtrainer.ExamTrainer.desktop",
              "share/metainfo/org.examtrainer.ExamTrainer.metainfo.xml",
              "share/icons/hicolor/scalable/apps/org.examtrainer.ExamTrainer.svg",
              "share/icons/hicolor/48x48/apps/org.examtrainer.ExamTrainer.png",
              "share/icons/hicolor/256x256/apps/org.examtrainer.ExamTrainer.png"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }
    void installsEverything() {
        QFETCH(QString, path);
        // isFile() is false both for a missing path and for a directory of that name.
        QVERIFY2(QFileInfo(installed(path)).isFile(), qPrintable(path));
    }

    // The installed tree is the whole sample tree of the build, byte for byte.
    void theSampleTreeIsInstalledWhole() {
        const QDir built(QStringLiteral(EXAMTRAINER_SAMPLE_TREE));
        const QDir copy(installed(QStringLiteral("share/examtrainer/Com")));
        int files = 0;
        // Walks the build's tree, so each file there must exist in the installed copy with the
        // same bytes; open() on the copy fails when a file is missing.
        QDirIterator it(built.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = built.relativeFilePath(it.next());
            QFile a(built.filePath(path));
            QFile b(copy.filePath(path));
            QVERIFY2(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly), qPrintable(path));
            QVERIFY2(a.readAll() == b.readAll(), qPrintable(path));
            ++files;
        }
        // Guards against a wrong or empty sample-tree path, which would otherwise pass with
        // nothing compared.
        QVERIFY(files > 100);
    }

    void theMenuEntryAndMetadataAreValid_data() {
        QTest::addColumn<QString>("validator");
        QTest::addColumn<QStringList>("arguments");
        // Two ids with two validators each give four rows.
        for (const QString& id : {kAppId, kAppId + QStringLiteral(".Editor")}) {
            QTest::newRow(qPrintable(id + QStringLiteral(" desktop entry")))
                << "desktop-file-validate"
                << QStringList{QStringLiteral("share/applications/%1.desktop").arg(id)};
            QTest::newRow(qPrintable(id + QStringLiteral(" AppStream metainfo")))
                << "appstreamcli"
                << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net"),
                               QStringLiteral("share/metainfo/%1.metainfo.xml").arg(id)};
        }
    }
    void theMenuEntryAndMetadataAreValid() {
        QFETCH(QString, validator);
        QFETCH(QStringList, arguments);
        // Rows hold only the path under the prefix; the last argument is made absolute here, once
        // prefix_ is known.
        arguments.last() = installed(arguments.last());
        const Run check = run(validator, arguments);
        // A validator that is not installed yields exit code -1 and so fails the row.
        QVERIFY2(check.exitCode == 0, qPrintable(validator + ": " + check.out + check.err));
    }

    // The trainer answers these without a display: it must not need a window system to say them.
    void commandLine_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("printed");
        const QString version = QStringLiteral(EXAMTRAINER_VERSION);
        QTest::newRow("help") << "examtrainer" << QStringList{"--help"} << 0
                              << "Usage: examtrainer [--help | --version]";
        QTest::newRow("short help") << "examtrainer" << QStringList{"-h"} << 0 << "--version";
        QTest::newRow("version") << "examtrainer" << QStringList{"--version"} << 0
                                 << "examtrainer " + version + "\n";
        // Rejected arguments are expected to end with exit code 2, and their message goes to
        // stderr.
        QTest::newRow("unknown option") << "examtrainer" << QStringList{"--fullscreen"} << 2
                                        << "examtrainer: unknown argument '--fullscreen'";
        QTest::newRow("a file") << "examtrainer" << QStringList{"exam.txt"} << 2
                                << "unknown argument 'exam.txt'";
        // Qt would normally consume -platform itself; here it must be refused like any other
        // argument.
        QTest::newRow("Qt's own options are not taken either")
            << "examtrainer" << QStringList{"-platform", "offscreen"} << 2
            << "unknown argument '-platform'";
        QTest::newRow("bank tool version") << "examtrainer-bank" << QStringList{"--version"} << 0
                                           << "examtrainer-bank " + version + "\n";
        QTest::newRow("editor help")
            << "examtrainer-editor" << QStringList{"--help"} << 0 << "Usage: ";
        QTest::newRow("editor version") << "examtrainer-editor" << QStringList{"--version"} << 0
                                        << "examtrainer-editor " + version + "\n";
    }
    void commandLine() {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, printed);
        QProcessEnvironment environment = plainEnvironment();
        // Were a window system needed, this would make the trainer fail rather than pass quietly.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        const Run answer = run(installed("bin/" + program), arguments, environment);
        QCOMPARE(answer.exitCode, exitCode);
        // Successful answers are looked for on stdout and errors on stderr; the failure message
        // shows both streams.
        const QString said = exitCode == 0 ? answer.out : answer.err;
        QVERIFY2(said.contains(printed), qPrintable(answer.out + answer.err));
    }

    // Started outside a graphical session, the trainer says so in one line and fails, instead of
    // Qt's abort and its advice to reinstall.
    void withoutADisplayTheTrainerSaysSoInOneLine_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("said");
        // An empty value leaves DISPLAY unset, as plainEnvironment() removed it.
        QTest::newRow("no display named") << QString() << "no graphical session";
        // A display number on which no X server is expected to run, so connecting fails rather
        // than finding a screen.
        QTest::newRow("a display that does not answer")
            << ":9731"
            << "the graphical session does not answer (DISPLAY=:9731";
    }
    void withoutADisplayTheTrainerSaysSoInOneLine() {
        QFETCH(QString, display);
        QFETCH(QString, said);
        QProcessEnvironment environment = plainEnvironment();
        if (!display.isEmpty())
            environment.insert(QStringLiteral("DISPLAY"), display);
        const Run answer = run(installed("bin/examtrainer"), {}, environment);
        QCOMPARE(answer.exitCode, 1);
        // Exactly one newline means the whole message is a single line, with nothing such as Qt's
        // longer abort text after it.
        QVERIFY2(answer.err.startsWith("examtrainer: cannot open a window: ") &&
                     answer.err.contains(said) && answer.err.count(QLatin1Char('\n')) == 1,
                 qPrintable(answer.err));
        QVERIFY(answer.out.isEmpty());
    }

    void theInstalledTrainerStartsOnItsSampleTree() {
        // No variables beyond the plain environment and the private display; the trainer must find
        // its installed sample tree unaided.
        const QString fault =
            whyNotShown(QStringLiteral("bin/examtrainer"), QStringLiteral("Test Selection"), {});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // The installed editor starts on a desktop of its own, with its icon, an empty source and
    // every part of its window.
    void theInstalledEditorStarts() {
        const QString fault =
            whyNotShown(QStringLiteral("bin/examtrainer-editor"),
                        QStringLiteral("Untitled — Exam Trainer Editor"),
                        {{QStringLiteral("HOME"), work_.filePath(QStringLiteral("home"))}});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Without its tree the installed trainer tells the candidate where it looked, and ends once
    // the message is acknowledged.
    void withoutItsSampleTreeTheTrainerEndsAfterItsMessage() {
        const QString tree = installed(QStringLiteral("share/examtrainer/Com"));
        const QString aside = installed(QStringLiteral("share/examtrainer/Com.aside"));
        // Restored before any of the checks below, so a failed check still leaves the tree in
        // place for the tests that follow.
        QVERIFY(QDir().rename(tree, aside));
        VirtualDisplay display;
        QVERIFY2(!display.name().isEmpty(), "Xvfb did not start");
        QProcessEnvironment environment = plainEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display.name());
        QProcess trainer;
        trainer.setProcessEnvironment(environment);
        trainer.start(installed(QStringLiteral("bin/examtrainer")), {});
        // The start screen's load fails, so its message box takes the keyboard; OK ends the
        // program.
        const bool told = display.focusIsOn(QStringLiteral("Exam Trainer"));
        // A timeout of 0 checks once, right after the message showed, that no start screen
        // appeared beside it.
        const bool startScreen = display.showsWindow(QStringLiteral("Test Selection"), 0);
        // Without the message no key is sent, and the trainer is left to run until the 20-second
        // wait ends and it is killed.
        if (told)
            display.pressKey(QStringLiteral("Return"));
        const bool ended = trainer.waitForFinished(20000);
        if (!ended)
            trainer.kill();
        trainer.waitForFinished();
        QVERIFY(QDir().rename(aside, tree));
        QVERIFY(told);
        QVERIFY(!startScreen);
        QVERIFY(ended);
        // Acknowledging the message must end the trainer with status 1, not 0.
        QCOMPARE(trainer.exitCode(), 1);
    }

    // Code outside the platform layer builds on every system the trainer is meant for.
    void onlyThePlatformLayerUsesSystemSpecificCalls() {
        // Matches an include of a system header, or any of the named platform macros as a whole
        // word. It matches anywhere in a file, comments included.
        const QRegularExpression systemOnly(
            QStringLiteral(R"(#\s*include\s*<(sys/|unistd\.h|fcntl\.h|dirent\.h|pwd\.h|)"
                           R"(windows\.h|winsock2?\.h|io\.h|direct\.h)|\b(_WIN32|__linux__|)"
                           R"(__APPLE__|__unix__|Q_OS_[A-Z]+)\b)"));
        const QDir source(QStringLiteral(EXAMTRAINER_SOURCE_DIR));
        QStringList offenders;
        for (const char* folder : {"src", "tools", "tests"}) {
            QDirIterator it(source.filePath(QString::fromLatin1(folder)), {"*.cpp", "*.h"},
                            QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = source.relativeFilePath(it.next());
                // The platform layer is exempt, and so is this file, whose pattern spells out the
                // very names it looks for.
                if (path.startsWith(QLatin1String("src/platform/")) ||
                    path == QLatin1String("tests/packaging/tst_packaging.cpp"))
                    continue;
                QFile file(source.filePath(path));
                QVERIFY(file.open(QIODevice::ReadOnly));
                if (QString::fromUtf8(file.readAll()).contains(systemOnly))
                    offenders << path;
            }
        }
        // Lists every offending file, space-separated, relative to the source directory.
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(QLatin1Char(' '))));
    }
};

// Provides main() for the test, and the moc include beneath is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_MAIN(PackagingTest)
#include "tst_packaging.moc"
