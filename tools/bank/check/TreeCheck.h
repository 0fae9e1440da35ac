#pragma once

#include "CheckReport.h"
#include "TreeFiles.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace examtrainer::bank {

struct CheckOptions {
    // How often each test set is drawn to see how its drawings end.
    int drawings = 200;
    // The seed of the drawings: the same tree and seed always give the same report.
    uint64_t seed = 1;
    // Told which test set is being drawn ("category / test") and how far its drawing has come.
    std::function<void(const QString& testSet, int done, int total)> progress;
};

// Looks for every fault of the data tree at hostRoot that would break, cut short or silently
// change a test in the trainer: it reads the tree through the trainer's own readers and data
// root mapping, and draws each test set with the trainer's own generateTest. Only reads: no
// file of the tree is written, no figure unmasked on disk.
//
// Throws BankError when hostRoot is not a folder that can be read.
CheckReport checkTree(const QString& hostRoot, const CheckOptions& options = {});

// Checks questions of one bank of the tree at hostRoot as though a test set linked them: their
// level and points, texts, reference files and figures. Draws nothing and only reads.
//
// Throws BankError when hostRoot is not a folder that can be read.
CheckReport checkQuestions(const QString& hostRoot, const std::string& bank,
                           const std::vector<int16_t>& numbers);

// The same for a tree held in memory, its files by path below the data root (as buildTreeFiles
// gives them): nothing of the host is read, and every file the tree lacks is missing.
CheckReport checkQuestions(const TreeFiles& files, const std::string& bank,
                           const std::vector<int16_t>& numbers);

} // namespace examtrainer::bank
