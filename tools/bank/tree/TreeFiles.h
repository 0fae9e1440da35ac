#pragma once

#include "FileContent.h"
#include "platform/CodePage.h"
#include "platform/MemoryTree.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace examtrainer {
class FolderReplacement;
}

namespace examtrainer::bank {

// Files by their path below a folder, with their bytes. Tree paths use the trees' own form
// ("TestSets\Categories\Primary.txt"); a whole tree is put together here first, so that nothing
// is written unless all of it can be. Figures stay in their files until they are written.
using TreeFiles = std::map<std::string, FileContent>;

// Told what is being done and how far it has come, for a progress line on a terminal.
using Progress = std::function<void(const QString& what, qint64 done, qint64 total)>;

// A name that may stand as one folder or file name inside the tree. Throws BankError, naming
// where, for a name that would leave the data root or that Windows cannot hold.
const std::string& checkedName(const std::string& name, const std::string& where);

// Writes every file below folder, making the folders they need. The names in the paths are in the
// code page given, and the host's names UTF-8. Throws HostWriteError.
void writeFilesInto(const TreeFiles& files, const QString& folder, CodePage page,
                    const Progress& progress = {});

// Gives every file of the folder from, but the paths left out (relative to from, with "/"
// between names), a second name in the folder to (or a copy where the file system has no second
// names); a link stays a link. Nothing is ever written in place, so an old and a new folder can
// share their files until the old one goes. Throws HostWriteError.
void shareFolder(const QString& from, const QString& to, const std::set<QString>& leftOut);

// Replaces the folder target as a whole (FolderReplacement) with what fill writes into the
// replacement's new folder; fill returns false to leave the target as it was. A non-empty target
// that holds none of the marker names is refused, so that a slip of the command line cannot
// replace an unrelated folder. Throws BankError, in one line saying what failed, with the target
// left as it was: a full disk, a read-only folder, a file where a folder should be.
bool replaceFolder(const QString& target, const QStringList& markers,
                   const std::function<bool(FolderReplacement&)>& fill);

// Writes the files as the folder target, replacing what was there. The folder is written beside
// it first and only then swapped in.
void writeFolder(const TreeFiles& files, const QString& target, const QStringList& markers,
                 CodePage page, const Progress& progress = {});

// The files as a tree served from memory (see ServedFromMemory), every one read into it.
MemoryTree memoryTree(const TreeFiles& files);

// The folders that mark a folder as a data tree, which a build may replace.
QStringList treeMarkers();

// A data tree: the tree markers mark an earlier one.
void writeTreeFiles(const TreeFiles& files, const QString& hostRoot, CodePage page,
                    const Progress& progress = {});

} // namespace examtrainer::bank
