/*
 * Runs the export-as command: the shared interchange reader handles the arguments first, then the
 * three positional words give the format, source folder and output file, which go to exportBank
 * together with the bank option, and the outcome's lines are printed.
 */
#include "BankExport.h"
#include "Command.h"
#include "InterchangeArguments.h"

namespace examtrainer::bank {
namespace {

// One bank of a source folder written in the format of a learning platform.
class ExportAsCommand : public Command {
public:
    QString name() const override { return QStringLiteral("export-as"); }

    int run(const QStringList& arguments) const override {
        CommandLine parser({bankOption()});
        // Any status this gives ends the command with that status.
        if (const std::optional<int> status = readInterchangeArguments(parser, name(), arguments))
            return *status;
        const QStringList positional = parser.positional();
        if (positional.size() != 3)
            return usageError("export-as takes a format, a source folder and a file");
        ExportRequest request;
        request.format = *interchangeFormatNamed(positional[0]);
        request.source = positional[1];
        request.file = positional[2];
        request.bank = parser.value(bankOption());
        const ExportOutcome outcome = exportBank(request);
        printLines(outcome.lines);
        // Status 1 when nothing was written, following the Command convention that the reason is
        // already printed.
        return outcome.written ? 0 : 1;
    }
};

} // namespace

const Command& exportAsCommand() {
    static const ExportAsCommand command;
    return command;
}

} // namespace examtrainer::bank
