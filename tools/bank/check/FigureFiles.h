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

// How the figure, unmasked in memory as the trainer unmasks it, fares in the viewer's decoder.
// The bytes are those of the file at rest; the file itself is never touched. A file the trainer
// will not unmask (too short, or starting with neither the mask nor the JPEG start) is not
// decoded at all: the viewer never shows it.
struct FigureDecoding {
    bool shows = false;
    // What the decoder said about the picture, shown or not; empty when it had nothing to say.
    std::string complaint;
};
FigureDecoding decodeFigure(const std::string& storedBytes);

} // namespace examtrainer::bank
