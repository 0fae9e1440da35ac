/*
 * Tells, from the path of a built tree's file, which part of the source a checker finding is
 * about. placeOfFinding splits the path on "/" and goes by its first name: the question set
 * folder, the references folder, the test sets folder, the figure store or the history folder.
 * Anything else stays Other. Names are turned back into the bytes the source stores through the
 * source's code page, and a name that cannot be encoded becomes an empty string.
 */
#include "FindingPlace.h"

#include "platform/AnsiText.h"
#include "platform/TreeMap.h"

#include <QStringList>

namespace examtrainer::bank {

namespace {

// The number a question's own file carries at the end of its name ("Question11.txt" is 11).
std::optional<int> trailingNumber(const QString& fileName) {
    // "Q007.TXT" loses its extension, case ignored, and gives 7; "Notes.txt" has no trailing
    // digits and gives nothing, as does a run of digits too long for an int.
    QString stem = fileName;
    if (stem.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        stem.chop(4);
    qsizetype start = stem.size();
    while (start > 0 && stem[start - 1].isDigit())
        --start;
    bool ok = false;
    const int n = stem.mid(start).toInt(&ok);
    if (!ok || start == stem.size())
        return std::nullopt;
    return n;
}

// The bank whose reference folder is "<bank>Ref": of the source's banks, the one whose name
// makes the folder's name.
std::optional<std::string> bankOfReferenceFolder(const QString& folder, const DataSource& source) {
    // An exact match against a bank of the source comes first. Failing that, a folder that still
    // ends with the suffix gives the rest of its name, so a folder for a bank the source lacks
    // still names one.
    for (const BankSource& bank : source.banks) {
        if (fromAnsi(bank.name, codePageOf(source)) + QLatin1String(tree::kReferenceSuffix) ==
            folder)
            return bank.name;
    }
    if (folder.endsWith(QLatin1String(tree::kReferenceSuffix)))
        return toAnsi(folder.chopped(tree::kReferenceSuffix.size()), codePageOf(source))
            .value_or(std::string());
    return std::nullopt;
}

// Only numbers that fit a positive int16_t are taken; otherwise the place is left as it was,
// naming the bank alone.
bool questionNumber(int n, FindingPlace& place) {
    if (n < 1 || n > 32767)
        return false;
    place.kind = FindingPlace::Kind::Question;
    place.question = static_cast<int16_t>(n);
    return true;
}

} // namespace

FindingPlace placeOfFinding(const QString& file, const DataSource& source) {
    const auto stored = [page = codePageOf(source)](const QString& name) {
        return toAnsi(name, page).value_or(std::string());
    };
    const QStringList parts = file.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    FindingPlace place;
    // A path that is empty, or only slashes, has no place: Other.
    if (parts.isEmpty())
        return place;
    const QString& top = parts[0];
    if (top == QLatin1String(tree::kQuestionSetFolder) && parts.size() >= 2) {
        place.kind = FindingPlace::Kind::Bank;
        place.bank = stored(parts[1]);
        if (parts.size() >= 4) {
            if (const std::optional<int> n = trailingNumber(parts[3]))
                questionNumber(*n + 1, place);
        }
    } else if (top == QLatin1String(tree::kReferencesFolder) && parts.size() >= 2) {
        const std::optional<std::string> bank = bankOfReferenceFolder(parts[1], source);
        if (!bank)
            return place;
        place.kind = FindingPlace::Kind::Bank;
        place.bank = *bank;
        // In a reference folder the number after the prefix is the question's own number, with
        // nothing added.
        if (parts.size() >= 3 && parts[2].startsWith(QLatin1String(tree::kReferenceFolderPrefix))) {
            bool ok = false;
            const int n = parts[2].mid(tree::kReferenceFolderPrefix.size()).toInt(&ok);
            if (ok)
                questionNumber(n, place);
        }
    } else if (top == QLatin1String(tree::kTestSetsFolder) && parts.size() >= 2) {
        // In the categories folder a list file other than the category list names one category;
        // the category list, or anything else there, is the catalogue.
        if (parts[1] == QLatin1String(tree::kCategoriesFolder)) {
            if (parts.size() >= 3 && parts[2] != QLatin1String(tree::kCategoryListFile) &&
                parts[2].endsWith(QLatin1String(tree::kListExtension))) {
                place.kind = FindingPlace::Kind::Category;
                place.category = stored(parts[2].chopped(tree::kListExtension.size()));
            } else {
                place.kind = FindingPlace::Kind::Catalogue;
            }
        } else {
            // Otherwise the second name is a category's folder, and a third name ending in the
            // test-set suffix narrows the place to that test.
            place.kind = FindingPlace::Kind::Category;
            place.category = stored(parts[1]);
            if (parts.size() >= 3 && parts[2].endsWith(QLatin1String(tree::kTestSetSuffix))) {
                place.kind = FindingPlace::Kind::TestSet;
                place.test = stored(parts[2].chopped(tree::kTestSetSuffix.size()));
            }
        }
    } else if (top == QLatin1String(tree::kFigureStoreFolder) && parts.size() >= 2) {
        // The extension is dropped whatever its case; a name without it is kept whole.
        place.kind = FindingPlace::Kind::Figure;
        place.figure =
            stored(parts[1].endsWith(QLatin1String(tree::kFigureExtension), Qt::CaseInsensitive)
                       ? parts[1].chopped(tree::kFigureExtension.size())
                       : parts[1]);
    } else if (top == QLatin1String(tree::kHistoryFolder)) {
        // Any path under the history folder is the disabled list.
        place.kind = FindingPlace::Kind::DisabledList;
    }
    return place;
}

} // namespace examtrainer::bank
