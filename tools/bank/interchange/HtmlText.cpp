#include "HtmlText.h"

#include <QHash>
#include <array>
#include <utility>

namespace examtrainer::bank {

namespace {

// The HTML entities of the Latin-1 range, U+00A0 to U+00FF in order.
constexpr std::array<const char*, 96> kLatin1Entities = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

// The rest of Windows-1252, and the signs that question texts borrow most often from outside
// it: decoded all the same, so that a refused question names the sign itself.
constexpr std::pair<const char*, char16_t> kOtherEntities[] = {
    {"amp", u'&'},      {"lt", u'<'},       {"gt", u'>'},       {"quot", u'"'},
    {"apos", u'\''},    {"euro", 0x20AC},   {"sbquo", 0x201A},  {"fnof", 0x0192},
    {"bdquo", 0x201E},  {"hellip", 0x2026}, {"dagger", 0x2020}, {"Dagger", 0x2021},
    {"circ", 0x02C6},   {"permil", 0x2030}, {"Scaron", 0x0160}, {"lsaquo", 0x2039},
    {"OElig", 0x0152},  {"Zcaron", 0x017D}, {"lsquo", 0x2018},  {"rsquo", 0x2019},
    {"ldquo", 0x201C},  {"rdquo", 0x201D},  {"bull", 0x2022},   {"ndash", 0x2013},
    {"mdash", 0x2014},  {"tilde", 0x02DC},  {"trade", 0x2122},  {"scaron", 0x0161},
    {"rsaquo", 0x203A}, {"oelig", 0x0153},  {"zcaron", 0x017E}, {"Yuml", 0x0178},
    {"ensp", 0x2002},   {"emsp", 0x2003},   {"thinsp", 0x2009}, {"zwnj", 0x200C},
    {"zwj", 0x200D},    {"lrm", 0x200E},    {"rlm", 0x200F},    {"minus", 0x2212},
    {"le", 0x2264},     {"ge", 0x2265},     {"ne", 0x2260},     {"asymp", 0x2248},
    {"infin", 0x221E},  {"larr", 0x2190},   {"rarr", 0x2192},   {"uarr", 0x2191},
    {"darr", 0x2193},   {"harr", 0x2194},   {"prime", 0x2032},  {"Prime", 0x2033},
    {"radic", 0x221A},  {"sum", 0x2211},    {"part", 0x2202},   {"sdot", 0x22C5}};

// Greek letters in alphabet order, the capitals from U+0391 and the small ones from U+03B1.
constexpr std::array<const char*, 24> kGreek = {
    "alpha", "beta",  "gamma",  "delta",   "epsilon", "zeta", "eta",     "theta",
    "iota",  "kappa", "lambda", "mu",      "nu",      "xi",   "omicron", "pi",
    "rho",   "sigma", "tau",    "upsilon", "phi",     "chi",  "psi",     "omega"};

const QHash<QString, QString>& entities() {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (std::size_t i = 0; i < kLatin1Entities.size(); ++i)
            t.insert(QString::fromLatin1(kLatin1Entities[i]), QChar(char16_t(0xA0 + i)));
        for (const auto& [name, code] : kOtherEntities)
            t.insert(QString::fromLatin1(name), QChar(code));
        for (std::size_t i = 0; i < kGreek.size(); ++i) {
            // Capital sigma has no final form, so the capitals skip U+03A2.
            const char16_t offset = static_cast<char16_t>(i < 17 ? i : i + 1);
            QString name = QString::fromLatin1(kGreek[i]);
            t.insert(name, QChar(char16_t(0x03B1 + offset)));
            name[0] = name[0].toUpper();
            t.insert(name, QChar(char16_t(0x0391 + offset)));
        }
        t.insert(QStringLiteral("sigmaf"), QChar(char16_t(0x03C2)));
        return t;
    }();
    return table;
}

// The entity at html[i] ('&'): the text it stands for and how many characters it takes, or
// nothing when it is not one (a lone '&' stands for itself).
std::pair<QString, qsizetype> entityAt(const QString& html, qsizetype i) {
    const qsizetype semicolon = html.indexOf(QLatin1Char(';'), i + 1);
    if (semicolon < 0 || semicolon - i > 12)
        return {QString(), 0};
    const QString name = html.mid(i + 1, semicolon - i - 1);
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const bool hex = name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == 'X');
        const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return {QString(), 0};
        const char32_t c = code;
        return {QString::fromUcs4(&c, 1), semicolon - i + 1};
    }
    const auto found = entities().constFind(name);
    if (found == entities().constEnd())
        return {QString(), 0};
    return {*found, semicolon - i + 1};
}

QString decodeEntities(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            const auto [decoded, length] = entityAt(text, i);
            if (length > 0) {
                out += decoded;
                i += length - 1;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Characters that show nothing: the invisible format marks pasted in with texts, and the control
// characters that are not blanks (a NUL, an escape), which no reader of a bank means as text.
bool isInvisible(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x00AD || u == 0x200B || u == 0x200C || u == 0x200D || u == 0x200E || u == 0x200F ||
           u == 0x2060 || u == 0xFEFF || (c.category() == QChar::Other_Control && !c.isSpace());
}

// The blanks that HTML does not fold, and the typographic spaces pasted in with them.
bool isHardSpace(char16_t c) {
    return c == 0x00A0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Every other blank, the form feed and the line separators among them, is one that HTML folds.
bool isFoldedSpace(QChar c) {
    return c.isSpace() && !isHardSpace(c.unicode());
}

bool isBlockTag(const QString& name) {
    static const QStringList blocks = {
        QStringLiteral("p"),          QStringLiteral("div"),     QStringLiteral("li"),
        QStringLiteral("ul"),         QStringLiteral("ol"),      QStringLiteral("dl"),
        QStringLiteral("dt"),         QStringLiteral("dd"),      QStringLiteral("tr"),
        QStringLiteral("table"),      QStringLiteral("thead"),   QStringLiteral("tbody"),
        QStringLiteral("tfoot"),      QStringLiteral("caption"), QStringLiteral("h1"),
        QStringLiteral("h2"),         QStringLiteral("h3"),      QStringLiteral("h4"),
        QStringLiteral("h5"),         QStringLiteral("h6"),      QStringLiteral("blockquote"),
        QStringLiteral("hr"),         QStringLiteral("section"), QStringLiteral("article"),
        QStringLiteral("header"),     QStringLiteral("footer"),  QStringLiteral("aside"),
        QStringLiteral("nav"),        QStringLiteral("main"),    QStringLiteral("figure"),
        QStringLiteral("figcaption"), QStringLiteral("address"), QStringLiteral("center"),
        QStringLiteral("details"),    QStringLiteral("summary"), QStringLiteral("fieldset"),
        QStringLiteral("form")};
    return blocks.contains(name);
}

// Elements that have no end tag.
bool isVoidTag(const QString& name) {
    static const QStringList voids = {
        QStringLiteral("area"),  QStringLiteral("base"),  QStringLiteral("br"),
        QStringLiteral("col"),   QStringLiteral("embed"), QStringLiteral("hr"),
        QStringLiteral("img"),   QStringLiteral("input"), QStringLiteral("link"),
        QStringLiteral("meta"),  QStringLiteral("param"), QStringLiteral("source"),
        QStringLiteral("track"), QStringLiteral("wbr")};
    return voids.contains(name);
}

// Blanks at the ends of lines and blank lines at both ends of the text are never meant.
QString tidyLines(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        qsizetype end = line.size();
        while (end > 0 && (line[end - 1] == QLatin1Char(' ') || line[end - 1] == '\t'))
            --end;
        line.truncate(end);
    }
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

class Reducer {
public:
    Reducer(const QString& html, bool lineBreaksKept)
        : html_(html), lineBreaksKept_(lineBreaksKept) {}

    PlainText run() {
        for (pos_ = 0; pos_ < html_.size();) {
            const QChar c = html_[pos_];
            if (c == QLatin1Char('<') && tag())
                continue;
            if (c == QLatin1Char('&')) {
                const auto [decoded, length] = entityAt(html_, pos_);
                if (length > 0) {
                    for (QChar d : decoded)
                        character(d, false);
                    pos_ += length;
                    continue;
                }
            }
            // A CR LF is one line end.
            if (c == QLatin1Char('\r') && pos_ + 1 < html_.size() && html_[pos_ + 1] == '\n')
                ++pos_;
            character(html_[pos_], true);
            ++pos_;
        }
        return {tidyLines(out_), images_};
    }

private:
    void character(QChar c, bool literal) {
        const char16_t u = c.unicode();
        if (isInvisible(c))
            return;
        if (isHardSpace(u)) {
            put(QLatin1Char(' '));
            return;
        }
        if (isFoldedSpace(c)) {
            const bool lineEnd = c == QLatin1Char('\n') || c == QLatin1Char('\r');
            if (lineEnd && literal && (inPre_ > 0 || lineBreaksKept_))
                hardBreak();
            else if (inPre_ > 0 && literal)
                put(QLatin1Char(' '));
            else
                pendingSpace_ = true;
            return;
        }
        put(c);
    }

    void put(QChar c) {
        if (pendingSpace_ && !out_.isEmpty() && !out_.endsWith(QLatin1Char('\n')))
            out_ += QLatin1Char(' ');
        pendingSpace_ = false;
        out_ += c;
    }

    void softBreak() {
        if (!out_.isEmpty() && !out_.endsWith(QLatin1Char('\n')))
            out_ += QLatin1Char('\n');
        pendingSpace_ = false;
    }

    void hardBreak() {
        out_ += QLatin1Char('\n');
        pendingSpace_ = false;
    }

    // Skips the content of the element just opened, up to its own end tag.
    void skipElement(const QString& name) {
        int depth = 1;
        while (depth > 0 && pos_ < html_.size()) {
            const qsizetype at = html_.indexOf(QLatin1Char('<'), pos_);
            if (at < 0) {
                pos_ = html_.size();
                return;
            }
            const bool closing = at + 1 < html_.size() && html_[at + 1] == QLatin1Char('/');
            const qsizetype start = at + (closing ? 2 : 1);
            const qsizetype after = start + name.size();
            if (html_.mid(start, name.size()).compare(name, Qt::CaseInsensitive) == 0 &&
                (after >= html_.size() || !html_[after].isLetterOrNumber()))
                depth += closing ? -1 : 1;
            const qsizetype end = html_.indexOf(QLatin1Char('>'), at);
            pos_ = end < 0 ? html_.size() : end + 1;
        }
    }

    // Skips past the next occurrence of what, or to the end.
    void skipPast(const QString& what) {
        const qsizetype at = html_.indexOf(what, pos_, Qt::CaseInsensitive);
        pos_ = at < 0 ? html_.size() : at + what.size();
    }

    // Reads the markup at pos_ ('<'). False when it is no markup, so that the '<' is text.
    bool tag() {
        const qsizetype start = pos_;
        if (start + 1 >= html_.size())
            return false;
        const QChar next = html_[start + 1];
        if (html_.mid(start, 4) == QLatin1String("<!--")) {
            pos_ = start + 4;
            skipPast(QStringLiteral("-->"));
            return true;
        }
        if (next == QLatin1Char('!') || next == QLatin1Char('?')) {
            if (html_.indexOf(QLatin1Char('>'), start) < 0)
                return false;
            skipPast(QStringLiteral(">"));
            return true;
        }
        const bool closing = next == QLatin1Char('/');
        qsizetype i = start + (closing ? 2 : 1);
        if (i >= html_.size() || !html_[i].isLetter())
            return false;
        QString name;
        while (i < html_.size() && html_[i].isLetterOrNumber())
            name += html_[i++].toLower();
        QString src;
        bool hidden = false;
        if (!readAttributes(i, src, hidden) || i >= html_.size())
            return false;
        pos_ = i + 1;

        // What the page never shows is no part of the text: the MathML that stands beside a
        // formula's picture for screen readers, say.
        if (!closing && hidden) {
            if (!isVoidTag(name) && html_[i - 1] != QLatin1Char('/'))
                skipElement(name);
            return true;
        }

        element(name, closing, src);
        return true;
    }

    // What an element's tag does to the text.
    void element(const QString& name, bool closing, const QString& src) {
        if (!closing && (name == QLatin1String("script") || name == QLatin1String("style"))) {
            skipPast(QStringLiteral("</") + name);
            skipPast(QStringLiteral(">"));
        } else if (name == QLatin1String("br")) {
            hardBreak();
        } else if (name == QLatin1String("pre")) {
            softBreak();
            inPre_ = closing ? std::max(0, inPre_ - 1) : inPre_ + 1;
        } else if (isBlockTag(name)) {
            softBreak();
        } else if (name == QLatin1String("td") || name == QLatin1String("th")) {
            pendingSpace_ = true;
        } else if (name == QLatin1String("img") && !closing) {
            images_ << src;
        }
    }

    // Reads the attributes from i up to the tag's '>', with quoted values that may hold '>': the
    // picture's source, and whether the element is hidden. False when a quote never closes.
    bool readAttributes(qsizetype& i, QString& src, bool& hidden) const {
        while (i < html_.size() && html_[i] != QLatin1Char('>')) {
            if (html_[i].isSpace() || html_[i] == QLatin1Char('/')) {
                ++i;
                continue;
            }
            QString attribute;
            while (i < html_.size() && !html_[i].isSpace() && html_[i] != '=' && html_[i] != '>' &&
                   html_[i] != '/')
                attribute += html_[i++].toLower();
            while (i < html_.size() && html_[i].isSpace())
                ++i;
            if (attribute == QLatin1String("hidden"))
                hidden = true;
            if (i >= html_.size() || html_[i] != QLatin1Char('='))
                continue;
            ++i;
            while (i < html_.size() && html_[i].isSpace())
                ++i;
            QString value;
            if (i < html_.size() && (html_[i] == QLatin1Char('"') || html_[i] == '\'')) {
                const QChar quote = html_[i++];
                const qsizetype end = html_.indexOf(quote, i);
                if (end < 0)
                    return false;
                value = html_.mid(i, end - i);
                i = end + 1;
            } else {
                while (i < html_.size() && !html_[i].isSpace() && html_[i] != '>')
                    value += html_[i++];
            }
            if (attribute == QLatin1String("src"))
                src = decodeEntities(value);
            if (attribute == QLatin1String("style") && decodeEntities(value)
                                                           .remove(QLatin1Char(' '))
                                                           .toLower()
                                                           .contains(QLatin1String("display:none")))
                hidden = true;
        }
        return true;
    }

    const QString& html_;
    const bool lineBreaksKept_;
    qsizetype pos_ = 0;
    QString out_;
    bool pendingSpace_ = false;
    int inPre_ = 0;
    QStringList images_;
};

} // namespace

PlainText plainFromHtml(const QString& html, bool lineBreaksKept) {
    return Reducer(html, lineBreaksKept).run();
}

QString htmlFromPlain(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QString html;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (c == QLatin1Char('&')) {
                html += QStringLiteral("&amp;");
            } else if (c == QLatin1Char('<')) {
                html += QStringLiteral("&lt;");
            } else if (c == QLatin1Char('>')) {
                html += QStringLiteral("&gt;");
            } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
                // HTML folds a run of blanks into one and drops it at a line start.
                const bool folded = i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t';
                html += folded ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
            } else {
                html += c;
            }
        }
        lines << html;
    }
    return lines.join(QStringLiteral("<br>"));
}

QString tidyPlain(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            out += QLatin1Char('\n');
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += c;
        } else if (c.isSpace() || isHardSpace(c.unicode())) {
            // A tab, a form feed or a typographic space is a blank like any other, and is trimmed
            // at a line end like one. A tab could not come back from HTML as a tab anyway.
            out += QLatin1Char(' ');
        } else if (!isInvisible(c)) {
            out += c;
        }
    }
    return tidyLines(out);
}

} // namespace examtrainer::bank
