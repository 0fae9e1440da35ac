#pragma once

#include "state/ExamState.h"

#include <string>
#include <vector>

namespace examtrainer::bench {

// The host path of every file that drawing the test and loading its texts reads, in the order
// they are read, taken from the record after a drawing: the link file, the level and points
// file of each link, the disabled list, the settings (read again by the drawing) and the six
// text files of each slot. With withSettings the settings file the OK click reads comes first.
std::vector<std::string> filesOfDrawing(const ExamState& state, const std::string& testName,
                                        bool withSettings = false);

// The floor: opens each file, reads it to its end and closes it, in a plain loop. Returns the
// number of bytes read.
std::size_t readPlainly(const std::vector<std::string>& hostPaths);

} // namespace examtrainer::bench
