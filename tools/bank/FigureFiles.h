#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace examtrainer::bank {

// A figure list file as the trainer reads it: up to eleven fields, one figure name each.
struct FigureListFields {
    // The fields read, at most eleven; fewer when the file ends early or cannot be read further.
    std::vector<std::string> fields;
    // Why reading stopped before the eleventh field when the file has more to read; empty
    // otherwise.
    std::string stoppedBy;
    // Filled fields after the eleventh, which no list ever shows.
    int namesPastEleventh = 0;
};

// Reads the list file at dataPath (which must exist) through the trainer's field reader.
FigureListFields readFigureListFields(const std::string& dataPath);

// The data path of the figure name in the store.
std::string figureFilePath(const std::string& name);

// The masked form of the first four bytes of every figure at rest, and the real bytes the
// viewer writes over them just before showing it.
inline const std::string kFigureMask = "aaaa";
inline const std::string kFigureStart = "\xFF\xD8\xFF\xE0";

// How the figure, unmasked in memory, fares in the viewer's decoder. The bytes are those of the
// file at rest; the file itself is never touched.
struct FigureDecoding {
    bool shows = false;
    // What the decoder said about the picture, shown or not; empty when it had nothing to say.
    std::string complaint;
};
FigureDecoding decodeFigure(const std::string& storedBytes);

} // namespace examtrainer::bank
