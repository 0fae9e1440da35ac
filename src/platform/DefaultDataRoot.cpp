#include "DefaultDataRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Where an install puts the sample tree, relative to where it puts the program.
#ifndef EXAMTRAINER_INSTALLED_DATA_ROOT
#define EXAMTRAINER_INSTALLED_DATA_ROOT "../share/examtrainer/Com"
#endif

namespace examtrainer {

QString sampleTreeBeside(const QString& programFolder) {
    const QDir folder(programFolder);
    const QString installed =
        QDir::cleanPath(folder.absoluteFilePath(QStringLiteral(EXAMTRAINER_INSTALLED_DATA_ROOT)));
    if (QFileInfo(installed).isDir())
        return installed;
    const QString built = QDir::cleanPath(folder.absoluteFilePath(QStringLiteral("data/Com")));
    if (QFileInfo(built).isDir())
        return built;
    return installed;
}

QString defaultDataRootFolder() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:/Com");
#else
    // Without an application object there is no program folder to go by; the working folder
    // is the best guess left.
    if (!QCoreApplication::instance())
        return sampleTreeBeside(QDir::currentPath());
    return sampleTreeBeside(QCoreApplication::applicationDirPath());
#endif
}

} // namespace examtrainer
