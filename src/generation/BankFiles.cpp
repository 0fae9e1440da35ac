#include "BankFiles.h"

#include "platform/DataRoot.h"

namespace examtrainer {

std::string bankFilePath(const std::string& bank, const char* stem, int16_t questionNumber) {
    // Built in one buffer: thousands of these are made for every drawing.
    std::string path;
    path.reserve(40 + bank.size());
    path += kDataRoot;
    path += "QuestionSet\\";
    path += bank;
    path += stem;
    path += std::to_string(static_cast<int>(questionNumber) - 1);
    path += ".txt";
    return path;
}

std::string referenceFilePath(const std::string& bank, int16_t questionNumber, const char* name) {
    return std::string(kDataRoot) + "Refs\\" + bank + "Ref\\Q" + std::to_string(questionNumber) +
           "\\" + name;
}

} // namespace examtrainer
