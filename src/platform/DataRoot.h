#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

namespace examtrainer {

// Data paths are written the way the data trees are authored: "C:\Com\" followed by
// backslash-separated names. On this host the data root stands for a folder of our own.
inline constexpr const char* kDataRoot = "C:\\Com\\";

// The host folder that "C:\Com\" stands for: $EXAMTRAINER_DATA_ROOT when set, otherwise the
// sample tree that came with the program (see defaultDataRootFolder).
QString dataRootFolder();

// Points the data root at hostFolder for as long as it lives: the bank tool reads and checks
// trees of the author's choosing through the same mapping as the trainer.
class DataRootOverride {
public:
    explicit DataRootOverride(const QString& hostFolder);
    ~DataRootOverride();
    DataRootOverride(const DataRootOverride&) = delete;
    DataRootOverride& operator=(const DataRootOverride&) = delete;

private:
    QByteArray previous_;
};

// Maps a data path to a host path. Each name is matched exactly, or case-insensitively when the
// exact name does not exist (trees come from Windows, where names ignore letter case). A path
// outside the data root, or one that would climb out of it ("..", a drive letter or an absolute
// name smuggled in through a bank or figure name) gives no host path: callers treat it as a
// missing file.
std::optional<QString> mapDataPath(const std::string& dataPath);

} // namespace examtrainer
