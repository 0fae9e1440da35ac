/*
 * Checks what import and export-as share before either looks at its own options: the parse, the
 * --bank option and the format word. Each failure is reported through usageError and its status
 * returned. An empty optional means the caller may go on.
 */
#include "InterchangeArguments.h"

#include "Command.h"
#include "Interchange.h"

namespace examtrainer::bank {

QCommandLineOption bankOption() {
    return QCommandLineOption(QStringLiteral("bank"), QString(), QStringLiteral("NAME"));
}

std::optional<int> readInterchangeArguments(CommandLine& parser, const QString& command,
                                            const QStringList& arguments) {
    const std::string name = command.toStdString();
    if (const std::optional<ArgumentFault> fault = parser.parse(arguments)) {
        const std::string option = fault->option.toStdString();
        if (fault->kind == ArgumentFault::Kind::MissingValue)
            return usageError(name + ": " + option + " takes a value");
        return usageError(name + ": unknown option '" + option + "'");
    }
    if (!parser.isSet(bankOption()))
        return usageError(name + " needs --bank NAME");
    const QStringList positional = parser.positional();
    // Only the first positional is checked, and only when there is one; how many positionals a
    // command takes is left to the command.
    if (!positional.isEmpty() && !interchangeFormatNamed(positional.first()))
        return usageError(name + ": unknown format '" + positional.first().toStdString() +
                          "'; give " + formatWords().toStdString());
    return std::nullopt;
}

} // namespace examtrainer::bank
