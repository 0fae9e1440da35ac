#include "Command.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace examtrainer::bank {

const Command* commandNamed(const QString& name) {
    const std::array<const Command*, 5> commands{&buildCommand(), &exportCommand(), &checkCommand(),
                                                 &importCommand(), &exportAsCommand()};
    for (const Command* command : commands) {
        if (command->name() == name)
            return command;
    }
    return nullptr;
}

int usageError(const std::string& message) {
    std::fprintf(stderr,
                 "examtrainer-bank: %s\nTry 'examtrainer-bank --help' for more information.\n",
                 message.c_str());
    return 2;
}

namespace {

// Marks an argument the parser would otherwise take for an option. An argument that starts with
// the mark already is marked again, so that taking one mark off always gives it back.
const QChar kShield(u'\x01');

bool isLongOption(const QString& argument) {
    return argument.startsWith(QLatin1String("--")) && argument.size() > 2;
}

QString shielded(const QString& argument, bool optionsTaken) {
    const bool option = optionsTaken && isLongOption(argument);
    if ((argument.startsWith(QLatin1Char('-')) && !option) || argument.startsWith(kShield))
        return kShield + argument;
    return argument;
}

QString unshielded(const QString& argument) {
    return argument.startsWith(kShield) ? argument.mid(1) : argument;
}

QStringList unshielded(QStringList arguments) {
    for (QString& argument : arguments)
        argument = unshielded(argument);
    return arguments;
}

} // namespace

CommandLine::CommandLine(const QList<QCommandLineOption>& options, bool optionsTaken)
    : options_(options), optionsTaken_(optionsTaken) {
    parser_.addOptions(options);
}

std::optional<ArgumentFault> CommandLine::parse(const QStringList& arguments) {
    std::optional<ArgumentFault> fault = parseMarked(arguments);
    if (!optionsTaken_)
        return fault;
    // A lone "--" is an option the tool does not know, unless it is an option's value.
    for (qsizetype i = 0; i < (fault ? fault->at : arguments.size()); ++i) {
        const QCommandLineOption* before =
            i > 0 && isLongOption(arguments[i - 1]) && !arguments[i - 1].contains(QLatin1Char('='))
                ? optionNamed(arguments[i - 1].mid(2))
                : nullptr;
        const bool value = before && !before->valueName().isEmpty();
        if (arguments[i] == QLatin1String("--") && !value)
            return ArgumentFault{ArgumentFault::Kind::UnknownOption, arguments[i], i};
    }
    return fault;
}

std::optional<ArgumentFault> CommandLine::parseMarked(const QStringList& arguments) {
    // The parser takes the first argument for the program's name.
    QStringList marked{QStringLiteral("examtrainer-bank")};
    for (const QString& argument : arguments)
        marked << shielded(argument, optionsTaken_);
    if (parser_.parse(marked))
        return std::nullopt;
    const QStringList unknown = parser_.unknownOptionNames();
    if (unknown.isEmpty()) {
        // A switch given a value ("--json=1") is no option the tool knows.
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            const QCommandLineOption* option =
                arguments[i].startsWith(QLatin1String("--")) &&
                        arguments[i].contains(QLatin1Char('='))
                    ? optionNamed(arguments[i].section(QLatin1Char('='), 0, 0).mid(2))
                    : nullptr;
            if (option && option->valueName().isEmpty())
                return ArgumentFault{ArgumentFault::Kind::UnknownOption, arguments[i], i};
        }
        // A value can only be missing after the last argument.
        return ArgumentFault{ArgumentFault::Kind::MissingValue, arguments.last(),
                             arguments.size() - 1};
    }
    // The first unknown option, named as the user wrote it.
    const QString option = QStringLiteral("--") + unknown.first();
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == option || arguments[i].startsWith(option + QLatin1Char('=')))
            return ArgumentFault{ArgumentFault::Kind::UnknownOption, arguments[i], i};
    }
    return ArgumentFault{ArgumentFault::Kind::UnknownOption, option, 0};
}

const QCommandLineOption* CommandLine::optionNamed(const QString& name) const {
    const auto it = std::find_if(options_.begin(), options_.end(),
                                 [&](const auto& option) { return option.names().contains(name); });
    return it == options_.end() ? nullptr : &*it;
}

QStringList CommandLine::positional() const {
    return unshielded(parser_.positionalArguments());
}

bool CommandLine::isSet(const QCommandLineOption& option) const {
    return parser_.isSet(option);
}

QString CommandLine::value(const QCommandLineOption& option) const {
    return unshielded(parser_.value(option));
}

QStringList CommandLine::values(const QCommandLineOption& option) const {
    return unshielded(parser_.values(option));
}

void printLines(const QStringList& lines) {
    for (const QString& line : lines)
        std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace examtrainer::bank
