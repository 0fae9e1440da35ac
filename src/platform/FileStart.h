#pragma once

#include <QtGlobal>
#include <optional>
#include <string>
#include <string_view>

namespace examtrainer {

// Whether the data file at dataPath exists and may be written in place. A file marked
// read-only (no write permission for its owner) counts as read-only for everyone, as the
// read-only attribute of Windows does, even where the trainer runs with the rights to ignore it.
bool dataFileWritable(const std::string& dataPath);

// The length in bytes of the existing data file at dataPath; nothing when there is no such file
// inside the data root.
std::optional<qint64> dataFileLength(const std::string& dataPath);

enum class FileStartRewrite {
    Written,
    Unchanged, // the file does not start with the bytes to replace
    Failed,    // missing, read-only, or the write failed
};

// Writes `to` over the first bytes of the existing data file at dataPath, but only while they
// read `from` (of the same length). The file is never created and its length never changes;
// no byte after the replaced ones is touched.
FileStartRewrite rewriteFileStart(const std::string& dataPath, std::string_view from,
                                  std::string_view to);

} // namespace examtrainer
