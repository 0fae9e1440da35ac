#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace examtrainer::bank {

enum class Severity { Warning, Error };

// "1 error", "3 errors": a count with the word for it.
QString counted(std::size_t n, const char* one, const char* many);

// A text cut to at most longest characters, its end marked "...", never halving a character.
QString shortened(const QString& text, qsizetype longest);

// A text for one line of the report: line ends and the other control characters written as
// escapes ("\r", "\n", "\x1b", "\u2028"), so that no data a tree holds can break a finding
// over lines or hide part of it from a terminal.
QString escapedControls(const QString& text);

// A text of the data in double quotes, escaped and cut to 60 characters: a field of megabytes
// is named, not printed.
QString quotedData(const QString& text);

// A sentence of the trainer's readers (the problem of a DataError) as the report gives it: the
// datum it quotes, from its first double quote to its last, shortened as quotedData does, and
// the sentence escaped.
QString readerSentence(const QString& problem);

// One fault of a data tree: the file it lies in, as a path under the data root with "/"
// between the names, and a sentence saying what is wrong and what the trainer will do about it.
struct Finding {
    QString file;
    Severity severity = Severity::Error;
    QString message;
};

// What drawing one test set many times gave.
struct DrawingSummary {
    QString category;
    QString test;
    // How many drawings were made; 0 when the test set cannot be drawn at all.
    int drawings = 0;
    // The number of questions of each drawing that gave a test.
    std::vector<int> sizes;
    // The drawings that gave no test, by how they ended.
    std::map<QString, int> endings;
    // How many of the tests drawn held each question, by its bank and number.
    std::map<std::pair<std::string, int16_t>, int> drawn;
};

// Everything a check of one tree found.
class CheckReport {
public:
    // Adds a finding; one already reported with the same file, severity and text is kept once.
    void add(Severity severity, const QString& file, const QString& message);
    void error(const QString& file, const QString& message) { add(Severity::Error, file, message); }
    void warning(const QString& file, const QString& message) {
        add(Severity::Warning, file, message);
    }

    // By file, in natural order ("Level9" before "Level10"); within a file in the order found.
    std::vector<Finding> findings() const;
    int count(Severity severity) const;
    // 0 when nothing was found, 1 otherwise, warnings included.
    int exitStatus() const { return findings_.empty() ? 0 : 1; }

    std::vector<DrawingSummary> drawings;

    // One line per finding, "path: error: sentence", whatever the path and sentence hold.
    QString lines() const;
    // The counts, and per test set the sizes of the drawn tests.
    QString summary() const;
    QByteArray json() const;

private:
    std::vector<Finding> findings_;
};

} // namespace examtrainer::bank
