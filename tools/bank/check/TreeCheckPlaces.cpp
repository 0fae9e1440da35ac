// Where the data paths lead on the host, and their letter case.
#include "TreeChecker.h"

namespace examtrainer::bank::checking {

// The path under the data root that people find the data path at: the host's names where
// the trainer's mapping finds them, the asked names where it does not.
QString TreeChecker::where(const std::string& dataPath) const {
    const std::optional<QString> host = mapDataPath(dataPath);
    QString path;
    if (host && host->startsWith(root_ + QLatin1Char('/'))) {
        path = host->mid(root_.size() + 1);
    } else {
        // The asked names come from the data, where a damaged list may hold a name of
        // megabytes.
        QStringList names = q(tree::belowRoot(dataPath)).split(QLatin1Char('\\'));
        for (QString& name : names)
            name = shortened(name, kLongestShownName);
        path = names.join(QLatin1Char('/'));
    }
    if (!dataPath.empty() && dataPath.back() == '\\' && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// Looks the data path up as the trainer does. A name that the trainer finds only because
// letter case is ignored is reported where it lies: on a host that matches names exactly it
// would be missing.
Presence TreeChecker::locate(const std::string& dataPath, bool folder) {
    if (inMemory_ && !folder) {
        if (!exactHostPath(dataPath))
            return Presence::OutsideRoot;
        return dataFileExists(dataPath) ? Presence::Present : Presence::Missing;
    }
    const std::optional<QString> host = mapDataPath(dataPath);
    if (!host)
        return Presence::OutsideRoot;
    reportCaseOnlyNames(dataPath, *host, folder);
    const QFileInfo info(*host);
    return (folder ? info.isDir() : info.isFile()) ? Presence::Present : Presence::Missing;
}

void TreeChecker::reportCaseOnlyNames(const std::string& dataPath, const QString& host,
                                      bool folder) {
    if (!host.startsWith(root_ + QLatin1Char('/')))
        return;
    static const QRegularExpression separator(QStringLiteral("[\\\\/]"));
    QStringList asked;
    for (const QString& name : q(tree::belowRoot(dataPath)).split(separator)) {
        if (!name.isEmpty() && name != QLatin1String("."))
            asked << name;
    }
    const QStringList found = host.mid(root_.size() + 1).split(QLatin1Char('/'));
    if (asked.size() != found.size())
        return;
    QString path;
    for (qsizetype k = 0; k < found.size(); ++k) {
        path += (k == 0 ? QString() : QStringLiteral("/")) + found[k];
        if (asked[k] == found[k] || !QFileInfo::exists(root_ + QLatin1Char('/') + path))
            continue;
        const bool isFolder = folder || k + 1 < found.size();
        // A bank's folders are asked for by the links, which are reported instead.
        if (isFolder && linkedFolders_.count(path + QLatin1Char('/')))
            continue;
        report_.warning(path + (isFolder ? QStringLiteral("/") : QString()),
                        QStringLiteral("The trainer asks for \"%1\", which matches this name "
                                       "only where letter case is ignored.")
                            .arg(asked[k]));
    }
}

} // namespace examtrainer::bank::checking
