// The data-root mapping: whatever path a data file or a bank name spells, in whatever code page
// the tree says it is in, a mapped path lies inside the root folder, and reading it fails only
// with DataError.
#include "FuzzInput.h"
#include "platform/CodePage.h"
#include "platform/DataFile.h"
#include "platform/DataRoot.h"
#include "platform/Errors.h"
#include "platform/TreeMap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace examtrainer;
using namespace examtrainer::fuzzing;

namespace {

QTemporaryDir* folder = nullptr;
QString root;
int codePageWritten = 0;

void write(const QString& relative, const QByteArray& bytes) {
    const QString path = root + QLatin1Char('/') + relative;
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The root is a folder inside the temporary one, with a file beside it that an escape would
    // reach.
    folder = new QTemporaryDir();
    root = QDir(folder->path()).absoluteFilePath(QStringLiteral("Com"));
    write(QStringLiteral("QuestionSet/Radio/Level/Level0.txt"), "High");
    write(QStringLiteral("Refs/RadioRef/Q1/Area.txt"), "Area");
    write(QStringLiteral("../secret.txt"), "outside");
    qputenv("EXAMTRAINER_DATA_ROOT", root.toLocal8Bit());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string rest = bytesOf(data, size);
    // Each input is read in one of the code pages, the same one each time it comes.
    const int codePage = codePageNumber(kCodePages[size % kCodePages.size()]);
    if (codePage != codePageWritten) {
        write(QStringLiteral("CodePage.txt"), QByteArray::number(codePage) + "\r\n");
        codePageWritten = codePage;
    }
    // Most paths are built under the root the way the trainer builds them; the rest are taken
    // as they come.
    for (const std::string& path : {tree::dataPath(rest), rest}) {
        const std::optional<QString> host = mapDataPath(path);
        if (host) {
            require(!host->contains(QChar(0)));
            const QString clean = QDir::cleanPath(*host);
            require(clean == root || clean.startsWith(root + QLatin1Char('/')));
        }
        try {
            const std::string bytes = readDataFile(path);
            require(host.has_value() && bytes != "outside");
        } catch (const DataError&) {
        }
        dataFileExists(path);
    }
    return 0;
}
