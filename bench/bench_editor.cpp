// The editor on a school's whole bank: opening its source folder, against reading every file of
// the folder once in a plain loop, and the list's filter answering one keystroke of the author,
// on every question. Opening and the floor run in turn, round after round; the figures are
// medians.
//
//   bench_editor ROUNDS SOURCE

#include "BrowserPanel.h"
#include "EditorWindow.h"
#include "support/FileFloor.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

using examtrainer::editor::EditorWindow;

namespace {

// The process's processor time: the list is filled on two threads.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Cost {
    double cpuMs = 0;
    double wallMs = 0;
};

template <typename Work> Cost measure(Work work) {
    QElapsedTimer wall;
    const double cpu = cpuMs();
    wall.start();
    work();
    return {cpuMs() - cpu, wall.nsecsElapsed() / 1e6};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

std::vector<std::string> filesOf(const QString& folder) {
    std::vector<std::string> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.push_back(QFile::encodeName(it.next()).toStdString());
    return files;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_editor ROUNDS SOURCE\n");
        return 2;
    }
    const int rounds = std::max(1, std::atoi(argv[1]));
    const QString source = QString::fromLocal8Bit(argv[2]);
    QApplication::setOrganizationName(QStringLiteral("examtrainer-bench"));

    // Each round opens the source in a window of its own, made and shown before the clock starts
    // and closed after it stops: what is measured is the opening, not the making of the window or
    // the letting go of the source opened before.
    const auto freshWindow = [] {
        auto window = std::make_unique<EditorWindow>();
        // The checker would start its first check of the whole bank half a second after opening
        // and share the machine with the rounds that follow; it has figures of its own.
        window->checker().setDelay(24 * 3600 * 1000);
        window->show();
        QApplication::processEvents();
        return window;
    };

    const std::vector<std::string> files = filesOf(source);
    std::size_t bytes = 0;
    std::vector<double> floorCpu, floorWall, openCpu, openWall;
    std::unique_ptr<EditorWindow> window;
    for (int round = 0; round < rounds; ++round) {
        const auto floor = [&] {
            const Cost c = measure([&] { bytes = examtrainer::bench::readPlainly(files); });
            floorCpu.push_back(c.cpuMs);
            floorWall.push_back(c.wallMs);
        };
        const auto open = [&] {
            window.reset();
            window = freshWindow();
            const Cost c = measure([&] {
                if (!window->openFolder(source))
                    std::exit(1);
            });
            openCpu.push_back(c.cpuMs);
            openWall.push_back(c.wallMs);
            QApplication::processEvents();
        };
        if (round % 2 == 0) {
            floor();
            open();
        } else {
            open();
            floor();
        }
    }
    const std::size_t questions =
        static_cast<std::size_t>(window->browser()->table()->model()->rowCount());
    std::printf("Opening the source (%zu questions, %zu files, %.0f MiB), %d rounds:\n", questions,
                files.size(), bytes / 1048576.0, rounds);
    std::printf("  floor (reading every file once)   %9.1f ms cpu  %9.1f ms wall\n",
                median(floorCpu), median(floorWall));
    std::printf("  opening in the editor             %9.1f ms cpu  %9.1f ms wall\n",
                median(openCpu), median(openWall));
    std::printf("  ratio                             %9.2fx cpu   %9.2fx wall   (goal <= 3x)\n",
                median(openCpu) / median(floorCpu), median(openWall) / median(floorWall));

    // One keystroke after another, as an author types into the filter, then the other criteria.
    auto* text = window->findChild<QLineEdit*>(QStringLiteral("filterText"));
    auto* level = window->findChild<QComboBox*>(QStringLiteral("filterLevel"));
    auto* figures = window->findChild<QComboBox*>(QStringLiteral("filterFigures"));
    std::vector<double> keystrokes;
    double slowest = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto step = [&](auto change) {
            const Cost c = measure(change);
            keystrokes.push_back(c.wallMs);
            slowest = std::max(slowest, c.wallMs);
            QApplication::processEvents();
        };
        for (const char* typed : {"r", "ru", "run", "runw", "runwa", "runway", "runway 5", ""})
            step([&] { text->setText(QString::fromLatin1(typed)); });
        step([&] { level->setCurrentIndex(1); });
        step([&] { figures->setCurrentIndex(1); });
        step([&] { level->setCurrentIndex(0); });
        step([&] { figures->setCurrentIndex(0); });
    }
    std::printf("Filtering %zu questions, one keystroke or choice at a time (%zu of them):\n",
                questions, keystrokes.size());
    std::printf("  median %6.1f ms, slowest %6.1f ms wall   (goal: every one <= 50 ms)\n",
                median(keystrokes), slowest);
    return 0;
}
