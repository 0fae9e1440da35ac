#pragma once

#include "DataSource.h"

#include <QString>
#include <cstdint>
#include <string>

namespace examtrainer::bank {

// What part of a source a finding of the checker is about, told from the file of the built tree
// it names: the question whose files or reference folder it lies in, the test set, the category,
// the figure, and so on.
struct FindingPlace {
    enum class Kind { Question, Bank, TestSet, Category, Catalogue, Figure, DisabledList, Other };
    Kind kind = Kind::Other;
    // Names as the source stores them.
    std::string bank;
    int16_t question = 0;
    std::string category;
    std::string test;
    std::string figure;
};

// The place of a finding whose file (a path under the data root, "/" between names) is that of
// a tree built from source.
FindingPlace placeOfFinding(const QString& file, const DataSource& source);

} // namespace examtrainer::bank
