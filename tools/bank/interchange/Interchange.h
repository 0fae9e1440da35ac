#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstring>
#include <optional>
#include <vector>

namespace examtrainer::bank {

// One of the question-bank formats of learning platforms that banks are imported from and
// exported to, known by the word the command line names it with ("moodle"). The formats are the
// rows of one table (FormatUnit.h): a format is added there, with its unit, and nowhere else.
class InterchangeFormat {
public:
    constexpr explicit InterchangeFormat(const char* word) : word_(word) {}
    QString word() const { return QString::fromLatin1(word_); }
    friend bool operator==(InterchangeFormat a, InterchangeFormat b) {
        return std::strcmp(a.word_, b.word_) == 0;
    }

    // The formats the program began with, for what names one of them in particular.
    static const InterchangeFormat Moodle;
    static const InterchangeFormat Gift;
    static const InterchangeFormat Aiken;

private:
    const char* word_;
};
inline constexpr InterchangeFormat InterchangeFormat::Moodle{"moodle"};
inline constexpr InterchangeFormat InterchangeFormat::Gift{"gift"};
inline constexpr InterchangeFormat InterchangeFormat::Aiken{"aiken"};

// The format of the table that the command line names so; nothing for another word.
std::optional<InterchangeFormat> interchangeFormatNamed(const QString& name);
// How people write the format's name: "Moodle XML", "GIFT", "Aiken".
QString displayName(InterchangeFormat format);
// Every format as the command line names it, and as people write it: "moodle, gift or aiken",
// "Moodle XML, GIFT or Aiken".
QString formatWords();
QString formatNames();

// A picture embedded in a question, as the file holds it.
struct ForeignPicture {
    // The file name the question gives it ("chart.png"), without any folder.
    QString fileName;
    QByteArray bytes;
};

struct ForeignAnswer {
    QString text;
    // The share of the marks the answer gives, in percent: 100 right, 0 (or less) wrong.
    double fraction = 0;
};

// One question as an interchange file holds it, its markup already reduced to plain text with
// "\n" between lines.
struct ForeignQuestion {
    // The question's place among the file's questions, from 1, and the line it starts on.
    int ordinal = 0;
    int line = 0;
    // The file's own name for the question, when it has one.
    QString title;
    QString text;
    std::vector<ForeignAnswer> answers;
    // The points as the file writes them.
    std::optional<QString> points;
    std::optional<QString> level;
    std::optional<QString> area;
    std::optional<QString> background;
    std::vector<ForeignPicture> figures;
    std::vector<ForeignPicture> answerFigures;
    // What the file holds for the question that cannot come along, one sentence each.
    QStringList leftOut;
};

// A question of the file that is not taken, and why.
struct SkippedQuestion {
    int ordinal = 0;
    int line = 0;
    // Its title, or its text when it has none.
    QString title;
    QString reason;
};

struct ForeignBank {
    std::vector<ForeignQuestion> questions;
    std::vector<SkippedQuestion> skipped;
};

// Why a question is not the single-answer multiple choice of three or four answers that a bank
// holds; nothing when it is. The right answer is then the one answer with a fraction of 100.
std::optional<QString> choiceProblem(const std::vector<ForeignAnswer>& answers);
int rightAnswer(const std::vector<ForeignAnswer>& answers);

// How a question is named in the tool's messages: "question 7 "What does ..."", from its title
// or else the start of its text.
QString questionLabel(int ordinal, const QString& title, const QString& text);

// "High", "Medium" or "Low" for a word that names a level in any letter case.
std::optional<QString> levelNamed(const QString& word);

// What a category path says of a question: its area of knowledge (the last component that is
// neither a level nor one of the platform's own root names) and its level (a component that
// names one). Components are separated by "/"; "//" stands for a "/" inside a name.
struct CategoryMeaning {
    std::optional<QString> area;
    std::optional<QString> level;
};
CategoryMeaning categoryMeaning(const QString& path);
// The category path that categoryMeaning reads back to the area and level given.
QString categoryPath(const std::optional<QString>& area, const std::optional<QString>& level);

// The lines of a plain-text question file, which is UTF-8 (a byte-order mark is dropped; CR LF,
// LF and a lone CR all end a line). Throws BankError naming the first line that is not UTF-8.
QStringList utf8Lines(const QByteArray& bytes, const QString& fileName);

// The text of a "FILE:LINE: problem" message for a file that cannot be read as its format.
QString malformed(const QString& fileName, qint64 line, const QString& problem);

} // namespace examtrainer::bank
