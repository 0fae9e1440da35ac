#pragma once

#include "support/DataTree.h"

#include <string>

namespace examtrainer::testing {

// The smallest data tree that a whole test run goes through, from the catalogue to the results:
// category "Cat" with the one test "Mock", whose settings "Mock,0,0,100,4,75" ask for a budget
// of 15 points, all Low. The test set links questions 1 to 17 of bank "Met", each with its level,
// points, texts and Area.txt; the disabled list names a question that is not linked. Questions
// 1 to 16 are worth a point, question 17 three. The Low drawing never takes the first or the last
// candidate of its pool and needs 15, so every test drawn from this tree holds exactly
// questions 2 to 16, in some order. Each question has its background text "Comment n" beside its
// area text.
void writeSmallTree(DataTree& tree);

// The figures of question 5 in the small tree: its FigArray.txt names "Chart5" and "Map5", its
// AnsFigArray.txt "Key5", each list eleven lines long, and each figure is stored as picture,
// masked as the figure store keeps it at rest. picture is a JPEG (JFIF) file whole.
void writeSmallTreeFigures(DataTree& tree, const std::string& picture);

// Questions 1 to count of a bank: level Low, one point each and three for the last, question n
// reads "Question n" with answers "a n" to "d n" and key "a".
void writeLowBank(DataTree& tree, const std::string& folder, int count);

// The links of test "Mock" to questions 1 to count of a bank, in order.
void writeMockLinks(DataTree& tree, const std::string& bank, int count);

} // namespace examtrainer::testing
