#include "Grading.h"

#include "platform/NumberText.h"

namespace examtrainer {

void gradeAnswers(ExamState& s) {
    for (std::size_t slot = 0; slot <= kLastSlot; ++slot) {
        s.gradedChosenAnswer[slot] = s.slotChosenLetter[slot];
        s.gradedCorrectLetter[slot] = s.slotShownCorrectLetter[slot];
        if (s.slotBank[slot].empty())
            continue;
        // An unanswered question is never correct, even where a faulty key file left it no
        // shown letter to compare with.
        if (s.slotChosenLetter[slot].empty())
            s.slotOutcome[slot] = "No Attempt";
        else if (s.slotChosenLetter[slot] == s.slotShownCorrectLetter[slot])
            s.slotOutcome[slot] = "Correct";
        else
            s.slotOutcome[slot] = "Wrong";
        s.gradedQuestionCount = static_cast<int16_t>(slot + 1);
    }
}

void sumMarks(ExamState& s) {
    s.marksScored = 0;
    for (std::size_t slot = 0; slot <= kLastSlot; ++slot) {
        if (s.slotOutcome[slot] != "Correct")
            continue;
        // The exam's load has already found every used slot's points to be a number, and their
        // running total to fit 32 bits: each is then below 2^32 in size, and the marks of at
        // most 101 of them sum exactly in a double and fit the 64-bit field, where a 16-bit
        // sum would wrap three questions of 30000 points round to 24464 marks.
        const double points = strictNumber(s.slotPoints[slot]).value_or(0);
        s.marksScored = static_cast<int64_t>(roundHalfEven(points + s.marksScored));
    }
}

int64_t gradedPercentage(const ExamState& s) {
    if (s.totalPoints <= 0)
        return 0;
    // In whole numbers: marks / total * 100 in floating point shows 29 of 100 as 28. Marks can
    // exceed the total where some questions are worth negative points, so the result keeps the
    // width of the marks.
    const int64_t scaled = s.marksScored * 100;
    const int64_t total = s.totalPoints;
    const int64_t quotient = scaled / total;
    return scaled % total != 0 && (scaled < 0) != (total < 0) ? quotient - 1 : quotient;
}

bool gradedPassed(const ExamState& s) {
    const double percent =
        s.totalPoints <= 0 ? 0.0 : static_cast<double>(s.marksScored) / s.totalPoints * 100;
    return percent > s.passMarkPercent - 1;
}

} // namespace examtrainer
