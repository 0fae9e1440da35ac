#pragma once

#include "state/ExamState.h"

#include <string>

namespace examtrainer {

// Empties the link tables and reads the chosen test set's QuestionLink.txt into them. Throws
// DataError when the file is missing or unreadable, a record is cut short or holds an integer
// outside -32768..32767, or there are more than 2001 records.
void readTestSetLinks(ExamState& state, const std::string& testName);

// The first field of a question's level file, and of its points file. Throw DataError when the
// file is missing, unreadable or empty.
std::string readQuestionLevel(const std::string& bank, int16_t questionNumber);
std::string readQuestionPoints(const std::string& bank, int16_t questionNumber);

// The level and points of every usable link (up to the first empty bank name). Throws
// DataError when a level or points file is missing or unreadable, or past 1501 links.
void readBankLevelsAndPoints(ExamState& state);

// How far the disabled list was read. Generation ignores it; the bank checker reports it.
struct DisabledListReading {
    bool present = false;
    // Records stored in the tables, from index 0.
    std::size_t records = 0;
    // Why reading stopped before the end of the file; empty when it reached the end.
    std::string stoppedBy;
};

// The disabled list, if there is one. A missing list disables nothing; a list that cannot be
// read to its end keeps the records read before the fault.
DisabledListReading loadDisabledList(ExamState& state);

} // namespace examtrainer
