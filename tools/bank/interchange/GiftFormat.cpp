#include "GiftFormat.h"

#include "BankError.h"
#include "FormatUnit.h"
#include "HtmlText.h"

#include <cstring>
#include <utility>

namespace examtrainer::bank {

namespace {

const QString kEscapable = QStringLiteral("~=#{}:\\");

// One character of a question, with whether a backslash escaped it: only unescaped ones are
// GIFT's own marks.
struct GiftChar {
    QChar c;
    bool escaped = false;
    int line = 0;
};
using GiftText = std::vector<GiftChar>;

bool is(const GiftChar& g, char c) {
    return !g.escaped && g.c == QLatin1Char(c);
}

// Invisible and control characters count as blanks at the ends of a part: the text drops them
// later, and the blank that followed one would otherwise be left at the start.
bool isBlank(const GiftChar& g) {
    const QChar::Category category = g.c.category();
    return !g.escaped &&
           (g.c.isSpace() || category == QChar::Other_Format || category == QChar::Other_Control);
}

qsizetype find(const GiftText& text, const char* what, qsizetype from = 0) {
    const qsizetype length = static_cast<qsizetype>(std::strlen(what));
    for (qsizetype i = from; i + length <= static_cast<qsizetype>(text.size()); ++i) {
        qsizetype k = 0;
        while (k < length && is(text[static_cast<std::size_t>(i + k)], what[k]))
            ++k;
        if (k == length)
            return i;
    }
    return -1;
}

GiftText slice(const GiftText& text, qsizetype from, qsizetype to = -1) {
    const auto size = static_cast<qsizetype>(text.size());
    to = to < 0 ? size : std::min(to, size);
    from = std::min(from, to);
    return GiftText(text.begin() + from, text.begin() + to);
}

GiftText trimmed(const GiftText& text) {
    auto begin = text.begin();
    auto end = text.end();
    while (begin != end && isBlank(*begin))
        ++begin;
    while (end != begin && isBlank(*(end - 1)))
        --end;
    return GiftText(begin, end);
}

bool startsWith(const GiftText& text, const char* what) {
    return find(slice(text, 0, static_cast<qsizetype>(std::strlen(what))), what) == 0;
}

// The characters as written, escapes resolved only as far as telling marks apart.
QString raw(const GiftText& text) {
    QString s;
    for (const GiftChar& g : text)
        s += g.c;
    return s;
}

// The formats a GIFT text may name at its start. Without a name, the question text is in
// Moodle's own auto-format (HTML, its line ends kept), and the other texts of a question are in
// the format of its question text. Markdown is taken as plain text, marks and all, as Moodle XML
// is.
enum class TextFormat { Moodle, Html, Plain, Markdown };

// Takes the format's name off the start of text ("[html]"), as Moodle does: only the four names
// it knows, in lower case, count as one.
GiftText withoutFormat(const GiftText& text, TextFormat& format) {
    if (text.empty() || !is(text.front(), '['))
        return text;
    const qsizetype close = find(text, "]");
    if (close < 0)
        return text;
    static const std::pair<const char*, TextFormat> kNames[] = {{"moodle", TextFormat::Moodle},
                                                                {"html", TextFormat::Html},
                                                                {"plain", TextFormat::Plain},
                                                                {"markdown", TextFormat::Markdown}};
    const QString name = raw(slice(text, 1, close));
    for (const auto& [known, named] : kNames) {
        if (name == QLatin1String(known)) {
            format = named;
            return trimmed(slice(text, close + 1));
        }
    }
    return text;
}

// The text a part of a question stands for, in its format; the pictures an HTML text shows are
// added to pictures, when given. "\n" is a line end, which HTML reads as a blank.
QString textOf(const GiftText& text, TextFormat format, QStringList* pictures = nullptr) {
    QString s;
    for (const GiftChar& g : text) {
        if (!g.escaped)
            s += g.c;
        else if (g.c == QLatin1Char('n'))
            s += QLatin1Char('\n');
        else if (kEscapable.contains(g.c))
            s += g.c;
        else
            s += QLatin1Char('\\') + g.c;
    }
    if (format == TextFormat::Plain || format == TextFormat::Markdown)
        return tidyPlain(s);
    PlainText plain = plainFromHtml(s, format == TextFormat::Moodle);
    if (pictures)
        *pictures << plain.images;
    return plain.text;
}

// A GIFT file holds no pictures: an HTML text can only point at one elsewhere (a file of the
// platform, a web address) or carry it in the text itself, and the import takes neither. The
// author learns of each one, as of every other part of a question that cannot come along.
QStringList picturesLeftOut(const QStringList& pictures) {
    QStringList lines;
    QStringList seen;
    for (const QString& src : pictures) {
        if (seen.contains(src))
            continue;
        seen << src;
        if (src.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
            lines << QStringLiteral("its text shows a picture written into the text, which the "
                                    "tool does not take from GIFT");
        else if (src.trimmed().isEmpty())
            lines << QStringLiteral("its text shows a picture without a source");
        else
            lines << QStringLiteral("its text shows the picture at \"%1\", which a GIFT file "
                                    "does not hold")
                         .arg(src.size() > 200 ? src.left(197) + QStringLiteral("...") : src);
    }
    return lines;
}

QString notTaken(const char* what) {
    return QStringLiteral("it is %1; only single-answer multiple choice is taken")
        .arg(QLatin1String(what));
}

class GiftReader {
public:
    explicit GiftReader(const QString& fileName) : fileName_(fileName) {}

    // One block of lines between blank lines: a category, a question, or both.
    void block(std::vector<std::pair<int, QString>> lines) {
        const QString first = lines.front().second.trimmed();
        if (first.startsWith(QLatin1String("$CATEGORY:"))) {
            // The platform takes the category as written, escapes and all.
            category_ = categoryMeaning(first.mid(10).trimmed());
            lines.erase(lines.begin());
            if (lines.empty())
                return;
        }
        GiftText text;
        for (const auto& [number, line] : lines) {
            if (!text.empty())
                text.push_back({QLatin1Char('\n'), false, number});
            for (qsizetype i = 0; i < line.size(); ++i) {
                if (line[i] == QLatin1Char('\\') && i + 1 < line.size())
                    text.push_back({line[++i], true, number});
                else
                    text.push_back({line[i], false, number});
            }
        }
        text = trimmed(text);
        if (text.empty())
            return;

        ForeignQuestion q;
        q.ordinal = ++ordinal_;
        q.line = text.front().line;
        if (const std::optional<QString> reason = question(text, q)) {
            bank_.skipped.push_back(
                {q.ordinal, q.line, q.title.isEmpty() ? q.text : q.title, *reason});
            return;
        }
        bank_.questions.push_back(std::move(q));
    }

    ForeignBank bank_;

private:
    [[noreturn]] void fault(int line, const QString& problem) const {
        throw BankError(malformed(fileName_, line, problem).toStdString());
    }

    // Reads one question into q; why it is not taken when it is not.
    std::optional<QString> question(GiftText text, ForeignQuestion& q) {
        if (startsWith(text, "::")) {
            const qsizetype close = find(text, "::", 2);
            if (close < 0)
                fault(q.line, QStringLiteral("the question's title, opened with ::, is never "
                                             "closed"));
            q.title = textOf(slice(text, 2, close), TextFormat::Plain).simplified();
            text = trimmed(slice(text, close + 2));
        }
        TextFormat format = TextFormat::Moodle;
        text = withoutFormat(text, format);

        const AnswerBraces braces = answerBraces(text);
        if (braces.count == 0) {
            q.text = textOf(text, format);
            return QStringLiteral("it has no answers in braces (a description, not a "
                                  "question)");
        }
        // Text after the answers makes a missing-word question: the answers fill the gap.
        GiftText shown = slice(text, 0, braces.open);
        const GiftText after = slice(text, braces.close + 1);
        if (!trimmed(after).empty()) {
            shown.insert(shown.end(), 5, GiftChar{QLatin1Char('_'), false, 0});
            shown.insert(shown.end(), after.begin(), after.end());
        }
        QStringList pictures;
        q.text = textOf(shown, format, &pictures);
        if (braces.count > 1)
            return QStringLiteral("it has more than one set of answers in braces (is the "
                                  "blank line before the next question missing?)");

        GiftText answers = trimmed(slice(text, braces.open + 1, braces.close));
        const qsizetype general = find(answers, "####");
        if (general >= 0) {
            TextFormat backgroundFormat = format;
            const GiftText background =
                withoutFormat(trimmed(slice(answers, general + 4)), backgroundFormat);
            q.background = textOf(background, backgroundFormat, &pictures);
            answers = trimmed(slice(answers, 0, general));
        }
        if (const std::optional<QString> problem = kindProblem(answers))
            return problem;
        if (readAnswers(answers, format, pictures, q))
            q.leftOut << QStringLiteral("the feedback of its answers has no place in a bank");
        q.leftOut << picturesLeftOut(pictures);
        if (const std::optional<QString> problem = choiceProblem(q.answers))
            return problem;
        q.level = category_.level;
        q.area = category_.area;
        return std::nullopt;
    }

    // Where the first set of answers opens and closes, and how many sets there are.
    struct AnswerBraces {
        qsizetype open = -1;
        qsizetype close = -1;
        int count = 0;
    };

    // The braces must balance before anything else is read.
    AnswerBraces answerBraces(const GiftText& text) const {
        AnswerBraces braces;
        int openLine = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (is(text[i], '{')) {
                if (openLine > 0)
                    fault(text[i].line, QStringLiteral("a { inside the answers that the { of "
                                                       "line %1 opened")
                                            .arg(openLine));
                openLine = text[i].line;
                if (braces.count++ == 0)
                    braces.open = static_cast<qsizetype>(i);
            } else if (is(text[i], '}')) {
                if (openLine == 0)
                    fault(text[i].line, QStringLiteral("a } that no { opened"));
                openLine = 0;
                if (braces.close < 0)
                    braces.close = static_cast<qsizetype>(i);
            }
        }
        if (openLine > 0)
            fault(openLine, QStringLiteral("the { of this line is never closed"));
        return braces;
    }

    // Why the answers are not those of single-answer multiple choice, told by their marks;
    // nothing when they are.
    static std::optional<QString> kindProblem(const GiftText& answers) {
        if (answers.empty())
            return notTaken("an essay question");
        if (is(answers.front(), '#'))
            return notTaken("a numerical question");
        if (find(answers, "~") < 0) {
            if (find(answers, "=") >= 0 && find(answers, "->") >= 0)
                return notTaken("a matching question");
            const qsizetype feedback = find(answers, "#");
            const QString word = raw(trimmed(slice(answers, 0, feedback))).toUpper();
            if (word == QLatin1String("T") || word == QLatin1String("TRUE") ||
                word == QLatin1String("F") || word == QLatin1String("FALSE"))
                return notTaken("a true/false question");
            return notTaken("a short-answer question");
        }
        if (!is(answers.front(), '~') && !is(answers.front(), '='))
            return QStringLiteral("its answers do not start with = or ~");
        // Without an answer marked "=", Moodle makes the question one of several right answers.
        if (find(answers, "=") < 0)
            return QStringLiteral("it lets the candidate choose more than one answer");
        return std::nullopt;
    }

    // Adds each answer, "=" right and "~" wrong unless a weight says otherwise; true when any
    // answer has feedback, which a bank has no place for.
    static bool readAnswers(const GiftText& answers, TextFormat format, QStringList& pictures,
                            ForeignQuestion& q) {
        bool answerFeedback = false;
        for (qsizetype start = 0; start < static_cast<qsizetype>(answers.size());) {
            qsizetype next = start + 1;
            while (next < static_cast<qsizetype>(answers.size()) &&
                   !is(answers[static_cast<std::size_t>(next)], '~') &&
                   !is(answers[static_cast<std::size_t>(next)], '='))
                ++next;
            const bool right = is(answers[static_cast<std::size_t>(start)], '=');
            GiftText body = trimmed(slice(answers, start + 1, next));
            std::optional<double> weight;
            if (startsWith(body, "%")) {
                const qsizetype end = find(body, "%", 1);
                bool ok = false;
                const double value = end > 0 ? raw(slice(body, 1, end)).toDouble(&ok) : 0;
                if (ok) {
                    weight = value;
                    body = slice(body, end + 1);
                }
            }
            const qsizetype feedback = find(body, "#");
            if (feedback >= 0) {
                answerFeedback = answerFeedback || !trimmed(slice(body, feedback + 1)).empty();
                body = slice(body, 0, feedback);
            }
            TextFormat answerFormat = format;
            body = withoutFormat(trimmed(body), answerFormat);
            q.answers.push_back(
                {textOf(body, answerFormat, &pictures), weight.value_or(right ? 100 : 0)});
            start = next;
        }
        return answerFeedback;
    }

    const QString& fileName_;
    CategoryMeaning category_;
    int ordinal_ = 0;
};

// A text that starts with a bracket would read back as the name of its format; a format of its
// own keeps it text.
QString ownFormat(const QString& text) {
    return text.startsWith(QLatin1Char('[')) ? QStringLiteral("[plain]") : QString();
}

QString escaped(const QString& text) {
    QString out;
    for (QChar c : text) {
        if (kEscapable.contains(c))
            out += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

} // namespace

ForeignBank readGift(const QByteArray& bytes, const QString& fileName) {
    GiftReader reader(fileName);
    std::vector<std::pair<int, QString>> block;
    int number = 0;
    for (const QString& line : utf8Lines(bytes, fileName)) {
        ++number;
        const QString content = line.trimmed();
        if (content.startsWith(QLatin1String("//")))
            continue;
        if (content.isEmpty()) {
            if (!block.empty())
                reader.block(std::exchange(block, {}));
            continue;
        }
        block.emplace_back(number, line);
    }
    if (!block.empty())
        reader.block(block);
    return std::move(reader.bank_);
}

QByteArray writeGift(const std::vector<ForeignQuestion>& questions) {
    QString out;
    std::optional<QString> category;
    for (const ForeignQuestion& q : questions) {
        const QString path = categoryPath(q.area, q.level);
        if (category != path) {
            category = path;
            out += QStringLiteral("$CATEGORY: ") + path + QStringLiteral("\n\n");
        }
        // Plain text, named as such: without a name the question would be Moodle's auto-format,
        // which reads markup in the texts and folds their blanks. The answers and the
        // background text take the format of the question text.
        out += QStringLiteral("::") + escaped(q.title) + QStringLiteral("::[plain]") +
               escaped(q.text) + QStringLiteral(" {\n");
        for (const ForeignAnswer& answer : q.answers) {
            const bool right = answer.fraction > 0;
            // An answer that starts "%50%" would read back as its weight; a weight of its own
            // keeps it text.
            const QString weight = !answer.text.startsWith(QLatin1Char('%')) ? QString()
                                   : right ? QStringLiteral("%100%")
                                           : QStringLiteral("%0%");
            out += QLatin1Char(right ? '=' : '~') + weight + ownFormat(answer.text) +
                   escaped(answer.text) + QLatin1Char('\n');
        }
        if (q.background && !q.background->isEmpty())
            out += QStringLiteral("####") + ownFormat(*q.background) + escaped(*q.background) +
                   QLatin1Char('\n');
        out += QStringLiteral("}\n\n");
    }
    return out.toUtf8();
}

namespace {

class GiftUnit : public FormatUnit {
public:
    ForeignBank read(const QByteArray& bytes, const QString& fileName) const override {
        return readGift(bytes, fileName);
    }
    QByteArray write(const std::vector<ForeignQuestion>& questions) const override {
        return writeGift(questions);
    }
    std::vector<QuestionField> noPlaceFor() const override {
        return {QuestionField::Points, QuestionField::Figures};
    }
};

} // namespace

const FormatUnit& giftFormat() {
    static const GiftUnit unit;
    return unit;
}

} // namespace examtrainer::bank
