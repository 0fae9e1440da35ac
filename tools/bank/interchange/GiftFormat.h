#pragma once

#include "Interchange.h"

namespace examtrainer::bank {

// Reads a GIFT question file (UTF-8). Questions are separated by blank lines; "$CATEGORY:"
// names the category of the questions after it; the escapes \~ \= \# \{ \} \: \\ and \n are
// read as the characters they stand for. A text may name its format at its start ([html],
// [moodle], [plain] or [markdown]); the question text is otherwise Moodle's auto-format, and its
// answers and background text are in its format. Throws BankError, naming the file and the line,
// for a file that is not UTF-8 or whose braces or titles do not close.
ForeignBank readGift(const QByteArray& bytes, const QString& fileName);

// The questions as a GIFT file, each under a category that carries its area of knowledge and
// its level.
QByteArray writeGift(const std::vector<ForeignQuestion>& questions);

} // namespace examtrainer::bank
