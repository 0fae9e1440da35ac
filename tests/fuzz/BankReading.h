#pragma once

#include "BankError.h"
#include "FuzzInput.h"
#include "Interchange.h"

#include <optional>
#include <vector>

namespace examtrainer::fuzzing {

using bank::ForeignBank;
using bank::ForeignQuestion;

// What the three readers of question files share: any bytes give questions or a BankError and
// nothing else; each question is counted once, taken or skipped; a taken question is one a bank
// holds; and a taken question that the format can carry, written and read again, is the same
// question, its texts as the format writes them (written, for a format that holds each text on
// one line).
template <typename Read, typename Write, typename CannotCarry,
          typename Written = QString (*)(const QString&)>
void checkBankReader(
    const uint8_t* data, std::size_t size, Read read, Write write, CannotCarry cannotCarry,
    Written written = [](const QString& text) { return text; }) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ForeignBank bank;
    try {
        bank = read(bytes, QStringLiteral("fuzz"));
    } catch (const bank::BankError&) {
        return;
    }
    std::vector<bool> counted(bank.questions.size() + bank.skipped.size() + 1, false);
    const auto count = [&](int ordinal) {
        require(ordinal > 0 && static_cast<std::size_t>(ordinal) < counted.size());
        require(!counted[static_cast<std::size_t>(ordinal)]);
        counted[static_cast<std::size_t>(ordinal)] = true;
    };
    for (const ForeignQuestion& q : bank.questions)
        count(q.ordinal);
    for (const bank::SkippedQuestion& s : bank.skipped)
        count(s.ordinal);

    for (const ForeignQuestion& q : bank.questions) {
        require(!bank::choiceProblem(q.answers));
        if (cannotCarry(q))
            continue;
        ForeignBank again;
        try {
            again = read(write({q}), QStringLiteral("again"));
        } catch (const bank::BankError&) {
            require(false);
        }
        require(again.questions.size() == 1 && again.skipped.empty());
        const ForeignQuestion& back = again.questions.front();
        require(back.text == written(q.text));
        require(back.answers.size() == q.answers.size());
        for (std::size_t i = 0; i < q.answers.size(); ++i) {
            require(back.answers[i].text == written(q.answers[i].text));
            require((back.answers[i].fraction > 0) == (q.answers[i].fraction > 0));
        }
    }
}

} // namespace examtrainer::fuzzing
