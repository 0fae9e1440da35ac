/*
 * Splits a data file's bytes into fields, one per call of next, with pos_ as the one cursor shared
 * by atEnd, restIsBlank and next. nextInt16 builds on next and throws when the field is not a
 * strict 16-bit number.
 */
#include "FieldReader.h"

#include "DataFile.h"
#include "Errors.h"
#include "NumberText.h"

namespace examtrainer {

FieldReader FieldReader::open(const std::string& dataPath) {
    return FieldReader(readDataFile(dataPath), dataPath);
}

namespace {
bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}
bool isDelimiter(char c) {
    return c == ',' || isLineEnd(c);
}
} // namespace

bool FieldReader::restIsBlank() const {
    for (std::size_t i = pos_; i < bytes_.size(); ++i) {
        const char c = bytes_[i];
        if (c != ' ' && c != '\t' && !isLineEnd(c))
            return false;
    }
    return true;
}

std::string FieldReader::next() {
    // The empty-file message tells a file with no bytes apart from one whose fields ran out.
    if (atEnd())
        throw DataError(path_, bytes_.empty() ? "The file is empty."
                                              : "The file ends where another field was expected.");
    const std::size_t size = bytes_.size();
    while (pos_ < size && (bytes_[pos_] == ' ' || bytes_[pos_] == '\t'))
        ++pos_;

    std::string field;
    if (pos_ < size && bytes_[pos_] == '"') {
        // The closing quote is the first quote after the opening one, so a quoted field cannot
        // hold a quote itself: from bytes "a,b"x,c next gives a,b and then c.
        const std::size_t close = bytes_.find('"', pos_ + 1);
        if (close == std::string::npos)
            throw DataError(path_, "A quoted field has no closing quote.");
        field = bytes_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        // Whatever stands between the closing quote and the delimiter is not part of the field.
        while (pos_ < size && !isDelimiter(bytes_[pos_]))
            ++pos_;
    } else {
        const std::size_t start = pos_;
        while (pos_ < size && !isDelimiter(bytes_[pos_]))
            ++pos_;
        // Trailing blanks stay in the field: "a ,b" gives "a " and then "b".
        field = bytes_.substr(start, pos_ - start);
    }

    // One delimiter is consumed, with CR LF counting as one line end, so "1\r\n2" gives "1" then
    // "2", while "1,\n2" gives "1", an empty field, then "2".
    if (pos_ < size) {
        if (bytes_[pos_] == ',') {
            ++pos_;
        } else if (bytes_[pos_] == '\r') {
            ++pos_;
            if (pos_ < size && bytes_[pos_] == '\n')
                ++pos_;
        } else {
            ++pos_;
        }
    }
    return field;
}

int16_t FieldReader::nextInt16() {
    const std::string field = next();
    const std::optional<int16_t> value = strictInt16(field);
    if (!value)
        throw DataError(path_, "\"" + field + "\" is not a whole number from -32768 to 32767.");
    return *value;
}

} // namespace examtrainer
