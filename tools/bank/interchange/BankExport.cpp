/*
 * Writes one bank of a readable source folder as an interchange file. exportBank reads the source,
 * picks the bank by name, orders its questions by number and turns each into a ForeignQuestion
 * with foreignQuestion. The format unit then refuses what it cannot carry. Refused questions,
 * missing figures and, through dropped and kFields, the fields the format has no place for become
 * report lines. The file is written only when at least one question remains.
 */
#include "BankExport.h"

#include "BankError.h"
#include "CheckReport.h"
#include "FormatUnit.h"
#include "SourceJson.h"
#include "platform/AnsiText.h"

#include <QSaveFile>
#include <algorithm>

namespace examtrainer::bank {

namespace {

// A stored text with "\n" between its lines.
QString plain(const std::string& text, CodePage page) {
    QString s = fromAnsi(text, page);
    // CR LF is turned first and a lone CR after, so "a\r\nb" becomes "a\nb" and not "a\n\nb".
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), '\n');
    return s;
}

std::vector<ForeignPicture> pictures(const std::optional<FigureList>& list,
                                     const DataSource& source, ForeignQuestion& q) {
    const CodePage page = codePageOf(source);
    std::vector<ForeignPicture> out;
    if (!list)
        return out;
    // An empty name is passed over. A name with no picture in the store only adds a left-out line,
    // and the question is still written. A found picture takes the figure's name with ".jpg"
    // added.
    for (const std::string& name : list->names) {
        if (name.empty())
            continue;
        const auto found = source.figures.find(name);
        if (found == source.figures.end()) {
            q.leftOut << QStringLiteral("the figure \"%1\", which the source has no picture for")
                             .arg(fromAnsi(name, page));
            continue;
        }
        out.push_back({fromAnsi(name, page) + QStringLiteral(".jpg"),
                       QByteArray::fromStdString(found->second.bytes())});
    }
    return out;
}

// The question as an interchange file holds it, read into q; why it cannot be written when it
// is not complete in the source.
std::optional<QString> foreignQuestion(const BankSource& bank, const QuestionSource& source,
                                       const DataSource& all, ForeignQuestion& q) {
    const CodePage page = codePageOf(all);
    q.ordinal = source.number;
    q.title = QStringLiteral("%1 %2").arg(fromAnsi(bank.name, page)).arg(source.number);
    if (!source.question || source.question->empty())
        return QStringLiteral("it has no question text");
    q.text = plain(*source.question, page);
    if (!source.answers)
        return QStringLiteral("it has no answers");
    std::vector<std::optional<std::string>> answers = *source.answers;
    // A fourth answer that is present but empty is dropped, making a three-answer question. An
    // empty or missing answer elsewhere refuses the question: {"x", "", "z"} gives "it has no
    // answer b".
    if (answers.size() == 4 && answers[3] && answers[3]->empty())
        answers.pop_back();
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (!answers[i] || answers[i]->empty())
            return QStringLiteral("it has no answer %1").arg(QLatin1Char(char('a' + i)));
    }
    // The key must be one lower-case letter inside the answers kept: with three answers "c" is
    // index 2 and passes, "d" is index 3 and is refused. It is checked after the empty fourth
    // answer may have been dropped, so it cannot name that one.
    if (!source.key || source.key->size() != 1 || (*source.key)[0] < 'a' ||
        static_cast<std::size_t>((*source.key)[0] - 'a') >= answers.size())
        return QStringLiteral("it has no key that names one of its answers");
    for (std::size_t i = 0; i < answers.size(); ++i)
        q.answers.push_back({plain(*answers[i], page),
                             static_cast<std::size_t>((*source.key)[0] - 'a') == i ? 100.0 : 0.0});
    if (source.points) {
        bool number = false;
        // Points are carried only when their trimmed text reads as a number, and as that text, not
        // the parsed value; otherwise q.points stays unset.
        fromAnsi(*source.points, page).trimmed().toDouble(&number);
        if (number)
            q.points = fromAnsi(*source.points, page).trimmed();
    }
    if (source.level)
        q.level = levelNamed(fromAnsi(*source.level, page));
    if (source.area && !source.area->empty())
        q.area = plain(*source.area, page);
    // The background is carried even when empty; kFields counts it as lost only when it holds
    // text.
    if (source.comments)
        q.background = plain(*source.comments, page);
    q.figures = pictures(source.figures, all, q);
    q.answerFigures = pictures(source.answerFigures, all, q);
    return std::nullopt;
}

// How the export names each field a format may have no place for, and whether a question holds
// it.
struct Field {
    QuestionField field;
    const char* name;
    bool (*has)(const ForeignQuestion&);
};
// dropped dereferences the find_if result, so every field a format unit's noPlaceFor lists needs
// an entry here. Points of exactly "1" are not counted as lost.
const Field kFields[] = {
    {QuestionField::Points, "points other than 1",
     [](const ForeignQuestion& q) { return q.points && *q.points != QLatin1String("1"); }},
    {QuestionField::Figures, "figures",
     [](const ForeignQuestion& q) { return !q.figures.empty() || !q.answerFigures.empty(); }},
    {QuestionField::Level, "levels", [](const ForeignQuestion& q) { return q.level.has_value(); }},
    {QuestionField::Area, "areas of knowledge",
     [](const ForeignQuestion& q) { return q.area.has_value(); }},
    {QuestionField::Background, "background texts",
     [](const ForeignQuestion& q) { return q.background && !q.background->isEmpty(); }},
};

// One line per kind of field the format has no place for, with how many questions lose it.
QStringList dropped(InterchangeFormat format, const std::vector<ForeignQuestion>& questions) {
    QStringList lines;
    for (const QuestionField dropped : formatUnit(format).noPlaceFor()) {
        const Field& field =
            *std::find_if(std::begin(kFields), std::end(kFields),
                          [dropped](const Field& f) { return f.field == dropped; });
        // Counted over the questions that will be written only. With Aiken's list, a written
        // question that has a level and a background adds one to each of those two lines.
        const auto n = std::count_if(questions.begin(), questions.end(), field.has);
        if (n > 0)
            lines << QStringLiteral("%1 has no place for %2: left out of %3")
                         .arg(displayName(format), QLatin1String(field.name),
                              counted(static_cast<std::size_t>(n), "question", "questions"));
    }
    return lines;
}

} // namespace

ExportOutcome exportBank(const ExportRequest& request) {
    const DataSource source = readSource(request.source);
    const CodePage page = codePageOf(source);
    const BankSource* bank = nullptr;
    // Two passes: the last bank whose name matches exactly wins, and only when none does is the
    // first that matches ignoring case taken.
    for (const BankSource& b : source.banks) {
        if (fromAnsi(b.name, page) == request.bank)
            bank = &b;
    }
    for (const BankSource& b : source.banks) {
        if (!bank && fromAnsi(b.name, page).compare(request.bank, Qt::CaseInsensitive) == 0)
            bank = &b;
    }
    if (!bank)
        throw BankError(QStringLiteral("%1 holds no bank \"%2\"")
                            .arg(request.source, request.bank)
                            .toStdString());
    std::vector<QuestionSource> ordered = bank->questions;
    // stable_sort keeps the source's order among questions with the same number.
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [](const QuestionSource& a, const QuestionSource& b) { return a.number < b.number; });

    ExportOutcome outcome;
    std::vector<ForeignQuestion> questions;
    const QString bankName = fromAnsi(bank->name, page);
    for (const QuestionSource& question : ordered) {
        const QString label =
            QStringLiteral("bank \"%1\", question %2").arg(bankName).arg(question.number);
        ForeignQuestion q;
        std::optional<QString> problem = foreignQuestion(*bank, question, source, q);
        // cannotCarry is asked only of a question complete in the source.
        if (!problem)
            problem = formatUnit(request.format).cannotCarry(q);
        if (problem) {
            outcome.lines << label + QStringLiteral(": skipped: ") + *problem;
            ++outcome.skipped;
            continue;
        }
        for (const QString& part : q.leftOut)
            outcome.lines << label + QStringLiteral(": left out: ") + part;
        questions.push_back(std::move(q));
    }
    outcome.lines << dropped(request.format, questions);
    outcome.exported = static_cast<int>(questions.size());
    // With nothing to write, written stays false and the file is not touched.
    if (questions.empty()) {
        outcome.lines << QStringLiteral("no question of bank \"%1\" can be written as %2; nothing "
                                        "is written")
                             .arg(bankName, displayName(request.format));
        return outcome;
    }

    const QByteArray bytes = formatUnit(request.format).write(questions);
    // QSaveFile writes beside the target and renames on commit. A failed open, short write or
    // failed commit leaves an existing file as it was.
    QSaveFile file(request.file);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw BankError(request.file.toStdString() + ": cannot be written");
    outcome.written = true;
    outcome.lines << QStringLiteral("%1: wrote %2 of bank \"%3\" as %4; skipped %5")
                         .arg(request.file)
                         .arg(counted(static_cast<std::size_t>(outcome.exported), "question",
                                      "questions"))
                         .arg(bankName, displayName(request.format))
                         .arg(outcome.skipped);
    return outcome;
}

} // namespace examtrainer::bank
