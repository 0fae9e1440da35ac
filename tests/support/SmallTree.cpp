/*
 * Writes a small complete tree. Category "Cat" holds the single test "Mock", linked to all 17 Low
 * questions of bank "Met", each keyed "a" and with area and comment reference files. A disabled
 * list is written too. writeSmallTreeFigures adds figure lists for question 5 of "Met", writing
 * each named figure masked as the store keeps it.
 */
#include "SmallTree.h"

#include <vector>

namespace examtrainer::testing {

namespace {
constexpr int kQuestions = 17;
} // namespace

void writeLowBank(DataTree& tree, const std::string& bank, int count) {
    for (int n = 1; n <= count; ++n) {
        const std::string number = std::to_string(n);
        // Only the last question is worth 3 points, so 17 questions total 16 + 3 = 19 points.
        tree.question(bank, n, "Low", n == count ? "3" : "1");
        tree.texts(bank, n, "Question " + number,
                   {"a " + number, "b " + number, "c " + number, "d " + number}, "a");
    }
}

void writeMockLinks(DataTree& tree, const std::string& bank, int count) {
    std::vector<std::pair<std::string, int>> links;
    for (int n = 1; n <= count; ++n)
        links.emplace_back(bank, n);
    tree.links("Cat", "Mock", links);
}

void writeSmallTree(DataTree& tree) {
    tree.catalogue("Cat", "Mock\r\n", "Mock,0,0,100,4,75\r\n");
    writeLowBank(tree, "Met", kQuestions);
    writeMockLinks(tree, "Met", kQuestions);
    for (int n = 1; n <= kQuestions; ++n) {
        tree.reference("Met", n, tree::ReferenceFile::Area, "Area " + std::to_string(n) + "\r\n");
        tree.reference("Met", n, tree::ReferenceFile::Comments,
                       "Comment " + std::to_string(n) + "\r\n");
    }
    tree.write(tree::disabledList(), "99,Met\r\n");
}

void writeSmallTreeFigures(DataTree& tree, const std::string& picture) {
    // Replaces the first four bytes of the picture with "aaaa".
    const std::string masked = "aaaa" + picture.substr(4);
    // Writes one figure list of question 5 and a masked figure file for each name on it.
    const auto list = [&](tree::ReferenceFile file, const std::vector<std::string>& names) {
        tree.reference("Met", 5, file, figureList(names));
        for (const std::string& name : names)
            tree.figure(name, masked);
    };
    list(tree::ReferenceFile::Figures, {"Chart5", "Map5"});
    list(tree::ReferenceFile::AnswerFigures, {"Key5"});
}

} // namespace examtrainer::testing
