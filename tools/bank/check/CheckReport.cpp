#include "CheckReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace examtrainer::bank {

namespace {

// Compares digit runs by their value, so that files numbered 9 and 10 sort as people count.
bool naturalLess(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            const QString da = a.mid(i, ei - i);
            const QString db = b.mid(j, ej - j);
            // The trees write numbers without leading zeros: a longer run is a larger number.
            if (da.size() != db.size())
                return da.size() < db.size();
            if (da != db)
                return da < db;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

const char* severityName(Severity severity) {
    return severity == Severity::Error ? "error" : "warning";
}

// The fewest, median and most of a set of sizes; the median of an even count is the lower of
// the middle two, so that it is always a size that was drawn.
struct Spread {
    int fewest, median, most;
};
Spread spreadOf(std::vector<int> sizes) {
    std::sort(sizes.begin(), sizes.end());
    return {sizes.front(), sizes[(sizes.size() - 1) / 2], sizes.back()};
}

bool breaksTheLine(QChar c) {
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// A quoted data text or a name in the summary is cut to this, so that a long one leaves room for
// the sentence around it.
constexpr qsizetype kLongestQuoted = 60;

} // namespace

QString counted(std::size_t n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

QString shortened(const QString& text, qsizetype longest) {
    if (text.size() <= longest)
        return text;
    qsizetype keep = longest - 3;
    if (text[keep - 1].isHighSurrogate())
        --keep;
    return text.left(keep) + QStringLiteral("...");
}

QString escapedControls(const QString& text) {
    if (std::none_of(text.begin(), text.end(), breaksTheLine))
        return text;
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\r'))
            shown += QStringLiteral("\\r");
        else if (c == QLatin1Char('\n'))
            shown += QStringLiteral("\\n");
        else if (breaksTheLine(c) && c.unicode() < 0x100)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else if (breaksTheLine(c))
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

QString quotedData(const QString& text) {
    // Escaping makes a text only longer, so a field of megabytes is escaped no further than its
    // start: the rest is cut anyway.
    return QLatin1Char('"') +
           shortened(escapedControls(text.left(4 * kLongestQuoted)), kLongestQuoted) +
           QLatin1Char('"');
}

QString readerSentence(const QString& problem) {
    // The readers quote one field of the data; the field may hold double quotes itself, so it
    // runs to the last one.
    const qsizetype first = problem.indexOf(QLatin1Char('"'));
    const qsizetype last = problem.lastIndexOf(QLatin1Char('"'));
    if (first < 0 || last <= first)
        return escapedControls(problem);
    return escapedControls(problem.left(first)) +
           quotedData(problem.mid(first + 1, last - first - 1)) +
           escapedControls(problem.mid(last + 1));
}

void CheckReport::add(Severity severity, const QString& file, const QString& message) {
    for (const Finding& f : findings_) {
        if (f.severity == severity && f.file == file && f.message == message)
            return;
    }
    findings_.push_back({file, severity, message});
}

std::vector<Finding> CheckReport::findings() const {
    std::vector<Finding> sorted = findings_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Finding& a, const Finding& b) {
        return naturalLess(a.file, b.file);
    });
    return sorted;
}

int CheckReport::count(Severity severity) const {
    return static_cast<int>(
        std::count_if(findings_.begin(), findings_.end(),
                      [&](const Finding& f) { return f.severity == severity; }));
}

QString CheckReport::lines() const {
    QString text;
    // The sentences quote data already made fit for a line; escaping again is a guard for any
    // that did not, and changes nothing in the others.
    for (const Finding& f : findings())
        text += escapedControls(f.file) + QStringLiteral(": ") +
                QLatin1String(severityName(f.severity)) + QStringLiteral(": ") +
                escapedControls(f.message) + QLatin1Char('\n');
    return text;
}

QString CheckReport::summary() const {
    QString text =
        counted(static_cast<std::size_t>(count(Severity::Error)), "error", "errors") +
        QStringLiteral(", ") +
        counted(static_cast<std::size_t>(count(Severity::Warning)), "warning", "warnings") +
        QStringLiteral(".\n");
    if (drawings.empty())
        return text;
    text += QStringLiteral("Questions per drawn test (fewest, median, most):\n");
    for (const DrawingSummary& d : drawings) {
        text += QStringLiteral("  %1 / %2: ")
                    .arg(shortened(escapedControls(d.category), kLongestQuoted),
                         shortened(escapedControls(d.test), kLongestQuoted));
        if (d.drawings == 0) {
            text += QStringLiteral("not drawn, see the faults above\n");
            continue;
        }
        if (d.sizes.empty()) {
            text += QStringLiteral("no test in %1 drawings\n").arg(d.drawings);
            continue;
        }
        const Spread s = spreadOf(d.sizes);
        text += QStringLiteral("%1, %2, %3").arg(s.fewest).arg(s.median).arg(s.most);
        const int failed = d.drawings - static_cast<int>(d.sizes.size());
        if (failed > 0)
            text += QStringLiteral(" (%1 of %2 drawings gave no test)").arg(failed).arg(d.drawings);
        text += QLatin1Char('\n');
    }
    return text;
}

QByteArray CheckReport::json() const {
    QJsonArray findingArray;
    for (const Finding& f : findings()) {
        findingArray.append(
            QJsonObject{{QStringLiteral("file"), f.file},
                        {QStringLiteral("severity"), QLatin1String(severityName(f.severity))},
                        {QStringLiteral("message"), f.message}});
    }
    QJsonArray testSets;
    for (const DrawingSummary& d : drawings) {
        QJsonObject set{{QStringLiteral("category"), d.category},
                        {QStringLiteral("test"), d.test},
                        {QStringLiteral("drawings"), d.drawings},
                        {QStringLiteral("tests"), static_cast<int>(d.sizes.size())}};
        if (!d.sizes.empty()) {
            const Spread s = spreadOf(d.sizes);
            set.insert(QStringLiteral("fewest"), s.fewest);
            set.insert(QStringLiteral("median"), s.median);
            set.insert(QStringLiteral("most"), s.most);
        }
        QJsonArray endings;
        for (const auto& [how, n] : d.endings)
            endings.append(
                QJsonObject{{QStringLiteral("ending"), how}, {QStringLiteral("count"), n}});
        set.insert(QStringLiteral("endings"), endings);
        testSets.append(set);
    }
    const QJsonObject root{{QStringLiteral("errors"), count(Severity::Error)},
                           {QStringLiteral("warnings"), count(Severity::Warning)},
                           {QStringLiteral("findings"), findingArray},
                           {QStringLiteral("testSets"), testSets}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace examtrainer::bank
