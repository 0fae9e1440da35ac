/*
 * Predicts how one test set draws, without writing anything to disk. testSetPart cuts a source
 * down to one category holding only that test, the banks its links name, the disabled list and, on
 * request, the figures those banks' questions show. predictDrawings builds that part into an
 * in-memory tree and keeps it served while simulateDrawings runs. A build error or an unreadable
 * setting becomes a summary with no drawings and a single ending that gives the reason.
 */
#include "DrawPrediction.h"

#include "BankError.h"
#include "DrawSimulation.h"
#include "TreeBuilder.h"
#include "TreeFiles.h"
#include "platform/AnsiText.h"
#include "platform/Errors.h"
#include "platform/MemoryTree.h"

#include <set>

namespace examtrainer::bank {

namespace {

// A summary with no drawing whose one ending is the reason, counted once; the names are decoded
// with the source's code page.
DrawingSummary undrawn(const std::string& category, const std::string& test, CodePage page,
                       const QString& why) {
    DrawingSummary summary;
    summary.category = fromAnsi(category, page);
    summary.test = fromAnsi(test, page);
    summary.endings[why] = 1;
    return summary;
}

} // namespace

DataSource testSetPart(const DataSource& source, const std::string& category,
                       const std::string& test, bool withFigures) {
    DataSource part;
    part.disabled = source.disabled;
    part.codePage = source.codePage;
    // A set, so a bank named by several links is copied once.
    std::set<std::string> banks;
    for (const CategorySource& c : source.categories) {
        if (c.name != category || !c.tests)
            continue;
        for (const TestSetSource& t : *c.tests) {
            if (t.name != test)
                continue;
            part.categories.push_back({c.name, std::vector<TestSetSource>{t}});
            if (t.links) {
                for (const LinkRecord& link : *t.links)
                    banks.insert(link.bank);
            }
            // Only the first test of that name is taken.
            break;
        }
        // Stops at the first category of that name that has tests, even when none of them matched.
        break;
    }
    for (const BankSource& bank : source.banks) {
        if (banks.count(bank.name) == 0)
            continue;
        part.banks.push_back(bank);
        if (!withFigures)
            continue;
        for (const QuestionSource& q : bank.questions) {
            // Both the question's figures and its answer's figures count; an absent list counts as
            // empty, and a name with no figure in the source is passed over.
            for (const std::optional<FigureList>& list : {q.figures, q.answerFigures}) {
                for (const std::string& name : list ? list->names : std::vector<std::string>{}) {
                    const auto it = source.figures.find(name);
                    if (it != source.figures.end())
                        part.figures.insert(*it);
                }
            }
        }
    }
    return part;
}

DrawingSummary predictDrawings(const DataSource& source, const std::string& category,
                               const std::string& test, int drawings, uint64_t seed) {
    MemoryTree tree;
    try {
        // Built without figures, since only the drawing is wanted.
        tree = memoryTree(buildTreeFiles(testSetPart(source, category, test, false)));
    } catch (const BankError& error) {
        return undrawn(category, test, codePageOf(source),
                       QStringLiteral("the source cannot be built: %1").arg(error.what()));
    }
    // Kept in scope across the simulation below, which is meant to draw from this tree.
    const ServedFromMemory served(tree);
    try {
        return simulateDrawings(category, test, drawings, seed, {});
    } catch (const DataError& error) {
        return undrawn(category, test, codePageOf(source),
                       QStringLiteral("its settings cannot be read: %1")
                           .arg(readerSentence(fromAnsi(error.problem(), codePageOf(source)))));
    }
}

} // namespace examtrainer::bank
