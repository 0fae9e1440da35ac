#include "MoodleXml.h"

#include "BankError.h"
#include "FormatUnit.h"
#include "HtmlText.h"

#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <set>

namespace examtrainer::bank {

namespace {

// An element of a question with what it holds. Questions are small, so each is read whole
// before it is looked at.
struct Node {
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
    std::vector<Node> children;
    qint64 line = 0;

    const Node* child(QLatin1String childName) const {
        for (const Node& c : children) {
            if (c.name == childName)
                return &c;
        }
        return nullptr;
    }
    // The text of the <text> inside the named child: Moodle's way of holding every text.
    std::optional<QString> textOf(QLatin1String childName) const {
        const Node* c = child(childName);
        if (!c)
            return std::nullopt;
        const Node* text = c->child(QLatin1String("text"));
        return text ? text->text : c->text;
    }
};

// Deeper than any question file goes; a file nested past it is refused rather than read into
// an ever deeper recursion.
constexpr int kDeepestElement = 32;

Node readNode(QXmlStreamReader& xml, int depth) {
    Node node;
    node.name = xml.name().toString();
    node.attributes = xml.attributes();
    node.line = xml.lineNumber();
    if (depth > kDeepestElement) {
        xml.raiseError(QStringLiteral("The elements are nested too deeply."));
        return node;
    }
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            node.children.push_back(readNode(xml, depth + 1));
            break;
        case QXmlStreamReader::Characters:
            node.text += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            return node;
        default:
            break;
        }
    }
    return node;
}

// What Moodle trims off a text as it imports it: blanks, tabs, line ends, NUL and vertical tab,
// not the other spaces of Unicode.
QString trimmedAsMoodle(const QString& text) {
    const auto trims = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
               c == QLatin1Char('\r') || c == QChar(0) || c == QLatin1Char('\v');
    };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && trims(text[begin]))
        ++begin;
    while (end > begin && trims(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// An embedded file of a text: its folder and name as the text's pictures refer to them.
struct EmbeddedFile {
    QString path;
    QString name;
    QByteArray bytes;
    bool shown = false;
};

class QuestionReader {
public:
    QuestionReader(const QString& fileName, ForeignQuestion& question)
        : fileName_(fileName), question_(question) {}

    // The plain text of a text element (questiontext, generalfeedback, answer) and its
    // pictures, in the order the text shows them and then the ones it does not show. A text
    // that names no format is in defaultFormat; what surrounds it, the indentation of the file
    // among it, is trimmed as Moodle trims it. Once the question is rejected, nothing more is
    // read.
    QString text(const Node& element, std::vector<ForeignPicture>& pictures,
                 const QString& defaultFormat) {
        if (rejected_)
            return {};
        const Node* textNode = element.child(QLatin1String("text"));
        const QString raw = trimmedAsMoodle(textNode ? textNode->text : element.text);
        const QString format = formatOf(element, defaultFormat);
        PlainText plain;
        if (format == QLatin1String("plain_text") || format == QLatin1String("markdown"))
            plain.text = tidyPlain(raw);
        else
            plain = plainFromHtml(raw, format == QLatin1String("moodle_auto_format"));

        std::vector<EmbeddedFile> files = embeddedFiles(element);
        if (rejected_)
            return {};
        for (const QString& src : plain.images)
            picture(src, files, pictures);
        for (EmbeddedFile& file : files) {
            if (!file.shown)
                add(pictures, {file.name, file.bytes});
        }
        return plain.text;
    }

    // The name of the text's format, as its format attribute gives it.
    static QString formatOf(const Node& element, const QString& defaultFormat) {
        const QString format =
            element.attributes.value(QLatin1String("format")).toString().trimmed();
        return format.isEmpty() ? defaultFormat : format;
    }

    // A picture of Moodle 1.9, held beside the question text as <image> and <image_base64>:
    // Moodle shows it after the text, and so does the question's figure list.
    void oldImage(const Node& question, std::vector<ForeignPicture>& pictures) {
        const Node* image = question.child(QLatin1String("image"));
        const Node* data = question.child(QLatin1String("image_base64"));
        if (!image || !data || image->text.trimmed().isEmpty() || data->text.trimmed().isEmpty())
            return;
        const QString name = image->text.trimmed().replace(QLatin1Char('/'), QLatin1Char('_'));
        add(pictures, {name, decoded(*data, name)});
    }

    // Why the question cannot be taken, found among its texts; nothing while it can.
    const std::optional<QString>& rejected() const { return rejected_; }

private:
    // The bytes of a file held in base64, whatever blanks and line ends the file puts among them.
    QByteArray decoded(const Node& node, const QString& name) const {
        QByteArray data = node.text.toLatin1();
        data.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
        const auto bytes = QByteArray::fromBase64Encoding(
            data, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
        if (!bytes)
            throw BankError(
                malformed(fileName_, node.line,
                          QStringLiteral("the embedded file \"%1\" is not valid base64").arg(name))
                    .toStdString());
        return *bytes;
    }

    // A picture shown twice, in one text or in two texts of the same figure list, is one figure:
    // the list names it once, as its first showing does.
    static void add(std::vector<ForeignPicture>& pictures, ForeignPicture picture) {
        const bool known =
            std::any_of(pictures.begin(), pictures.end(),
                        [&](const ForeignPicture& p) { return p.bytes == picture.bytes; });
        if (!known)
            pictures.push_back(std::move(picture));
    }

    std::vector<EmbeddedFile> embeddedFiles(const Node& element) {
        std::vector<EmbeddedFile> files;
        for (const Node& node : element.children) {
            if (node.name != QLatin1String("file"))
                continue;
            const QString name = node.attributes.value(QLatin1String("name")).toString();
            const QString encoding = node.attributes.value(QLatin1String("encoding")).toString();
            if (!encoding.isEmpty() && encoding != QLatin1String("base64")) {
                rejected_ = QStringLiteral("it embeds \"%1\" in the encoding \"%2\", not base64")
                                .arg(name, encoding);
                return {};
            }
            QString path = node.attributes.value(QLatin1String("path")).toString();
            if (!path.endsWith(QLatin1Char('/')))
                path += QLatin1Char('/');
            files.push_back({path, name, decoded(node, name)});
        }
        return files;
    }

    void picture(const QString& src, std::vector<EmbeddedFile>& files,
                 std::vector<ForeignPicture>& pictures) {
        static const QString plugin = QStringLiteral("@@PLUGINFILE@@");
        if (src.startsWith(plugin)) {
            QString wanted = QUrl::fromPercentEncoding(src.mid(plugin.size()).toUtf8());
            wanted = wanted.section(QLatin1Char('?'), 0, 0);
            if (!wanted.startsWith(QLatin1Char('/')))
                wanted.prepend(QLatin1Char('/'));
            for (EmbeddedFile& file : files) {
                if (file.path + file.name == wanted) {
                    file.shown = true;
                    add(pictures, {file.name, file.bytes});
                    return;
                }
            }
            leaveOut(
                QStringLiteral("its text shows the picture \"%1\", which the file does not hold")
                    .arg(wanted.mid(1)));
            return;
        }
        if (src.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
            const qsizetype comma = src.indexOf(QLatin1Char(','));
            const QString header = src.mid(5, comma - 5);
            if (comma > 0 && header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)) {
                const auto decoded = QByteArray::fromBase64Encoding(
                    src.mid(comma + 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
                if (decoded) {
                    const QString type = header.section(QLatin1Char(';'), 0, 0).section('/', 1);
                    add(pictures, {QStringLiteral("picture.") + type, *decoded});
                    return;
                }
            }
            leaveOut(QStringLiteral("its text shows a picture written into the text in a form the "
                                    "tool cannot read"));
            return;
        }
        leaveOut(
            QStringLiteral("its text shows the picture at \"%1\", which the file does not hold")
                .arg(src));
    }

    // A picture shown twice is left out once.
    void leaveOut(const QString& line) {
        if (!question_.leftOut.contains(line))
            question_.leftOut << line;
    }

    const QString& fileName_;
    ForeignQuestion& question_;
    std::optional<QString> rejected_;
};

QString typeName(const QString& type) {
    if (type == QLatin1String("truefalse"))
        return QStringLiteral("a true/false question");
    if (type == QLatin1String("shortanswer"))
        return QStringLiteral("a short-answer question");
    if (type == QLatin1String("numerical"))
        return QStringLiteral("a numerical question");
    if (type == QLatin1String("essay"))
        return QStringLiteral("an essay question");
    if (type == QLatin1String("match"))
        return QStringLiteral("a matching question");
    if (type == QLatin1String("description"))
        return QStringLiteral("a description, not a question");
    if (type == QLatin1String("multianswer") || type == QLatin1String("cloze"))
        return QStringLiteral("an embedded-answers (cloze) question");
    return QStringLiteral("a question of type \"%1\"").arg(type);
}

// One <question> element: a category, a question, or a question that is not taken.
class QuizReader {
public:
    QuizReader(const QString& fileName, ForeignBank& bank) : fileName_(fileName), bank_(bank) {}

    void read(const Node& node) {
        const QString type = node.attributes.value(QLatin1String("type")).toString();
        if (type == QLatin1String("category")) {
            category_ = categoryMeaning(node.textOf(QLatin1String("category")).value_or(QString()));
            return;
        }
        ForeignQuestion q;
        q.ordinal = ++ordinal_;
        q.line = static_cast<int>(node.line);
        q.title = node.textOf(QLatin1String("name")).value_or(QString()).trimmed();
        if (const std::optional<QString> reason = readQuestion(node, type, q)) {
            bank_.skipped.push_back(
                {q.ordinal, q.line, q.title.isEmpty() ? q.text : q.title, *reason});
            return;
        }
        bank_.questions.push_back(std::move(q));
    }

private:
    // Reads one question into q; why it is not taken when it is not.
    std::optional<QString> readQuestion(const Node& node, const QString& type, ForeignQuestion& q) {
        if (type != QLatin1String("multichoice"))
            return QStringLiteral("it is %1; only single-answer multiple choice is taken")
                .arg(typeName(type));
        // Moodle reads "false", "0" and an empty element as more than one answer.
        const QString single =
            node.textOf(QLatin1String("single")).value_or(QStringLiteral("true")).trimmed();
        if (single == QLatin1String("false") || single == QLatin1String("0") || single.isEmpty())
            return QStringLiteral("it lets the candidate choose more than one answer");
        if (const std::optional<QString> problem = readTexts(node, q))
            return problem;
        if (const std::optional<QString> problem = choiceProblem(q.answers))
            return problem;

        if (const std::optional<QString> grade = node.textOf(QLatin1String("defaultgrade")))
            q.points = grade->trimmed();
        return readTags(node, q);
    }

    // The question's text, background and answers, with their pictures; why the question is
    // not taken when one of them rejects it.
    std::optional<QString> readTexts(const Node& node, ForeignQuestion& q) {
        // The other texts of the question are in the format of its text, unless they name their
        // own.
        QuestionReader texts(fileName_, q);
        const Node* questionText = node.child(QLatin1String("questiontext"));
        const QString format = questionText
                                   ? QuestionReader::formatOf(*questionText, QStringLiteral("html"))
                                   : QStringLiteral("html");
        if (questionText)
            q.text = texts.text(*questionText, q.figures, format);
        if (texts.rejected())
            return texts.rejected();
        texts.oldImage(node, q.figures);
        if (const Node* feedback = node.child(QLatin1String("generalfeedback")))
            q.background = texts.text(*feedback, q.answerFigures, format);
        bool answerFeedback = false;
        for (const Node& answer : node.children) {
            if (texts.rejected())
                return texts.rejected();
            if (answer.name != QLatin1String("answer"))
                continue;
            ForeignAnswer a;
            a.fraction = answer.attributes.value(QLatin1String("fraction")).toDouble();
            a.text = texts.text(answer, q.answerFigures, format);
            if (const Node* feedback = answer.child(QLatin1String("feedback")))
                answerFeedback =
                    !texts.text(*feedback, q.answerFigures, format).isEmpty() || answerFeedback;
            q.answers.push_back(a);
        }
        if (texts.rejected())
            return texts.rejected();
        if (answerFeedback)
            q.leftOut << QStringLiteral("the feedback of its answers has no place in a bank");
        return std::nullopt;
    }

    // The level and area of knowledge, from the question's tags or else its category.
    std::optional<QString> readTags(const Node& node, ForeignQuestion& q) const {
        QStringList otherTags;
        std::set<QString> levels;
        if (const Node* tags = node.child(QLatin1String("tags"))) {
            for (const Node& tag : tags->children) {
                const Node* text = tag.child(QLatin1String("text"));
                const QString value = (text ? text->text : tag.text).trimmed();
                if (const std::optional<QString> level = levelNamed(value))
                    levels.insert(*level);
                else if (!value.isEmpty())
                    otherTags << value;
            }
        }
        if (levels.size() > 1)
            return QStringLiteral("it is tagged with more than one level");
        q.level = levels.empty() ? category_.level : std::optional<QString>(*levels.begin());
        q.area = category_.area;
        if (!q.area && !otherTags.isEmpty())
            q.area = otherTags.first();
        return std::nullopt;
    }

    const QString& fileName_;
    ForeignBank& bank_;
    CategoryMeaning category_;
    int ordinal_ = 0;
};

[[noreturn]] void notWellFormed(const QString& fileName, const QXmlStreamReader& xml) {
    throw BankError(malformed(fileName, xml.lineNumber(),
                              QStringLiteral("not well-formed XML (column %1): %2")
                                  .arg(xml.columnNumber())
                                  .arg(xml.errorString()))
                        .toStdString());
}

} // namespace

ForeignBank readMoodleXml(const QByteArray& bytes, const QString& fileName) {
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement()) {
        if (xml.hasError())
            notWellFormed(fileName, xml);
        throw BankError(malformed(fileName, 0, QStringLiteral("holds no XML")).toStdString());
    }
    if (xml.name() != QLatin1String("quiz"))
        throw BankError(malformed(fileName, xml.lineNumber(),
                                  QStringLiteral("not a Moodle XML question file: it starts with "
                                                 "<%1>, not <quiz>")
                                      .arg(xml.name()))
                            .toStdString());
    ForeignBank bank;
    QuizReader quiz(fileName, bank);
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("question")) {
            xml.skipCurrentElement();
            continue;
        }
        const Node node = readNode(xml, 0);
        if (xml.hasError())
            break;
        quiz.read(node);
    }
    // Whatever follows the quiz must still be well-formed: a file cut short is refused whole.
    while (!xml.atEnd() && !xml.hasError())
        xml.readNext();
    if (xml.hasError())
        notWellFormed(fileName, xml);
    return bank;
}

namespace {

bool isXmlControl(QChar c) {
    return c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t');
}

QString pictureHtml(const std::vector<ForeignPicture>& pictures) {
    QString html;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        html += QStringLiteral("<p><img src=\"@@PLUGINFILE@@/%1\" alt=\"Fig.%2\"></p>")
                    .arg(QString::fromLatin1(QUrl::toPercentEncoding(pictures[i].fileName)))
                    .arg(i + 1);
    return html;
}

void writeText(QXmlStreamWriter& xml, const QString& html) {
    xml.writeStartElement(QStringLiteral("text"));
    if (!html.isEmpty())
        xml.writeCDATA(html);
    xml.writeEndElement();
}

// A text element with its pictures: a picture that the list names twice is embedded once.
void writeRichText(QXmlStreamWriter& xml, const QString& element, const QString& text,
                   const std::vector<ForeignPicture>& pictures) {
    xml.writeStartElement(element);
    xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
    QString html =
        text.isEmpty() ? QString() : QStringLiteral("<p>%1</p>").arg(htmlFromPlain(text));
    writeText(xml, html + pictureHtml(pictures));
    std::set<QString> written;
    for (const ForeignPicture& picture : pictures) {
        if (!written.insert(picture.fileName).second)
            continue;
        xml.writeStartElement(QStringLiteral("file"));
        xml.writeAttribute(QStringLiteral("name"), picture.fileName);
        xml.writeAttribute(QStringLiteral("path"), QStringLiteral("/"));
        xml.writeAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
        xml.writeCharacters(QString::fromLatin1(picture.bytes.toBase64()));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void writeTextElement(QXmlStreamWriter& xml, const QString& element, const QString& text) {
    xml.writeStartElement(element);
    xml.writeTextElement(QStringLiteral("text"), text);
    xml.writeEndElement();
}

} // namespace

std::optional<QString> moodleCannotCarry(const ForeignQuestion& question) {
    QStringList texts{question.text,
                      question.title,
                      question.background.value_or(QString()),
                      question.area.value_or(QString()),
                      question.level.value_or(QString()),
                      question.points.value_or(QString())};
    for (const ForeignAnswer& answer : question.answers)
        texts << answer.text;
    for (const auto* pictures : {&question.figures, &question.answerFigures}) {
        for (const ForeignPicture& picture : *pictures)
            texts << picture.fileName;
    }
    // XML has no place for the control characters but tab and the line end, for the two
    // non-characters that end the basic plane, nor for half a surrogate pair on its own; written,
    // any of them would leave the rest of the file unreadable.
    for (const QString& text : texts) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                ++i;
                continue;
            }
            if (isXmlControl(c) || c.isSurrogate() || c.unicode() >= 0xFFFE)
                return QStringLiteral("a text holds the character U+%1, which XML cannot hold")
                    .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
        }
    }
    return std::nullopt;
}

QByteArray writeMoodleXml(const std::vector<ForeignQuestion>& questions) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("quiz"));
    std::optional<std::optional<QString>> area;
    for (const ForeignQuestion& q : questions) {
        // Moodle keeps the area of knowledge as the question's category.
        if (!area || *area != q.area) {
            area = q.area;
            xml.writeStartElement(QStringLiteral("question"));
            xml.writeAttribute(QStringLiteral("type"), QStringLiteral("category"));
            writeTextElement(xml, QStringLiteral("category"), categoryPath(q.area, std::nullopt));
            xml.writeEndElement();
        }
        xml.writeStartElement(QStringLiteral("question"));
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("multichoice"));
        writeTextElement(xml, QStringLiteral("name"), q.title);
        writeRichText(xml, QStringLiteral("questiontext"), q.text, q.figures);
        writeRichText(xml, QStringLiteral("generalfeedback"), q.background.value_or(QString()),
                      q.answerFigures);
        if (q.points)
            xml.writeTextElement(QStringLiteral("defaultgrade"), *q.points);
        xml.writeTextElement(QStringLiteral("penalty"), QStringLiteral("0.3333333"));
        xml.writeTextElement(QStringLiteral("hidden"), QStringLiteral("0"));
        xml.writeTextElement(QStringLiteral("single"), QStringLiteral("true"));
        xml.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("true"));
        xml.writeTextElement(QStringLiteral("answernumbering"), QStringLiteral("abc"));
        for (const ForeignAnswer& answer : q.answers) {
            xml.writeStartElement(QStringLiteral("answer"));
            xml.writeAttribute(QStringLiteral("fraction"), QString::number(answer.fraction));
            xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
            writeText(xml, htmlFromPlain(answer.text));
            xml.writeStartElement(QStringLiteral("feedback"));
            xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
            writeText(xml, QString());
            xml.writeEndElement();
            xml.writeEndElement();
        }
        if (q.level) {
            xml.writeStartElement(QStringLiteral("tags"));
            writeTextElement(xml, QStringLiteral("tag"), *q.level);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

namespace {

class MoodleXmlUnit : public FormatUnit {
public:
    ForeignBank read(const QByteArray& bytes, const QString& fileName) const override {
        return readMoodleXml(bytes, fileName);
    }
    QByteArray write(const std::vector<ForeignQuestion>& questions) const override {
        return writeMoodleXml(questions);
    }
    std::optional<QString> cannotCarry(const ForeignQuestion& question) const override {
        return moodleCannotCarry(question);
    }
};

} // namespace

const FormatUnit& moodleXmlFormat() {
    static const MoodleXmlUnit unit;
    return unit;
}

} // namespace examtrainer::bank
