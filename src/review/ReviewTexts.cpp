/*
 * Reads the texts a question review shows and arranges them for its boxes. loadReviewTexts and
 * readReviewComment fill the review fields of ExamState from the results row. arrangeReviewAnswers
 * puts the four answers back the way the exam showed them. reviewAnswerIndex turns the row's
 * number cell into the index at which the two sentence builders read the graded answers.
 */
#include "ReviewTexts.h"

#include "FigureLists.h"
#include "platform/Errors.h"
#include "platform/FieldReader.h"
#include "platform/NumberText.h"
#include "platform/TreeMap.h"
#include "textstore/TextCipher.h"

#include <cmath>

namespace examtrainer {

namespace {
const char* const kLetters[] = {"a", "b", "c", "d"};

// The match is exact, so "A", "" or a letter followed by spaces or a line break gives -1.
int letterIndex(const std::string& letter) {
    for (int i = 0; i < 4; ++i) {
        if (letter == kLetters[i])
            return i;
    }
    return -1;
}
} // namespace

std::string readReviewComment(const ExamState& state, int slot, const std::string& questionNumber) {
    // Checked before indexing slotBank, which has entries 0..kLastSlot only.
    if (slot < 0 || slot > kLastSlot)
        throw DataError("No slot " + std::to_string(slot));
    const std::string& bank = state.slotBank[static_cast<std::size_t>(slot)];
    return FieldReader::open(
               tree::referenceFile(bank, questionNumber, tree::ReferenceFile::Comments))
        .next();
}

void loadReviewTexts(ExamState& state, const ResultRowCells& cells) {
    const std::optional<double> number = strictNumber(cells.questionNumber);
    // Only a whole question number names files; any other names none.
    if (!number || *number != std::floor(*number) || *number < -32768 || *number > 32767)
        throw DataError("\"" + cells.questionNumber + "\" is not a question number");
    QuestionTexts texts = readQuestionTexts(cells.bank, static_cast<int16_t>(*number));
    state.reviewQuestionText = std::move(texts.question);
    state.reviewAnswerTextA = std::move(texts.answerA);
    state.reviewAnswerTextB = std::move(texts.answerB);
    state.reviewAnswerTextC = std::move(texts.answerC);
    state.reviewAnswerTextD = std::move(texts.answerD);
}

std::array<std::optional<std::string>, 4> arrangeReviewAnswers(const ExamState& state) {
    const auto s = static_cast<std::size_t>(state.reviewSlot);
    const int key = letterIndex(state.slotKeyLetter[s]);
    const int shown = letterIndex(state.slotShownCorrectLetter[s]);
    const std::array<const std::string*, 4> texts = {
        &state.reviewAnswerTextA, &state.reviewAnswerTextB, &state.reviewAnswerTextC,
        &state.reviewAnswerTextD};
    std::array<std::optional<std::string>, 4> boxes;
    for (int p = 0; p < 4; ++p) {
        const bool isKey = key == p;
        const bool isShown = shown == p;
        // Worked case: key b (1), shown d (3). Box a gets A and box c gets C. At p = 1, box b gets
        // D and box d gets B. At p = 3 nothing is written, so d keeps B. With key -1 the shown box
        // stays empty; with shown -1 the key box does.
        if (isKey == isShown) {
            boxes[p] = *texts[p];
        } else if (isKey && shown >= 0) {
            boxes[p] = *texts[shown];
            boxes[shown] = *texts[p];
        }
    }
    return boxes;
}

int reviewAnswerIndex(const std::string& numberCell) {
    // "    1" gives 0, while "102" gives 101 and throws. A half rounds to even, so "2.5" gives 1.
    const double index = roundHalfEven(lenientNumber(numberCell)) - 1;
    if (index < 0 || index > kLastSlot)
        throw DataError("No answer for test position " + numberCell);
    return static_cast<int>(index);
}

std::string yourAnswerSentence(const ExamState& state, int index) {
    const Text& chosen = state.gradedChosenAnswer[static_cast<std::size_t>(index)];
    if (chosen.empty())
        return "You did not answer this question.";
    return "Your answer was: (" + chosen + ")";
}

std::string correctAnswerSentence(const ExamState& state, int index) {
    return "The correct answer is: (" + state.gradedCorrectLetter[static_cast<std::size_t>(index)] +
           ")";
}

} // namespace examtrainer
