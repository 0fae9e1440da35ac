/*
 * Reads the index files a drawing starts from: the test set's link file into the link tables, each
 * linked question's level and points from its bank files, and the disabled list. Two helpers read
 * one field or one 16-bit integer of a record and throw a DataError that names the file, the
 * record and the field. readTestSetLinks must run before readBankLevelsAndPoints, which walks the
 * links only up to the first empty bank name. loadDisabledList reports its problems in what it
 * returns instead of throwing them.
 */
#include "IndexFiles.h"

#include "catalogue/CatalogueFiles.h"
#include "platform/DataFile.h"
#include "platform/Errors.h"
#include "platform/FieldReader.h"
#include "platform/NumberText.h"
#include "platform/TreeMap.h"

#include <optional>

namespace examtrainer {

namespace {

// Fields of the records of the index files. Records and fields are counted from 1 in the errors,
// which are read by the authors of the files.
std::string recordField(FieldReader& reader, const std::string& path, std::size_t record,
                        int field) {
    // A record is read field by field, so running out of fields part-way through is reported
    // against the field that is missing.
    if (reader.atEnd())
        throw DataError(path, "Record " + std::to_string(record) +
                                  " is cut short: the file ends before its field " +
                                  std::to_string(field) + ".");
    return reader.next();
}

int16_t recordInt16(FieldReader& reader, const std::string& path, std::size_t record, int field) {
    const std::string text = recordField(reader, path, record, field);
    // An empty result means the text was not taken as a whole number in the 16-bit range.
    const std::optional<int16_t> value = strictInt16(text);
    if (!value)
        throw DataError(path, "Field " + std::to_string(field) + " of record " +
                                  std::to_string(record) + ", \"" + text +
                                  "\", is not a whole number from -32768 to 32767.");
    return *value;
}

} // namespace

void readTestSetLinks(ExamState& state, const std::string& testName) {
    // Emptying the tables first leaves every slot past the file's last record with an empty bank
    // name, which is where readBankLevelsAndPoints stops.
    state.linkBank.fill(Text());
    state.linkQuestionNumber.fill(0);
    const std::string path = tree::questionLinks(state.categoryName, testName);
    FieldReader reader = FieldReader::open(path);
    std::size_t index = 0;
    while (!reader.atEnd()) {
        // The check comes before a record is read, so a file with exactly as many records as the
        // table holds is accepted; one more record throws.
        if (index >= state.linkBank.size())
            throw DataError(path, "The file holds more than " +
                                      std::to_string(tree::kLinkRecordsRead) + " records.");
        const std::size_t record = index + 1;
        // Fields 1 and 4 must be valid integers, but their values are not kept.
        recordInt16(reader, path, record, 1);
        std::string bank = recordField(reader, path, record, 2);
        const int16_t number = recordInt16(reader, path, record, 3);
        recordInt16(reader, path, record, 4);
        state.linkBank[index] = std::move(bank);
        state.linkQuestionNumber[index] = number;
        ++index;
    }
}

std::string readQuestionLevel(const std::string& bank, int16_t questionNumber) {
    return FieldReader::open(tree::bankFile(bank, tree::BankFile::Level, questionNumber)).next();
}

std::string readQuestionPoints(const std::string& bank, int16_t questionNumber) {
    return FieldReader::open(tree::bankFile(bank, tree::BankFile::Points, questionNumber)).next();
}

void readBankLevelsAndPoints(ExamState& state) {
    // The walk ends at the first empty bank name, and linkLevel can be shorter than linkBank, so
    // links past its end throw instead of being dropped.
    for (std::size_t i = 0; i < state.linkBank.size() && !state.linkBank[i].empty(); ++i) {
        if (i >= state.linkLevel.size())
            throw DataError("The test set links more than " +
                            std::to_string(tree::kLinkedQuestionsRead) + " questions.");
        const std::string& bank = state.linkBank[i];
        const int16_t number = state.linkQuestionNumber[i];
        // Each link opens two bank files and takes only the first field of each.
        state.linkLevel[i] = readQuestionLevel(bank, number);
        state.linkPoints[i] = readQuestionPoints(bank, number);
    }
}

DisabledListReading loadDisabledList(ExamState& state) {
    DisabledListReading reading;
    const std::string path = tree::disabledList();
    std::optional<FieldReader> opened;
    try {
        // One open finds out whether there is a list at all: a missing one disables nothing.
        opened.emplace(FieldReader::open(path));
    } catch (const DataError& error) {
        // A missing list is reported as absent with an empty stoppedBy. Any other failure to open
        // counts as a list that is present but stopped before its first record.
        if (error.problem() != kMissingFileProblem) {
            reading.present = true;
            reading.stoppedBy = error.problem();
        }
        return reading;
    }
    reading.present = true;
    try {
        FieldReader& reader = *opened;
        // Blank lines at the end hold no record; reading stops there as it would at the end.
        while (!reader.restIsBlank()) {
            // Too many records end the reading through stoppedBy rather than a throw, so the
            // records already stored still disable their questions.
            if (reading.records >= state.disabledBank.size()) {
                reading.stoppedBy = "The list holds more than " +
                                    std::to_string(tree::kDisabledRecordsRead) + " records.";
                break;
            }
            const std::size_t record = reading.records + 1;
            const int16_t number = recordInt16(reader, path, record, 1);
            std::string bank = recordField(reader, path, record, 2);
            // Records are stored at the current count before it grows, so the tables hold them
            // from index 0 to records - 1.
            state.disabledQuestionNumber[reading.records] = number;
            state.disabledBank[reading.records] = std::move(bank);
            ++reading.records;
        }
    } catch (const DataError& error) {
        // A damaged list still disables what was read before the damage.
        reading.stoppedBy = error.problem();
    }
    return reading;
}

} // namespace examtrainer
