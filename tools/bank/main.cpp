/*
 * Entry point of the bank tool. It answers help and version itself, hands the remaining arguments
 * to the command named by the first word, and turns a BankError from that command into a message
 * on standard error with exit status 1.
 */
#include "BankError.h"
#include "Command.h"

#include <QCoreApplication>
#include <QStringList>
#include <csignal>
#include <cstdio>

using namespace examtrainer::bank;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Past a file size limit a write fails, and is reported, rather than ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // The first argument is the program itself, so only the words after it count.
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usageError("no command given");
    const QString word = args.first();
    if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (word == QLatin1String("--version")) {
        std::puts("examtrainer-bank " EXAMTRAINER_VERSION);
        return 0;
    }
    const Command* command = commandNamed(word);
    if (!command)
        return usageError("unknown command '" + word.toStdString() + "'");
    try {
        // The command sees its own arguments only, without its name.
        return command->run(args.mid(1));
    } catch (const BankError& error) {
        std::fprintf(stderr, "examtrainer-bank: %s\n", error.what());
        return 1;
    }
}
