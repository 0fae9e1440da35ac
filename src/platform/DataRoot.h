#pragma once

#include <QString>
#include <optional>
#include <string>

namespace examtrainer {

// The host folder that "C:\Com\" stands for: the folder a DataRootOverride on this thread or
// a ProcessDataRoot names, else $EXAMTRAINER_DATA_ROOT when set, otherwise the sample tree that
// came with the program (see defaultDataRootFolder).
QString dataRootFolder();

// Points the data root at hostFolder for every thread of this process, for as long as it lives:
// a host that serves a tree of its own (a test's tree in a temporary folder) sets it here rather
// than in the environment, which every program it started meanwhile would inherit. A program it
// starts on the tree is handed the folder explicitly. Set and ended while no other thread reads
// the data root; they nest.
class ProcessDataRoot {
public:
    explicit ProcessDataRoot(const QString& hostFolder);
    ~ProcessDataRoot();
    ProcessDataRoot(const ProcessDataRoot&) = delete;
    ProcessDataRoot& operator=(const ProcessDataRoot&) = delete;

private:
    QString folder_;
    const QString* previous_;
};

// Points the data root at hostFolder, for the thread it lives on and for as long as it lives:
// the bank tool reads and checks trees of the author's choosing through the same mapping as the
// trainer, and the editor checks one on a thread of its own while its windows go on working.
// Nothing else sees it: other threads and the processes started meanwhile keep their data root.
class DataRootOverride {
public:
    explicit DataRootOverride(const QString& hostFolder);
    ~DataRootOverride();
    DataRootOverride(const DataRootOverride&) = delete;
    DataRootOverride& operator=(const DataRootOverride&) = delete;

private:
    QString folder_;
    const QString* previous_;
};

// Maps a data path to a host path. Each name is matched exactly, or case-insensitively when the
// exact name does not exist (trees come from Windows, where names ignore letter case). A path
// outside the data root, or one that would climb out of it ("..", a drive letter or an absolute
// name smuggled in through a bank or figure name) gives no host path: callers treat it as a
// missing file.
std::optional<QString> mapDataPath(const std::string& dataPath);

// The path of dataPath below the data root, in the trees' own form: its names joined by "\",
// empty names and "." left out ("QuestionSet\Radio\Level\Level0.txt"). Nothing for a path
// the mapping refuses.
std::optional<std::string> treePathOf(const std::string& dataPath);

// The two halves of that mapping, on host paths as bytes in the file system's encoding, for
// readers that open thousands of files: try the exact path, and only when nothing is there
// fall back to the letter-case match. Both refuse what mapDataPath refuses.
std::optional<std::string> exactHostPath(const std::string& dataPath);
std::optional<std::string> caseMatchedHostPath(const std::string& dataPath);

// While one lives, data paths are mapped against one reading of the data root, and the folder
// listings read for letter-case matches are kept for every later path that needs them. A load
// of many files (drawing a test, loading its texts) holds one for its whole length; scopes nest,
// and the outermost one decides when the listings are forgotten. Used on one thread at a time.
class DataRootScope {
public:
    DataRootScope();
    ~DataRootScope();
    DataRootScope(const DataRootScope&) = delete;
    DataRootScope& operator=(const DataRootScope&) = delete;
};

} // namespace examtrainer
