#pragma once

#include "Interchange.h"

#include <QString>
#include <QStringList>

namespace examtrainer::bank {

struct ExportRequest {
    InterchangeFormat format = InterchangeFormat::Moodle;
    QString source;
    QString bank;
    QString file;
};

struct ExportOutcome {
    bool written = false;
    int exported = 0;
    int skipped = 0;
    // The questions skipped, what the format has no place for, and the count.
    QStringList lines;
};

// Writes one bank of a readable source folder as an interchange file, its questions in number
// order. A question the format cannot hold, or that is not complete in the source, is skipped
// with a line saying why. The file is written beside its name and renamed into place.
//
// Throws BankError for a source that cannot be read, a bank it does not hold, or a file that
// cannot be written.
ExportOutcome exportBank(const ExportRequest& request);

} // namespace examtrainer::bank
