#pragma once

#include <cstdint>
#include <string>

namespace examtrainer {

// A per-question file of a bank: "C:\Com\QuestionSet\" + bank + stem + (number - 1) + ".txt",
// where stem carries its own leading backslash ("\Level\Level", "\Ques\Question"). Question
// number n lives in the files numbered n - 1, written without leading zeros.
std::string bankFilePath(const std::string& bank, const char* stem, int16_t questionNumber);

// A file of a question's reference folder: "C:\Com\Refs\" + bank + "Ref\Q" + number + "\" +
// name. Unlike the bank's files, the folder carries the question number itself.
std::string referenceFilePath(const std::string& bank, int16_t questionNumber, const char* name);

} // namespace examtrainer
