#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace examtrainer::bank {

// One command of the tool: the word that names it, and running it on the arguments after that
// word. The exit status is 0 when it did its work, 1 when it could not (the reason on standard
// error) and 2 for a usage error.
class Command {
public:
    Command() = default;
    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    virtual QString name() const = 0;
    virtual int run(const QStringList& arguments) const = 0;
};

// The command the word names, or none.
const Command* commandNamed(const QString& name);

// The text --help shows.
std::string usage();

// Reports a usage error (the reason alone: the whole usage would bury it) and gives its status.
int usageError(const std::string& message);

// What stops a command's arguments from being read: an option the command does not know, or
// one that ends the arguments without its value; `option` is the argument as the user wrote it
// and `at` its place among the arguments.
struct ArgumentFault {
    enum class Kind { UnknownOption, MissingValue };
    Kind kind;
    QString option;
    qsizetype at;
};

// The arguments after the command's word, read by QCommandLineParser with the command's
// options. Only long options are the tool's: a word with a single dash ("-", "-x") stays an
// argument, as it always has, hidden from the parser behind a mark it does not take for an
// option, and a lone "--" is an unknown option. A command that takes no options takes every
// word, dashes and all, for an argument.
class CommandLine {
public:
    explicit CommandLine(const QList<QCommandLineOption>& options = {}, bool optionsTaken = true);

    std::optional<ArgumentFault> parse(const QStringList& arguments);

    QStringList positional() const;
    bool isSet(const QCommandLineOption& option) const;
    QString value(const QCommandLineOption& option) const;
    QStringList values(const QCommandLineOption& option) const;
    // The options given, in order, an option given twice twice.
    QStringList optionNames() const { return parser_.optionNames(); }

private:
    std::optional<ArgumentFault> parseMarked(const QStringList& arguments);
    // The command's option of that name (without its dashes); none when it has none.
    const QCommandLineOption* optionNamed(const QString& name) const;

    QList<QCommandLineOption> options_;
    bool optionsTaken_;
    QCommandLineParser parser_;
};

// Prints each line on standard output.
void printLines(const QStringList& lines);

// The commands, one unit each.
const Command& buildCommand();
const Command& exportCommand();
const Command& checkCommand();
const Command& importCommand();
const Command& exportAsCommand();

} // namespace examtrainer::bank
