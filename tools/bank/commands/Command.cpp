#include "Command.h"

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

std::optional<ArgumentFault> parseArguments(QCommandLineParser& parser,
                                            const QStringList& arguments) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The parser takes the first argument for the program's name.
    if (parser.parse(QStringList{QStringLiteral("examtrainer-bank")} + arguments))
        return std::nullopt;
    const QStringList unknown = parser.unknownOptionNames();
    if (unknown.isEmpty()) {
        // A value can only be missing after the last argument.
        return ArgumentFault{ArgumentFault::Kind::MissingValue, arguments.last()};
    }
    // Named as the user wrote it, dashes and all.
    for (const QString& argument : arguments) {
        const QString option = argument.section(QLatin1Char('='), 0, 0);
        QString name = option;
        while (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        if (name == unknown.first() && option.startsWith(QLatin1Char('-')))
            return ArgumentFault{ArgumentFault::Kind::UnknownOption, option};
    }
    return ArgumentFault{ArgumentFault::Kind::UnknownOption,
                         QStringLiteral("--") + unknown.first()};
}

void printLines(const QStringList& lines) {
    for (const QString& line : lines)
        std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace examtrainer::bank
