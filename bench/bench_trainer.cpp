// The figures measured inside one process, each against its floor in the same run: drawing a
// test and loading its texts, the OK click, the growth table, and the click handlers of the exam
// and results windows. Run by scripts/bench, which writes the tree and names it in
// EXAMTRAINER_DATA_ROOT.

#include "app/WindowRegistry.h"
#include "catalogue/CatalogueFiles.h"
#include "catalogue/LevelTable.h"
#include "generation/TestGenerator.h"
#include "platform/QtHostServices.h"
#include "support/BenchHost.h"
#include "support/BenchTree.h"
#include "support/ExamWalk.h"
#include "support/FileFloor.h"
#include "support/QuietRaise.h"
#include "textstore/TestTexts.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

using namespace examtrainer;
using namespace examtrainer::bench;

namespace {

// Shared by every benchmark in the run: the exam record, the messages kept instead of shown, and
// the random source and screen measure handed to the windows through HostServices.
struct Trainer {
    std::unique_ptr<ExamState> state = std::make_unique<ExamState>();
    KeptMessages messages;
    FixedRandom random;
    QtScreenMeasure screen;
};

// A function-local static, made on first use inside a benchmark, after main has made QApplication,
// and kept for the rest of the process.
Trainer& trainer() {
    static Trainer t;
    return t;
}

// Any message kept during a benchmark turns it into an error whose text joins the messages with "
// / ". Clearing them stops them from failing the next benchmark too.
void failOnMessages(benchmark::State& st) {
    if (!trainer().messages.shown.isEmpty()) {
        st.SkipWithError(trainer().messages.shown.join(QStringLiteral(" / ")).toUtf8().constData());
        trainer().messages.shown.clear();
    }
}

// The settings the start screen's confirmation puts in the record before the drawing.
void confirmSettings(ExamState& state, const std::string& test) {
    // The record is reset first, so nothing from a previous drawing carries into this one.
    resetExamState(state);
    storeTestSettings(state, readTestSettings(kCategory, test));
    state.categoryName = kCategory;
    // Runs after the stored settings, since it reads state.levelCode.
    state.allottedMinutes = allottedMinutesForConfirm(state.levelCode);
}

// What the OK click reads and works out, without the windows: the drawing, the points total,
// the texts and the shown letters.
void drawAndLoad(ExamState& state, const std::string& test) {
    // Both calls that take the shared random source depend on where it stands, so the callers
    // restart it before this to get the same drawing each time.
    generateTest(state, test, trainer().random);
    sumTotalPoints(state);
    loadTestTexts(state);
    placeCorrectAnswers(state, trainer().random);
}

// Performs one untimed drawing, with the random source restarted as in the timed runs, and returns
// the files that drawing touched; withSettings is passed on to filesOfDrawing.
std::vector<std::string> filesOf(const std::string& test, bool withSettings) {
    ExamState& state = *trainer().state;
    confirmSettings(state, test);
    trainer().random.restart();
    drawAndLoad(state, test);
    return filesOfDrawing(state, test, withSettings);
}

// Only drawAndLoad is timed; confirming the settings and restarting the random source are paused
// out of each iteration.
void drawingTrainer(benchmark::State& st, const std::string& test) {
    ExamState& state = *trainer().state;
    std::size_t files = filesOf(test, false).size();
    for (auto _ : st) {
        st.PauseTiming();
        confirmSettings(state, test);
        trainer().random.restart();
        st.ResumeTiming();
        drawAndLoad(state, test);
    }
    st.counters["files"] = static_cast<double>(files);
    failOnMessages(st);
}

// The floor is plain reads of the files one drawing touches, listed once before the loop;
// DoNotOptimize keeps the reads from being dropped.
void plainReads(benchmark::State& st, const std::string& test, bool withSettings) {
    const std::vector<std::string> files = filesOf(test, withSettings);
    for (auto _ : st)
        benchmark::DoNotOptimize(readPlainly(files));
    st.counters["files"] = static_cast<double>(files.size());
}

void okClick(benchmark::State& st, const std::string& test) {
    Trainer& t = trainer();
    // The windows are built once per benchmark call on the shared record. A start screen that
    // fails to open ends the call, with the kept messages as its error.
    WindowRegistry windows(*t.state, HostServices{&t.messages, &t.random, &t.screen});
    if (!windows.openStartScreen()) {
        failOnMessages(st);
        return;
    }
    ExamWalk walk(windows, *t.state);
    for (auto _ : st) {
        // Picking the test and restarting the random source are left out of the time, so each
        // timed part is the OK click alone.
        st.PauseTiming();
        walk.pickTest(kCategory, test);
        t.random.restart();
        st.ResumeTiming();
        walk.clickOk();
        st.PauseTiming();
        // Ending the run and delivering deferred deletes happen with timing paused, so the windows
        // of one click are gone before the next iteration picks a test.
        windows.endTestRun();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        st.ResumeTiming();
    }
    failOnMessages(st);
}

// Collects the median of every benchmark; the tables below say what they mean. A dot on the
// error stream for every repetition shows that the run is moving.
class MedianCollector : public benchmark::BenchmarkReporter {
public:
    // Times per iteration in the unit the benchmark was registered with, milliseconds here.
    struct Times {
        double cpu = 0;
        double real = 0;
    };
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Errors are printed and not stored. A median aggregate is assigned and so replaces
            // any earlier figure. An iteration run is added through emplace only when its name has
            // no entry yet, so with many repetitions the first repetition holds the place until
            // the median arrives.
            if (run.error_occurred)
                std::fprintf(stderr, "\n%s: %s\n", run.benchmark_name().c_str(),
                             run.error_message.c_str());
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = {run.GetAdjustedCPUTime(),
                                                       run.GetAdjustedRealTime()};
            else if (run.run_type == Run::RT_Iteration) {
                // A single repetition has no median of its own; its run stands for one.
                medians.emplace(run.run_name.function_name,
                                Times{run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()});
                // One dot per repetition reported.
                std::fputc('.', stderr);
            }
        }
    }
    void Finalize() override { std::fputc('\n', stderr); }
    // Keyed by the benchmark's name without arguments, e.g. "okclick/trainer".
    std::map<std::string, Times> medians;
};

// A figure with either name missing, for instance one left out by a filter given on the command
// line, prints "(not measured)" instead of a ratio.
void printRatio(const MedianCollector& c, const char* figure, const std::string& measured,
                const std::string& floorName, const char* goal) {
    const auto m = c.medians.find(measured);
    const auto f = c.medians.find(floorName);
    if (m == c.medians.end() || f == c.medians.end()) {
        std::printf("%-58s %s\n", figure, "(not measured)");
        return;
    }
    std::printf("%-58s %6.2fx %6.2fx   %8.2f ms %8.2f ms   %s\n", figure,
                m->second.cpu / f->second.cpu, m->second.real / f->second.real, m->second.cpu,
                f->second.cpu, goal);
}

// An odd count gives the middle value and an even count the mean of the two middle ones, e.g. {1,
// 2, 3, 4} gives 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The click handlers of the exam and results windows, over several whole exams.
void clickHandlers(int exams) {
    // These exams run outside the benchmark library. workExam collects one cost per click, keyed
    // by the click's name, across all exams.
    Trainer& t = trainer();
    WindowRegistry windows(*t.state, HostServices{&t.messages, &t.random, &t.screen});
    if (!windows.openStartScreen())
        return;
    ExamWalk walk(windows, *t.state);
    std::map<std::string, std::vector<ClickCost>> costs;
    for (int e = 0; e < exams; ++e) {
        walk.pickTest(kCategory, testName(kHeadlineTest));
        t.random.restart();
        walk.clickOk();
        walk.workExam(costs, true);
        // Deferred deletes are delivered after each exam, so the windows of one exam do not live
        // on into the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    std::printf("\nClick handlers of the exam and results windows (%d exams of %d questions; "
                "medians, from the press to the windows painted):\n",
                exams, kHeadlineTest.questions);
    std::printf("  %-20s %10s %10s %8s\n", "click", "cpu ms", "wall ms", "clicks");
    std::string slowest;
    // Starting at -1 lets the first click win even with a median of 0 ms. After that, the click
    // with the largest cpu median is kept, with its wall median alongside.
    double slowestCpu = -1;
    double slowestWall = 0;
    // std::map yields the click names in sorted order.
    for (const auto& [name, list] : costs) {
        std::vector<double> cpu, wall;
        for (const ClickCost& c : list) {
            cpu.push_back(c.cpuMs);
            wall.push_back(c.wallMs);
        }
        const double mc = median(cpu);
        std::printf("  %-20s %10.2f %10.2f %8zu\n", name.c_str(), mc, median(wall), list.size());
        if (mc > slowestCpu) {
            slowestCpu = mc;
            slowestWall = median(wall);
            slowest = name;
        }
    }
    std::printf("%-58s %6.2f ms cpu, %.2f ms wall (%s)   goal < 16 ms\n",
                "slowest click handler, exam and results windows", slowestCpu, slowestWall,
                slowest.c_str());
    // Messages are only reported here, not turned into a failure, since no benchmark is running.
    if (!t.messages.shown.isEmpty())
        std::printf("  messages shown during the exams: %s\n",
                    t.messages.shown.join(QStringLiteral(" / ")).toUtf8().constData());
}

} // namespace

int main(int argc, char* argv[]) {
    // The handler is installed before QApplication is made, so messages from its construction also
    // go through quietRaise.
    qInstallMessageHandler(quietRaise);
    QApplication app(argc, argv);
    // Keeps the application from quitting when no window is left between exam runs.
    QApplication::setQuitOnLastWindowClosed(false);

    int exams = 5;
    std::vector<char*> args = {argv[0]};
    // The defaults live in strings that outlive args, since args holds only pointers to their
    // characters. They come before the command-line arguments, which are parsed after them.
    std::string repetitions = "--benchmark_repetitions=15";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string minTime = "--benchmark_min_time=0.1";
    args.push_back(repetitions.data());
    args.push_back(interleave.data());
    args.push_back(minTime.data());
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // --exams=N is taken here and not passed on; e.g. --exams=0 skips the click handlers.
        if (arg.rfind("--exams=", 0) == 0)
            exams = std::stoi(arg.substr(8));
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());

    const std::string headline = testName(kHeadlineTest);
    // The OK click's floor passes withSettings true; the drawing floors below pass false.
    benchmark::RegisterBenchmark("okclick/floor", plainReads, headline, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("okclick/trainer", okClick, headline)
        ->Unit(benchmark::kMillisecond);
    // Each growth shape gets a floor and a trainer figure whose names differ only in the last
    // part, the pair the tables look up.
    for (const TestShape& shape : growthShapes()) {
        const std::string name = testName(shape);
        benchmark::RegisterBenchmark(("drawing/" + name + "/floor").c_str(), plainReads, name,
                                     false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("drawing/" + name + "/trainer").c_str(), drawingTrainer, name)
            ->Unit(benchmark::kMillisecond);
    }

    MedianCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    std::printf("\nFigures measured in one process (medians; ratio on processor time, then on "
                "wall-clock time):\n");
    std::printf("%-58s %7s %7s   %11s %11s   %s\n", "figure", "cpu", "wall", "measured", "floor",
                "goal");
    printRatio(collector, "drawing + points + texts + letters vs plain reads (1500/100)",
               "drawing/" + headline + "/trainer", "drawing/" + headline + "/floor", "<= 1.5x");
    printRatio(collector, "OK click to exam window shown vs plain reads", "okclick/trainer",
               "okclick/floor", "<= 2x");

    std::printf("\nGrowth: drawing + loading against plain reads of the same files\n");
    std::printf("  %-16s %7s %7s %7s %12s %12s\n", "test", "files", "cpu", "wall", "us/file",
                "floor us/file");
    for (const TestShape& shape : growthShapes()) {
        const std::string name = testName(shape);
        const auto m = collector.medians.find("drawing/" + name + "/trainer");
        const auto f = collector.medians.find("drawing/" + name + "/floor");
        if (m == collector.medians.end() || f == collector.medians.end())
            continue;
        // Counting the files means drawing again, after all benchmarks have run, so it adds no
        // measured time.
        const double files = static_cast<double>(filesOf(name, false).size());
        // The medians are in milliseconds, so multiplying by 1e3 and dividing by the file count
        // gives microseconds per file, e.g. 30 ms for 1500 files gives 20 us.
        std::printf("  %-16s %7.0f %6.2fx %6.2fx %12.2f %12.2f\n", name.c_str(), files,
                    m->second.cpu / f->second.cpu, m->second.real / f->second.real,
                    m->second.cpu * 1e3 / files, f->second.cpu * 1e3 / files);
    }

    if (exams > 0)
        clickHandlers(exams);
    return 0;
}
