#include "BankError.h"
#include "Command.h"
#include "DrawSimulation.h"
#include "ProgressLine.h"
#include "SourceJson.h"
#include "TreeBuilder.h"
#include "TreeFiles.h"
#include "platform/FolderReplacement.h"

#include <algorithm>
#include <cstdio>

namespace examtrainer::bank {
namespace {

// The test sets the source lists, by category and name.
std::vector<std::pair<std::string, std::string>> testSetsOf(const DataSource& source) {
    std::vector<std::pair<std::string, std::string>> testSets;
    for (const CategorySource& category : source.categories) {
        if (category.tests) {
            for (const TestSetSource& test : *category.tests)
                testSets.emplace_back(category.name, test.name);
        }
    }
    return testSets;
}

// One line for each test set that drawing it does not always give a test; check tells why.
void warnOfUndrawnTestSets(const std::vector<DrawingSummary>& summaries, const QString& root) {
    for (const DrawingSummary& summary : summaries) {
        if (summary.endings.empty())
            continue;
        const auto most =
            std::max_element(summary.endings.begin(), summary.endings.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        const int tried = std::max(summary.drawings, most->second);
        const bool never = summary.sizes.empty();
        const QString line =
            QStringLiteral("examtrainer-bank: build: warning: the test \"%1\" of \"%2\" %3: %4 "
                           "of %5 drawings %6; examtrainer-bank check %7 says why\n")
                .arg(summary.test, summary.category,
                     QLatin1String(never ? "cannot be drawn" : "cannot always be drawn"))
                .arg(most->second)
                .arg(tried)
                .arg(most->first, root);
        std::fputs(line.toUtf8().constData(), stderr);
    }
}

// Writes the whole tree a source describes in place of the one at the data root, then draws
// each test set a few times to warn of those that do not always give a test.
class BuildCommand : public Command {
public:
    QString name() const override { return QStringLiteral("build"); }

    int run(const QStringList& arguments) const override {
        // Every word is a folder, as it always was.
        CommandLine commandLine({}, false);
        if (commandLine.parse(arguments) || commandLine.positional().size() != 2)
            return usageError("build takes a source folder and a data root");
        const QString sourceFolder = commandLine.positional()[0];
        const QString root = commandLine.positional()[1];
        ProgressLine line;
        const Progress progress = line.reporter();
        std::vector<std::pair<std::string, std::string>> testSets;
        replaceFolder(root, treeMarkers(), [&](examtrainer::FolderReplacement& replacement) {
            const DataSource source = readSource(sourceFolder);
            testSets = testSetsOf(source);
            writeFilesInto(buildTreeFiles(source), replacement.newFolder(), codePageOf(source),
                           progress);
            return true;
        });
        if (progress)
            progress(QStringLiteral("Drawing the test sets"), 0, 0);
        const auto summaries = drawTestSets(root, testSets, 20, 1);
        line.clear();
        warnOfUndrawnTestSets(summaries, root);
        return 0;
    }
};

} // namespace

const Command& buildCommand() {
    static const BuildCommand command;
    return command;
}

} // namespace examtrainer::bank
