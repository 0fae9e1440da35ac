#pragma once

#include "Interchange.h"

namespace examtrainer::bank {

// Reads an Aiken question file (UTF-8): each question is its text, then its answers "A. ..." or
// "A) ...", then "ANSWER: X". Throws BankError, naming the file and the line, for a file that
// is not UTF-8, is cut short before a question's ANSWER line, or has a line where an answer or
// the ANSWER line must stand.
ForeignBank readAiken(const QByteArray& bytes, const QString& fileName);

// The questions as an Aiken file.
QByteArray writeAiken(const std::vector<ForeignQuestion>& questions);

// Why the question cannot be written as Aiken, which holds each answer on one line and reads a
// line of the question that looks like an answer as one; nothing when it can.
std::optional<QString> aikenCannotCarry(const ForeignQuestion& question);

} // namespace examtrainer::bank
