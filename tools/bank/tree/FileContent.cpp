/*
 * Holds a file's bytes either in memory or as a host path plus a replacement start that is laid
 * over them whenever they are read, measured or copied. withStart records the start on file-backed
 * content and applies it at once to in-memory bytes, so bytes, head and writeTo give the same
 * overlaid result either way. Reading failures surface as BankError, and writing goes through the
 * host file helpers.
 */
#include "FileContent.h"

#include "BankError.h"
#include "platform/HostFiles.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace examtrainer::bank {

namespace {

// Bytes shorter than start are left whole: a two-byte content given a four-byte start keeps its
// own two bytes.
void replaceStart(std::string& bytes, const std::string& start) {
    if (bytes.size() >= start.size())
        bytes.replace(0, start.size(), start);
}

} // namespace

FileContent FileContent::inFile(const QString& hostPath) {
    FileContent content;
    content.file_ = hostPath;
    return content;
}

FileContent FileContent::withStart(const std::string& start) const {
    FileContent content = *this;
    if (file_.isEmpty())
        replaceStart(content.bytes_, start);
    else
        content.start_ = start;
    return content;
}

std::string FileContent::bytes() const {
    if (file_.isEmpty())
        return bytes_;
    QFile file(file_);
    if (!file.open(QIODevice::ReadOnly))
        throw BankError(file_.toStdString() + ": cannot be read");
    const QByteArray read = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw BankError(file_.toStdString() + ": cannot be read");
    std::string bytes(read.constData(), static_cast<std::size_t>(read.size()));
    replaceStart(bytes, start_);
    return bytes;
}

std::string FileContent::head(std::size_t n) const {
    if (file_.isEmpty())
        return bytes_.substr(0, n);
    QFile file(file_);
    if (!file.open(QIODevice::ReadOnly))
        throw BankError(file_.toStdString() + ": cannot be read");
    const QByteArray read = file.read(static_cast<qint64>(n));
    std::string bytes(read.constData(), static_cast<std::size_t>(read.size()));
    // This keeps head in step with bytes(). The start is laid over only when the whole file is
    // long enough, and only over the bytes actually read, so head(2) with a four-byte start gives
    // its first two bytes.
    if (!start_.empty() && QFileInfo(file_).size() >= static_cast<qint64>(start_.size())) {
        const std::size_t k = std::min(start_.size(), bytes.size());
        bytes.replace(0, k, start_, 0, k);
    }
    return bytes;
}

qint64 FileContent::size() const {
    return file_.isEmpty() ? static_cast<qint64>(bytes_.size()) : QFileInfo(file_).size();
}

void FileContent::writeTo(const std::string& hostPath) const {
    if (file_.isEmpty())
        writeNewFile(hostPath, bytes_);
    else
        copyNewFile(QFile::encodeName(file_).toStdString(), hostPath, start_);
}

} // namespace examtrainer::bank
