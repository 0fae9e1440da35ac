/*
 * Holds a data tree's files by tree path, with a second index of case-folded paths. find turns a
 * data path into a tree path, then tries an exact match and after that a folded one.
 * ServedFromMemory pushes the tree onto a thread-local pointer and pops it when it ends.
 */
#include "MemoryTree.h"

#include "AnsiText.h"
#include "DataRoot.h"

namespace examtrainer {

namespace {

thread_local MemoryTree* servingTree = nullptr;

QString foldedPath(const std::string& treePath) {
    return fromAnsi(treePath).toCaseFolded();
}

} // namespace

// emplace keeps the first entry for a folded key, and files_ is walked in name order, so the first
// name wins.
MemoryTree::MemoryTree(std::map<std::string, std::string> files) : files_(std::move(files)) {
    for (const auto& [path, bytes] : files_)
        folded_.emplace(foldedPath(path), path);
}

const std::string* MemoryTree::find(const std::string& dataPath) const {
    const std::optional<std::string> path = treePathOf(dataPath);
    if (!path)
        return nullptr;
    const auto exact = files_.find(*path);
    if (exact != files_.end())
        return &exact->second;
    const auto matched = folded_.find(foldedPath(*path));
    if (matched == folded_.end())
        return nullptr;
    return &files_.at(matched->second);
}

std::string* MemoryTree::find(const std::string& dataPath) {
    // The pointer points into files_, which this object owns and may change, so callers can edit
    // the bytes in place.
    return const_cast<std::string*>(std::as_const(*this).find(dataPath));
}

ServedFromMemory::ServedFromMemory(MemoryTree& tree) : previous_(servingTree) {
    servingTree = &tree;
}

ServedFromMemory::~ServedFromMemory() {
    servingTree = previous_;
}

MemoryTree* ServedFromMemory::current() {
    return servingTree;
}

} // namespace examtrainer
