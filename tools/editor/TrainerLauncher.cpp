/*
 * Finds the trainer program and a cache folder for trial trees. launch then writes a single test's
 * tree into that folder and starts the trainer detached, with its data root set to the folder. The
 * program passed to launch is normally what trainerProgram returned, which is empty when no
 * trainer is found.
 */
#include "TrainerLauncher.h"

#include "BankError.h"
#include "DrawPrediction.h"
#include "TreeBuilder.h"
#include "TreeFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace examtrainer::editor {

QString TrainerLauncher::trainerProgram() {
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/examtrainer");
    // isExecutable is also false when no such file exists, which falls through to the search path;
    // findExecutable returns an empty string when that fails too.
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStandardPaths::findExecutable(QStringLiteral("examtrainer"));
}

QString TrainerLauncher::trialTree() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/trial/Com");
}

void TrainerLauncher::launch(const bank::DataSource& source, const std::string& category,
                             const std::string& test, const QString& program,
                             const QString& folder) {
    if (program.isEmpty())
        throw bank::BankError("the trainer (examtrainer) is neither beside the editor nor on the "
                              "search path");
    // The tree is written in full, in the source's code page, before the trainer is started, so a
    // failed write throws and starts nothing.
    bank::writeTreeFiles(bank::buildTreeFiles(bank::testSetPart(source, category, test, true)),
                         folder, codePageOf(source));
    QProcess trainer;
    trainer.setProgram(program);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("EXAMTRAINER_DATA_ROOT"),
                       QFileInfo(folder).absoluteFilePath());
    trainer.setProcessEnvironment(environment);
    // The working folder is the tree's parent: for .../trial/Com it is .../trial.
    trainer.setWorkingDirectory(QFileInfo(folder).absolutePath());
    // Started detached, the trainer outlives this QProcess object and the editor.
    if (!trainer.startDetached())
        throw bank::BankError(program.toStdString() + " cannot be started");
}

} // namespace examtrainer::editor
