/*
 * Holds the table of interchange formats and the helpers their readers and writers share. Every
 * lookup walks interchangeFormats, a table built once on first use; formatRow throws BankError for
 * a format not in it. The other helpers check a question's answers as single-answer multiple
 * choice, name questions in messages, read and build category paths, and split a plain-text file
 * into UTF-8 lines, reporting problems as "FILE:LINE: problem".
 */
#include "Interchange.h"

#include "BankError.h"
#include "CheckReport.h"
#include "FormatUnit.h"

#include <QStringDecoder>
#include <algorithm>

namespace examtrainer::bank {

const std::vector<FormatRow>& interchangeFormats() {
    // Built on the first call and shared by every later one; the row order is the order
    // formatWords and formatNames list the formats in.
    static const std::vector<FormatRow> formats{
        {InterchangeFormat::Moodle, "Moodle XML", "*.xml", moodleXmlFormat},
        {InterchangeFormat::Gift, "GIFT", "*.gift *.txt", giftFormat},
        {InterchangeFormat::Aiken, "Aiken", "*.txt", aikenFormat},
    };
    return formats;
}

const FormatRow& formatRow(InterchangeFormat format) {
    const std::vector<FormatRow>& formats = interchangeFormats();
    const auto row = std::find_if(formats.begin(), formats.end(),
                                  [format](const FormatRow& row) { return row.format == format; });
    // An InterchangeFormat can be made from any word, so a word outside the table gets here.
    if (row == formats.end())
        throw BankError("no interchange format is named " + format.word().toStdString());
    return *row;
}

const FormatUnit& formatUnit(InterchangeFormat format) {
    return formatRow(format).unit();
}

// The ending comes without its "*." and in any case. An ending that two rows claim names no
// format: "txt" matches both GIFT and Aiken and gives nothing, while "gift" gives GIFT.
std::optional<InterchangeFormat> formatOfFileEnding(const QString& ending) {
    std::optional<InterchangeFormat> found;
    for (const FormatRow& row : interchangeFormats()) {
        const QStringList endings = QString::fromLatin1(row.fileEndings).split(QLatin1Char(' '));
        if (!endings.contains(QStringLiteral("*.") + ending.toLower()))
            continue;
        if (found)
            return std::nullopt;
        found = row.format;
    }
    return found;
}

std::optional<InterchangeFormat> interchangeFormatNamed(const QString& name) {
    for (const FormatRow& row : interchangeFormats()) {
        if (name == row.format.word())
            return row.format;
    }
    return std::nullopt;
}

QString displayName(InterchangeFormat format) {
    return QString::fromLatin1(formatRow(format).displayName);
}

namespace {

// "a, b or c".
QString listed(const QStringList& items) {
    // No items give an empty string and one item gives itself; ["a", "b", "c"] gives "a, b" + " or
    // " + "c".
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") +
           items.last();
}

} // namespace

QString formatWords() {
    QStringList words;
    for (const FormatRow& row : interchangeFormats())
        words << row.format.word();
    return listed(words);
}

QString formatNames() {
    QStringList names;
    for (const FormatRow& row : interchangeFormats())
        names << QString::fromLatin1(row.displayName);
    return listed(names);
}

std::optional<QString> choiceProblem(const std::vector<ForeignAnswer>& answers) {
    const auto count = static_cast<qsizetype>(answers.size());
    // The count is checked before anything else, so five answers are refused even if their texts
    // are empty.
    if (count < 3 || count > 4)
        return QStringLiteral("it has %1; a bank question has three or four")
            .arg(counted(static_cast<std::size_t>(count), "answer", "answers"));
    int right = 0;
    double best = 0;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (answers[i].text.trimmed().isEmpty())
            return QStringLiteral("answer %1 has no text").arg(QLatin1Char(char('a' + i)));
        // Any positive fraction counts as right; best keeps the last one, which only matters once
        // exactly one is found.
        if (answers[i].fraction > 0) {
            ++right;
            best = answers[i].fraction;
        }
    }
    if (right == 0)
        return QStringLiteral("no answer is marked right");
    if (right > 1)
        return QStringLiteral("%1 answers give marks; a bank question has one right answer")
            .arg(right);
    // An exact comparison: a lone right answer worth 50 is refused as giving "50% of the marks".
    if (best != 100)
        return QStringLiteral("its right answer gives %1% of the marks, not all of them").arg(best);
    return std::nullopt;
}

// The first answer with a positive fraction, or -1 when none has one; after choiceProblem gives
// nothing, this is the one answer worth 100.
int rightAnswer(const std::vector<ForeignAnswer>& answers) {
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (answers[i].fraction > 0)
            return static_cast<int>(i);
    }
    return -1;
}

QString questionLabel(int ordinal, const QString& title, const QString& text) {
    // A blank title falls back to the text; only the first line is kept, with its blanks folded.
    QString name = title.trimmed().isEmpty() ? text : title;
    name = name.section(QLatin1Char('\n'), 0, 0).simplified();
    // A 60-character name becomes 47 characters plus "...", 50 in all.
    if (name.size() > 50)
        name = name.left(47) + QStringLiteral("...");
    const QString number = QStringLiteral("question %1").arg(ordinal);
    return name.isEmpty() ? number : number + QStringLiteral(" \"") + name + QLatin1Char('"');
}

std::optional<QString> levelNamed(const QString& word) {
    for (const char* level : {"High", "Medium", "Low"}) {
        if (word.trimmed().compare(QLatin1String(level), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(level);
    }
    return std::nullopt;
}

namespace {

QStringList categoryComponents(const QString& path) {
    // Starts with one empty component, so an empty path gives one empty name. "a//b/c" gives "a/b"
    // and "c".
    QStringList components{QString()};
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path[i] != QLatin1Char('/')) {
            components.last() += path[i];
        } else if (i + 1 < path.size() && path[i + 1] == QLatin1Char('/')) {
            components.last() += QLatin1Char('/');
            ++i;
        } else {
            components << QString();
        }
    }
    for (QString& component : components)
        component = component.trimmed();
    return components;
}

// The names the platform gives its own contexts and default categories, which say nothing of
// the questions.
bool isRootName(const QString& component) {
    return component.isEmpty() ||
           (component.startsWith(QLatin1Char('$')) && component.endsWith(QLatin1Char('$'))) ||
           component.compare(QLatin1String("top"), Qt::CaseInsensitive) == 0 ||
           component.startsWith(QLatin1String("Default for "), Qt::CaseInsensitive);
}

} // namespace

CategoryMeaning categoryMeaning(const QString& path) {
    CategoryMeaning meaning;
    // Later components win: "$course$/top/Networks/High" gives the area "Networks" and the level
    // "High".
    for (const QString& component : categoryComponents(path)) {
        if (const std::optional<QString> level = levelNamed(component))
            meaning.level = level;
        else if (!isRootName(component))
            meaning.area = component;
    }
    return meaning;
}

QString categoryPath(const std::optional<QString>& area, const std::optional<QString>& level) {
    // The prefix is made of names isRootName skips, and a "/" in the area is doubled, so "TCP/IP"
    // reads back as one component.
    QString path = QStringLiteral("$course$/top");
    if (area && !area->trimmed().isEmpty())
        path += QLatin1Char('/') + QString(*area).replace(QLatin1Char('/'), QStringLiteral("//"));
    if (level)
        path += QLatin1Char('/') + *level;
    return path;
}

QStringList utf8Lines(const QByteArray& bytes, const QString& fileName) {
    QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    // CR LF is replaced first, so it ends one line, not two.
    text.replace("\r\n", "\n").replace('\r', '\n');
    QList<QByteArray> split = text.split('\n');
    // The line end of the last line starts no line of its own.
    if (split.size() > 1 && split.last().isEmpty())
        split.removeLast();
    QStringList lines;
    int number = 0;
    for (const QByteArray& line : split) {
        ++number;
        // A fresh decoder for each line keeps one line's broken bytes from carrying into the next
        // and lets the error name the line, counted from 1.
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString decoded = decoder.decode(line);
        if (decoder.hasError())
            throw BankError(malformed(fileName, number,
                                      QStringLiteral("the line is not UTF-8 text; save the file "
                                                     "as UTF-8"))
                                .toStdString());
        lines << decoded;
    }
    return lines;
}

QString malformed(const QString& fileName, qint64 line, const QString& problem) {
    // A line of 0 or less leaves the line number out.
    return line > 0 ? QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(problem)
                    : QStringLiteral("%1: %2").arg(fileName, problem);
}

} // namespace examtrainer::bank
