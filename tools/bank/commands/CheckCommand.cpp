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
        CommandLine parser({json, drawings, seed});
        if (const std::optional<ArgumentFault> fault = parser.parse(arguments)) {
            // A bad value before the fault is the first one.
            if (const std::optional<int> status = valueErrorBefore(arguments, fault->at))
                return *status;
            if (fault->kind == ArgumentFault::Kind::UnknownOption)
                return usageError("check takes options and one data root");
            return usageError(fault->option == QLatin1String("--seed") ? kSeedError
                                                                       : kDrawingsError);
        }
        // A second data root before a bad value is the first fault.
        if (const std::optional<qsizetype> second = secondRoot(arguments)) {
            if (const std::optional<int> status = valueErrorBefore(arguments, *second))
                return *status;
            return usageError("check takes options and one data root");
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
        // An empty root leaves the place for the next.
        QStringList roots = parser.positional();
        roots.removeAll(QString());
        if (roots.isEmpty() || roots.first().isEmpty())
            return usageError("check takes a data root");
        return check(roots.first(), options, parser.isSet(json));
    }

private:
    // The usage error of the first bad value of --seed or --drawings before the argument at
    // `end`, reported; nothing when there is none.
    static std::optional<int> valueErrorBefore(const QStringList& arguments, qsizetype end) {
        for (qsizetype i = 0; i < end; ++i) {
            const QString& option = arguments[i];
            if (option != QLatin1String("--seed") && option != QLatin1String("--drawings"))
                continue;
            bool ok = false;
            const qulonglong value = i + 1 < arguments.size() ? arguments[++i].toULongLong(&ok) : 0;
            if (option == QLatin1String("--seed") && !ok)
                return usageError(kSeedError);
            if (option == QLatin1String("--drawings") && (!ok || value < 1 || value > 100000))
                return usageError(kDrawingsError);
        }
        return std::nullopt;
    }

    // Where a second data root stands among the arguments, when one does.
    static std::optional<qsizetype> secondRoot(const QStringList& arguments) {
        bool haveRoot = false;
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            const QString& argument = arguments[i];
            if (argument == QLatin1String("--seed") || argument == QLatin1String("--drawings"))
                ++i;
            else if (argument.startsWith(QLatin1String("--")) && argument.size() > 2)
                continue;
            else if (haveRoot)
                return i;
            else
                haveRoot = !argument.isEmpty();
        }
        return std::nullopt;
    }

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
