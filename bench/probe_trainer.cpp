// The trainer's start-up as main() does it, ending once the start screen is painted
// and idle. With --exam NAME it then works a whole exam of that test through the windows (as
// a candidate would, click by click) before it ends, for the peak memory of a whole run; with
// --review as well, the walk also opens the review of one row of the results.

#include "app/TrainerApplication.h"
#include "app/WindowRegistry.h"
#include "support/BenchTree.h"
#include "support/ExamWalk.h"
#include "support/QuietRaise.h"
#include "support/ReadyWhenIdle.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

using namespace examtrainer;

int main(int argc, char* argv[]) {
    qInstallMessageHandler(examtrainer::bench::quietRaise);
    QApplication app(argc, argv);
    configureTrainerApplication();
    TrainerRun run;
    if (!run.windows().openStartScreen())
        return 1;

    const char* exam = argc > 2 && std::strcmp(argv[1], "--exam") == 0 ? argv[2] : nullptr;
    const bool review = argc > 3 && std::strcmp(argv[3], "--review") == 0;
    bench::ReadyWhenIdle ready([&] {
        if (exam) {
            try {
                bench::ExamWalk walk(run.windows(), run.state());
                std::map<std::string, std::vector<bench::ClickCost>> costs;
                walk.pickTest(bench::kCategory, exam);
                walk.clickOk();
                walk.workExam(costs, review);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "the exam could not be worked: %s\n", e.what());
                QApplication::exit(2);
                return;
            }
        }
        QApplication::quit();
    });
    return QApplication::exec();
}
