#pragma once

#include <QByteArray>
#include <QMap>
#include <QTemporaryDir>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/DataRoot.h"
#include "platform/TreeMap.h"

#include <memory>

namespace examtrainer::testing {

// A small data tree in a temporary folder, standing in for "C:\Com\" for the whole test
// process while it lives (not for the programs it starts: they are handed the root explicitly). The
// root is a folder of its own inside the temporary one, so that a test can put files just outside
// it ("..\x") and show they are never reached.
class DataTree {
public:
    DataTree();
    ~DataTree();

    // Writes bytes to a path below the data root, given in the trees' own form
    // ("TestSets\Categories\Primary.txt") or as the data path the tree map builds
    // ("C:\Com\TestSets\Categories\Primary.txt"). Every path a test hands in is read both ways.
    void write(const std::string& treePath, const std::string& bytes);
    // Makes the file size bytes long, zero-filled and sparse: a file of gigabytes that costs
    // nothing on disk.
    void resize(const std::string& treePath, qint64 size);
    void remove(const std::string& treePath);
    QString hostPath(const std::string& treePath) const;
    QString root() const;

    // Every file and folder of the temporary folder, the data root and what lies beside it: a
    // digest of each file's bytes, and of a file too large to read whole, its size and the time
    // it was last written.
    QMap<QString, QByteArray> snapshot() const;

    // The catalogue of one category with its tests, each with a settings file.
    void catalogue(const std::string& category, const std::string& tests,
                   const std::string& settings = "T,30,40,30,2,75\r\n");

    // Level and points files of question number of a bank.
    void question(const std::string& bank, int number, const std::string& level,
                  const std::string& points);
    // QuestionLink.txt of a test set, one record per (bank, question number).
    void links(const std::string& category, const std::string& test,
               const std::vector<std::pair<std::string, int>>& questions);

    // The six enciphered text files of a question; three answers leave answer d empty.
    void texts(const std::string& bank, int number, const std::string& question,
               const std::vector<std::string>& answers, const std::string& key);

    // One file of the reference folder of question number of a bank.
    void reference(const std::string& bank, int number, tree::ReferenceFile file,
                   const std::string& bytes);
    // A figure of the figure store, its bytes as given (masked, as the store keeps it at rest,
    // or not).
    void figure(const std::string& name, const std::string& bytes);

private:
    QTemporaryDir dir_;
    std::unique_ptr<ProcessDataRoot> dataRoot_;
};

// A figure list file: the names given first, one a line, then empty lines up to the fields the
// trainer reads.
std::string figureList(const std::vector<std::string>& names);

} // namespace examtrainer::testing
