// The code page and the catalogue: categories, their test sets and the names they list.
#include "TreeChecker.h"

namespace examtrainer::bank::checking {

void TreeChecker::checkCodePage() {
    const std::string path = tree::codePageFile();
    locate(path);
    try {
        // Only whether reading throws matters here; the code page itself is not kept.
        readTreeCodePage();
    } catch (const DataError& error) {
        report_.error(where(path),
                      problemOf(error) + QStringLiteral(" The trainer cannot start: it would "
                                                        "show every text of the tree wrong."));
    }
}

void TreeChecker::checkCatalogue() {
    const std::string path = tree::categoryList();
    locate(path);
    // A throwaway state that holds only what readCategoryList fills in.
    const auto state = std::make_unique<ExamState>();
    try {
        readCategoryList(*state);
    } catch (const DataError& error) {
        report_.error(where(path),
                      problemOf(error) + QStringLiteral(" The trainer cannot start without "
                                                        "its list of categories."));
        // Without the list no category is known, so nothing below it can be checked.
        return;
    }
    std::set<std::string> seen;
    for (const std::string& category : listedNames(state->categoryNames, path)) {
        // A category listed twice is checked once: a list of A, B, A checks A and then B.
        if (seen.insert(category).second)
            checkCategory(category, path);
    }
}

// The names the start screen lists: those before the first empty one.
std::vector<std::string> TreeChecker::listedNames(const Table<Text, 200>& names,
                                                  const std::string& path) {
    std::vector<std::string> listed;
    std::size_t i = 0;
    // Listing stops at the first empty name, as the start screen does.
    while (i < names.size() && !names[i].empty())
        listed.push_back(names[i++]);
    std::size_t hidden = 0;
    // Counts the filled names past the stop: for A, "", B, C it keeps only A, finds 2 hidden, and
    // warns that name 2 is empty so the 2 names after it are never listed.
    for (std::size_t j = i; j < names.size(); ++j)
        hidden += names[j].empty() ? 0 : 1;
    if (hidden > 0)
        report_.warning(where(path),
                        QStringLiteral("Name %1 is empty, so the %2 after it %3 never listed.")
                            .arg(i + 1)
                            .arg(counted(hidden, "name", "names"))
                            .arg(QLatin1String(hidden == 1 ? "is" : "are")));
    return listed;
}

void TreeChecker::checkCategory(const std::string& category, const std::string& listOfCategories) {
    const std::string folder = tree::categoryFolder(category);
    const Presence folderPresence = locate(folder, true);
    // Stops before the test list: nothing inside a category outside the root is read.
    if (folderPresence == Presence::OutsideRoot) {
        report_.error(where(listOfCategories),
                      QStringLiteral("The category %1 leads out of the data root, so none "
                                     "of its tests can be prepared.")
                          .arg(inQuotes(category)));
        return;
    }
    // A missing folder is reported but not yet a reason to stop, so the test list is still read
    // and its own faults reported.
    if (folderPresence == Presence::Missing)
        report_.error(where(listOfCategories),
                      QStringLiteral("The category %1 has no folder %2, so none of its "
                                     "tests can be prepared.")
                          .arg(inQuotes(category), where(folder)));

    const std::string listPath = tree::testList(category);
    locate(listPath);
    const auto state = std::make_unique<ExamState>();
    try {
        readTestList(*state, category);
    } catch (const DataError& error) {
        report_.error(where(listPath),
                      problemOf(error) +
                          QStringLiteral(" The trainer shows \"There are no Tests entered "
                                         "for this Phase.\" for the category %1.")
                              .arg(inQuotes(category)));
        // With no readable test list there are no test sets to check.
        return;
    }
    // Read even when the folder is missing, so that empty-name gaps in the list are still warned
    // about.
    const std::vector<std::string> tests = listedNames(state->testNames, listPath);
    if (folderPresence == Presence::Missing)
        return;
    for (const std::string& test : tests)
        checkTestSet(category, test, listPath);
}

} // namespace examtrainer::bank::checking
