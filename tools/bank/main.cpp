#include "BankError.h"
#include "BankExport.h"
#include "BankImport.h"
#include "SourceJson.h"
#include "TreeBuilder.h"
#include "TreeCheck.h"
#include "TreeFiles.h"
#include "TreeReader.h"
#include "platform/Terminal.h"

#include <QCoreApplication>
#include <QStringList>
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
    "                           how its drawings end, from seed N (1); the summary goes to\n"
    "                           standard error, --json gives one JSON document instead; exit\n"
    "                           status 0 when nothing is found, 1 when anything is, 2 when\n"
    "                           the tree cannot be read; the tree itself is only read\n"
    "  import FORMAT FILE SOURCE --bank NAME [--points N] [--level LEVEL] [--replace]\n"
    "         [--code-page N]\n"
    "                           add the questions of a question file of a learning platform\n"
    "                           (FORMAT moodle, gift or aiken) to the readable source folder\n"
    "                           SOURCE as the bank NAME, numbered in file order from 1; a\n"
    "                           question a bank cannot hold is skipped with a line saying why;\n"
    "                           --points (1) and --level (High, Medium or Low) stand in for\n"
    "                           what the file does not give; --replace replaces a bank of that\n"
    "                           name; the bank is checked as though a test linked it and the\n"
    "                           whole source checked again, and the source is written only\n"
    "                           when the import adds no error to what the check finds;\n"
    "                           --code-page gives the Windows code page (1250, 1251, 1252,\n"
    "                           1253, 1254 or 1257) of a new source, whose texts are 1252\n"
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

    // The progress line rewrites itself in place, which only a terminal shows as meant.
    const bool terminal = examtrainer::standardErrorIsTerminal();
    if (terminal) {
        options.progress = [](const QString& testSet, int done, int total) {
            if (done % 10 == 0 || done == total)
                std::fprintf(stderr, "\r\033[KDrawing %s: %d of %d", testSet.toUtf8().constData(),
                             done, total);
        };
    }
    CheckReport report;
    try {
        report = checkTree(root, options);
    } catch (const BankError& error) {
        if (terminal)
            std::fputs("\r\033[K", stderr);
        std::fprintf(stderr, "examtrainer-bank: check: %s\n", error.what());
        return 2;
    }
    if (terminal)
        std::fputs("\r\033[K", stderr);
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
    try {
        outcome = importBank(request);
    } catch (const ImportUsageError& error) {
        return usageError(std::string("import: ") + error.what());
    }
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
            writeTree(readSource(args[1]), args[2]);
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
            writeSource(readTree(args[1]), args[2]);
            return 0;
        }
    } catch (const BankError& error) {
        std::fprintf(stderr, "examtrainer-bank: %s\n", error.what());
        return 1;
    }
    return usageError("unknown command '" + command.toStdString() + "'");
}
