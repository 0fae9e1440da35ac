#pragma once

#include "platform/TreeMap.h"
#include "state/ExamState.h"

#include <string>
#include <vector>

namespace examtrainer {

// The three drop-down lists that name a question's figures.
enum class FigureList {
    Exam,           // the exam window's list, from FigArray.txt of the question on show
    ReviewQuestion, // the review window's question list, from FigArray.txt
    ReviewAnswers,  // the review window's answer list, from AnsFigArray.txt
};

// What one reading of a figure list file gave.
struct FigureListLoad {
    // Field positions (0-based) of the filled fields, in file order: the entries "Fig.n" with
    // n = position + 1.
    std::vector<int> filledFields;
    // All eleven fields were read. A missing file, an unknown slot or a file that ends early is
    // not complete, although the entries read before the failure stay.
    bool complete = false;
};

// The caption a list shows above its entries when its file was read whole.
const char* figureListCaption(FigureList list);

// Reads the figure list file of the question in slot for list into its name table
// (questionFigureNames for both FigArray.txt lists, answerFigureNames for the answer list),
// overwriting entry i with field i as it goes and leaving later entries as they were.
// questionNumber is the 1-based number of the question in its bank, as text.
FigureListLoad loadFigureList(ExamState& state, FigureList list, int slot,
                              const std::string& questionNumber);

// The name table a pick in list opens its figure from.
const FigureNameTable& figureNames(const ExamState& state, FigureList list);

} // namespace examtrainer
