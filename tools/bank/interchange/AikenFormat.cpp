#include "AikenFormat.h"

#include "BankError.h"
#include "FormatUnit.h"
#include "HtmlText.h"

#include <QRegularExpression>

namespace examtrainer::bank {

namespace {

// A capital letter, a point or a parenthesis and the answer, a blank between them or not: Moodle
// reads "A)x" as it reads "A) x".
const QRegularExpression& answerLine() {
    static const QRegularExpression re(QStringLiteral("^([A-Z])[.)]\\s*(.*)$"));
    return re;
}

const QRegularExpression& keyLine() {
    static const QRegularExpression re(QStringLiteral("^ANSWER\\s*:\\s*(.*)$"));
    return re;
}

// The letter an ANSWER line names: the letter alone, or followed by the mark and the text of its
// answer ("B) Deployment"), as the line repeats it. Nothing when it is something else.
std::optional<QChar> namedLetter(const QString& key) {
    static const QRegularExpression re(QStringLiteral("^([A-Za-z])(?:[.):]?(?:\\s.*)?|[.)].*)$"));
    const QRegularExpressionMatch match = re.match(key);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).front().toUpper();
}

struct Choice {
    QChar letter;
    QString text;
};

// The question's answers, right the one its ANSWER line names, into q; why the question is not
// taken when it is not.
std::optional<QString> keyedAnswers(const std::vector<Choice>& choices, const QString& named,
                                    ForeignQuestion& q) {
    const std::optional<QChar> letter = namedLetter(named);
    std::optional<QString> problem;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        q.answers.push_back({choices[i].text, choices[i].letter == letter ? 100.0 : 0.0});
        for (std::size_t k = 0; k < i; ++k) {
            if (choices[k].letter == choices[i].letter)
                problem = QStringLiteral("two answers have the letter %1").arg(choices[i].letter);
        }
    }
    if (problem)
        return problem;
    if (!letter)
        return named.isEmpty() ? QStringLiteral("its ANSWER line names no letter")
                               : QStringLiteral("its ANSWER line names \"%1\", not the one letter "
                                                "of its right answer")
                                     .arg(named);
    if (rightAnswer(q.answers) < 0)
        return QStringLiteral("its ANSWER line names %1, which is none of its answers")
            .arg(*letter);
    return choiceProblem(q.answers);
}

} // namespace

ForeignBank readAiken(const QByteArray& bytes, const QString& fileName) {
    const auto fault = [&](int line, const QString& problem) {
        throw BankError(malformed(fileName, line, problem).toStdString());
    };
    ForeignBank bank;
    int ordinal = 0;
    int start = 0; // the line the question being read starts on; 0 between questions
    QStringList text;
    std::vector<Choice> choices;
    int number = 0;
    for (const QString& rawLine : utf8Lines(bytes, fileName)) {
        ++number;
        // Tidied before it is trimmed: a hard space or an invisible character at the start of a
        // line would otherwise end up as a blank at the start of a text. Like Moodle, a line of
        // fewer than two characters is passed over.
        const QString line = tidyPlain(rawLine).trimmed();
        if (line.size() < 2)
            continue;
        const QRegularExpressionMatch key = keyLine().match(line);
        const QRegularExpressionMatch answer = answerLine().match(line);
        if (start == 0) {
            if (key.hasMatch() || answer.hasMatch())
                fault(number,
                      QStringLiteral("%1 where no question has started (a question "
                                     "starts with its text)")
                          .arg(QLatin1String(key.hasMatch() ? "an ANSWER line" : "an answer")));
            start = number;
            text = {line};
            choices.clear();
            continue;
        }
        if (key.hasMatch()) {
            if (choices.empty())
                fault(number, QStringLiteral("an ANSWER line before any answer of the question "
                                             "at line %1")
                                  .arg(start));
            ForeignQuestion q;
            q.ordinal = ++ordinal;
            q.line = start;
            q.text = tidyPlain(text.join(QLatin1Char('\n')));
            if (const std::optional<QString> problem =
                    keyedAnswers(choices, key.captured(1).trimmed(), q))
                bank.skipped.push_back({q.ordinal, q.line, q.text, *problem});
            else
                bank.questions.push_back(std::move(q));
            start = 0;
            continue;
        }
        if (answer.hasMatch()) {
            choices.push_back({answer.captured(1).front(), tidyPlain(answer.captured(2))});
            continue;
        }
        if (!choices.empty())
            fault(number, QStringLiteral("an answer (\"D. ...\") or the ANSWER line of the "
                                         "question at line %1 must stand here")
                              .arg(start));
        text << line;
    }
    if (start != 0)
        fault(number, QStringLiteral("the file ends before the ANSWER line of the question at "
                                     "line %1")
                          .arg(start));
    return bank;
}

namespace {

// A text as one line: an Aiken reader takes every further line for the start of the next
// question, or of the next answer.
QString oneLine(const QString& text) {
    QStringList parts;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            parts << line.trimmed();
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

std::optional<QString> aikenCannotCarry(const ForeignQuestion& question) {
    const QString text = oneLine(question.text);
    if (text.size() < 2)
        return QStringLiteral("its text is shorter than the two characters an Aiken reader takes "
                              "for a question");
    if (answerLine().match(text).hasMatch() || keyLine().match(text).hasMatch())
        return QStringLiteral("its text, \"%1\", would read as an answer").arg(text);
    return std::nullopt;
}

QByteArray writeAiken(const std::vector<ForeignQuestion>& questions) {
    QString out;
    for (const ForeignQuestion& q : questions) {
        out += oneLine(q.text) + QLatin1Char('\n');
        for (std::size_t i = 0; i < q.answers.size(); ++i)
            out += QLatin1Char(char('A' + i)) + QStringLiteral(". ") + oneLine(q.answers[i].text) +
                   QLatin1Char('\n');
        out += QStringLiteral("ANSWER: ") + QLatin1Char(char('A' + rightAnswer(q.answers))) +
               QStringLiteral("\n\n");
    }
    return out.toUtf8();
}

namespace {

class AikenUnit : public FormatUnit {
public:
    ForeignBank read(const QByteArray& bytes, const QString& fileName) const override {
        return readAiken(bytes, fileName);
    }
    QByteArray write(const std::vector<ForeignQuestion>& questions) const override {
        return writeAiken(questions);
    }
    std::optional<QString> cannotCarry(const ForeignQuestion& question) const override {
        return aikenCannotCarry(question);
    }
    std::vector<QuestionField> noPlaceFor() const override {
        return {QuestionField::Level, QuestionField::Points, QuestionField::Area,
                QuestionField::Background, QuestionField::Figures};
    }
};

} // namespace

const FormatUnit& aikenFormat() {
    static const AikenUnit unit;
    return unit;
}

} // namespace examtrainer::bank
