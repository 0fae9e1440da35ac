// The linked questions that drawing never or seldom takes, and links named twice.
#include "TreeChecker.h"

namespace examtrainer::bank::checking {

QString TreeChecker::recordsText(const std::vector<std::size_t>& records) {
    QStringList numbers;
    for (const std::size_t r : records)
        numbers << QString::number(r);
    return QLatin1String(records.size() == 1 ? "record " : "records ") + listed(numbers);
}

// The chance of a count of at most `count` where `mean` is to be expected, counts being
// Poisson: how unlikely a question drawn that seldom is, if it were drawn like the others.
double TreeChecker::chanceOfAtMost(int count, double mean) {
    double chance = 0;
    for (int i = 0; i <= count; ++i)
        chance += std::exp(-mean + i * std::log(mean) - std::lgamma(i + 1.0));
    return chance;
}

// A question that the drawing never takes, or takes far less often than the others of its
// level, is one that candidates (almost) never see, whatever the author meant by linking it.
// The drawings are many enough that the chance of a question drawn as often as the others
// coming out that low is below one in a billion.
void TreeChecker::checkCoverage(ExamState& state, const Coverage& coverage,
                                const QString& linkFile) {
    static const char* const kLevels[] = {"Low", "Medium", "High"};
    const std::array<CandidatePool, 3> pools{lowPool(state), mediumPool(state), highPool(state)};
    for (std::size_t level = 0; level < 3; ++level) {
        const CandidatePool& pool = pools[level];
        const std::vector<int>& picks = coverage.picks[level];
        const auto n = static_cast<std::size_t>(pool.count);
        long long total = 0;
        for (const int p : picks)
            total += p;
        if (n == 0 || total == 0)
            continue;
        const double perLink = static_cast<double>(total) / static_cast<double>(n);
        std::vector<QuestionKey> order;
        std::map<QuestionKey, std::vector<std::size_t>> positions;
        for (std::size_t p = 0; p < n; ++p) {
            const QuestionKey key{pool.bank[p], pool.questionNumber[p]};
            if (positions[key].empty())
                order.push_back(key);
            positions[key].push_back(p);
        }
        const QString word = QLatin1String(kLevels[level]);
        for (const QuestionKey& key : order) {
            const std::vector<std::size_t>& at = positions[key];
            int drawn = 0;
            for (const std::size_t p : at)
                drawn += picks[p];
            const double expected = perLink * static_cast<double>(at.size());
            if (drawn * 10 >= expected || chanceOfAtMost(drawn, expected) >= 1e-9)
                continue;
            QString where;
            if (at.size() == 1 && (at[0] == 0 || at[0] + 1 == n))
                where = QStringLiteral("; it is the %1 of the %2 %3 questions the test draws "
                                       "from")
                            .arg(QLatin1String(at[0] == 0 ? "first" : "last"))
                            .arg(n)
                            .arg(word);
            const QString question =
                QStringLiteral("Question %1 of bank %2 (%3)")
                    .arg(key.second)
                    .arg(inQuotes(key.first), recordsText(linksOfQuestion_[key]));
            const QString average = QString::number(qRound(perLink));
            if (drawn == 0)
                report_.warning(linkFile,
                                QStringLiteral("%1 is never drawn: none of %2 drawings took "
                                               "it, while they took each %3 question %4 "
                                               "times on average%5.")
                                    .arg(question)
                                    .arg(coverage.drawings)
                                    .arg(word, average, where));
            else
                report_.warning(linkFile,
                                QStringLiteral("%1 is drawn far less often than the other %2 "
                                               "questions: %3 drawings took it %4 times, "
                                               "each %2 question %5 times on average%6.")
                                    .arg(question, word)
                                    .arg(coverage.drawings)
                                    .arg(drawn)
                                    .arg(average, where));
        }
    }
}

// A question linked twice can show twice in one test, unless the drawing never takes all
// but one of its links (a link where the drawing never looks keeps a question drawable).
void TreeChecker::checkDuplicates(ExamState& state, const Coverage* coverage,
                                  const QString& linkFile) {
    const std::array<CandidatePool, 3> pools{lowPool(state), mediumPool(state), highPool(state)};
    for (const auto& [key, records] : linksOfQuestion_) {
        if (records.size() < 2)
            continue;
        if (coverage) {
            int drawnLinks = 0;
            for (std::size_t level = 0; level < 3; ++level) {
                for (std::size_t p = 0; p < coverage->picks[level].size(); ++p) {
                    const CandidatePool& pool = pools[level];
                    if (coverage->picks[level][p] > 0 && pool.bank[p] == key.first &&
                        pool.questionNumber[p] == key.second)
                        ++drawnLinks;
                }
            }
            if (drawnLinks < 2)
                continue;
        }
        report_.warning(linkFile, QStringLiteral("Question %1 of bank %2 is linked %3 times, "
                                                 "so a test can show it more than once.")
                                      .arg(key.second)
                                      .arg(inQuotes(key.first))
                                      .arg(records.size()));
    }
}

} // namespace examtrainer::bank::checking
