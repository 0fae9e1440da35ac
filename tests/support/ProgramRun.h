#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace examtrainer::testing {

// How a run of a program of ours ended, and what it printed.
struct ProgramRun {
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
};

// How a program is run: with environment settings, a limit on the size of the files it may
// write (through prlimit), or killed after a time.
struct RunConditions {
    QStringList environment;
    qint64 fileSizeLimit = 0;
    int killAfterMs = -1;
};

inline ProgramRun runProgram(const QString& program, const QStringList& arguments,
                             const RunConditions& how = {}) {
    QProcess process;
    if (!how.environment.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& setting : how.environment)
            environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
        process.setProcessEnvironment(environment);
    }
    if (how.fileSizeLimit > 0)
        process.start("prlimit",
                      QStringList{"--fsize=" + QString::number(how.fileSizeLimit), "--", program} +
                          arguments);
    else
        process.start(program, arguments);
    process.waitForStarted();
    if (how.killAfterMs >= 0 && !process.waitForFinished(how.killAfterMs))
        process.kill();
    process.waitForFinished(120000);
    return {process.exitCode(), process.exitStatus() == QProcess::CrashExit,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace examtrainer::testing
