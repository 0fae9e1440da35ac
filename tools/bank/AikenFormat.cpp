/*
 * Reads and writes Aiken question files. readAiken walks the lines one by one: the first non-blank
 * line after a question opens the next one, and further lines extend its text until the first
 * answer line. Answer lines are collected, and the ANSWER line closes the question and validates
 * it into bank.questions or bank.skipped. Faults in the file's structure throw BankError.
 * aikenCannotCarry decides whether a question would survive writeAiken and being read back.
 */
#include "AikenFormat.h"

#include "BankError.h"
#include "HtmlText.h"

#include <QRegularExpression>

namespace examtrainer::bank {

namespace {

const QRegularExpression& answerLine() {
    // One capital letter, then "." or ")", then optionally spaces and text: "C) Vector" gives C
    // and "Vector", and "B." alone gives B with an empty text.
    static const QRegularExpression re(QStringLiteral("^([A-Z])[.)](?:\\s+(.*))?$"));
    return re;
}

const QRegularExpression& keyLine() {
    static const QRegularExpression re(QStringLiteral("^ANSWER\\s*:\\s*(.*)$"));
    return re;
}

struct Choice {
    QChar letter;
    QString text;
};

} // namespace

ForeignBank readAiken(const QByteArray& bytes, const QString& fileName) {
    // Always throws, so no code after a call to fault runs.
    const auto fault = [&](int line, const QString& problem) {
        throw BankError(malformed(fileName, line, problem).toStdString());
    };
    ForeignBank bank;
    int ordinal = 0;
    int start = 0; // the line the question being read starts on; 0 between questions
    QStringList text;
    std::vector<Choice> choices;
    // Counts every line, blank ones included, so that faults and question starts carry the file's
    // own line numbers.
    int number = 0;
    for (const QString& rawLine : utf8Lines(bytes, fileName)) {
        ++number;
        // Tidied before it is trimmed: a hard space or an invisible character at the start of a
        // line would otherwise end up as a blank at the start of a text.
        const QString line = tidyPlain(rawLine).trimmed();
        if (line.isEmpty())
            continue;
        // The opening line of a question is taken as text even if it looks like an answer or an
        // ANSWER line, because these checks come after.
        if (start == 0) {
            start = number;
            text = {line};
            choices.clear();
            continue;
        }
        if (const QRegularExpressionMatch key = keyLine().match(line); key.hasMatch()) {
            if (choices.empty())
                fault(number, QStringLiteral("an ANSWER line before any answer of the question "
                                             "at line %1")
                                  .arg(start));
            ForeignQuestion q;
            q.ordinal = ++ordinal;
            q.line = start;
            q.text = tidyPlain(text.join(QLatin1Char('\n')));
            const QString letter = key.captured(1).trimmed().toUpper();
            std::optional<QString> problem;
            for (std::size_t i = 0; i < choices.size(); ++i) {
                // Every choice whose letter matches scores 100 and the others 0; a repeated letter
                // is found by comparing it with the choices before it.
                q.answers.push_back({choices[i].text, choices[i].letter == letter ? 100.0 : 0.0});
                for (std::size_t k = 0; k < i; ++k) {
                    if (choices[k].letter == choices[i].letter)
                        problem =
                            QStringLiteral("two answers have the letter %1").arg(choices[i].letter);
                }
            }
            // Only the first problem is kept, tried in this order: a repeated letter, no letter or
            // several, a letter that names none of the answers, then choiceProblem.
            if (!problem && letter.size() != 1)
                problem = letter.size() > 1
                              ? QStringLiteral("its ANSWER line names \"%1\": a bank question has "
                                               "one right answer")
                                    .arg(letter)
                              : QStringLiteral("its ANSWER line names no letter");
            if (!problem && rightAnswer(q.answers) < 0)
                problem = QStringLiteral("its ANSWER line names %1, which is none of its answers")
                              .arg(letter);
            if (!problem)
                problem = choiceProblem(q.answers);
            // A skipped question still used up an ordinal, so ordinals count every question read.
            if (problem)
                bank.skipped.push_back({q.ordinal, q.line, q.text, *problem});
            else
                bank.questions.push_back(std::move(q));
            start = 0;
            continue;
        }
        if (const QRegularExpressionMatch answer = answerLine().match(line); answer.hasMatch()) {
            choices.push_back({answer.captured(1).front(), tidyPlain(answer.captured(2))});
            continue;
        }
        // Blank lines between answers are allowed, since they are skipped above, but text may not
        // start again once answers have begun.
        if (!choices.empty())
            fault(number, QStringLiteral("an answer (\"D. ...\") or the ANSWER line of the "
                                         "question at line %1 must stand here")
                              .arg(start));
        text << line;
    }
    // A file of blank lines only gives an empty bank without a fault.
    if (start != 0)
        fault(number, QStringLiteral("the file ends before the ANSWER line of the question at "
                                     "line %1")
                          .arg(start));
    return bank;
}

std::optional<QString> aikenCannotCarry(const ForeignQuestion& question) {
    for (const QString& line : question.text.split(QLatin1Char('\n'))) {
        const QString content = line.trimmed();
        // Each text line is checked after trimming, the same form readAiken compares against.
        if (content.isEmpty())
            return QStringLiteral("its text has a blank line, which ends a question in Aiken");
        if (answerLine().match(content).hasMatch() || keyLine().match(content).hasMatch())
            return QStringLiteral("a line of its text, \"%1\", would read as an answer")
                .arg(content);
    }
    for (std::size_t i = 0; i < question.answers.size(); ++i) {
        if (question.answers[i].text.contains(QLatin1Char('\n')))
            return QStringLiteral("answer %1 runs over more than one line, which Aiken cannot "
                                  "hold")
                .arg(QLatin1Char(char('a' + i)));
    }
    return std::nullopt;
}

QByteArray writeAiken(const std::vector<ForeignQuestion>& questions) {
    QString out;
    for (const ForeignQuestion& q : questions) {
        out += q.text + QLatin1Char('\n');
        for (std::size_t i = 0; i < q.answers.size(); ++i)
            out += QLatin1Char(char('A' + i)) + QStringLiteral(". ") + q.answers[i].text +
                   QLatin1Char('\n');
        // The ANSWER line names the answer rightAnswer picks, and a blank line separates one
        // question from the next.
        out += QStringLiteral("ANSWER: ") + QLatin1Char(char('A' + rightAnswer(q.answers))) +
               QStringLiteral("\n\n");
    }
    return out.toUtf8();
}

} // namespace examtrainer::bank
