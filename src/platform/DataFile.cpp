#include "DataFile.h"

#include "DataRoot.h"
#include "Errors.h"

#include <QFile>
#include <QFileInfo>

namespace examtrainer {

std::string readDataFile(const std::string& dataPath) {
    const std::optional<QString> host = mapDataPath(dataPath);
    if (!host)
        throw DataError(dataPath, "The name leads out of the data root.");
    QFile file(*host);
    if (!QFileInfo(*host).isFile())
        throw DataError(dataPath, "The file is missing.");
    if (!file.open(QIODevice::ReadOnly))
        throw DataError(dataPath, "The file cannot be opened.");
    // Never more than the size taken here, so a file that grows meanwhile cannot pass the limit.
    const qint64 size = file.size();
    if (size > static_cast<qint64>(kDataFileByteLimit))
        throw DataError(dataPath, "The file is larger than any data file may be (4 MiB).");
    const QByteArray bytes = file.read(size);
    if (file.error() != QFileDevice::NoError)
        throw DataError(dataPath, "The file cannot be read.");
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool dataFileExists(const std::string& dataPath) {
    const std::optional<QString> host = mapDataPath(dataPath);
    return host && QFileInfo(*host).isFile();
}

} // namespace examtrainer
