/*
 * Starts the editor. Help and version requests are answered by a core application, so no display
 * is needed. Otherwise a GUI application is named and given its icon, and the command line is
 * checked for at most one source folder before the window is shown. A folder that is given is
 * opened only once the event loop runs.
 */
#include "EditorWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <cstring>

using examtrainer::editor::EditorWindow;

namespace {

void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Exam Trainer Editor: write the question banks and test sets of Exam "
                       "Trainer, see each question as the candidate will, and check the bank as "
                       "it is written."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("folder"),
                                 QStringLiteral("A source folder to open (catalogue.json, "
                                                "banks/, figures/)."),
                                 QStringLiteral("[folder]"));
}

void nameTheApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("examtrainer-editor"));
    QCoreApplication::setOrganizationName(QStringLiteral("examtrainer"));
    QCoreApplication::setApplicationVersion(QStringLiteral(EXAMTRAINER_VERSION));
}

// Help and the version are answered before any window, or a display, is needed.
bool asksOnlyForText(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        // Each argument must match an option exactly; anything else goes on to the full start.
        for (const char* option : {"-h", "--help", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    if (asksOnlyForText(argc, argv)) {
        QCoreApplication app(argc, argv);
        nameTheApplication();
        QCommandLineParser parser;
        describe(parser);
        // process() prints the help or the version and ends the program itself; on a bad command
        // line it ends it with an error message.
        parser.process(app);
        return 0;
    }

    QApplication app(argc, argv);
    nameTheApplication();
    QApplication::setApplicationDisplayName(QStringLiteral("Exam Trainer Editor"));
    // Lets the desktop match the window to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.examtrainer.ExamTrainer.Editor"));
    QIcon icon;
    // Several sizes let the desktop take the one nearest to what it draws.
    for (const int size : {16, 24, 32, 48, 64})
        icon.addFile(
            QStringLiteral(":/icons/%1x%1/org.examtrainer.ExamTrainer.Editor.png").arg(size),
            QSize(size, size));
    QApplication::setWindowIcon(icon);

    QCommandLineParser parser;
    describe(parser);
    // parse() only reports errors and never ends the program, so errors are printed here and end
    // with code 2. A second folder is not a parser error, so its message is supplied here.
    if (!parser.parse(QApplication::arguments()) || parser.positionalArguments().size() > 1) {
        const QString problem = parser.errorText().isEmpty()
                                    ? QStringLiteral("give at most one source folder")
                                    : parser.errorText();
        std::fprintf(stderr,
                     "examtrainer-editor: %s\nTry 'examtrainer-editor --help' for more "
                     "information.\n",
                     qPrintable(problem));
        return 2;
    }

    EditorWindow window;
    window.show();
    if (!parser.positionalArguments().isEmpty()) {
        const QString folder = parser.positionalArguments().first();
        // A zero delay defers the opening until exec() runs, so the window is on screen before the
        // folder is read.
        QTimer::singleShot(0, &window, [&window, folder] { window.openFolder(folder); });
    }
    return QApplication::exec();
}
