#pragma once

#include "Command.h"

#include <QCommandLineParser>
#include <QStringList>
#include <optional>

namespace examtrainer::bank {

// The option that names the bank, which import and export-as both need.
QCommandLineOption bankOption();

// Reads the arguments of import or export-as into `parser`, which holds the command's options,
// --bank among them: every option known and with its value, --bank given, and the first
// argument a format. The status of the usage error when they do not fit, reported already.
std::optional<int> readInterchangeArguments(CommandLine& parser, const QString& command,
                                            const QStringList& arguments);

} // namespace examtrainer::bank
