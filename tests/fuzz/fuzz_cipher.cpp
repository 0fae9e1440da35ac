// The cipher: twice with the same key gives the text back, byte for byte, and each byte is the
// text's byte XOR the key's byte at its position, the key restarting with every text.
#include "FuzzInput.h"
#include "textstore/TextCipher.h"

#include <algorithm>

using namespace examtrainer;
using namespace examtrainer::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte tells how much of the rest is the key; the key must not be empty.
    const std::size_t keyLength = std::min<std::size_t>(data[0] % 32 + 1, size - 1);
    const std::string key = keyLength == 0 ? kCipherKey : bytesOf(data + 1, keyLength);
    const std::string plain = bytesOf(data + 1 + keyLength, size - 1 - keyLength);

    std::string text = plain;
    textCipher(text, key);
    require(text.size() == plain.size());
    for (std::size_t j = 0; j < text.size(); ++j)
        require(static_cast<unsigned char>(text[j]) ==
                (static_cast<unsigned char>(plain[j]) ^
                 static_cast<unsigned char>(key[j % key.size()])));
    textCipher(text, key);
    require(text == plain);

    std::string stored = plain;
    textCipher(stored, kCipherKey);
    textCipher(stored, kCipherKey);
    require(stored == plain);
    return 0;
}
