#pragma once

#include <QString>

namespace examtrainer {

// The folder that "C:\Com\" stands for when EXAMTRAINER_DATA_ROOT is not set. On Windows that is
// C:\Com\ itself. Elsewhere it is the sample tree that came with the program, found beside the
// running executable, so that a package or a moved install works without any setting.
QString defaultDataRootFolder();

// The sample tree beside a program in programFolder: the installed layout (the tree in the
// shared data folder next to the program folder) when it is there, else the build layout
// (data/Com below the program). When neither exists, the installed place is named, so that
// the message about a missing catalogue points where the tree belongs.
QString sampleTreeBeside(const QString& programFolder);

} // namespace examtrainer
