#pragma once

#include "Interchange.h"

namespace examtrainer::bank {

// Reads a Moodle XML question file. Every question is read, its texts reduced to plain text and
// its embedded pictures decoded; the questions a bank cannot hold come back as skipped, with
// why. Throws BankError, naming the file and the line, for a file that is not well-formed XML,
// is cut short, is no Moodle question file, or embeds a file that is not valid base64.
ForeignBank readMoodleXml(const QByteArray& bytes, const QString& fileName);

// The questions as a Moodle XML file: HTML texts, pictures embedded, a category per area of
// knowledge and a tag per level.
QByteArray writeMoodleXml(const std::vector<ForeignQuestion>& questions);

// Why the question cannot be written as Moodle XML (a control character, which XML cannot
// hold); nothing when it can.
std::optional<QString> moodleCannotCarry(const ForeignQuestion& question);

} // namespace examtrainer::bank
