#pragma once

#include "Interchange.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace examtrainer::bank {

// What a bank question holds beyond its text and answers, which a format may have no place for.
enum class QuestionField { Level, Points, Area, Background, Figures };

// One interchange format: reading its files, writing them, and what of a bank question it
// cannot carry. Import and export reach every format through this and the table below.
class FormatUnit {
public:
    FormatUnit() = default;
    virtual ~FormatUnit() = default;
    FormatUnit(const FormatUnit&) = delete;
    FormatUnit& operator=(const FormatUnit&) = delete;

    // Throws BankError, naming the file and the line, for a file that is not of the format.
    virtual ForeignBank read(const QByteArray& bytes, const QString& fileName) const = 0;
    virtual QByteArray write(const std::vector<ForeignQuestion>& questions) const = 0;
    // Why the question cannot be written at all; nothing when it can.
    virtual std::optional<QString> cannotCarry(const ForeignQuestion&) const {
        return std::nullopt;
    }
    // The fields the format drops, in the order the export names them.
    virtual std::vector<QuestionField> noPlaceFor() const { return {}; }
};

// The table of formats: the format (by the word the command line names it with), how people
// write its name, the file endings that hold it, and its unit.
struct FormatRow {
    InterchangeFormat format;
    const char* displayName;
    const char* fileEndings;
    const FormatUnit& (*unit)();
};
const std::vector<FormatRow>& interchangeFormats();
// Throws BankError for a format that is no row of the table.
const FormatRow& formatRow(InterchangeFormat format);
const FormatUnit& formatUnit(InterchangeFormat format);
// The one format whose files end so ("xml"), in any letter case; nothing when none or several
// do.
std::optional<InterchangeFormat> formatOfFileEnding(const QString& ending);

// The units, one for each row of the table.
const FormatUnit& moodleXmlFormat();
const FormatUnit& giftFormat();
const FormatUnit& aikenFormat();

} // namespace examtrainer::bank
