// Aiken question files of any bytes.
#include "AikenFormat.h"
#include "BankReading.h"

#include <QStringList>

using namespace examtrainer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Aiken holds each text on one line: its lines come back joined with a blank.
    fuzzing::checkBankReader(data, size, bank::readAiken, bank::writeAiken, bank::aikenCannotCarry,
                             [](const QString& text) {
                                 QStringList lines;
                                 for (const QString& line : text.split(QLatin1Char('\n'))) {
                                     if (!line.trimmed().isEmpty())
                                         lines << line.trimmed();
                                 }
                                 return lines.join(QLatin1Char(' '));
                             });
    return 0;
}
