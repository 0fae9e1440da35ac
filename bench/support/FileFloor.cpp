/*
 * Lists the files a drawing of a test reads, then reads them with bare system calls to set a floor
 * for file access. filesOfDrawing takes the filled link and slot records of the exam state and
 * turns each data path into a host path through hostPath. readPlainly then opens, reads and closes
 * those files in that order.
 */
#include "FileFloor.h"

#include "catalogue/CatalogueFiles.h"
#include "generation/IndexFiles.h"
#include "platform/DataRoot.h"
#include "platform/TreeMap.h"
#include "textstore/TextCipher.h"

#include <QFile>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace examtrainer::bench {

namespace {
// A data path with no host mapping throws. The mapped path is encoded the way QFile names files on
// the host.
std::string hostPath(const std::string& dataPath) {
    const std::optional<QString> host = mapDataPath(dataPath);
    if (!host)
        throw std::runtime_error("no host path for " + dataPath);
    return QFile::encodeName(*host).toStdString();
}
} // namespace

std::vector<std::string> filesOfDrawing(const ExamState& s, const std::string& testName,
                                        bool withSettings) {
    std::vector<std::string> paths;
    const std::string settings = tree::testSettings(s.categoryName, testName);
    if (withSettings)
        paths.push_back(hostPath(settings));
    paths.push_back(hostPath(tree::questionLinks(s.categoryName, testName)));
    // The links end at the first empty bank name.
    for (std::size_t i = 0; i < s.linkBank.size() && !s.linkBank[i].empty(); ++i) {
        paths.push_back(hostPath(
            tree::bankFile(s.linkBank[i], tree::BankFile::Level, s.linkQuestionNumber[i])));
        paths.push_back(hostPath(
            tree::bankFile(s.linkBank[i], tree::BankFile::Points, s.linkQuestionNumber[i])));
    }
    paths.push_back(hostPath(tree::disabledList()));
    paths.push_back(hostPath(settings));
    // The slots end at the first empty level, or after kLastSlot.
    for (std::size_t slot = 0; slot <= kLastSlot && !s.slotLevel[slot].empty(); ++slot) {
        for (const std::string& path :
             questionTextPaths(s.slotBank[slot], s.slotQuestionNumber[slot]))
            paths.push_back(hostPath(path));
    }
    return paths;
}

std::size_t readPlainly(const std::vector<std::string>& hostPaths) {
    // One 64 KiB buffer is shared by all calls, since the bytes are only counted, never kept.
    static char buffer[1 << 16];
    std::size_t total = 0;
    for (const std::string& path : hostPaths) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw std::runtime_error("cannot open " + path);
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
            total += static_cast<std::size_t>(got);
        ::close(fd);
    }
    return total;
}

} // namespace examtrainer::bench
