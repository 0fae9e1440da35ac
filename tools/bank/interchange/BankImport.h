#pragma once

#include "BankError.h"
#include "FileContent.h"
#include "Interchange.h"
#include "TreeFiles.h"
#include "platform/CodePage.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <string>

namespace examtrainer::bank {

struct ImportRequest {
    InterchangeFormat format = InterchangeFormat::Moodle;
    QString file;
    // The readable source folder the bank is added to; a missing or empty folder becomes a new
    // source with an empty catalogue.
    QString source;
    QString bank;
    // The points of a question whose file gives none: a whole number from 1.
    QString points = QStringLiteral("1");
    // The level of a question whose file names none: "High", "Medium" or "Low".
    std::optional<QString> level;
    bool replace = false;
    // The code page of a new source; an existing source keeps its own, and a code page given for
    // it must be that one.
    std::optional<CodePage> codePage;
    // Told what the import is doing, for a progress line on a terminal.
    Progress progress;
};

struct ImportOutcome {
    bool written = false;
    int imported = 0;
    int skipped = 0;
    // For the person who ran the import, in this order: the questions skipped and the parts of
    // questions left out, in file order; what the check finds; the count.
    QStringList lines;
};

// A fault of the command line that shows only once the file is read: questions that name no
// level when no --level is given, or a bank name that the trees cannot hold.
class ImportUsageError : public BankError {
public:
    using BankError::BankError;
};

// Adds the questions of an interchange file to a readable source folder as one bank, numbered
// in file order from 1, its figures converted to JPEG in the source's figures. A question the
// bank cannot hold (a picture larger than a figure file may be among the reasons) is skipped
// with a line saying why. The result is built, the new bank checked as though a test set linked
// it, and the whole source checked again beside the source as it was: what the import adds to
// the check's findings is listed, and with an error nothing is written. Findings the source had
// before are counted in one line and refuse nothing. Otherwise the source folder is written
// beside and swapped in, its other files kept byte for byte.
//
// Throws BankError, naming the file and place, for a file that cannot be read as its format, a
// source that cannot be read, or a bank that already exists without replace; nothing is written
// then.
ImportOutcome importBank(const ImportRequest& request);

// A picture file made a figure of the store, converted exactly as an import converts the
// pictures of its questions: a JFIF JPEG keeps its bytes, another JPEG gets the JFIF segment put
// in front, any other picture Qt reads becomes a JPEG on white. Throws BankError saying why
// the picture cannot be a figure.
std::string storedFigure(const QString& fileName, const QByteArray& bytes);

// The name a figure takes in the store figures of a source in code page page, as an import names
// it: the name the store already gives the same picture, else the stem of its file made unique
// ignoring letter case.
std::string figureNameFor(const std::map<std::string, FileContent>& figures,
                          const QString& fileName, const std::string& bytes, CodePage page);

// The points that --points gives, as they are stored; nothing for a text that is not a whole
// number from 1 to 32767.
std::optional<QString> pointsText(const QString& text);

} // namespace examtrainer::bank
