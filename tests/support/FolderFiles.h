#pragma once

#include <QByteArray>
#include <QString>
#include <map>

namespace examtrainer::testing {

// Every file below folder with its bytes, by path relative to it: two of them taken around a
// step show what the step wrote.
std::map<QString, QByteArray> folderContents(const QString& folder);

// Writes bytes to the host file path, making its folders; a test that cannot set up its files
// stops there.
void writeFile(const QString& path, const QByteArray& bytes);

// The bytes of the host file path; empty when it cannot be read.
QByteArray readFile(const QString& path);

} // namespace examtrainer::testing
