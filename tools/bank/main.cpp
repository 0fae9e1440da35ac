#include "BankError.h"
#include "BankExport.h"
#include "BankImport.h"
#include "DrawSimulation.h"
#include "SourceJson.h"
#include "TreeBuilder.h"
#include "TreeCheck.h"
#include "TreeFiles.h"
#include "TreeReader.h"
#include "platform/FolderReplacement.h"
#include "platform/Terminal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>

using namespace examtrainer::bank;

namespace {

const char* const kUsage =
    "Usage: examtrainer-bank COMMAND ARGUMENTS\n"
    "\n"
    "Commands:\n"
    "  build SOURCE DATAROOT    write the whole data tree described by the readable source\n"
    "                           folder SOURCE into DATAROOT (the folder that C:\\Com\\ stands\n"
    "                           for), replacing the tree that was there\n"
    "  export DATAROOT SOURCE   read the data tree at DATAROOT back into a readable source\n"
    "                           folder, with the texts deciphered and the figures unmasked;\n"
    "                           the tree itself is only read\n"
    "  check [--json] [--drawings N] [--seed N] DATAROOT\n"
    "                           report every fault of the data tree at DATAROOT that would\n"
    "                           break, cut short or silently change a test, one line per\n"
    "                           fault, sorted by file; draws each test N times (200) to see\n"
    "                           how its drawings end, from seed N (1), and its levels again\n"
    "                           to name the linked questions never or seldom drawn; the\n"
    "                           summary goes to standard error, --json gives one JSON\n"
    "                           document instead; exit status 0 when nothing is found, 1\n"
    "                           when anything is, 2 when the tree cannot be read; the tree\n"
    "                           itself is only read\n"
    "  import FORMAT FILE SOURCE --bank NAME [--points N] [--level LEVEL] [--replace]\n"
    "         [--code-page N]\n"
    "                           add the questions of a question file of a learning platform\n"
    "                           (FORMAT moodle, gift or aiken) to the readable source folder\n"
    "                           SOURCE as the bank NAME, numbered in file order from 1; a\n"
    "                           question a bank cannot hold is skipped with a line saying why;\n"
    "                           --points (1) and --level (High, Medium or Low) stand in for\n"
    "                           what the file does not give; --replace replaces a bank of that\n"
    "                           name; the bank is checked as though a test linked it and the\n"
    "                           test sets that link its name checked again, and the source is\n"
    "                           written only when the import adds no error to what the check\n"
    "                           finds; --code-page gives the Windows code page (1250, 1251,\n"
    "                           1252, 1253, 1254 or 1257) of a new source, whose texts are 1252\n"
    "                           without it; an existing source keeps its own\n"
    "  export-as FORMAT SOURCE --bank NAME FILE\n"
    "                           write the bank NAME of the source folder SOURCE into FILE as\n"
    "                           Moodle XML, GIFT or Aiken (FORMAT moodle, gift or aiken), with\n"
    "                           its figures where the format holds pictures\n"
    "  --help                   show this text\n"
    "  --version                show the version\n"
    "\n"
    "SOURCE holds catalogue.json (the code page, categories, tests, settings, links, the\n"
    "disabled list), banks/*.json (one per question bank) and figures/*.jpg.\n";

// A line on standard error that rewrites itself in place, which only a terminal shows as meant;
// elsewhere nothing is printed. At most ten times a second, so that printing costs nothing.
class ProgressLine {
public:
    ProgressLine() : shown_(examtrainer::standardErrorIsTerminal()) { clock_.start(); }
    ~ProgressLine() { clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    Progress reporter() {
        if (!shown_)
            return {};
        return [this](const QString& what, qint64 done, qint64 total) {
            if (what == what_ && done != total && clock_.elapsed() < 100)
                return;
            what_ = what;
            clock_.restart();
            const QByteArray text = what.toUtf8();
            if (total > 0)
                std::fprintf(stderr, "\r\033[K%s: %lld of %lld", text.constData(),
                             static_cast<long long>(done), static_cast<long long>(total));
            else
                std::fprintf(stderr, "\r\033[K%s...", text.constData());
            printed_ = true;
        };
    }

    void clear() {
        if (printed_)
            std::fputs("\r\033[K", stderr);
        printed_ = false;
    }

private:
    bool shown_;
    bool printed_ = false;
    QString what_;
    QElapsedTimer clock_;
};

// The test sets the source lists, by category and name.
std::vector<std::pair<std::string, std::string>> testSetsOf(const DataSource& source) {
    std::vector<std::pair<std::string, std::string>> testSets;
    for (const CategorySource& category : source.categories) {
        if (category.tests) {
            for (const TestSetSource& test : *category.tests)
                testSets.emplace_back(category.name, test.name);
        }
    }
    return testSets;
}

// One line for each test set that drawing it does not always give a test; check tells why.
void warnOfUndrawnTestSets(const std::vector<DrawingSummary>& summaries, const QString& root) {
    for (const DrawingSummary& summary : summaries) {
        if (summary.endings.empty())
            continue;
        const auto most =
            std::max_element(summary.endings.begin(), summary.endings.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        const int tried = std::max(summary.drawings, most->second);
        const bool never = summary.sizes.empty();
        const QString line =
            QStringLiteral("examtrainer-bank: build: warning: the test \"%1\" of \"%2\" %3: %4 "
                           "of %5 drawings %6; examtrainer-bank check %7 says why\n")
                .arg(summary.test, summary.category,
                     QLatin1String(never ? "cannot be drawn" : "cannot always be drawn"))
                .arg(most->second)
                .arg(tried)
                .arg(most->first, root);
        std::fputs(line.toUtf8().constData(), stderr);
    }
}

// The reason alone: the whole usage would bury it.
int usageError(const std::string& message) {
    std::fprintf(stderr,
                 "examtrainer-bank: %s\nTry 'examtrainer-bank --help' for more information.\n",
                 message.c_str());
    return 2;
}

// The check command: the findings on standard output, the summary and a progress line for a
// person on standard error.
int check(const QStringList& args) {
    CheckOptions options;
    bool json = false;
    QString root;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--json")) {
            json = true;
        } else if (arg == QLatin1String("--drawings") || arg == QLatin1String("--seed")) {
            bool ok = false;
            const qulonglong value = i + 1 < args.size() ? args[i + 1].toULongLong(&ok) : 0;
            if (!ok || (arg == QLatin1String("--drawings") && (value < 1 || value > 100000)))
                return usageError(arg == QLatin1String("--seed")
                                      ? "check: --seed takes a whole number"
                                      : "check: --drawings takes a number from 1 to 100000");
            ++i;
            if (arg == QLatin1String("--seed"))
                options.seed = value;
            else
                options.drawings = static_cast<int>(value);
        } else if (arg.startsWith(QLatin1String("--")) || !root.isEmpty()) {
            return usageError("check takes options and one data root");
        } else {
            root = arg;
        }
    }
    if (root.isEmpty())
        return usageError("check takes a data root");

    ProgressLine line;
    if (const Progress progress = line.reporter()) {
        options.progress = [progress](const QString& testSet, int done, int total) {
            progress(QStringLiteral("Checking %1").arg(testSet), done, total);
        };
    }
    CheckReport report;
    try {
        report = checkTree(root, options);
    } catch (const BankError& error) {
        line.clear();
        std::fprintf(stderr, "examtrainer-bank: check: %s\n", error.what());
        return 2;
    }
    line.clear();
    if (json) {
        std::fputs(report.json().constData(), stdout);
    } else {
        std::fputs(report.lines().toUtf8().constData(), stdout);
        std::fflush(stdout);
        std::fputs(report.summary().toUtf8().constData(), stderr);
    }
    return report.exitStatus();
}

// The arguments of import and export-as: the options wherever they stand, the rest in order.
struct InterchangeArguments {
    QStringList positional;
    std::optional<QString> bank;
    std::optional<QString> points;
    std::optional<QString> level;
    std::optional<QString> codePage;
    bool replace = false;
};

// Nothing, with the usage error already reported, when the arguments do not fit the command.
std::optional<InterchangeArguments> interchangeArguments(const QString& command,
                                                         const QStringList& args,
                                                         const QStringList& options, int& status) {
    const std::string name = command.toStdString();
    InterchangeArguments parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--replace") && options.contains(arg)) {
            parsed.replace = true;
        } else if (options.contains(arg)) {
            if (i + 1 >= args.size()) {
                status = usageError(name + ": " + arg.toStdString() + " takes a value");
                return std::nullopt;
            }
            const QString value = args[++i];
            (arg == QLatin1String("--bank")        ? parsed.bank
             : arg == QLatin1String("--points")    ? parsed.points
             : arg == QLatin1String("--code-page") ? parsed.codePage
                                                   : parsed.level) = value;
        } else if (arg.startsWith(QLatin1String("--"))) {
            status = usageError(name + ": unknown option '" + arg.toStdString() + "'");
            return std::nullopt;
        } else {
            parsed.positional << arg;
        }
    }
    if (!parsed.bank) {
        status = usageError(name + " needs --bank NAME");
        return std::nullopt;
    }
    if (!parsed.positional.isEmpty() && !interchangeFormatNamed(parsed.positional.first())) {
        status = usageError(name + ": unknown format '" + parsed.positional.first().toStdString() +
                            "'; give moodle, gift or aiken");
        return std::nullopt;
    }
    return parsed;
}

void printLines(const QStringList& lines) {
    for (const QString& line : lines)
        std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

int importCommand(const QStringList& args) {
    int status = 0;
    const std::optional<InterchangeArguments> parsed =
        interchangeArguments(QStringLiteral("import"), args,
                             {"--bank", "--points", "--level", "--replace", "--code-page"}, status);
    if (!parsed)
        return status;
    if (parsed->positional.size() != 3)
        return usageError("import takes a format, a file and a source folder");
    ImportRequest request;
    request.format = *interchangeFormatNamed(parsed->positional[0]);
    request.file = parsed->positional[1];
    request.source = parsed->positional[2];
    request.bank = *parsed->bank;
    request.replace = parsed->replace;
    if (parsed->points) {
        const std::optional<QString> points = pointsText(*parsed->points);
        if (!points)
            return usageError("import: --points takes a whole number from 1 to 32767");
        request.points = *points;
    }
    if (parsed->level) {
        request.level = levelNamed(*parsed->level);
        if (!request.level)
            return usageError("import: --level takes High, Medium or Low");
    }
    if (parsed->codePage) {
        bool number = false;
        const int value = parsed->codePage->trimmed().toInt(&number);
        request.codePage = number ? examtrainer::codePageNumbered(value) : std::nullopt;
        if (!request.codePage)
            return usageError("import: --code-page takes " +
                              examtrainer::codePageNumbers().toStdString());
    }
    ImportOutcome outcome;
    ProgressLine line;
    request.progress = line.reporter();
    try {
        outcome = importBank(request);
    } catch (const ImportUsageError& error) {
        line.clear();
        return usageError(std::string("import: ") + error.what());
    } catch (const BankError&) {
        line.clear();
        throw;
    }
    line.clear();
    printLines(outcome.lines);
    return outcome.written ? 0 : 1;
}

int exportAsCommand(const QStringList& args) {
    int status = 0;
    const std::optional<InterchangeArguments> parsed =
        interchangeArguments(QStringLiteral("export-as"), args, {"--bank"}, status);
    if (!parsed)
        return status;
    if (parsed->positional.size() != 3)
        return usageError("export-as takes a format, a source folder and a file");
    ExportRequest request;
    request.format = *interchangeFormatNamed(parsed->positional[0]);
    request.source = parsed->positional[1];
    request.file = parsed->positional[2];
    request.bank = *parsed->bank;
    const ExportOutcome outcome = exportBank(request);
    printLines(outcome.lines);
    return outcome.written ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Past a file size limit a write fails, and is reported, rather than ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usageError("no command given");
    const QString command = args.first();
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == QLatin1String("--version")) {
        std::puts("examtrainer-bank " EXAMTRAINER_VERSION);
        return 0;
    }
    try {
        if (command == QLatin1String("build")) {
            if (args.size() != 3)
                return usageError("build takes a source folder and a data root");
            ProgressLine line;
            const Progress progress = line.reporter();
            std::vector<std::pair<std::string, std::string>> testSets;
            replaceFolder(args[2], treeMarkers(), [&](examtrainer::FolderReplacement& replacement) {
                const DataSource source = readSource(args[1]);
                testSets = testSetsOf(source);
                writeFilesInto(buildTreeFiles(source), replacement.newFolder(), codePageOf(source),
                               progress);
                return true;
            });
            if (progress)
                progress(QStringLiteral("Drawing the test sets"), 0, 0);
            const auto summaries = drawTestSets(args[2], testSets, 20, 1);
            line.clear();
            warnOfUndrawnTestSets(summaries, args[2]);
            return 0;
        }
        if (command == QLatin1String("check"))
            return check(args.mid(1));
        if (command == QLatin1String("import"))
            return importCommand(args.mid(1));
        if (command == QLatin1String("export-as"))
            return exportAsCommand(args.mid(1));
        if (command == QLatin1String("export")) {
            if (args.size() != 3)
                return usageError("export takes a data root and a source folder");
            ProgressLine line;
            const Progress progress = line.reporter();
            replaceFolder(args[2], {QStringLiteral("catalogue.json")},
                          [&](examtrainer::FolderReplacement& replacement) {
                              const DataSource tree = readTree(args[1], progress);
                              writeFilesInto(sourceFiles(tree), replacement.newFolder(),
                                             codePageOf(tree), progress);
                              return true;
                          });
            return 0;
        }
    } catch (const BankError& error) {
        std::fprintf(stderr, "examtrainer-bank: %s\n", error.what());
        return 1;
    }
    return usageError("unknown command '" + command.toStdString() + "'");
}
