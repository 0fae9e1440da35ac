#pragma once

#include "DataSource.h"
#include "TreeFiles.h"

namespace examtrainer::bank {

// Every file of the data tree the source describes. Throws BankError, naming the place, for
// anything the tree cannot hold.
TreeFiles buildTreeFiles(const DataSource& source);

// Builds the tree of the source and writes it as the folder hostRoot (see writeTreeFiles), its
// names in the source's code page.
void writeTree(const DataSource& source, const QString& hostRoot);

} // namespace examtrainer::bank
