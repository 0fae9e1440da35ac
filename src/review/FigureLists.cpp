/*
 * Gives each figure list its caption and reads a question's figure list file into the name table
 * that list uses, reporting which fields were filled and whether the whole file was read.
 */
#include "FigureLists.h"

#include "platform/Errors.h"
#include "platform/FieldReader.h"
#include "platform/TreeMap.h"

namespace examtrainer {

namespace {
// Only the answer list uses the answer table and file; the other two lists share the question's.
bool readsQuestionFigures(FigureList list) {
    return list != FigureList::ReviewAnswers;
}
} // namespace

const char* figureListCaption(FigureList list) {
    switch (list) {
    case FigureList::Exam:
        return "Graphic Figures";
    case FigureList::ReviewQuestion:
        return "Question Graphics";
    case FigureList::ReviewAnswers:
        return "Answer Graphics";
    }
    return "";
}

FigureListLoad loadFigureList(ExamState& state, FigureList list, int slot,
                              const std::string& questionNumber) {
    FigureListLoad load;
    // A slot out of range returns an empty, incomplete load and touches no table.
    if (slot < 0 || slot > kLastSlot)
        return load;
    const bool question = readsQuestionFigures(list);
    FigureNameTable& names = question ? state.questionFigureNames : state.answerFigureNames;
    const std::string path = tree::referenceFile(
        state.slotBank[static_cast<std::size_t>(slot)], questionNumber,
        question ? tree::ReferenceFile::Figures : tree::ReferenceFile::AnswerFigures);
    try {
        FieldReader reader = FieldReader::open(path);
        // Every field is stored, empty or not, but only filled ones become entries: fields 0 and 2
        // filled give Fig.1 and Fig.3.
        for (int i = 0; i < tree::kFigureListFields; ++i) {
            names[static_cast<std::size_t>(i)] = reader.next();
            if (!names[static_cast<std::size_t>(i)].empty())
                load.filledFields.push_back(i);
        }
        load.complete = true;
    } catch (const DataError&) {
        // A question without figures has no list file: the list stays empty, without caption.
    }
    return load;
}

const FigureNameTable& figureNames(const ExamState& state, FigureList list) {
    return readsQuestionFigures(list) ? state.questionFigureNames : state.answerFigureNames;
}

} // namespace examtrainer
