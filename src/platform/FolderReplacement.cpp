#include "FolderReplacement.h"

#include "HostFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace examtrainer {

void stopForTestAt(const char* step) {
    static const char* const wanted = std::getenv("EXAMTRAINER_TEST_STOP_AT");
    if (wanted && std::strcmp(wanted, step) == 0)
        std::raise(SIGKILL);
}

namespace {

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A test of the two-rename swap asks for it where the system could do better.
bool exchangeWanted() {
    static const bool wanted = std::getenv("EXAMTRAINER_TEST_NO_EXCHANGE") == nullptr;
    return wanted;
}

// Past this many files and folders written, the whole file system is synced at once.
constexpr std::size_t kSyncedOneByOne = 256;

bool noSuchRename(int error) {
    return error == EINVAL || error == ENOSYS || error == ENOTSUP;
}

} // namespace

FolderReplacement::FolderReplacement(const QString& target) {
    // A target reached through a link is replaced where it lies, and the link kept: moving the
    // link aside would leave the folder it points to as it was.
    const QFileInfo link(target);
    const QFileInfo info(link.isSymLink() ? link.symLinkTarget() : link.absoluteFilePath());
    target_ = QDir::cleanPath(info.absoluteFilePath());
    host_ = QFile::encodeName(target_).toStdString();
    parent_ = parentOf(host_);
    name_ = host_.substr(host_.rfind('/') + 1);
    if (name_.empty())
        throw HostWriteError(WriteFailure::Other, host_, "the root folder cannot be replaced");
    try {
        // The folders above, where they are missing; a file on the way stops it there.
        std::vector<std::string> missing;
        for (std::string above = parent_;; above = parentOf(above)) {
            struct stat status {};
            if (::stat(above.c_str(), &status) == 0) {
                if (!S_ISDIR(status.st_mode))
                    throw HostWriteError(WriteFailure::NotAFolder, above,
                                         "it is a file, not a folder");
                break;
            }
            if (errno != ENOENT && errno != ENOTDIR)
                throwWriteError(errno, above);
            missing.push_back(above);
        }
        std::reverse(missing.begin(), missing.end());
        for (const std::string& folder : missing) {
            makeFolder(folder);
            madeAbove_.push_back(folder);
        }

        parentFd_ = ::open(parent_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (parentFd_ < 0)
            throwWriteError(errno, parent_);
        if (::flock(parentFd_, LOCK_EX | LOCK_NB) != 0)
            throw HostWriteError(WriteFailure::InUse, host_,
                                 "another examtrainer-bank is writing it; try again when it has "
                                 "finished");
        locked_ = true;

        // A folder marked read-only is left alone even by a program that has the rights to
        // ignore the mark.
        struct statvfs fileSystem {};
        if (::fstatvfs(parentFd_, &fileSystem) == 0 && (fileSystem.f_flag & ST_RDONLY))
            throwWriteError(EROFS, host_);
        struct stat status {};
        if (::fstat(parentFd_, &status) != 0 || !(status.st_mode & S_IWUSR) ||
            ::access(parent_.c_str(), W_OK) != 0)
            throw HostWriteError(WriteFailure::ReadOnly, parent_,
                                 "the folder is read-only, so nothing can be written beside " +
                                     name_);

        recover();

        if (::lstat(host_.c_str(), &status) == 0) {
            if (!S_ISDIR(status.st_mode))
                throw HostWriteError(WriteFailure::NotAFolder, host_,
                                     "it exists and is not a folder");
            if (!(status.st_mode & S_IWUSR))
                throw HostWriteError(WriteFailure::ReadOnly, host_, "the folder is read-only");
            targetExists_ = true;
        }
        written_ = std::make_unique<WriteLog>(path("new"), kSyncedOneByOne);
        makeFolder(path("new"));
        newFolder_ = QFile::decodeName(QByteArray::fromStdString(path("new")));
    } catch (...) {
        clean();
        throw;
    }
}

FolderReplacement::~FolderReplacement() {
    clean();
}

std::string FolderReplacement::path(const char* suffix) const {
    return parent_ + "/." + name_ + ".examtrainer-" + suffix;
}

QString FolderReplacement::workFolder() {
    if (!workMade_) {
        makeFolder(path("work"));
        workMade_ = true;
    }
    return QFile::decodeName(QByteArray::fromStdString(path("work")));
}

// What a stopped run left: a new folder or an old one beside a whole target is only removed; a
// target missing between the two renames is finished with the new folder, which is whole by
// then, or else given back its old one.
void FolderReplacement::recover() {
    const std::string newName = "." + name_ + ".examtrainer-new";
    const std::string oldName = "." + name_ + ".examtrainer-old";
    if (!exists(host_) && exists(path("old"))) {
        const char* from = exists(path("new")) ? newName.c_str() : oldName.c_str();
        if (::renameat(parentFd_, from, parentFd_, name_.c_str()) != 0)
            throwWriteError(errno, host_);
        ::fsync(parentFd_);
    }
    for (const char* suffix : {"new", "old", "work"})
        removeFolderTree(path(suffix));
}

void FolderReplacement::commit() {
    stopForTestAt("filled");
    // What was only worked with never needs to reach the disk.
    removeFolderTree(path("work"));
    syncNewFolder();
    stopForTestAt("synced");
    swapIn();
    committed_ = true;
    stopForTestAt("moved-in");
    // The swap itself onto the disk; a file system that cannot sync a folder loses nothing here.
    ::fsync(parentFd_);
    stopForTestAt("swapped");
    clean();
}

void FolderReplacement::syncNewFolder() {
    // A few files and folders are synced one by one, and wait for nothing else written to the
    // disk. Many are synced with one call for the whole file system: a hundred thousand synced
    // one by one would take minutes. It reports what was lost since the folder above was opened,
    // before anything was written.
    if (written_->overflowed) {
        if (::syncfs(parentFd_) != 0)
            throwWriteError(errno, host_);
        return;
    }
    for (const std::string& file : written_->files) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throwWriteError(errno, file);
        const int synced = ::fsync(fd);
        const int error = errno;
        ::close(fd);
        if (synced != 0)
            throwWriteError(error, file);
    }
    for (const std::string& made : written_->folders) {
        const int fd = ::open(made.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            throwWriteError(errno, made);
        const int synced = ::fsync(fd);
        const int error = errno;
        ::close(fd);
        if (synced != 0 && error != EINVAL && error != ENOTSUP)
            throwWriteError(error, made);
    }
}

void FolderReplacement::swapIn() {
    const std::string newName = "." + name_ + ".examtrainer-new";
    const std::string oldName = "." + name_ + ".examtrainer-old";
    const char* const name = name_.c_str();
    if (!targetExists_) {
        if (::renameat2(parentFd_, newName.c_str(), parentFd_, name, RENAME_NOREPLACE) != 0) {
            if (!noSuchRename(errno) ||
                ::renameat(parentFd_, newName.c_str(), parentFd_, name) != 0)
                throwWriteError(errno, host_);
        }
        return;
    }
    if (exchangeWanted()) {
        if (::renameat2(parentFd_, newName.c_str(), parentFd_, name, RENAME_EXCHANGE) == 0)
            return;
        if (!noSuchRename(errno))
            throwWriteError(errno, host_);
    }
    // Two renames, with the target missing between them: a run stopped there is finished by the
    // next one (recover).
    if (::renameat(parentFd_, name, parentFd_, oldName.c_str()) != 0)
        throwWriteError(errno, host_);
    stopForTestAt("moved-aside");
    if (::renameat(parentFd_, newName.c_str(), parentFd_, name) != 0) {
        const int error = errno;
        ::renameat(parentFd_, oldName.c_str(), parentFd_, name);
        throwWriteError(error, host_);
    }
}

void FolderReplacement::clean() noexcept {
    // Without the lock, these names may be another run's work.
    for (const char* suffix : {"new", "old", "work"}) {
        if (!locked_)
            break;
        try {
            removeFolderTree(path(suffix));
        } catch (const HostWriteError&) {
            // What cannot be removed now is removed by the next run.
        }
    }
    if (!committed_) {
        for (auto made = madeAbove_.rbegin(); made != madeAbove_.rend(); ++made)
            ::rmdir(made->c_str());
    }
    madeAbove_.clear();
    if (parentFd_ >= 0)
        ::close(parentFd_);
    parentFd_ = -1;
}

} // namespace examtrainer
