// A figure list file of any bytes, read for each of the three lists: nothing leaves the reading,
// the entries name filled fields in file order, the name table changes in its first eleven
// entries only, and every name read leads to a path inside the figure store or to none.
#include "FuzzInput.h"
#include "platform/DataFile.h"
#include "platform/DataRoot.h"
#include "platform/FileStart.h"
#include "platform/TreeMap.h"
#include "review/FigureLists.h"
#include "review/FigureStore.h"
#include "support/DataTree.h"

#include <QDir>
#include <memory>

using namespace examtrainer;
using namespace examtrainer::fuzzing;
using examtrainer::testing::DataTree;

namespace {

DataTree* fixtureTree = nullptr;
QString store;

const char* const kListFiles[] = {"Refs\\MetRef\\Q5\\FigArray.txt",
                                  "Refs\\MetRef\\Q5\\AnsFigArray.txt"};
constexpr FigureList kLists[] = {FigureList::Exam, FigureList::ReviewQuestion,
                                 FigureList::ReviewAnswers};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fixtureTree = new DataTree();
    fixtureTree->write("FigFiles\\Chart5.jpg", "aaaa");
    store = QDir::cleanPath(fixtureTree->root() + QStringLiteral("/FigFiles"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const FigureList list = kLists[data[0] % 3];
    const bool answers = list == FigureList::ReviewAnswers;
    const char* file = kListFiles[answers ? 1 : 0];
    fixtureTree->write(file, bytesOf(data + 1, size - 1));

    auto state = std::make_unique<ExamState>();
    state->slotBank[3] = "Met";
    FigureNameTable& names = answers ? state->answerFigureNames : state->questionFigureNames;
    names.fill("untouched");

    const FigureListLoad load = loadFigureList(*state, list, 3, "5");
    require(&figureNames(*state, list) == &names);
    int previous = -1;
    for (int field : load.filledFields) {
        require(field > previous && field < tree::kFigureListFields);
        require(!names[static_cast<std::size_t>(field)].empty());
        previous = field;
    }
    for (std::size_t i = tree::kFigureListFields; i < names.size(); ++i)
        require(names[i] == "untouched");

    for (int field : load.filledFields) {
        const std::string path = tree::figureFile(names[static_cast<std::size_t>(field)]);
        if (const std::optional<QString> host = mapDataPath(path))
            require(QDir::cleanPath(*host).startsWith(store + QLatin1Char('/')));
        dataFileLength(path);
    }
    fixtureTree->remove(file);
    return 0;
}
