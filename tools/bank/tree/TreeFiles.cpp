/*
 * Checks names for use inside a data tree and writes a whole tree of files to disk by replacing a
 * folder in one step. writeTreeFiles calls writeFolder, which calls replaceFolder. replaceFolder
 * refuses a non-empty target that holds none of the marker names, lets a fill callback write into
 * the replacement's new folder, and commits only if the fill returns true. writeFilesInto is the
 * fill used here: it makes each parent folder once, then writes each file's content. A
 * HostWriteError raised inside replaceFolder becomes a one-line BankError built by failureLine.
 * shareFolder recreates another folder's subfolders and hands each other entry to linkNewFile, and
 * memoryTree copies the files' bytes into a MemoryTree instead.
 */
#include "TreeFiles.h"

#include "BankError.h"
#include "platform/AnsiText.h"
#include "platform/FolderReplacement.h"
#include "platform/HostFiles.h"
#include "platform/TreeMap.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <set>

namespace examtrainer::bank {

// Checks run in a fixed order: empty, the two dot names, each byte, then the last character. The
// first failure throws, and a name that passes is returned unchanged. For example, "Tests." passes
// the byte loop but fails on its final point.
const std::string& checkedName(const std::string& name, const std::string& where) {
    if (name.empty())
        throw BankError(where + ": the name is empty");
    if (name == "." || name == "..")
        throw BankError(where + ": the name \"" + name + "\" would leave the data root");
    for (char c : name) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes below 0x20 are control characters, and the listed characters are path separators
        // or characters Windows names reject. The cast to unsigned char matters: code-page letters
        // above 0x7F would otherwise compare as negative and be refused.
        if (b < 0x20 || std::string("\\/:*?\"<>|").find(c) != std::string::npos)
            throw BankError(where + ": the name \"" + name +
                            "\" holds a character that a file name cannot (or that would leave "
                            "the data root)");
    }
    if (name.back() == ' ' || name.back() == '.')
        throw BankError(where + ": the name \"" + name + "\" ends in a blank or a point");
    return name;
}

namespace {

// Decodes the path from the tree's code page and turns its backslashes into the host's slashes, so
// "TestSets\Categories\Primary.txt" becomes "TestSets/Categories/Primary.txt".
QString hostRelative(const std::string& treePath, CodePage page) {
    QString path = fromAnsi(treePath, page);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

// One line for the person who asked: the folder, what failed, and that nothing was lost.
std::string failureLine(const HostWriteError& error, const QString& target) {
    // The target as an absolute, cleaned path, following a symbolic link so that the line names
    // the folder actually written.
    const QFileInfo info(target);
    const QString absolute =
        QDir::cleanPath(info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath());
    const QString place = QFile::decodeName(QByteArray::fromStdString(error.path()));
    // The failing path counts as part of the target if it is the target itself, lies below it, or
    // starts with the sibling prefix "." + target name + ".examtrainer-". Only a failure anywhere
    // else has its own path added to the line.
    const QString hidden = QFileInfo(absolute).absolutePath() + QStringLiteral("/.") +
                           QFileInfo(absolute).fileName() + QStringLiteral(".examtrainer-");
    const bool elsewhere =
        place != absolute && !place.startsWith(hidden) && !place.startsWith(absolute + '/');
    QString line = absolute + QStringLiteral(" cannot be written: ");
    if (elsewhere)
        line += place + QStringLiteral(": ");
    line += QString::fromStdString(error.reason());
    // For any failure but InUse, the line ends by saying whether the target still exists untouched
    // or was never made.
    if (error.failure() != WriteFailure::InUse)
        line += QFileInfo::exists(absolute) ? QStringLiteral("; it is left as it was")
                                            : QStringLiteral("; nothing is made");
    return line.toStdString();
}

} // namespace

void writeFilesInto(const TreeFiles& files, const QString& folder, CodePage page,
                    const Progress& progress) {
    // Both the root and each relative path go through QFile::encodeName, so every path handed on
    // is a host byte string.
    const std::string root = QFile::encodeName(folder).toStdString();
    // Each folder is made once, however many files it holds.
    std::set<std::string> made;
    const auto total = static_cast<qint64>(files.size());
    qint64 done = 0;
    for (const auto& [path, content] : files) {
        const std::string relative = QFile::encodeName(hostRelative(path, page)).toStdString();
        // Visits each slash in the relative path, so "A/B/c.txt" makes "A" and then "A/B" before
        // the file is written. Shorter prefixes come first, so a parent always exists before its
        // child.
        for (std::size_t slash = relative.find('/'); slash != std::string::npos;
             slash = relative.find('/', slash + 1)) {
            if (made.insert(relative.substr(0, slash)).second)
                makeFolder(root + '/' + relative.substr(0, slash));
        }
        content.writeTo(root + '/' + relative);
        // Progress is reported every 256 files and once at the last one, so 600 files report at
        // 256, 512 and 600.
        if (progress && (++done % 256 == 0 || done == total))
            progress(QStringLiteral("Writing files"), done, total);
    }
}

void shareFolder(const QString& from, const QString& to, const std::set<QString>& leftOut) {
    const QDir root(QFileInfo(from).absoluteFilePath());
    // Walks every entry below from recursively, hidden and system entries included. Links are not
    // followed, so a link to a folder is not descended.
    QDirIterator it(root.path(),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        // Only an exact left-out path is skipped; entries below a left-out folder are still
        // visited.
        if (leftOut.count(relative))
            continue;
        const std::string target =
            QFile::encodeName(to + QLatin1Char('/') + relative).toStdString();
        const QFileInfo info = it.fileInfo();
        // A real folder is made again in to. A file, or a link even when it points to a folder, is
        // passed to linkNewFile.
        if (info.isDir() && !info.isSymLink())
            makeFolder(target);
        else
            linkNewFile(QFile::encodeName(path).toStdString(), target);
    }
}

bool replaceFolder(const QString& target, const QStringList& markers,
                   const std::function<bool(FolderReplacement&)>& fill) {
    try {
        FolderReplacement replacement(target);
        const QString& absolute = replacement.target();
        // A missing or empty target may be replaced. A non-empty one may be replaced only if at
        // least one marker name exists directly inside it.
        if (replacement.targetExists() && !QDir(absolute).isEmpty()) {
            bool ours = false;
            for (const QString& marker : markers)
                ours = ours || QFileInfo::exists(absolute + QLatin1Char('/') + marker);
            if (!ours)
                throw BankError(absolute.toStdString() +
                                " holds something the tool did not write; it is left alone");
        }
        // When fill returns false, commit is never reached, so the target is not replaced.
        if (!fill(replacement))
            return false;
        replacement.commit();
        return true;
    } catch (const HostWriteError& error) {
        throw BankError(failureLine(error, target));
    }
}

// Reads every file's bytes into memory, figure files included.
MemoryTree memoryTree(const TreeFiles& files) {
    std::map<std::string, std::string> bytes;
    for (const auto& [path, content] : files)
        bytes.emplace(path, content.bytes());
    return MemoryTree(std::move(bytes));
}

void writeFolder(const TreeFiles& files, const QString& target, const QStringList& markers,
                 CodePage page, const Progress& progress) {
    // The result is dropped because this fill always returns true.
    replaceFolder(target, markers, [&](FolderReplacement& replacement) {
        writeFilesInto(files, replacement.newFolder(), page, progress);
        return true;
    });
}

// A folder holding either the test-sets folder or the question-set folder is taken to be a tree
// written earlier.
QStringList treeMarkers() {
    return {QString::fromLatin1(tree::kTestSetsFolder),
            QString::fromLatin1(tree::kQuestionSetFolder)};
}

void writeTreeFiles(const TreeFiles& files, const QString& hostRoot, CodePage page,
                    const Progress& progress) {
    writeFolder(files, hostRoot, treeMarkers(), page, progress);
}

} // namespace examtrainer::bank
