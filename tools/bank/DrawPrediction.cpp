/*
 * Predicts how one test set draws. It builds tree files from only the part of the source the
 * drawing reads, and runs simulateDrawings against them from memory. A source that cannot be
 * built, or settings that cannot be read, give a summary with no drawing sizes and a single ending
 * that gives the reason.
 */
#include "DrawPrediction.h"

#include "BankError.h"
#include "DrawSimulation.h"
#include "TreeBuilder.h"
#include "platform/AnsiText.h"
#include "platform/Errors.h"
#include "platform/MemoryTree.h"

#include <set>

namespace examtrainer::bank {

namespace {

// The part of the source that drawing the test set reads.
DataSource drawnPart(const DataSource& source, const std::string& category,
                     const std::string& test) {
    DataSource part;
    // The disabled list is kept whole, since drawing consults it whatever banks are linked.
    part.disabled = source.disabled;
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
            break;
        }
        break;
    }
    for (const BankSource& bank : source.banks) {
        // Only banks that the chosen test set links are carried over.
        if (banks.count(bank.name))
            part.banks.push_back(bank);
    }
    return part;
}

DrawingSummary undrawn(const std::string& category, const std::string& test, const QString& why) {
    DrawingSummary summary;
    summary.category = fromAnsi(category);
    summary.test = fromAnsi(test);
    // No sizes are recorded; the one ending, with count 1, carries the reason.
    summary.endings[why] = 1;
    return summary;
}

} // namespace

DrawingSummary predictDrawings(const DataSource& source, const std::string& category,
                               const std::string& test, int drawings, uint64_t seed) {
    MemoryTree tree;
    try {
        tree = MemoryTree(buildTreeFiles(drawnPart(source, category, test)));
    } catch (const BankError& error) {
        return undrawn(category, test,
                       QStringLiteral("the source cannot be built: %1").arg(error.what()));
    }
    // served has no other use here: whatever it sets up lasts until the function returns, so it
    // covers the simulateDrawings call.
    const ServedFromMemory served(tree);
    try {
        // No progress callback is passed; simulateDrawings only calls it when it is set.
        return simulateDrawings(category, test, drawings, seed, {});
    } catch (const DataError& error) {
        return undrawn(category, test,
                       QStringLiteral("its settings cannot be read: %1")
                           .arg(readerSentence(fromAnsi(error.problem()))));
    }
}

} // namespace examtrainer::bank
