#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>
#include <map>

namespace examtrainer::testing {

// Every file below a folder with its bytes, by relative path; `also` adds kinds of file, such
// as QDir::Hidden for the leftovers a failed write might leave.
inline std::map<QString, QByteArray> folderContents(const QString& folder,
                                                    QDir::Filters also = {}) {
    std::map<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::Files | also, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        contents[QDir(folder).relativeFilePath(path)] = file.readAll();
    }
    return contents;
}

// Writes a file of a fixture, with the folders it needs; a file that cannot be written fails
// the test.
inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace examtrainer::testing
