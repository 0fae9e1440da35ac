#pragma once

#include <stdexcept>
#include <string>

namespace examtrainer {

// A data file that is missing or unreadable, a text that should be a number and is not, or a
// table bound that a data file would push us past. Caught only where the trainer reports the
// failure to the candidate (the start screen's confirm handler for everything a test needs), and
// by the bank checker, which tells the author which file is at fault and why.
class DataError : public std::runtime_error {
public:
    explicit DataError(const std::string& what) : std::runtime_error(what), problem_(what) {}
    // A fault of one data file: its data path, and a sentence saying what is wrong with it.
    DataError(const std::string& file, const std::string& problem)
        : std::runtime_error(file.empty() ? problem : file + ": " + problem), file_(file),
          problem_(problem) {}

    // The data path of the faulty file; empty when the fault belongs to no one file.
    const std::string& file() const { return file_; }
    // What is wrong, without the file.
    const std::string& problem() const { return problem_; }

private:
    std::string file_;
    std::string problem_;
};

// Too few questions to build the test at all. The text is the message the candidate sees;
// after it the program ends.
class QuestionShortage : public std::runtime_error {
public:
    explicit QuestionShortage(const std::string& message) : std::runtime_error(message) {}
};

// The printer refused an operation: there is no default printer, or it could not take the
// document. The document in progress has been abandoned.
class PrinterError : public std::runtime_error {
public:
    explicit PrinterError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace examtrainer
