#include "Command.h"
#include "ProgressLine.h"
#include "SourceJson.h"
#include "TreeFiles.h"
#include "TreeReader.h"
#include "platform/FolderReplacement.h"

namespace examtrainer::bank {
namespace {

// Reads a data tree back into a readable source folder, replacing the one that was there; the
// tree itself is only read.
class ExportCommand : public Command {
public:
    QString name() const override { return QStringLiteral("export"); }

    int run(const QStringList& arguments) const override {
        // Every word is a folder, as it always was.
        CommandLine commandLine({}, false);
        if (commandLine.parse(arguments) || commandLine.positional().size() != 2)
            return usageError("export takes a data root and a source folder");
        const QString root = commandLine.positional()[0];
        const QString sourceFolder = commandLine.positional()[1];
        ProgressLine line;
        const Progress progress = line.reporter();
        replaceFolder(sourceFolder, {kCatalogueFile},
                      [&](examtrainer::FolderReplacement& replacement) {
                          const DataSource tree = readTree(root, progress);
                          writeFilesInto(sourceFiles(tree), replacement.newFolder(),
                                         codePageOf(tree), progress);
                          return true;
                      });
        return 0;
    }
};

} // namespace

const Command& exportCommand() {
    static const ExportCommand command;
    return command;
}

} // namespace examtrainer::bank
