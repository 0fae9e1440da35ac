#include "CodePage.h"

#include "MemoryTree.h"

#include "DataFile.h"
#include "DataRoot.h"
#include "Errors.h"
#include "FieldReader.h"
#include "NumberText.h"
#include "TreeMap.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <filesystem>

namespace examtrainer {

QString codePageName(CodePage page) {
    return QStringLiteral("Windows-%1").arg(codePageNumber(page));
}

std::optional<CodePage> codePageNumbered(long long number) {
    for (const CodePage page : kCodePages) {
        if (codePageNumber(page) == number)
            return page;
    }
    return std::nullopt;
}

QString codePageNumbers() {
    QString numbers;
    for (std::size_t i = 0; i < kCodePages.size(); ++i) {
        if (i > 0)
            numbers += i + 1 == kCodePages.size() ? QStringLiteral(" or ") : QStringLiteral(", ");
        numbers += QString::number(codePageNumber(kCodePages[i]));
    }
    return numbers;
}

CodePage readTreeCodePage() {
    const std::string path = tree::codePageFile();
    if (!dataFileExists(path))
        return kDefaultCodePage;
    FieldReader reader = FieldReader::open(path);
    const std::string field = reader.next();
    const std::optional<double> number = strictNumber(field);
    const std::optional<CodePage> page =
        number && *number == std::floor(*number) && std::abs(*number) < 1e9
            ? codePageNumbered(static_cast<long long>(*number))
            : std::nullopt;
    // A damaged file may hold megabytes in its one field; its start says enough.
    if (!page)
        throw DataError(path, "The code page \"" +
                                  (field.size() > 30 ? field.substr(0, 27) + "..." : field) +
                                  "\" is not one of " + codePageNumbers().toStdString() + ".");
    if (!reader.restIsBlank())
        throw DataError(path, "The file holds more than the one field that names the code page.");
    return *page;
}

namespace {

// What a file looked like when it was read: enough to see that it has been written since.
struct Stamp {
    bool present = false;
    std::filesystem::file_time_type written{};
    std::uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const QString& hostPath) {
    const std::filesystem::path path(QFile::encodeName(hostPath).toStdString());
    std::error_code error;
    Stamp stamp;
    stamp.written = std::filesystem::last_write_time(path, error);
    stamp.present = !error;
    if (stamp.present && std::filesystem::is_regular_file(path, error))
        stamp.size = std::filesystem::file_size(path, error);
    return stamp;
}

// The last reading of a tree's code page. The root's own stamp changes when an entry appears or
// goes there, so a code page file written since is seen without looking for it each time.
struct Reading {
    QString root;
    Stamp rootStamp;
    QString file;
    Stamp fileStamp;
    CodePage page = kDefaultCodePage;
};

thread_local std::optional<Reading> lastReading;

} // namespace

CodePage treeCodePage() {
    // A tree served from memory says its code page in a file of its own, read each time: such
    // trees are small and short-lived, and not under the data root.
    if (ServedFromMemory::current()) {
        try {
            return readTreeCodePage();
        } catch (const DataError&) {
            return kDefaultCodePage;
        }
    }
    const QString root = dataRootFolder();
    const Stamp rootStamp = stampOf(root);
    if (lastReading && lastReading->root == root && lastReading->rootStamp == rootStamp &&
        (lastReading->file.isEmpty() || stampOf(lastReading->file) == lastReading->fileStamp))
        return lastReading->page;

    Reading reading{root, rootStamp, {}, {}, kDefaultCodePage};
    const std::optional<QString> host = mapDataPath(tree::codePageFile());
    if (host && QFileInfo(*host).isFile()) {
        reading.file = *host;
        reading.fileStamp = stampOf(*host);
        try {
            reading.page = readTreeCodePage();
        } catch (const DataError&) {
        }
    }
    lastReading = reading;
    return reading.page;
}

} // namespace examtrainer
