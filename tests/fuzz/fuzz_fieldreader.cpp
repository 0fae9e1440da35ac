// Any bytes read as fields: the reader ends, each field comes out of the bytes, and nothing but
// DataError leaves it.
#include "FuzzInput.h"
#include "platform/Errors.h"
#include "platform/FieldReader.h"

using namespace examtrainer;
using namespace examtrainer::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes = bytesOf(data, size);
    FieldReader fields(bytes);
    std::size_t count = 0;
    try {
        while (!fields.atEnd()) {
            const std::string field = fields.next();
            require(bytes.find(field) != std::string::npos);
            // Every field takes at least one byte with it, so a file of n bytes has at most n.
            require(++count <= size);
        }
    } catch (const DataError&) {
    }

    FieldReader numbers(bytes);
    try {
        while (!numbers.atEnd())
            numbers.nextInt16();
    } catch (const DataError&) {
    }
    return 0;
}
