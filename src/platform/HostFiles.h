#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace examtrainer {

// The bank tool writes whole trees and source folders. Every write below is checked to its end,
// the close included, since a full disk may only show there; host paths are bytes in the file
// system's own encoding.

// Why a write failed, in the terms of what the person who asked for it can do about it.
enum class WriteFailure {
    DiskFull,   // no space left, a quota or a file size limit reached
    ReadOnly,   // a read-only file system, or a folder that may not be written
    NotAFolder, // a name on the way is a file
    InUse,      // another run of the tool is writing there
    Other,
};

class HostWriteError : public std::runtime_error {
public:
    // path: the host path that failed; reason: what went wrong, as the end of a sentence ("the
    // disk is full").
    HostWriteError(WriteFailure failure, std::string path, std::string reason);
    WriteFailure failure() const { return failure_; }
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

private:
    WriteFailure failure_;
    std::string path_;
    std::string reason_;
};

// While one lives on this thread, the files and folders that the writes below create inside
// folder are noted in it, up to `most` of them, so that exactly those can be put on the disk: a
// few files synced one by one wait for nothing else that is written to the same disk.
class WriteLog {
public:
    WriteLog(std::string folder, std::size_t most);
    ~WriteLog();
    WriteLog(const WriteLog&) = delete;
    WriteLog& operator=(const WriteLog&) = delete;

    void note(const std::string& path, bool isFolder);

    std::vector<std::string> files;
    std::vector<std::string> folders;
    // More were written than noted.
    bool overflowed = false;

private:
    std::string folder_;
    std::size_t most_;
    WriteLog* previous_;
};

// Throws HostWriteError for the error number of a failed system call on path.
[[noreturn]] void throwWriteError(int error, const std::string& path);

// Makes one folder in an existing one. Throws HostWriteError.
void makeFolder(const std::string& path);

// Creates the file (it must not exist yet), writes bytes and closes it. Throws HostWriteError.
void writeNewFile(const std::string& path, std::string_view bytes);

// Creates the file to as a copy of the file from, read and written a piece at a time, with its
// first bytes replaced by start where from has at least that many. Throws HostWriteError, also
// when from cannot be read.
void copyNewFile(const std::string& from, const std::string& to, std::string_view start = {});

// Makes to a second name of the file from, or a copy of it where the file system cannot: a file
// that is never written in place can be shared by an old and a new folder. A link is copied as
// a link. Throws HostWriteError.
void linkNewFile(const std::string& from, const std::string& to);

// Removes the folder and everything below it, links as links (never what they point to).
// Nothing there is not an error. Throws HostWriteError when something cannot be removed.
void removeFolderTree(const std::string& path);

} // namespace examtrainer
