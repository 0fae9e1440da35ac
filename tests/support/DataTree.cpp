/*
 * Builds a data tree for tests inside a temporary folder and reads it back. The constructor makes
 * the "Com" folder first and only then hands its path to ProcessDataRoot. Every writer goes
 * through hostPath, which turns a tree path into a host path below that folder. The builders
 * (catalogue, question, links, texts, reference, figure) compose CRLF-ended file contents and
 * write them at paths the tree:: functions build. snapshot digests the whole temporary folder, so
 * two snapshots taken around a step show anything it changed, including files just outside the
 * root.
 */
#include "DataTree.h"

#include "platform/AnsiText.h"
#include "textstore/TextCipher.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <sstream>

namespace examtrainer::testing {

// The folder must exist before ProcessDataRoot is given its path.
DataTree::DataTree() {
    QDir().mkpath(root());
    dataRoot_ = std::make_unique<ProcessDataRoot>(root());
}

DataTree::~DataTree() = default;

QString DataTree::root() const {
    return dir_.path() + QStringLiteral("/Com");
}

// Converts the part below the root from ANSI and turns backslashes into slashes, so cleanPath can
// collapse ".." parts. A relative part "A\..\..\x" resolves to the temporary folder's "/x", beside
// the root rather than in it.
QString DataTree::hostPath(const std::string& treePath) const {
    QString relative = fromAnsi(tree::belowRoot(treePath));
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(root() + QLatin1Char('/') + relative);
}

// Missing parent folders are created, so a test can write deep paths in any order; a file that
// cannot be opened stops the whole process.
void DataTree::write(const std::string& treePath, const std::string& bytes) {
    const QString path = hostPath(treePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// ReadWrite creates the file if it is missing, and resize extends it with zeros without writing
// them.
void DataTree::resize(const std::string& treePath, qint64 size) {
    const QString path = hostPath(treePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.resize(size))
        qFatal("cannot resize %s", qPrintable(path));
}

// Keys are paths below the temporary folder, not the root. Values are "folder" for a directory, a
// SHA-256 digest for a file, or "size msecs" for a large file; a 5 GiB file gives "5368709120 "
// followed by its modification time. Hidden and system entries are included.
QMap<QString, QByteArray> DataTree::snapshot() const {
    // Files past this size are only ever written as sparse stand-ins of huge files; reading
    // them whole would take seconds.
    constexpr qint64 kDigestLimit = 64 * 1024 * 1024;
    QMap<QString, QByteArray> entries;
    QDirIterator it(dir_.path(),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // Keeps the leading slash, for example "/Com/TestSets/x.txt".
        const QString name = path.mid(dir_.path().size());
        if (info.isDir()) {
            entries.insert(name, QByteArrayLiteral("folder"));
        } else if (info.size() > kDigestLimit) {
            entries.insert(name, QByteArray::number(info.size()) + ' ' +
                                     QByteArray::number(info.lastModified().toMSecsSinceEpoch()));
        } else {
            QFile file(path);
            QCryptographicHash digest(QCryptographicHash::Sha256);
            if (!file.open(QIODevice::ReadOnly) || !digest.addData(&file))
                qFatal("cannot read %s", qPrintable(path));
            entries.insert(name, digest.result());
        }
    }
    return entries;
}

void DataTree::remove(const std::string& treePath) {
    QFile::remove(hostPath(treePath));
}

// The category list holds just this one category. getline splits only on LF, so a trailing CR is
// dropped from each test name: "Mock\r\nExam\r\n" gives settings files for "Mock" and "Exam".
// Empty lines get no settings file.
void DataTree::catalogue(const std::string& category, const std::string& tests,
                         const std::string& settings) {
    write(tree::categoryList(), category + "\r\n");
    write(tree::testList(category), tests);
    std::istringstream lines(tests);
    std::string test;
    while (std::getline(lines, test)) {
        if (!test.empty() && test.back() == '\r')
            test.pop_back();
        if (!test.empty())
            write(tree::testSettings(category, test), settings);
    }
}

// The question number is narrowed to int16_t, the type the tree path builders take.
void DataTree::question(const std::string& bank, int number, const std::string& level,
                        const std::string& points) {
    const auto question = static_cast<int16_t>(number);
    write(tree::bankFile(bank, tree::BankFile::Level, question), level + "\r\n");
    write(tree::bankFile(bank, tree::BankFile::Points, question), points + "\r\n");
}

// Records are numbered from 1 in the given order; {("Met", 3)} writes "1,Met,3,0\r\n".
void DataTree::links(const std::string& category, const std::string& test,
                     const std::vector<std::pair<std::string, int>>& questions) {
    std::string file;
    int record = 1;
    for (const auto& [bank, number] : questions)
        file += std::to_string(record++) + "," + bank + "," + std::to_string(number) + ",0\r\n";
    write(tree::questionLinks(category, test), file);
}

// The question text and the answers fill the first five entries: missing answers become empty
// strings, and answers past the fourth are dropped. The key comes sixth. Each entry is enciphered
// with kCipherKey before it is written to the matching path.
void DataTree::texts(const std::string& bank, int number, const std::string& question,
                     const std::vector<std::string>& answers, const std::string& key) {
    const auto paths = questionTextPaths(bank, static_cast<int16_t>(number));
    std::vector<std::string> plain{question};
    plain.insert(plain.end(), answers.begin(), answers.end());
    plain.resize(5);
    plain.push_back(key);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::string bytes = plain[i];
        textCipher(bytes, kCipherKey);
        write(paths[i], bytes);
    }
}

void DataTree::reference(const std::string& bank, int number, tree::ReferenceFile file,
                         const std::string& bytes) {
    write(tree::referenceFile(bank, static_cast<int16_t>(number), file), bytes);
}

void DataTree::figure(const std::string& name, const std::string& bytes) {
    write(tree::figureFile(name), bytes);
}

// Always writes tree::kFigureListFields lines, padding with empty ones; names beyond that count
// are dropped. Two names give "Chart5\r\nMap5\r\n" followed by empty CRLF lines.
std::string figureList(const std::vector<std::string>& names) {
    std::string file;
    for (int i = 0; i < tree::kFigureListFields; ++i) {
        if (static_cast<std::size_t>(i) < names.size())
            file += names[static_cast<std::size_t>(i)];
        file += "\r\n";
    }
    return file;
}

} // namespace examtrainer::testing
