/*
 * Answers whether a data file can be written, how long it is, and rewrites its first bytes in
 * place. Each function works on the MemoryTree named by ServedFromMemory::current when one is set,
 * and otherwise on the host file that mapDataPath gives. In memory, a file counts as writable
 * whenever it exists.
 */
#include "FileStart.h"

#include "DataRoot.h"
#include "MemoryTree.h"

#include <QFile>
#include <QFileInfo>

namespace examtrainer {

namespace {
bool writable(const QString& hostPath) {
    const QFileInfo info(hostPath);
    // Only the owner's write bit and being a regular file are checked.
    return info.isFile() && (info.permissions() & QFileDevice::WriteOwner);
}
} // namespace

bool dataFileWritable(const std::string& dataPath) {
    if (const MemoryTree* tree = ServedFromMemory::current())
        return tree->find(dataPath) != nullptr;
    const std::optional<QString> host = mapDataPath(dataPath);
    return host && writable(*host);
}

std::optional<qint64> dataFileLength(const std::string& dataPath) {
    if (const MemoryTree* tree = ServedFromMemory::current()) {
        const std::string* bytes = tree->find(dataPath);
        if (!bytes)
            return std::nullopt;
        return static_cast<qint64>(bytes->size());
    }
    const std::optional<QString> host = mapDataPath(dataPath);
    if (!host)
        return std::nullopt;
    const QFileInfo info(*host);
    if (!info.isFile())
        return std::nullopt;
    return info.size();
}

FileStartRewrite rewriteFileStart(const std::string& dataPath, std::string_view from,
                                  std::string_view to) {
    // Equal lengths are what keep the file's length unchanged; unequal ones fail before anything
    // is read.
    if (from.size() != to.size())
        return FileStartRewrite::Failed;
    if (MemoryTree* tree = ServedFromMemory::current()) {
        std::string* bytes = tree->find(dataPath);
        if (!bytes)
            return FileStartRewrite::Failed;
        // substr stops at the end of the bytes, so a 2-byte file checked against a 4-byte from
        // compares unequal and gives Unchanged.
        if (std::string_view(*bytes).substr(0, from.size()) != from)
            return FileStartRewrite::Unchanged;
        bytes->replace(0, to.size(), to);
        return FileStartRewrite::Written;
    }
    const std::optional<QString> host = mapDataPath(dataPath);
    if (!host || !writable(*host))
        return FileStartRewrite::Failed;
    QFile file(*host);
    // Read and write through one handle, never truncating and never creating the file.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return FileStartRewrite::Failed;
    const auto length = static_cast<qint64>(from.size());
    const QByteArray start = file.read(length);
    // A short read, as from a file shorter than from, gives Unchanged rather than Failed.
    if (start.size() != length || std::string_view(start.constData(), from.size()) != from)
        return FileStartRewrite::Unchanged;
    // The read moved the position forward by length, so it seeks back to 0 first; flush makes a
    // write error show here.
    if (!file.seek(0) || file.write(to.data(), length) != length || !file.flush())
        return FileStartRewrite::Failed;
    return FileStartRewrite::Written;
}

} // namespace examtrainer
