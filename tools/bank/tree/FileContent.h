#pragma once

#include <QString>
#include <cstddef>
#include <string>

namespace examtrainer::bank {

// The bytes of one file of a tree or a source folder: held in memory, or left in the file they
// come from and read only when they are written or looked at. A school's figures run to hundreds
// of megabytes; they are copied one at a time and never held all at once.
class FileContent {
public:
    FileContent() = default;
    FileContent(std::string bytes) : bytes_(std::move(bytes)) {}
    FileContent(const char* bytes) : bytes_(bytes) {}

    // The bytes of the file at hostPath, as they are when they are read.
    static FileContent inFile(const QString& hostPath);
    // The same bytes but for the first ones, which read start (where there are that many).
    FileContent withStart(const std::string& start) const;

    // Throw BankError when the file cannot be read.
    std::string bytes() const;
    std::string head(std::size_t n) const;
    qint64 size() const;

    // Creates the file at hostPath with these bytes. Throws HostWriteError.
    void writeTo(const std::string& hostPath) const;

    // The same file read the same way, or the same bytes in memory, are the same without reading
    // anything: a source of hundreds of megabytes of figures compares quickly with itself.
    bool operator==(const FileContent& other) const {
        if (file_ == other.file_ && start_ == other.start_ && bytes_ == other.bytes_)
            return true;
        return bytes() == other.bytes();
    }

private:
    std::string bytes_;
    QString file_;
    std::string start_;
};

} // namespace examtrainer::bank
