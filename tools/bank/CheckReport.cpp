/*
 * Collects the findings of a bank check, dropping exact duplicates. It returns them sorted by file
 * in natural order, either as text lines or inside a JSON document. The drawing summaries held in
 * drawings add a section to the summary and the JSON; each summary's sizes are reduced to fewest,
 * median and most.
 */
#include "CheckReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace examtrainer::bank {

namespace {

// Compares digit runs by their value, so that files numbered 9 and 10 sort as people count.
bool naturalLess(const QString& a, const QString& b) {
    // "Question9.txt" against "Question10.txt": the digit runs "9" and "10" differ in length, so 9
    // sorts first; runs of equal length compare as text, "12" before "13".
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
        // Characters outside digit runs compare by their QChar code.
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // When one string runs out, the one with fewer characters left is smaller; two equal strings
    // give false, so stable_sort keeps their order.
    return a.size() - i < b.size() - j;
}

const char* severityName(Severity severity) {
    // Any severity other than Error is named "warning".
    return severity == Severity::Error ? "error" : "warning";
}

// The fewest, median and most of a set of sizes; the median of an even count is the lower of
// the middle two, so that it is always a size that was drawn.
struct Spread {
    int fewest, median, most;
};
// Taken by value, so the caller's order is kept; both callers check for an empty vector first, as
// front() needs one element.
Spread spreadOf(std::vector<int> sizes) {
    std::sort(sizes.begin(), sizes.end());
    // {15, 14, 16, 15} sorts to 14, 15, 15, 16 and index (4 - 1) / 2 = 1 gives a median of 15;
    // {10, 20} gives 10.
    return {sizes.front(), sizes[(sizes.size() - 1) / 2], sizes.back()};
}

QString counted(int n, const char* one, const char* many) {
    // Gives "1 error", but "0 errors" and "2 errors".
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

} // namespace

void CheckReport::add(Severity severity, const QString& file, const QString& message) {
    // Only the same severity, file and message together count as a duplicate; the scan is linear
    // for each add.
    for (const Finding& f : findings_) {
        if (f.severity == severity && f.file == file && f.message == message)
            return;
    }
    findings_.push_back({file, severity, message});
}

std::vector<Finding> CheckReport::findings() const {
    std::vector<Finding> sorted = findings_;
    // Sorted by file alone; within a file the findings keep the order they were added in.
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
    // One line per finding: "file: error: message".
    for (const Finding& f : findings())
        text += f.file + QStringLiteral(": ") + QLatin1String(severityName(f.severity)) +
                QStringLiteral(": ") + f.message + QLatin1Char('\n');
    return text;
}

QString CheckReport::summary() const {
    QString text = counted(count(Severity::Error), "error", "errors") + QStringLiteral(", ") +
                   counted(count(Severity::Warning), "warning", "warnings") + QStringLiteral(".\n");
    // The error and warning counts always appear; the drawing section appears only when drawings
    // were recorded.
    if (drawings.empty())
        return text;
    text += QStringLiteral("Questions per drawn test (fewest, median, most):\n");
    for (const DrawingSummary& d : drawings) {
        text += QStringLiteral("  %1 / %2: ").arg(d.category, d.test);
        // Zero drawings marks a test set that could not be drawn at all, as predictDrawings
        // reports through undrawn.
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
        // 100 drawings with 97 sizes give " (3 of 100 drawings gave no test)".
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
        // fewest, median and most are left out when no drawing gave a test; "tests" is then 0.
        if (!d.sizes.empty()) {
            const Spread s = spreadOf(d.sizes);
            set.insert(QStringLiteral("fewest"), s.fewest);
            set.insert(QStringLiteral("median"), s.median);
            set.insert(QStringLiteral("most"), s.most);
        }
        QJsonArray endings;
        // Each distinct ending is written with the number of drawings that ended that way.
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
