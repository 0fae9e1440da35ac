/*
 * Reads bank files and deciphers them with a repeating-key XOR, so textCipher both enciphers and
 * deciphers: a second pass with the same key restores the text. readQuestionTexts reads the
 * question and its four answers and leaves the key file from questionTextPaths unread.
 */
#include "TextCipher.h"

#include "platform/DataFile.h"
#include "platform/TreeMap.h"

namespace examtrainer {

void textCipher(std::string& text, const std::string& key) {
    const std::size_t length = key.size();
    // An empty key leaves the text unchanged and keeps j % length from dividing by zero.
    if (length == 0)
        return;
    const std::size_t n = text.size();
    // Byte j takes key byte j % length: with a two-byte key, bytes 0, 2 and 4 use the first. The
    // length of the text never changes.
    for (std::size_t j = 0; j < n; ++j)
        text[j] = static_cast<char>(static_cast<unsigned char>(text[j]) ^
                                    static_cast<unsigned char>(key[j % length]));
}

std::string readWholeFile(const std::string& dataPath) {
    return readDataFile(dataPath);
}

std::array<std::string, 6> questionTextPaths(const std::string& bank, int16_t questionNumber) {
    return {tree::bankFile(bank, tree::BankFile::Question, questionNumber),
            tree::bankFile(bank, tree::BankFile::AnswerA, questionNumber),
            tree::bankFile(bank, tree::BankFile::AnswerB, questionNumber),
            tree::bankFile(bank, tree::BankFile::AnswerC, questionNumber),
            tree::bankFile(bank, tree::BankFile::AnswerD, questionNumber),
            tree::bankFile(bank, tree::BankFile::Key, questionNumber)};
}

QuestionTexts readQuestionTexts(const std::string& bank, int16_t questionNumber) {
    const std::array<std::string, 6> paths = questionTextPaths(bank, questionNumber);
    // Braced initialisation evaluates in order, so the five files are read question first.
    QuestionTexts texts{readWholeFile(paths[0]), readWholeFile(paths[1]), readWholeFile(paths[2]),
                        readWholeFile(paths[3]), readWholeFile(paths[4])};
    for (std::string* text :
         {&texts.question, &texts.answerA, &texts.answerB, &texts.answerC, &texts.answerD})
        textCipher(*text, kCipherKey);
    return texts;
}

} // namespace examtrainer
