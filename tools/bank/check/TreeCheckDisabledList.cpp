// The disabled list, and the links it names in another letter case.
#include "TreeChecker.h"

namespace examtrainer::bank::checking {

void TreeChecker::checkDisabledList() {
    const std::string path = tree::disabledList();
    locate(path);
    const auto state = std::make_unique<ExamState>();
    const DisabledListReading reading = loadDisabledList(*state);
    if (!reading.present)
        return;
    const QString file = where(path);
    if (!reading.stoppedBy.empty())
        report_.warning(file, problemOf(reading.stoppedBy) +
                                  QStringLiteral(" Reading stops there, and the records "
                                                 "after it disable nothing."));
    // Starts by consulting every record read; the loop below cuts this at the first record with
    // question number 0.
    std::size_t consulted = reading.records;
    for (std::size_t j = 0; j < reading.records; ++j) {
        if (state->disabledQuestionNumber[j] != 0)
            continue;
        consulted = j;
        // Warns only when records follow the 0. With 5 records and record 3 at 0, consulted
        // becomes 2 and the message says the 2 records after it disable nothing.
        if (j + 1 < reading.records)
            report_.warning(file, QStringLiteral("Record %1 has question number 0, which ends "
                                                 "the list: the %2 after it %3 nothing.")
                                      .arg(j + 1)
                                      .arg(counted(reading.records - j - 1, "record", "records"))
                                      .arg(QLatin1String(
                                          reading.records - j - 1 == 1 ? "disables" : "disable")));
        break;
    }
    // Only the first kLinksDrawn records count even before a 0. With 0 at record kLinksDrawn + 5,
    // records kLinksDrawn + 1 to kLinksDrawn + 4 are named as disabling nothing.
    if (consulted > tree::kLinksDrawn) {
        report_.warning(file, QStringLiteral("Records %1 to %2 disable nothing: only the "
                                             "first %3 records are consulted.")
                                  .arg(tree::kLinksDrawn + 1)
                                  .arg(consulted)
                                  .arg(tree::kLinksDrawn));
        consulted = tree::kLinksDrawn;
    }
    for (std::size_t j = 0; j < consulted; ++j) {
        const std::string& bank = state->disabledBank[j];
        const int16_t number = state->disabledQuestionNumber[j];
        // The pair must match a link exactly, bank name and number. The warning covers only the
        // links gathered in linked_ by the time this runs.
        if (linked_.count({bank, number}))
            continue;
        report_.warning(file, QStringLiteral("Record %1 disables question %2 of bank %3, "
                                             "which no test set links%4.")
                                  .arg(j + 1)
                                  .arg(number)
                                  .arg(inQuotes(bank), linkedUnderOtherCase(bank, number)));
    }
}

// A hint for a disabled record whose bank differs from a linked one only in letter case,
// which the disabled list does not forgive.
QString TreeChecker::linkedUnderOtherCase(const std::string& bank, int16_t number) const {
    for (const auto& [linkedBank, linkedNumber] : linked_) {
        // Same number, bank equal but for letter case: the first such linked bank is named in the
        // hint.
        if (linkedNumber == number && q(linkedBank).compare(q(bank), Qt::CaseInsensitive) == 0)
            return QStringLiteral(" (bank names must match letter for letter: the links say "
                                  "%1)")
                .arg(inQuotes(linkedBank));
    }
    // No near match: the warning ends without a hint.
    return {};
}

} // namespace examtrainer::bank::checking
