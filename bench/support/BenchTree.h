#pragma once

#include <string>
#include <vector>

namespace examtrainer::bench {

// One test of the synthetic tree: how many questions its test set links and about how many
// questions a drawing of it gives.
struct TestShape {
    int links;
    int questions;
    // The links name the banks in another letter case than their folders, so that every path
    // goes through the letter-case fall-back.
    bool otherCase = false;
};

// The category every synthetic test is listed under.
inline constexpr const char* kCategory = "Bench";

// The test the headline figures are measured on: 1500 links, about 100 questions.
inline constexpr TestShape kHeadlineTest{1500, 100};

// The tests of the growth table (a test of 100 questions cannot be drawn from 100 links).
std::vector<TestShape> growthShapes();

std::string testName(const TestShape& shape);

// Writes the synthetic data tree into folder (which must exist and be empty): twelve banks
// for each test size, whose points make the drawing give that many questions, with an area text
// for every question; a test set per shape; a disabled list; and the catalogue listing them all.
void writeBenchTree(const std::string& folder);

} // namespace examtrainer::bench
