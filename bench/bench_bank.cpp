// The bank tool on a school's whole bank: build, check, export and import, each against the
// floor of writing or reading the same files in a plain loop, measured side by side in one run,
// and the growth from a quarter of the bank to the whole.
//
//   bench_bank ROUNDS TOOL WRITE_SOURCE WORK
//
// WRITE_SOURCE is the program that writes the bank's source; WORK an empty folder for the runs.

#include "support/ExecCommand.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Times of one measured run. peakMiB is filled only by run, from the child's resource usage; for
// the in-process floors from measured it stays 0.
struct Time {
    double cpu = 0;  // seconds of processor time, user and system
    double wall = 0; // seconds
    double peakMiB = 0;
};

// Turns a timeval from rusage into seconds, e.g. 2 s and 500000 us give 2.5.
double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// Runs the command to its end, its output thrown away.
Time run(const std::vector<std::string>& command) {
    // The clock starts before fork, so the wall time covers starting the child process as well as
    // the command's work.
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    // In the child, standard output and error are pointed at /dev/null before the command replaces
    // the process image.
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        examtrainer::bench::execCommand(command);
    }
    int status = 0;
    rusage usage{};
    // wait4 both reaps the child and returns that child's own resource usage, so cpu and peak
    // memory belong to the command alone, not to this bench.
    wait4(child, &status, 0, &usage);
    Time time;
    time.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    time.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // ru_maxrss is counted in KiB on Linux, so dividing by 1024 gives MiB.
    time.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // An exit status of 0 or 1 counts as a finished run. A status of 2 or more, or an end by
    // signal, stops the whole bench with status 1, so no figure is ever kept from a failed
    // command.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        std::fprintf(stderr, "bench_bank: %s %s failed\n", command[0].c_str(),
                     command.size() > 1 ? command[1].c_str() : "");
        std::exit(1);
    }
    return time;
}

// Goes through run, so a failing rm also ends the bench; its time is thrown away.
void removeTree(const std::string& path) {
    run({"/bin/rm", "-rf", path});
}

// Every file below folder, by its path below it.
void listFiles(const std::string& folder, const std::string& below,
               std::vector<std::string>& files) {
    // folder is the root and below the path under it, "" at the top, so every collected path
    // begins with a slash, e.g. "/a/b.txt". A folder that cannot be opened adds nothing.
    DIR* dir = opendir((folder + below).c_str());
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string relative = below + "/" + name;
        struct stat status {};
        // lstat does not follow links, so a link to a folder is listed as a file and never walked
        // into.
        lstat((folder + relative).c_str(), &status);
        // The recursion lists a folder's files depth first, so the files of one folder lie next to
        // each other in the list.
        if (S_ISDIR(status.st_mode))
            listFiles(folder, relative, files);
        else
            files.push_back(relative);
    }
    closedir(dir);
}

// Processor time of this whole process, user and system, in seconds with nanosecond resolution.
double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Times work inside this process: processor time and wall time around the call, with peak memory
// left at 0.
template <typename Work> Time measured(Work work) {
    const double cpu = processSeconds();
    const auto start = std::chrono::steady_clock::now();
    work();
    return {processSeconds() - cpu,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0};
}

// The floor of reading a tree: open, read to the end and close every file once.
Time readFloor(const std::string& folder) {
    // The listing runs before measured, so only the opens, reads and closes are timed.
    std::vector<std::string> files;
    listFiles(folder, "", files);
    // One 64 KiB buffer, static to keep it off the stack; its contents are never looked at.
    static char buffer[1 << 16];
    return measured([&] {
        for (const std::string& file : files) {
            const int fd = open((folder + file).c_str(), O_RDONLY | O_CLOEXEC);
            while (read(fd, buffer, sizeof buffer) > 0) {
            }
            close(fd);
        }
    });
}

// The floor of writing a tree: the same files with the same bytes, each folder made once, each
// file created, written and closed, and the file system synced once at the end, as the tool
// syncs it before it swaps the tree in.
Time writeFloor(const std::string& from, const std::string& to) {
    // Every file is read into memory before the clock starts, so the timed part only makes folders
    // and files and writes bytes already held.
    std::vector<std::string> files;
    listFiles(from, "", files);
    std::vector<std::string> bytes;
    for (const std::string& file : files) {
        std::string content;
        const int fd = open((from + file).c_str(), O_RDONLY | O_CLOEXEC);
        char buffer[1 << 16];
        ssize_t n = 0;
        while ((n = read(fd, buffer, sizeof buffer)) > 0)
            content.append(buffer, static_cast<std::size_t>(n));
        close(fd);
        bytes.push_back(std::move(content));
    }
    // Clears what a previous round left, so mkdir and O_EXCL create everything anew.
    removeTree(to);
    return measured([&] {
        mkdir(to.c_str(), 0755);
        std::vector<std::string> made;
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string& file = files[i];
            // The search starts at 1 to skip the leading slash. For "/a/b/c.txt" the slashes at 2
            // and 4 give the parents "/a" and then "/a/b", each made before the file itself.
            for (std::size_t slash = file.find('/', 1); slash != std::string::npos;
                 slash = file.find('/', slash + 1)) {
                const std::string folder = file.substr(0, slash);
                // made is searched from its end because files of one folder follow each other, so
                // the folder needed is most often the one made last.
                if (std::find(made.rbegin(), made.rend(), folder) == made.rend()) {
                    mkdir((to + folder).c_str(), 0755);
                    made.push_back(folder);
                }
            }
            const int fd = open((to + file).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (write(fd, bytes[i].data(), bytes[i].size()) < 0)
                std::perror("write");
            close(fd);
        }
        // syncfs flushes the whole file system holding the target, once, after all files are
        // written.
        const int fd = open(to.c_str(), O_RDONLY | O_DIRECTORY);
        syncfs(fd);
        close(fd);
    });
}

// Sorts its own copy. An odd count gives the middle value and an even count the mean of the two
// middle ones, e.g. {4, 1, 3, 2} gives 2.5; an empty list gives 0.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The cpu and wall times of one figure over the rounds; c() and w() give their medians.
struct Series {
    std::vector<double> cpu, wall;
    void add(const Time& t) {
        cpu.push_back(t.cpu);
        wall.push_back(t.wall);
    }
    double c() const { return median(cpu); }
    double w() const { return median(wall); }
};

void line(const char* figure, const Series& tool, const Series& floor, const char* goal) {
    // Ratios are tool over floor, cpu then wall, followed by both cpu medians in seconds and the
    // goal text.
    std::printf("%-52s %6.2fx %6.2fx   %7.2f s %7.2f s   %s\n", figure, tool.c() / floor.c(),
                tool.w() / floor.w(), tool.c(), floor.c(), goal);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s ROUNDS TOOL WRITE_SOURCE WORK\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const std::string tool = argv[2];
    const std::string writeSource = argv[3];
    const std::string work = argv[4];

    // A quarter of the bank and the whole, figures of 16 KiB; Moodle files to import.
    const int parts[] = {4, 1};
    // Counts of questions at each size, index for index with parts: 3752 for the quarter and
    // 15008, four times as many, for the whole.
    const int questions[] = {3752, 15008};
    // Each source and its built tree are made once, outside the rounds. The trees are the fixed
    // input for check, export and both floors.
    for (const int p : parts) {
        const std::string source = work + "/source" + std::to_string(p);
        run({writeSource, source, std::to_string(p), "16"});
        run({tool, "build", source, work + "/tree" + std::to_string(p)});
    }
    for (const int count : {200, 1250, 5000})
        run({writeSource, "--moodle", work + "/m" + std::to_string(count) + ".xml",
             std::to_string(count)});

    // The arrays are indexed like parts: [0] is the quarter and [1] the whole bank.
    Series build[2], buildFloor[2], check[2], readFloors[2], exportRun, importRun[2], importEmpty,
        importFull;
    for (int r = 0; r < rounds; ++r) {
        for (int s = 0; s < 2; ++s) {
            const std::string p = std::to_string(parts[s]);
            const std::string tree = work + "/tree" + p;
            const std::string built = work + "/built" + p;
            // Turn about, so that neither always follows the other.
            if (r % 2 == 0) {
                build[s].add(run({tool, "build", work + "/source" + p, built}));
                buildFloor[s].add(writeFloor(tree, work + "/floor" + p));
            } else {
                buildFloor[s].add(writeFloor(tree, work + "/floor" + p));
                build[s].add(run({tool, "build", work + "/source" + p, built}));
            }
            // Both outputs are removed after each round, so the next build and the next floor
            // write into folders that do not exist.
            removeTree(built);
            removeTree(work + "/floor" + p);
            // The read floor and check run on the tree built before the rounds, not on this
            // round's output.
            readFloors[s].add(readFloor(tree));
            check[s].add(run({tool, "check", tree}));
            // Export is timed on the whole bank only.
            if (s == 1) {
                exportRun.add(run({tool, "export", tree, work + "/exported"}));
                removeTree(work + "/exported");
            }
        }
        for (int i = 0; i < 2; ++i) {
            // Index 0 imports 1,250 questions and index 1 imports 5,000, the pair the growth line
            // compares.
            const std::string count = i == 0 ? "1250" : "5000";
            importRun[i].add(run({tool, "import", "moodle", work + "/m" + count + ".xml",
                                  work + "/empty", "--bank", "Imported"}));
            // The target is removed after every import, so each import starts from a folder that
            // does not exist.
            removeTree(work + "/empty");
        }
        importEmpty.add(run(
            {tool, "import", "moodle", work + "/m200.xml", work + "/empty", "--bank", "Imported"}));
        removeTree(work + "/empty");
        // The copy of the whole source goes through run, but its time is thrown away; only the
        // import into the copy is kept.
        run({"/bin/cp", "-r", work + "/source1", work + "/full"});
        importFull.add(run(
            {tool, "import", "moodle", work + "/m200.xml", work + "/full", "--bank", "Imported"}));
        removeTree(work + "/full");
    }

    std::printf("\nThe bank tool on a school's whole bank (15,008 questions, 3,000 figures, 42 "
                "test sets; %d rounds, medians):\n",
                rounds);
    std::printf("%-52s %7s %7s   %9s %9s   %s\n", "figure", "cpu", "wall", "tool", "floor", "goal");
    // These lines compare the whole bank against its floor; the quarter lines that follow have no
    // goal.
    line("build vs writing the same files (and one sync)", build[1], buildFloor[1], "<= 2x");
    line("check (200 drawings) vs reading the tree once", check[1], readFloors[1], "<= 10x");
    line("export vs reading the tree once", exportRun, readFloors[1], "<= 5x");
    line("  (build of a quarter of the bank)", build[0], buildFloor[0], "");
    line("  (check of a quarter of the bank)", check[0], readFloors[0], "");
    // Time per question at the whole size against a quarter.
    const auto growth = [](const Series& whole, const Series& quarter, double n1, double n4,
                           bool cpu) {
        // Time per question at the whole size over time per question at the quarter. E.g. a check
        // of 1 s for 3752 questions and 4 s for 15008 gives 1.0, while 2.0 would mean each
        // question costs twice as much in the larger bank.
        return ((cpu ? whole.c() : whole.w()) / n1) / ((cpu ? quarter.c() : quarter.w()) / n4);
    };
    // The empty string, padded to 18 places, fills the tool and floor columns.
    std::printf("%-52s %6.2fx %6.2fx   %18s   <= 2x\n",
                "check: time per question, whole bank vs a quarter",
                growth(check[1], check[0], questions[1], questions[0], true),
                growth(check[1], check[0], questions[1], questions[0], false), "");
    std::printf("%-52s %6.2fx %6.2fx   %18s\n", "build: time per question, whole bank vs a quarter",
                growth(build[1], build[0], questions[1], questions[0], true),
                growth(build[1], build[0], questions[1], questions[0], false), "");
    // Unlike the check and build growth lines, this one also prints the cpu medians of both import
    // sizes, 5,000 first.
    std::printf("%-52s %6.2fx %6.2fx   %7.2f s %7.2f s   <= 2x\n",
                "import of 5,000 Moodle questions, per question vs 1,250",
                growth(importRun[1], importRun[0], 5000, 1250, true),
                growth(importRun[1], importRun[0], 5000, 1250, false), importRun[1].c(),
                importRun[0].c());
    line("import of 200 questions into the whole bank vs empty", importFull, importEmpty, "<= 10x");

    // Peak memory with figures of 120 KiB, 352 MiB in all.
    const std::string big = work + "/bigsource";
    // One whole bank with larger figures is built and exported once, outside the rounds; only peak
    // memory is reported from it.
    run({writeSource, big, "1", "120"});
    const Time bigBuild = run({tool, "build", big, work + "/bigtree"});
    const Time bigExport = run({tool, "export", work + "/bigtree", work + "/bigexport"});
    std::printf("%-52s %15.0f MiB   < 300 MB\n", "build, peak memory with 352 MiB of figures",
                bigBuild.peakMiB);
    std::printf("%-52s %15.0f MiB   < 300 MB\n", "export, peak memory with 352 MiB of figures",
                bigExport.peakMiB);
    return 0;
}
