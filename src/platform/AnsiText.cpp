#include "AnsiText.h"

#include <QList>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <unordered_map>

namespace examtrainer {

namespace {

// One code page both ways, as the C library's converter defines it.
struct CodePageTable {
    std::array<char16_t, 256> characters{};
    std::unordered_map<char16_t, char> bytes;
};

// The character of byte b, or nothing where the code page leaves b undefined.
std::optional<char16_t> convertedByte(iconv_t converter, unsigned char b) {
    char in = static_cast<char>(b);
    char* inPointer = &in;
    std::size_t inLeft = 1;
    char16_t out[2] = {};
    char* outPointer = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) ==
        static_cast<std::size_t>(-1))
        return std::nullopt;
    // A single-byte code page gives one character of the basic plane per byte.
    if (outLeft != sizeof out - sizeof(char16_t))
        return std::nullopt;
    return out[0];
}

CodePageTable tableOf(CodePage page) {
    CodePageTable table;
    const std::string name = "CP" + std::to_string(codePageNumber(page));
    const iconv_t converter = iconv_open("UTF-16LE", name.c_str());
    for (int b = 0; b < 256; ++b) {
        std::optional<char16_t> c;
        if (converter != reinterpret_cast<iconv_t>(-1))
            c = convertedByte(converter, static_cast<unsigned char>(b));
        // An undefined byte keeps its number, as Windows itself reads the holes of its code
        // pages: a file that holds one still reads back byte for byte.
        table.characters[static_cast<std::size_t>(b)] = c ? *c : static_cast<char16_t>(b);
    }
    if (converter != reinterpret_cast<iconv_t>(-1))
        iconv_close(converter);
    // Where a hole's stand-in is also a character of the code page, the first byte keeps it.
    for (int b = 0; b < 256; ++b)
        table.bytes.emplace(table.characters[static_cast<std::size_t>(b)], static_cast<char>(b));
    return table;
}

const CodePageTable& table(CodePage page) {
    static const std::array<CodePageTable, kCodePages.size()> tables = [] {
        std::array<CodePageTable, kCodePages.size()> all;
        for (std::size_t i = 0; i < kCodePages.size(); ++i)
            all[i] = tableOf(kCodePages[i]);
        return all;
    }();
    std::size_t i = 0;
    while (i + 1 < kCodePages.size() && kCodePages[i] != page)
        ++i;
    return tables[i];
}

} // namespace

bool isAscii(std::string_view bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

QString fromAnsi(std::string_view bytes, CodePage page) {
    if (isAscii(bytes))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const CodePageTable& t = table(page);
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes)
        text.append(QChar(t.characters[static_cast<unsigned char>(c)]));
    return text;
}

QString fromAnsi(const std::string& bytes) {
    // Most texts are ASCII, which needs no look at the tree's code page.
    return fromAnsi(bytes, isAscii(bytes) ? kDefaultCodePage : treeCodePage());
}

QString displayedText(const std::string& bytes, std::size_t limit) {
    if (bytes.size() <= limit)
        return fromAnsi(bytes);
    return fromAnsi(bytes.substr(0, limit)) + QChar(0x2026);
}

std::optional<std::string> toAnsi(const QString& text, CodePage page) {
    const CodePageTable& t = table(page);
    // One byte for each character, written in place: a source's hundred thousand texts are
    // stored through here when it is read.
    std::string bytes(static_cast<std::size_t>(text.size()), '\0');
    char* out = bytes.data();
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            *out++ = static_cast<char>(u);
            continue;
        }
        const auto found = t.bytes.find(u);
        if (found == t.bytes.end())
            return std::nullopt;
        *out++ = found->second;
    }
    return bytes;
}

std::optional<char32_t> firstUnstorable(const QString& text, CodePage page) {
    for (const char32_t c : text.toUcs4()) {
        if (!toAnsi(QString::fromUcs4(&c, 1), page))
            return c;
    }
    return std::nullopt;
}

QString characterName(char32_t c) {
    const QString code = QStringLiteral("U+%1").arg(
        QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    if (!QChar::isPrint(c))
        return code;
    return QStringLiteral("\"%1\" (%2)").arg(QString::fromUcs4(&c, 1), code);
}

std::optional<std::string> toAnsi(const QString& text) {
    return toAnsi(text, treeCodePage());
}

void appendAnsiAsUtf8(std::string& out, std::string_view bytes, CodePage page) {
    const CodePageTable* t = nullptr;
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Names are nearly always ASCII, which is the same in both: copy such runs whole.
        std::size_t run = i;
        while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80)
            ++run;
        out.append(bytes.data() + i, run - i);
        if (run == bytes.size())
            break;
        if (!t)
            t = &table(page);
        const char16_t u = t->characters[static_cast<unsigned char>(bytes[run])];
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
        i = run + 1;
    }
}

} // namespace examtrainer
