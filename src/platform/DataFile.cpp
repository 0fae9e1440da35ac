#include "DataFile.h"

#include "DataRoot.h"
#include "Errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace examtrainer {

namespace {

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

// The open file of dataPath: the exact host path first, and only when nothing is there the path
// matched ignoring letter case. -1 when there is no such file or it cannot be opened.
int openDataFile(const std::string& dataPath) {
    const std::optional<std::string> exact = exactHostPath(dataPath);
    if (!exact)
        return -1;
    const int fd = openForReading(*exact);
    if (fd >= 0 || !absent(errno))
        return fd;
    const std::optional<std::string> matched = caseMatchedHostPath(dataPath);
    if (!matched || *matched == *exact)
        return -1;
    return openForReading(*matched);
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

} // namespace

std::string readDataFile(const std::string& dataPath) {
    const OpenFile file(openDataFile(dataPath));
    struct stat status {};
    if (file.fd() < 0 || ::fstat(file.fd(), &status) != 0 || !S_ISREG(status.st_mode))
        throw DataError("File not found: " + dataPath);

    // The size first, then that many bytes: one read for the small files a tree is made of.
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.fd(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw DataError("File could not be read: " + dataPath);
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

bool dataFileExists(const std::string& dataPath) {
    const std::optional<std::string> exact = exactHostPath(dataPath);
    if (!exact)
        return false;
    struct stat status {};
    if (::stat(exact->c_str(), &status) == 0)
        return S_ISREG(status.st_mode);
    if (!absent(errno))
        return false;
    const std::optional<std::string> matched = caseMatchedHostPath(dataPath);
    return matched && *matched != *exact && ::stat(matched->c_str(), &status) == 0 &&
           S_ISREG(status.st_mode);
}

} // namespace examtrainer
