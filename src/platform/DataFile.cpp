#include "DataFile.h"

#include "DataFileMemory.h"
#include "DataRoot.h"
#include "Errors.h"
#include "MemoryTree.h"
#include "TreeMap.h"

#ifdef _WIN32
#include <QFile>
#include <QFileInfo>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace examtrainer {

namespace {

const std::string kMissing(kMissingFileProblem);
std::string tooLarge(std::size_t byteLimit) {
    return "The file is larger than any data file may be (" +
           std::to_string(byteLimit / (1024 * 1024)) + " MiB).";
}

#ifndef _WIN32

// Nothing exists at the path as written; a name in another letter case may still be there.
bool absent(int error) {
    return error == ENOENT || error == ENOTDIR;
}

// O_NONBLOCK: a FIFO planted in a tree must not hang the open; it is refused below, as every
// file that is not a regular one is.
int openForReading(const std::string& hostPath) {
    int fd = -1;
    do
        fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    return fd;
}

class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// The open file of dataPath: the exact host path first, and only when nothing is there the path
// matched ignoring letter case. Throws DataError when there is no such file or it cannot be
// opened.
int openDataFile(const std::string& dataPath, const std::string& exact) {
    const int fd = openForReading(exact);
    if (fd >= 0)
        return fd;
    if (!absent(errno))
        throw DataError(dataPath, "The file cannot be opened.");
    const std::optional<std::string> matched = caseMatchedHostPath(dataPath);
    if (!matched || *matched == exact)
        throw DataError(dataPath, kMissing);
    const int matchedFd = openForReading(*matched);
    if (matchedFd >= 0)
        return matchedFd;
    throw DataError(dataPath, absent(errno) ? kMissing : "The file cannot be opened.");
}

#endif

std::string readFromHost(const std::string& dataPath, std::size_t byteLimit) {
    const std::optional<std::string> exact = exactHostPath(dataPath);
    if (!exact)
        throw DataError(dataPath, "The name leads out of the data root.");
#ifdef _WIN32
    // Names ignore letter case on this host, so the exact path is the only one to try.
    const QString host = QString::fromStdString(*exact);
    QFile file(host);
    if (!QFileInfo(host).isFile())
        throw DataError(dataPath, kMissing);
    if (!file.open(QIODevice::ReadOnly))
        throw DataError(dataPath, "The file cannot be opened.");
    const qint64 size = file.size();
    if (size > static_cast<qint64>(byteLimit))
        throw DataError(dataPath, tooLarge(byteLimit));
    const QByteArray bytes = file.read(size);
    if (file.error() != QFileDevice::NoError)
        throw DataError(dataPath, "The file cannot be read.");
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
#else
    const OpenFile file(openDataFile(dataPath, *exact));
    struct stat status {};
    if (::fstat(file.fd(), &status) != 0 || !S_ISREG(status.st_mode))
        throw DataError(dataPath, kMissing);
    // Never more than the size taken here, so a file that grows meanwhile cannot pass the limit.
    if (status.st_size > static_cast<off_t>(byteLimit))
        throw DataError(dataPath, tooLarge(byteLimit));

    // The size first, then that many bytes: one read for the small files a tree is made of.
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.fd(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw DataError(dataPath, "The file cannot be read.");
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
#endif
}

} // namespace

std::string readDataFile(const std::string& dataPath, std::size_t byteLimit) {
    // A tree served from memory stands in for the host's files altogether.
    if (const MemoryTree* tree = ServedFromMemory::current()) {
        if (!treePathOf(dataPath))
            throw DataError(dataPath, "The name leads out of the data root.");
        const std::string* bytes = tree->find(dataPath);
        if (!bytes)
            throw DataError(dataPath, kMissing);
        if (bytes->size() > byteLimit)
            throw DataError(dataPath, tooLarge(byteLimit));
        return *bytes;
    }
    DataFileMemory* const memory = installedDataFileMemory();
    if (!memory)
        return readFromHost(dataPath, byteLimit);
    if (const DataFileMemory::Kept* kept = memory->find(dataPath)) {
        if (kept->failed)
            throw DataError(dataPath, kept->fault);
        if (kept->bytes.size() > byteLimit)
            throw DataError(dataPath, tooLarge(byteLimit));
        return kept->bytes;
    }
    if (memory->sealed()) {
        if (!exactHostPath(dataPath))
            throw DataError(dataPath, "The name leads out of the data root.");
        throw DataError(dataPath, kMissing);
    }
    // Only files within the usual limit are kept: figures are read once and let go.
    if (!memory->recording() || byteLimit != tree::kDataFileByteLimit)
        return readFromHost(dataPath, byteLimit);
    try {
        std::string bytes = readFromHost(dataPath, byteLimit);
        memory->keep(dataPath, bytes);
        return bytes;
    } catch (const DataError& error) {
        memory->keepFault(dataPath, error.problem());
        throw;
    }
}

bool dataFileExists(const std::string& dataPath) {
    if (const MemoryTree* tree = ServedFromMemory::current())
        return tree->find(dataPath) != nullptr;
    if (const DataFileMemory* memory = installedDataFileMemory()) {
        const DataFileMemory::Kept* kept = memory->find(dataPath);
        if (kept && !kept->failed)
            return true;
        if (memory->sealed())
            return false;
    }
    const std::optional<std::string> exact = exactHostPath(dataPath);
    if (!exact)
        return false;
#ifdef _WIN32
    return QFileInfo(QString::fromStdString(*exact)).isFile();
#else
    struct stat status {};
    if (::stat(exact->c_str(), &status) == 0)
        return S_ISREG(status.st_mode);
    if (!absent(errno))
        return false;
    const std::optional<std::string> matched = caseMatchedHostPath(dataPath);
    return matched && *matched != *exact && ::stat(matched->c_str(), &status) == 0 &&
           S_ISREG(status.st_mode);
#endif
}

} // namespace examtrainer
