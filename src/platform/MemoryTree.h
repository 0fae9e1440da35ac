#pragma once

#include <QString>
#include <map>
#include <string>

namespace examtrainer {

// A whole data tree held in memory: the bytes of each file by its path below the data root, in
// the trees' own form ("QuestionSet\Radio\Level\Level0.txt"). While a ServedFromMemory scope for
// it lives on a thread, every data file that thread reads, looks up or writes in place is one of
// these and no file of the host is touched: the editor shows a question it holds in memory
// through the trainer's own windows, and draws tests of a source not yet saved, without writing
// a tree first.
class MemoryTree {
public:
    explicit MemoryTree(std::map<std::string, std::string> files = {});

    // The file that the data path ("C:\Com\...") names, found as the host mapping finds files:
    // by its exact names, or else by names that differ only in letter case. Nothing for a path
    // the mapping refuses or a file the tree does not hold.
    const std::string* find(const std::string& dataPath) const;
    std::string* find(const std::string& dataPath);

    const std::map<std::string, std::string>& files() const { return files_; }

private:
    std::map<std::string, std::string> files_;
    // The paths folded to one letter case, each to the first path (in name order) that folds to
    // it, as the letter-case match of the host takes the first entry of a folder.
    std::map<QString, std::string> folded_;
};

// Serves the data files of the thread it lives on from a tree in memory, for as long as it
// lives. Scopes nest; the innermost serves.
class ServedFromMemory {
public:
    explicit ServedFromMemory(MemoryTree& tree);
    ~ServedFromMemory();
    ServedFromMemory(const ServedFromMemory&) = delete;
    ServedFromMemory& operator=(const ServedFromMemory&) = delete;

    // The tree that serves this thread's data files now; nullptr when the host's files do.
    static MemoryTree* current();

private:
    MemoryTree* previous_;
};

} // namespace examtrainer
