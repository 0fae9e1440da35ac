/*
 * Entry points of the tree check. Each overload hands the work to a TreeChecker. The two that take
 * a host folder first require a folder that can be read. checkTree runs the whole tree with the
 * caller's options, and checkQuestions runs only the listed questions of one bank with default
 * options. The in-memory overload skips the folder test: it fills and seals a DataFileMemory from
 * the given files, then runs the checker on a placeholder root.
 */
#include "TreeCheck.h"

#include "BankError.h"
#include "TreeChecker.h"
#include "platform/DataFileMemory.h"
#include "platform/TreeMap.h"

#include <QDir>
#include <QFileInfo>

namespace examtrainer::bank {

using checking::TreeChecker;

namespace {

// isDir fails for a missing path and for a plain file alike; the second test also needs execute
// permission, without which the folder's entries cannot be reached.
void requireReadableFolder(const QString& hostRoot) {
    const QFileInfo root(hostRoot);
    if (!root.isDir())
        throw BankError(hostRoot.toStdString() + ": no such folder");
    if (!root.isReadable() || !root.isExecutable() || !QDir(hostRoot).exists())
        throw BankError(hostRoot.toStdString() + ": the folder cannot be read");
}

} // namespace

CheckReport checkTree(const QString& hostRoot, const CheckOptions& options) {
    requireReadableFolder(hostRoot);
    return TreeChecker(hostRoot, options).run();
}

CheckReport checkQuestions(const QString& hostRoot, const std::string& bank,
                           const std::vector<int16_t>& numbers) {
    requireReadableFolder(hostRoot);
    const CheckOptions options;
    // Default options are enough here: runQuestions draws nothing, so the drawing count, seed and
    // progress callback play no part.
    return TreeChecker(hostRoot, options).runQuestions(bank, numbers);
}

CheckReport checkQuestions(const TreeFiles& files, const std::string& bank,
                           const std::vector<int16_t>& numbers) {
    DataFileMemory tree;
    // Each file is kept under its path below the data root, so the checker's readers find it where
    // they would find it on disk.
    for (const auto& [path, content] : files)
        tree.keep(tree::dataPath(path), content.bytes());
    // Sealed only after every file has been kept.
    tree.seal();
    const CheckOptions options;
    // The root stands for the tree in memory; nothing is looked for there.
    TreeChecker checker(QStringLiteral("/examtrainer-tree-in-memory"), options);
    // Called before runQuestions, so the whole run treats the tree as the one held in memory.
    checker.treeInMemory();
    return checker.runQuestions(bank, numbers);
}

} // namespace examtrainer::bank
