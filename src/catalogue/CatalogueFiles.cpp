/*
 * Reads the catalogue files of the data tree. The category and test lists are read as one name per
 * field into fixed-size tables, and a test's settings file as six fields, the last of them the
 * pass mark. Every failure surfaces as a DataError naming the file, and storeTestSettings copies
 * the settings into the exam state.
 */
#include "CatalogueFiles.h"

#include "platform/Errors.h"
#include "platform/FieldReader.h"
#include "platform/NumberText.h"
#include "platform/TreeMap.h"

namespace examtrainer {

namespace {

// One name per field until the end of the file, into a table of names.
void readNameList(const std::string& path, NameTable& names) {
    FieldReader reader = FieldReader::open(path);
    std::size_t index = 0;
    while (!reader.atEnd()) {
        // A table of N names takes N fields; an (N+1)th field throws, after the first N have
        // already been stored.
        if (index >= names.size())
            throw DataError(path,
                            "The file holds more than " + std::to_string(names.size()) + " names.");
        names[index++] = reader.next();
    }
}

} // namespace

void readCategoryList(ExamState& state) {
    readNameList(tree::categoryList(), state.categoryNames);
}

void readTestList(ExamState& state, const std::string& category) {
    // The start screen stops at the first empty name, so clearing the table first keeps the tail
    // of a longer earlier list from showing through.
    state.testNames.fill(Text());
    readNameList(tree::testList(category), state.testNames);
}

TestSettings readTestSettings(const std::string& category, const std::string& test) {
    const std::string path = tree::testSettings(category, test);
    FieldReader reader = FieldReader::open(path);
    std::string fields[6];
    for (int i = 0; i < 6; ++i) {
        // A file that ends after three fields reports "ends after 3 of its six fields"; an empty
        // file says so instead.
        if (reader.atEnd())
            throw DataError(path, i == 0 ? std::string("The file is empty.")
                                         : "The file ends after " + std::to_string(i) +
                                               " of its six fields.");
        fields[i] = reader.next();
    }
    const std::optional<int16_t> value = strictInt16(fields[5]);
    if (!value)
        throw DataError(path, "The pass mark \"" + fields[5] +
                                  "\" is not a whole number from -32768 to 32767.");
    // The first field is kept only as ignored, and storeTestSettings does not copy it.
    return TestSettings{fields[0], fields[1], fields[2], fields[3], fields[4], *value};
}

void storeTestSettings(ExamState& state, const TestSettings& settings) {
    state.highPercent = settings.highPercent;
    state.mediumPercent = settings.mediumPercent;
    state.lowPercent = settings.lowPercent;
    state.levelCode = settings.levelCode;
    state.passMarkPercent = settings.passMarkPercent;
}

} // namespace examtrainer
