#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace examtrainer {

// Reads a data file as a sequence of fields. A field ends at a comma or a line end (CR LF, LF or
// a lone CR); leading blanks are skipped; a field that starts with a double quote runs to the
// closing quote, keeps its commas and line ends and loses its quotes. Works on bytes, never on a
// locale.
class FieldReader {
public:
    // Reads the whole file; throws DataError when it is missing or unreadable.
    static FieldReader open(const std::string& dataPath);
    // dataPath names the file in the errors thrown while reading it.
    explicit FieldReader(std::string bytes, std::string dataPath = {})
        : bytes_(std::move(bytes)), path_(std::move(dataPath)) {}

    bool atEnd() const { return pos_ >= bytes_.size(); }
    // True when nothing but blanks and line ends is left to read.
    bool restIsBlank() const;

    // The next field. Throws DataError when the file has no more, or when a quoted field has no
    // closing quote.
    std::string next();

    // The next field as a 16-bit whole number (see strictInt16). Throws DataError when it is not
    // one.
    int16_t nextInt16();

private:
    std::string bytes_;
    std::string path_;
    std::size_t pos_ = 0;
};

} // namespace examtrainer
