/*
 * Turns the import command's arguments into an ImportRequest and runs importBank with a progress
 * line on standard error. readInterchangeArguments has already refused unknown options, a missing
 * --bank and an unknown format word. So run checks only the count of positionals and the values of
 * --points, --level and --code-page. Each refusal returns a usage status before any file is read.
 */
#include "BankImport.h"
#include "Command.h"
#include "InterchangeArguments.h"
#include "ProgressLine.h"

namespace examtrainer::bank {
namespace {

// The questions of a learning platform's file added to a source folder as one bank. Exits 1
// when the import would add an error to what the check finds, and writes nothing then.
class ImportCommand : public Command {
public:
    QString name() const override { return QStringLiteral("import"); }

    int run(const QStringList& arguments) const override {
        const QCommandLineOption points(QStringLiteral("points"), QString(), QStringLiteral("N"));
        const QCommandLineOption level(QStringLiteral("level"), QString(), QStringLiteral("LEVEL"));
        const QCommandLineOption replace(QStringLiteral("replace"));
        const QCommandLineOption codePage(QStringLiteral("code-page"), QString(),
                                          QStringLiteral("N"));
        CommandLine parser({bankOption(), points, level, replace, codePage});
        if (const std::optional<int> status = readInterchangeArguments(parser, name(), arguments))
            return *status;
        const QStringList positional = parser.positional();
        if (positional.size() != 3)
            return usageError("import takes a format, a file and a source folder");
        ImportRequest request;
        // The dereference rests on readInterchangeArguments, which refuses a first positional that
        // names no format; with three positionals the first is always there.
        request.format = *interchangeFormatNamed(positional[0]);
        request.file = positional[1];
        request.source = positional[2];
        request.bank = parser.value(bankOption());
        request.replace = parser.isSet(replace);
        if (parser.isSet(points)) {
            // pointsText trims the text, reads a double and takes only whole values from 1 to
            // 32767, giving them back as an integer string: " 3.0 " becomes "3", while "2.5" or
            // "0" give nothing.
            const std::optional<QString> text = pointsText(parser.value(points));
            if (!text)
                return usageError("import: --points takes a whole number from 1 to 32767");
            request.points = *text;
        }
        if (parser.isSet(level)) {
            request.level = levelNamed(parser.value(level));
            if (!request.level)
                return usageError("import: --level takes High, Medium or Low");
        }
        if (parser.isSet(codePage)) {
            bool number = false;
            // Text that is no integer leaves number false, so codePage ends empty and gets the
            // same usage error as a number codePageNumbered does not give.
            const int value = parser.value(codePage).trimmed().toInt(&number);
            request.codePage = number ? examtrainer::codePageNumbered(value) : std::nullopt;
            if (!request.codePage)
                return usageError("import: --code-page takes " +
                                  examtrainer::codePageNumbers().toStdString());
        }
        return import(request);
    }

private:
    static int import(ImportRequest request) {
        ImportOutcome outcome;
        ProgressLine line;
        request.progress = line.reporter();
        try {
            outcome = importBank(request);
        } catch (const ImportUsageError& error) {
            // The progress text is erased before any message, so the message does not begin in the
            // middle of it.
            line.clear();
            return usageError(std::string("import: ") + error.what());
        } catch (const BankError&) {
            line.clear();
            throw;
        }
        line.clear();
        printLines(outcome.lines);
        // Status 1 covers both a file with nothing importable and an import refused for the errors
        // it would add.
        return outcome.written ? 0 : 1;
    }
};

} // namespace

const Command& importCommand() {
    static const ImportCommand command;
    return command;
}

} // namespace examtrainer::bank
