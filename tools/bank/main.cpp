#include "BankError.h"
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
    "  --help                   show this text\n"
    "  --version                show the version\n"
    "\n"
    "SOURCE holds catalogue.json (categories, tests, settings, links, the disabled list),\n"
    "banks/*.json (one per question bank) and figures/*.jpg.\n";

int usageError(const std::string& message) {
    std::fprintf(stderr, "examtrainer-bank: %s\n\n%s", message.c_str(), kUsage);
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
            writeTreeFiles(buildTreeFiles(readSource(args[1])), args[2]);
            return 0;
        }
        if (command == QLatin1String("check"))
            return check(args.mid(1));
        if (command == QLatin1String("export")) {
            if (args.size() != 3)
                return usageError("export takes a data root and a source folder");
            writeFolder(sourceFiles(readTree(args[1])), args[2],
                        {QStringLiteral("catalogue.json")});
            return 0;
        }
    } catch (const BankError& error) {
        std::fprintf(stderr, "examtrainer-bank: %s\n", error.what());
        return 1;
    }
    return usageError("unknown command '" + command.toStdString() + "'");
}
