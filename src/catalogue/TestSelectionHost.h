#pragma once

#include <string>

namespace examtrainer {

// What the start screen asks of the windows around it. The window registry answers: it draws the
// test and opens the exam window on it.
class TestSelectionHost {
public:
    virtual ~TestSelectionHost() = default;
    // The candidate confirmed testName, whose settings are in the record by then. Throws
    // DataError or QuestionShortage when the test cannot be set; the start screen says why and
    // stays as it was.
    virtual void generateTest(const std::string& testName) = 0;
};

} // namespace examtrainer
