#pragma once

#include "state/ExamState.h"

#include <array>
#include <optional>
#include <string>

namespace examtrainer {

// The texts of the results row a review is opened from, as the results window shows them.
struct ResultRowCells {
    std::string number;         // the row's 1-based position in the test ("    1" on a fresh page)
    std::string bank;           // the topic cell: the question's bank
    std::string questionNumber; // the question's 1-based number in its bank
};

// The background text of the question in slot: the first field of its Comments.txt, in the
// reference folder named by the slot's bank and the question number as the results row shows
// it. Throws DataError when the file is missing or holds no field.
std::string readReviewComment(const ExamState& state, int slot, const std::string& questionNumber);

// Reads and deciphers the question and its four answers (bank order) of the row's question into
// the review texts. The key is not read again: the exam's key letter stands. Throws DataError
// when the question number is not a whole number or a file is missing.
void loadReviewTexts(ExamState& state, const ResultRowCells& cells);

// The text each answer box a) to d) of the review shows: the exam's arrangement, with the correct
// answer at the letter it was shown at and the answer that stood there at the key's letter.
// A box left empty here keeps what it showed (a key or shown letter that is not one of a to d).
std::array<std::optional<std::string>, 4> arrangeReviewAnswers(const ExamState& state);

// The test position the row's number cell names, less one: the index of the graded answers.
// Throws DataError when it lies outside the slots.
int reviewAnswerIndex(const std::string& numberCell);

// "Your answer was: (b)" or "You did not answer this question.", and
// "The correct answer is: (d)", for the graded answers at index.
std::string yourAnswerSentence(const ExamState& state, int index);
std::string correctAnswerSentence(const ExamState& state, int index);

} // namespace examtrainer
