#pragma once

#include "TreeMap.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace examtrainer {

// The problem a DataError from readDataFile names when nothing is there at all, for the few
// readers to whom a missing file means something else than a damaged one.
inline constexpr std::string_view kMissingFileProblem = "The file is missing.";

// Every byte of the data file at dataPath, in order, zero bytes included, no line-end
// conversion. Throws DataError when the file is missing, unreadable, larger than byteLimit or
// outside the data root.
std::string readDataFile(const std::string& dataPath,
                         std::size_t byteLimit = tree::kDataFileByteLimit);

// True when dataPath names an existing file inside the data root.
bool dataFileExists(const std::string& dataPath);

} // namespace examtrainer
