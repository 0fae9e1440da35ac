#include "BankError.h"
#include "Command.h"
#include "ProgressLine.h"
#include "TreeCheck.h"

#include <cstdio>

namespace examtrainer::bank {
namespace {

const char* const kDrawingsError = "check: --drawings takes a number from 1 to 100000";
const char* const kSeedError = "check: --seed takes a whole number";

// Reports every fault of a data tree: the findings on standard output, the summary and a
// progress line for a person on standard error.
class CheckCommand : public Command {
public:
    QString name() const override { return QStringLiteral("check"); }

    int run(const QStringList& arguments) const override {
        const QCommandLineOption json(QStringLiteral("json"));
        const QCommandLineOption drawings(QStringLiteral("drawings"), QString(),
                                          QStringLiteral("N"));
        const QCommandLineOption seed(QStringLiteral("seed"), QString(), QStringLiteral("N"));
        QCommandLineParser parser;
        parser.addOptions({json, drawings, seed});
        if (const std::optional<ArgumentFault> fault = parseArguments(parser, arguments)) {
            if (fault->kind == ArgumentFault::Kind::UnknownOption)
                return usageError("check takes options and one data root");
            return usageError(fault->option == QLatin1String("--seed") ? kSeedError
                                                                       : kDrawingsError);
        }
        CheckOptions options;
        // Every value in the order given, so that the first bad one is the one named; the last
        // of an option given twice counts.
        const QStringList seeds = parser.values(seed);
        const QStringList drawingCounts = parser.values(drawings);
        qsizetype seedsRead = 0;
        qsizetype drawingCountsRead = 0;
        for (const QString& option : parser.optionNames()) {
            bool ok = false;
            if (option == QLatin1String("seed")) {
                options.seed = seeds[seedsRead++].toULongLong(&ok);
                if (!ok)
                    return usageError(kSeedError);
            } else if (option == QLatin1String("drawings")) {
                const qulonglong value = drawingCounts[drawingCountsRead++].toULongLong(&ok);
                if (!ok || value < 1 || value > 100000)
                    return usageError(kDrawingsError);
                options.drawings = static_cast<int>(value);
            }
        }
        const QStringList roots = parser.positionalArguments();
        if (roots.size() > 1)
            return usageError("check takes options and one data root");
        if (roots.isEmpty() || roots.first().isEmpty())
            return usageError("check takes a data root");
        return check(roots.first(), options, parser.isSet(json));
    }

private:
    static int check(const QString& root, CheckOptions options, bool json) {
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
};

} // namespace

const Command& checkCommand() {
    static const CheckCommand command;
    return command;
}

} // namespace examtrainer::bank
