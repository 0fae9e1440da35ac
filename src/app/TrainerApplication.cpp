#include "TrainerApplication.h"

#include "app/WindowRegistry.h"
#include "platform/Twips.h"
#include "state/ExamState.h"

#include <QApplication>
#include <QIcon>

namespace examtrainer {

void configureTrainerApplication() {
    QApplication::setApplicationName(QStringLiteral("Exam Trainer"));
    QApplication::setApplicationVersion(QStringLiteral(EXAMTRAINER_VERSION));
    // Lets the desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.examtrainer.ExamTrainer"));
    // The window icon: the sizes a task bar or window switcher draws from the window itself. The
    // menu and the larger views take the installed icon of the menu entry. Every size given here
    // is decoded and sent to the window system for each window, so the large ones stay out, and
    // each is given with its size, which spares reading the file to learn it.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/%1x%1/org.examtrainer.ExamTrainer.png").arg(size),
                     QSize(size, size));
    QApplication::setWindowIcon(icon);
    // Controls whose font the design leaves unnamed share the dialog font with the rest, so
    // start-up loads one sans-serif family instead of two.
    QApplication::setFont(dialogFont());
    // Windows come and go between test runs; only "End" ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
}

TrainerRun::TrainerRun()
    : state_(std::make_unique<ExamState>()),
      windows_(std::make_unique<WindowRegistry>(*state_, services_.services())) {}

// Here, where the windows' and the state's types are whole.
TrainerRun::~TrainerRun() = default;

} // namespace examtrainer
