/*
 * Checks names for the tree and writes a finished TreeFiles map to disk. writeTreeFiles goes
 * through writeFolder to replaceFolder. There, writeFilesInto fills a fresh folder beside the
 * target, and only then is that folder swapped in for the old one. copyFolder copies a folder
 * entry by entry and keeps links as links.
 */
#include "TreeFiles.h"

#include "BankError.h"
#include "platform/AnsiText.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace examtrainer::bank {

// Example: "Unit 3." is refused for its trailing point and "a/b" for its slash; bytes of 0x80 and
// above pass, because names are code page text.
const std::string& checkedName(const std::string& name, const std::string& where) {
    if (name.empty())
        throw BankError(where + ": the name is empty");
    if (name == "." || name == "..")
        throw BankError(where + ": the name \"" + name + "\" would leave the data root");
    for (char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || std::string("\\/:*?\"<>|").find(c) != std::string::npos)
            throw BankError(where + ": the name \"" + name +
                            "\" holds a character that a file name cannot (or that would leave "
                            "the data root)");
    }
    // Windows drops a trailing blank or point from a file name, so such a name would not name the
    // file actually written.
    if (name.back() == ' ' || name.back() == '.')
        throw BankError(where + ": the name \"" + name + "\" ends in a blank or a point");
    return name;
}

namespace {

QString hostRelative(const std::string& treePath, CodePage page) {
    QString path = fromAnsi(treePath, page);
    // Tree paths separate names with backslashes, while Qt paths take slashes on every host.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

void writeOne(const QString& path, const std::string& bytes) {
    // The parent folders are made first; opening with Truncate replaces any earlier file, and a
    // short write counts as a failure.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()))
        throw BankError(path.toStdString() + ": cannot be written");
}

} // namespace

void writeFilesInto(const TreeFiles& files, const QString& folder, CodePage page) {
    for (const auto& [path, bytes] : files)
        writeOne(folder + QLatin1Char('/') + hostRelative(path, page), bytes);
}

void copyFolder(const QString& from, const QString& to, const std::set<QString>& leftOut) {
    const QDir root(QFileInfo(from).absoluteFilePath());
    // Hidden and system entries are copied too; without FollowSymlinks a linked folder is not
    // walked into, only recreated as a link.
    QDirIterator it(root.path(),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = root.relativeFilePath(path);
        // leftOut is matched against the whole relative path of each entry.
        if (leftOut.count(relative))
            continue;
        const QString target = to + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(target).absolutePath());
        bool copied = true;
        if (info.isSymLink())
            copied = QFile::link(info.symLinkTarget(), target);
        else if (info.isDir())
            copied = QDir().mkpath(target);
        else
            copied = QFile::copy(path, target);
        if (!copied)
            throw BankError(path.toStdString() + ": cannot be copied");
    }
}

void replaceFolder(const QString& target, const QStringList& markers,
                   const std::function<void(const QString& folder)>& fill) {
    // A target reached through a link is replaced where it lies, and the link kept: moving the
    // link aside and removing it recursively would empty the folder it points to.
    const QFileInfo link(target);
    const QFileInfo info(link.isSymLink() ? link.symLinkTarget() : target);
    const QString absolute = info.absoluteFilePath();
    if (info.exists() && !info.isDir())
        throw BankError(absolute.toStdString() + " exists and is not a folder");
    // An empty or missing target may always be replaced; a non-empty one only when one of the
    // markers is present in it.
    if (info.isDir() && !QDir(absolute).isEmpty()) {
        bool ours = false;
        for (const QString& marker : markers)
            ours = ours || QFileInfo::exists(absolute + QLatin1Char('/') + marker);
        if (!ours)
            throw BankError(absolute.toStdString() +
                            " holds something the tool did not write; it is left alone");
    }

    // The process id keeps two runs from sharing the build and old folders; for example, target
    // /d/tree in process 4242 is built in /d/tree.building.4242.
    const QString suffix = QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
    const QString building = absolute + QStringLiteral(".building") + suffix;
    const QString old = absolute + QStringLiteral(".old") + suffix;
    // Clears a build folder that a failed earlier run with the same process id left behind.
    QDir(building).removeRecursively();
    try {
        QDir().mkpath(building);
        fill(building);
    } catch (...) {
        QDir(building).removeRecursively();
        throw;
    }

    QDir().mkpath(QFileInfo(absolute).absolutePath());
    // The old folder is moved aside, not deleted, so that a failed move of the new one can put it
    // back.
    if (info.exists() && !QDir().rename(absolute, old)) {
        QDir(building).removeRecursively();
        throw BankError(absolute.toStdString() + ": the old folder cannot be moved aside");
    }
    if (!QDir().rename(building, absolute)) {
        QDir().rename(old, absolute);
        QDir(building).removeRecursively();
        throw BankError(absolute.toStdString() + ": the new folder cannot be moved into place");
    }
    QDir(old).removeRecursively();
}

void writeFolder(const TreeFiles& files, const QString& target, const QStringList& markers,
                 CodePage page) {
    replaceFolder(target, markers,
                  [&](const QString& folder) { writeFilesInto(files, folder, page); });
}

void writeTreeFiles(const TreeFiles& files, const QString& hostRoot, CodePage page) {
    writeFolder(files, hostRoot, {QStringLiteral("TestSets"), QStringLiteral("QuestionSet")}, page);
}

} // namespace examtrainer::bank
