// The figure store's bytes, in memory and on disk: the picture handed to the decoder differs from
// the file in its first four bytes only, and only for a file of the store; masking a file in
// place changes at most those four bytes, never its length, and only from the picture's start.
#include "FuzzInput.h"
#include "platform/DataFile.h"
#include "platform/FileStart.h"
#include "platform/TreeMap.h"
#include "review/FigureStore.h"
#include "support/DataTree.h"

#include <QFile>

using namespace examtrainer;
using namespace examtrainer::fuzzing;
using examtrainer::testing::DataTree;

namespace {
DataTree* tree = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tree = new DataTree();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes = bytesOf(data, size);
    const FigureFileStart start = figureFileStart(bytes);
    require((start == FigureFileStart::TooShort) == (size < 4));

    const std::optional<std::string> picture = unmaskedFigure(bytes);
    const bool ofTheStore = start == FigureFileStart::Masked || start == FigureFileStart::Unmasked;
    require(picture.has_value() == ofTheStore);
    if (picture) {
        require(picture->size() == bytes.size());
        require(picture->compare(0, 4, kJpegStart) == 0);
        require(picture->compare(4, std::string::npos, bytes, 4) == 0);
    }

    tree->write("FigFiles\\fuzz.jpg", bytes);
    const std::string path = tree::figureFile("fuzz");
    const FileStartRewrite masked = rewriteFileStart(path, kJpegStart, kMaskedFigureStart);
    const std::string after = readDataFile(path);
    require(after.size() == bytes.size());
    if (start == FigureFileStart::Unmasked) {
        require(masked == FileStartRewrite::Written);
        require(after.compare(0, 4, kMaskedFigureStart) == 0);
        require(after.compare(4, std::string::npos, bytes, 4) == 0);
    } else {
        require(masked == FileStartRewrite::Unchanged);
        require(after == bytes);
    }
    return 0;
}
