#pragma once

#include "Interchange.h"

namespace examtrainer::bank {

// Reads an Aiken question file (UTF-8): each question is its text, then its answers "A. ..." or
// "A) ..." (the blank after the mark may be left out), then "ANSWER: X". Lines of fewer than two
// characters are passed over, as Moodle passes them. Throws BankError, naming the file and the
// line, for a file that is not UTF-8, is cut short before a question's ANSWER line, has an answer
// or ANSWER line where no question has started, or another line where an answer or the ANSWER
// line must stand.
ForeignBank readAiken(const QByteArray& bytes, const QString& fileName);

// The questions as an Aiken file, every text on one line: the lines of a text are joined with a
// blank.
QByteArray writeAiken(const std::vector<ForeignQuestion>& questions);

// Why the question cannot be written as Aiken, which reads a question text that looks like an
// answer as one; nothing when it can.
std::optional<QString> aikenCannotCarry(const ForeignQuestion& question);

} // namespace examtrainer::bank
