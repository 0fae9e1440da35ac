#include "ExamState.h"

#include <memory>
#include <utility>

namespace examtrainer {

void resetExamState(ExamState& state) {
    // The record is large (some 27,000 texts): it is rebuilt where it stands rather than copied
    // from a fresh one, which would hold two of it at once. The kept fields wait on the side.
    const int16_t reviewSlot = state.reviewSlot;
    const int16_t figureListKind = state.figureListKind;
    Text figureChoice = std::move(state.figureChoice);
    auto questionFigureNames =
        std::make_unique<FigureNameTable>(std::move(state.questionFigureNames));
    auto answerFigureNames = std::make_unique<FigureNameTable>(std::move(state.answerFigureNames));

    std::destroy_at(&state);
    std::construct_at(&state);

    state.reviewSlot = reviewSlot;
    state.figureListKind = figureListKind;
    state.figureChoice = std::move(figureChoice);
    state.questionFigureNames = std::move(*questionFigureNames);
    state.answerFigureNames = std::move(*answerFigureNames);
}

} // namespace examtrainer
