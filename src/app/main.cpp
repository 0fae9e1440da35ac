/*
 * Entry point. Any command-line argument is answered by printing the help, the version or an error
 * and exiting, with no display needed. Otherwise it checks for a graphical session, builds the
 * QApplication between the two window-system start calls, configures it, makes the one trainer run
 * and opens its start screen before entering the event loop.
 */
#include "app/TrainerApplication.h"
#include "app/WindowRegistry.h"
#include "platform/GraphicalSession.h"

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <string>

using namespace examtrainer;

namespace {

const char* const kUsage =
    "Usage: examtrainer [--help | --version]\n"
    "\n"
    "Exam Trainer: practise the written theory exams of pilot licences. Pick a category\n"
    "and a test on the start screen; the trainer draws a fresh timed exam from its question\n"
    "bank, grades it and lets you review every question.\n"
    "\n"
    "The data tree (C:\\Com\\ in the trainer's messages) is the folder named by\n"
    "EXAMTRAINER_DATA_ROOT or, when that is not set, the sample tree installed with the\n"
    "trainer.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this text and exit\n"
    "  --version      show the version and exit\n";

// The trainer is worked with the mouse alone and takes nothing from its command line; only
// these two questions are answered there, before any window (or display) is needed.
int answerCommandLine(int argc, char* argv[]) {
    // Every argument is checked, so "examtrainer foo --help" still prints the help; the first
    // known argument decides.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("examtrainer " EXAMTRAINER_VERSION);
            return 0;
        }
    }
    // Reached only when no argument matched, so argv[1] is itself unknown: "examtrainer foo bar"
    // reports 'foo'.
    std::fprintf(stderr,
                 "examtrainer: unknown argument '%s'\nTry 'examtrainer --help' for more "
                 "information.\n",
                 argv[1]);
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1)
        return answerCommandLine(argc, argv);
    if (const std::string missing = missingGraphicalSession(); !missing.empty()) {
        std::fprintf(stderr, "%s\n", missing.c_str());
        return 1;
    }

    // These run before the QApplication exists, because Qt connects to the window system in its
    // constructor.
    preferXWayland();
    beginWindowSystemStart();
    QApplication app(argc, argv);
    endWindowSystemStart();
    configureTrainerApplication();
    TrainerRun run;
    // False when the code page or the category list cannot be read; the start screen has already
    // said why.
    if (!run.windows().openStartScreen())
        return 1;
    return QApplication::exec();
}
