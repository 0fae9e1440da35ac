#include "EditorWindow.h"

#include "platform/Twips.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTimer>

using examtrainer::editor::EditorWindow;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("examtrainer-editor"));
    QApplication::setApplicationDisplayName(QStringLiteral("Exam Trainer Editor"));
    QApplication::setOrganizationName(QStringLiteral("examtrainer"));
    QApplication::setApplicationVersion(QStringLiteral(EXAMTRAINER_VERSION));
    // Lets the desktop match the window to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.examtrainer.ExamTrainer.Editor"));
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64})
        icon.addFile(
            QStringLiteral(":/icons/%1x%1/org.examtrainer.ExamTrainer.Editor.png").arg(size),
            QSize(size, size));
    QApplication::setWindowIcon(icon);

    QCommandLineParser parser;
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
    parser.process(app);
    if (parser.positionalArguments().size() > 1)
        parser.showHelp(2);

    EditorWindow window;
    window.show();
    if (!parser.positionalArguments().isEmpty()) {
        const QString folder = parser.positionalArguments().first();
        QTimer::singleShot(0, &window, [&window, folder] { window.openFolder(folder); });
    }
    return QApplication::exec();
}
