#pragma once

#include "DataSource.h"

#include <QString>
#include <string>

namespace examtrainer::editor {

// "Try in the trainer": the trainer takes nothing from its command line, so the test to try is
// built as a tree of its own, holding that one category with that one test and what it draws
// from, and the trainer is started on it with EXAMTRAINER_DATA_ROOT. Its start screen then lists
// exactly that test, and the school's real tree is never touched.
class TrainerLauncher {
public:
    // The trainer beside the editor (the build folder, or the installed programs), else the one
    // on the search path; empty when there is none.
    static QString trainerProgram();
    // Where the tree of the test tried last lies; the next try replaces it.
    static QString trialTree();

    // Builds the tree of the test into folder and starts program on it, on its own: it keeps
    // running when the editor ends. Throws BankError when the tree cannot be built or written,
    // or the trainer cannot be started.
    static void launch(const bank::DataSource& source, const std::string& category,
                       const std::string& test, const QString& program, const QString& folder);
};

} // namespace examtrainer::editor
