#pragma once

#include "platform/CodePage.h"

#include <QString>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace examtrainer::bank {

// Files by their path below a folder, with their bytes. Tree paths use the trees' own form
// ("TestSets\Categories\Primary.txt"); a whole tree is put together here first, so that nothing
// is written unless all of it can be.
using TreeFiles = std::map<std::string, std::string>;

// A name that may stand as one folder or file name inside the tree. Throws BankError, naming
// where, for a name that would leave the data root or that Windows cannot hold.
const std::string& checkedName(const std::string& name, const std::string& where);

// Writes every file below folder, making the folders they need. The names in the paths are in the
// code page given, and the host's names UTF-8.
void writeFilesInto(const TreeFiles& files, const QString& folder, CodePage page);

// Copies the folder from into the folder to, everything but the paths left out (relative to
// from, with "/" between names); a link stays a link. Throws BankError naming what cannot be
// copied.
void copyFolder(const QString& from, const QString& to, const std::set<QString>& leftOut);

// Replaces the folder target with the one that fill writes into the empty folder it is handed,
// beside target; only once fill has returned is it moved into place, and the old folder with
// it out of the way. A fill that throws leaves target as it was. A non-empty target that holds
// none of the marker names is refused, so that a slip of the command line cannot replace an
// unrelated folder.
void replaceFolder(const QString& target, const QStringList& markers,
                   const std::function<void(const QString& folder)>& fill);

// Writes the files as the folder target, replacing what was there. The folder is written beside
// it first and only then moved into place. A non-empty target that holds none of the marker
// names is refused, so that a slip of the command line cannot replace an unrelated folder.
void writeFolder(const TreeFiles& files, const QString& target, const QStringList& markers,
                 CodePage page);

// A data tree: TestSets or QuestionSet mark an earlier one.
void writeTreeFiles(const TreeFiles& files, const QString& hostRoot, CodePage page);

} // namespace examtrainer::bank
