// Start-up and peak memory, measured on whole processes: the trainer's start (process start to
// the start screen painted and idle) and a whole exam (also with the review of one question), each
// against a bare Qt program showing one empty window. The probes run in turn, round after round, so
// that both meet the same load; the figures are medians over the rounds.
//
//   bench_process ROUNDS BARE_PROBE TRAINER_PROBE TEST_NAME

#include "support/ExecCommand.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct ProcessRun {
    double readyWallMs = 0; // from fork to "ready" on the probe's standard output
    double readyCpuMs = 0;  // processor time the probe had used by then, as it reports
    double peakRssMiB = 0;  // maximum resident set size over the whole process
    bool ok = false;
};

ProcessRun runProbe(const std::vector<std::string>& command) {
    ProcessRun run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        examtrainer::bench::execCommand(command);
    }
    close(out[1]);
    alarm(120); // a probe that hangs ends the measurement instead of the machine's patience
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1) {
        if (c == '\n') {
            if (line.rfind("ready ", 0) == 0) {
                run.readyWallMs = std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - start)
                                      .count();
                run.readyCpuMs = std::atof(line.c_str() + 6) / 1000.0;
                run.ok = true;
            }
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    alarm(0);
    run.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.ok = run.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void onAlarm(int) {
    const char message[] = "bench_process: a probe did not finish within two minutes\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    _exit(3);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s ROUNDS BARE_PROBE TRAINER_PROBE TEST_NAME\n", argv[0]);
        return 2;
    }
    std::signal(SIGALRM, onAlarm);
    const int rounds = std::atoi(argv[1]);
    const std::vector<std::string> bare = {argv[2]};
    const std::vector<std::string> bareText = {argv[2], "--text"};
    const std::vector<std::string> start = {argv[3]};
    const std::vector<std::string> exam = {argv[3], "--exam", argv[4]};
    const std::vector<std::string> review = {argv[3], "--exam", argv[4], "--review"};

    std::vector<double> bareCpu, bareWall, bareRss, startCpu, startWall, startRss, examRss,
        reviewRss, textCpu, textRss;
    for (int r = 0; r < rounds; ++r) {
        // Alternate which probe goes first, so that neither always follows the other.
        const std::vector<const std::vector<std::string>*> order =
            r % 2 ? std::vector<const std::vector<std::string>*>{&start, &review, &bareText, &bare,
                                                                 &exam}
                  : std::vector<const std::vector<std::string>*>{&bare, &exam, &bareText, &start,
                                                                 &review};
        for (const auto* command : order) {
            const ProcessRun run = runProbe(*command);
            if (!run.ok) {
                std::fprintf(stderr, "bench_process: %s failed\n", (*command)[0].c_str());
                return 1;
            }
            if (command == &bare) {
                bareCpu.push_back(run.readyCpuMs);
                bareWall.push_back(run.readyWallMs);
                bareRss.push_back(run.peakRssMiB);
            } else if (command == &start) {
                startCpu.push_back(run.readyCpuMs);
                startWall.push_back(run.readyWallMs);
                startRss.push_back(run.peakRssMiB);
            } else if (command == &bareText) {
                textCpu.push_back(run.readyCpuMs);
                textRss.push_back(run.peakRssMiB);
            } else if (command == &exam) {
                examRss.push_back(run.peakRssMiB);
            } else {
                reviewRss.push_back(run.peakRssMiB);
            }
        }
    }

    std::printf("\nFigures measured on whole processes (%d rounds, medians):\n", rounds);
    std::printf("%-58s %7s %7s   %11s %11s   %s\n", "figure", "cpu", "wall", "trainer", "bare",
                "goal");
    std::printf("%-58s %6.2fx %6.2fx   %8.1f ms %8.1f ms   <= 1.5x\n",
                "start-up: process start to start screen painted and idle",
                median(startCpu) / median(bareCpu), median(startWall) / median(bareWall),
                median(startCpu), median(bareCpu));
    std::printf("%-58s %15.2fx   %7.1f MiB %7.1f MiB   <= 1.5x\n",
                "peak resident memory through a whole exam", median(examRss) / median(bareRss),
                median(examRss), median(bareRss));
    std::printf("%-58s %15.2fx   %7.1f MiB %7.1f MiB\n",
                "  (the same, with the review of one question)",
                median(reviewRss) / median(bareRss), median(reviewRss), median(bareRss));
    std::printf("%-58s %15.2fx   %7.1f MiB %7.1f MiB\n", "  (peak resident memory at start-up)",
                median(startRss) / median(bareRss), median(startRss), median(bareRss));
    std::printf("  start-up wall-clock medians: trainer %.1f ms, bare %.1f ms\n", median(startWall),
                median(bareWall));
    // Not a goal: where the floor stands once it draws a text, as every program that shows words
    // must.
    std::printf("  against a bare window showing one line of text (%.1f ms, %.1f MiB): start-up "
                "%.2fx, peak memory %.2fx\n",
                median(textCpu), median(textRss), median(startCpu) / median(textCpu),
                median(examRss) / median(textRss));
    return 0;
}
