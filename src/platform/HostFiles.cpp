/*
 * Carries out the bank tool's checked writes: making folders, creating, copying and linking files,
 * and removing whole trees. Every failed system call goes through throwWriteError, which turns its
 * error number into a HostWriteError with a WriteFailure kind. createFile and makeFolder report
 * each file or folder they make to the innermost WriteLog of the thread, so a caller can later
 * sync exactly those. Writes loop until every byte is taken, and the result of each close is
 * checked.
 */
#include "HostFiles.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace examtrainer {

// The message reads "path: reason", while path and reason are also kept apart for callers that
// word their own report.
HostWriteError::HostWriteError(WriteFailure failure, std::string path, std::string reason)
    : std::runtime_error(path + ": " + reason), failure_(failure), path_(std::move(path)),
      reason_(std::move(reason)) {}

namespace {
// The innermost live WriteLog on this thread. Each constructor pushes itself and each destructor
// restores the one before, so logs must end in the reverse order they began.
thread_local WriteLog* activeLog = nullptr;
}

WriteLog::WriteLog(std::string folder, std::size_t most)
    : folder_(std::move(folder)), most_(most), previous_(activeLog) {
    activeLog = this;
}

void WriteLog::note(const std::string& path, bool isFolder) {
    // The "/" in the prefix test keeps a sibling such as "/p/.x.examtrainer-newer" from counting
    // as inside "/p/.x.examtrainer-new".
    if (path != folder_ && path.compare(0, folder_.size() + 1, folder_ + "/") != 0)
        return;
    // With most 256, the first 256 paths are noted; the 257th only sets overflowed, and the lists
    // stay as they were.
    if (files.size() + folders.size() >= most_) {
        overflowed = true;
        return;
    }
    (isFolder ? folders : files).push_back(path);
}

WriteLog::~WriteLog() {
    activeLog = previous_;
}

void throwWriteError(int error, const std::string& path) {
    // Both quota and space errors count as DiskFull. Errors not listed keep the system's own text
    // under Other.
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        throw HostWriteError(WriteFailure::DiskFull, path, "the disk is full");
    case EFBIG:
        throw HostWriteError(WriteFailure::DiskFull, path,
                             "the disk is full for this program (a file passes the size limit it "
                             "may write)");
    case EROFS:
        throw HostWriteError(WriteFailure::ReadOnly, path, "the file system is read-only");
    case EACCES:
    case EPERM:
        throw HostWriteError(WriteFailure::ReadOnly, path, "it may not be written (read-only)");
    case ENOTDIR:
        throw HostWriteError(WriteFailure::NotAFolder, path,
                             "a name on the way is a file, not a folder");
    default:
        throw HostWriteError(WriteFailure::Other, path, std::strerror(error));
    }
}

namespace {

// Owns one descriptor and closes it when the scope ends, unless close() has already been called.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes it, reporting what the close reports: on some file systems the last write fails
    // only here.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// O_EXCL makes an existing file an error. The path is noted only once the open has succeeded.
int createFile(const std::string& path) {
    int fd = -1;
    do
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throwWriteError(errno, path);
    if (activeLog)
        activeLog->note(path, false);
    return fd;
}

// A write may take only part of the bytes, so the loop drops what was taken and writes the rest.
void writeAll(int fd, std::string_view bytes, const std::string& path) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throwWriteError(errno, path);
        // A write that takes nothing makes no progress: the device is full.
        if (n == 0)
            throwWriteError(ENOSPC, path);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void closeChecked(Descriptor& file, const std::string& path) {
    // An interrupted close counts as done, not as a failure.
    if (file.close() != 0 && errno != EINTR)
        throwWriteError(errno, path);
}

} // namespace

// A folder that already exists is accepted but not noted, so a log lists only folders made by this
// call. EEXIST for a file is reported as ENOTDIR, that is NotAFolder.
void makeFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0755) == 0) {
        if (activeLog)
            activeLog->note(path, true);
        return;
    }
    const int error = errno;
    struct stat status {};
    if (error == EEXIST && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return;
    throwWriteError(error == EEXIST ? ENOTDIR : error, path);
}

void writeNewFile(const std::string& path, std::string_view bytes) {
    Descriptor file(createFile(path));
    writeAll(file.get(), bytes, path);
    closeChecked(file, path);
}

// Failures to open or read from are reported as Other against from; failures to write are reported
// against to.
void copyNewFile(const std::string& from, const std::string& to, std::string_view start) {
    int fd = -1;
    do
        fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw HostWriteError(WriteFailure::Other, from,
                             std::string("cannot be read: ") + std::strerror(errno));
    Descriptor source(fd);
    Descriptor target(createFile(to));
    std::vector<char> buffer(1 << 20);
    std::size_t done = 0;
    for (;;) {
        const ssize_t n = ::read(source.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw HostWriteError(WriteFailure::Other, from,
                                 std::string("cannot be read: ") + std::strerror(errno));
        if (n == 0)
            break;
        // piece views the buffer itself, so copying start into the buffer changes what is written.
        // For example, start "AB" with a first read of "xyzuv" writes "ABzuv".
        std::string_view piece(buffer.data(), static_cast<std::size_t>(n));
        // The start is replaced only in a file that is at least as long; the first read of a
        // regular file returns that much if the file has it.
        if (done == 0 && !start.empty() && piece.size() >= start.size())
            std::copy(start.begin(), start.end(), buffer.begin());
        writeAll(target.get(), piece, to);
        done += piece.size();
    }
    closeChecked(target, to);
}

void linkNewFile(const std::string& from, const std::string& to) {
    struct stat status {};
    if (::lstat(from.c_str(), &status) != 0)
        throw HostWriteError(WriteFailure::Other, from, std::strerror(errno));
    if (S_ISLNK(status.st_mode)) {
        // The buffer is one byte longer than the size lstat reports for the link.
        std::vector<char> target(static_cast<std::size_t>(status.st_size) + 1);
        const ssize_t n = ::readlink(from.c_str(), target.data(), target.size());
        if (n < 0)
            throw HostWriteError(WriteFailure::Other, from, std::strerror(errno));
        // The link is made again with the same target text, so a relative link stays relative.
        if (::symlink(std::string(target.data(), static_cast<std::size_t>(n)).c_str(),
                      to.c_str()) != 0)
            throwWriteError(errno, to);
        return;
    }
    // A second name is not noted in an active WriteLog; only the copy, made through createFile,
    // is.
    if (::link(from.c_str(), to.c_str()) == 0)
        return;
    // No second names on this file system, across file systems, or too many of them: a copy.
    if (errno != EXDEV && errno != EPERM && errno != EMLINK && errno != ENOTSUP)
        throwWriteError(errno, to);
    copyNewFile(from, to);
}

namespace {

// Takes ownership of the folder descriptor and closes it on every path, including the throwing
// ones. All names are read before any is removed, so removals do not disturb the listing.
void removeBelow(int folder, const std::string& path) {
    DIR* listing = ::fdopendir(folder);
    if (!listing) {
        ::close(folder);
        throwWriteError(errno, path);
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    const int fd = ::dirfd(listing);
    for (const std::string& name : names) {
        struct stat status {};
        // An entry that is gone by now is skipped, and ENOENT from unlinkat is ignored too, so
        // entries that vanish while it works do not stop it.
        if (::fstatat(fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(status.st_mode)) {
            // A subfolder is opened without following links and emptied before it is removed with
            // AT_REMOVEDIR. A link is removed as a name, never entered.
            const int below =
                ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (below < 0) {
                ::closedir(listing);
                throwWriteError(errno, path + "/" + name);
            }
            try {
                removeBelow(below, path + "/" + name);
            } catch (...) {
                ::closedir(listing);
                throw;
            }
        }
        if (::unlinkat(fd, name.c_str(), S_ISDIR(status.st_mode) ? AT_REMOVEDIR : 0) != 0 &&
            errno != ENOENT) {
            const int error = errno;
            ::closedir(listing);
            throwWriteError(error, path + "/" + name);
        }
    }
    ::closedir(listing);
}

} // namespace

void removeFolderTree(const std::string& path) {
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        // A folder that does not exist is already removed, so nothing is thrown.
        if (errno == ENOENT)
            return;
        throwWriteError(errno, path);
    }
    removeBelow(folder, path);
    if (::rmdir(path.c_str()) != 0 && errno != ENOENT)
        throwWriteError(errno, path);
}

} // namespace examtrainer
