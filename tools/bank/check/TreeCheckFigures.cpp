// The figure lists and the figures they name.
#include "TreeChecker.h"

namespace examtrainer::bank::checking {

void TreeChecker::checkFigureList(const std::string& path) {
    // A question without figures needs no list file.
    if (locate(path) != Presence::Present)
        return;
    const QString file = where(path);
    const FigureListFields list = readFigureListFields(path);
    if (!list.stoppedBy.empty())
        report_.warning(file, problemOf(list.stoppedBy) +
                                  QStringLiteral(" The list ends there, after %1.")
                                      .arg(counted(list.fields.size(), "field", "fields")));
    checkFigureListGaps(list.fields, file);
    if (list.namesPastEleventh > 0)
        report_.warning(file, QStringLiteral("The list names %1 after its eleventh field, "
                                             "which no list ever shows.")
                                  .arg(counted(static_cast<std::size_t>(list.namesPastEleventh),
                                               "more figure", "more figures")));
    for (const std::string& name : list.fields) {
        if (!name.empty())
            checkFigure(name, file);
    }
}

// The trainer labels each entry by its own field, so an empty field before a filled one only
// leaves its label out of the list; the files are written with the filled fields first, and
// an author who leaves a gap most likely meant another order.
void TreeChecker::checkFigureListGaps(const std::vector<std::string>& fields, const QString& file) {
    const auto lastFilled = std::find_if(fields.rbegin(), fields.rend(),
                                         [](const std::string& f) { return !f.empty(); });
    QStringList gaps;
    QStringList labels;
    for (auto k = fields.begin(); k != lastFilled.base(); ++k) {
        if (!k->empty())
            continue;
        const auto field = k - fields.begin() + 1;
        gaps << QString::number(field);
        labels << QStringLiteral("Fig.%1").arg(field);
    }
    if (gaps.isEmpty())
        return;
    const bool one = gaps.size() == 1;
    report_.warning(
        file, QStringLiteral("%1 %2 %3 empty while a later field names a figure: the list "
                             "shows no %4, and every figure keeps the number of its own field. "
                             "Put the filled fields first.")
                  .arg(QLatin1String(one ? "Field" : "Fields"), listed(gaps),
                       QLatin1String(one ? "is" : "are"), listed(labels, "or")));
}

QString TreeChecker::listed(QStringList items, const char* last) {
    if (items.size() < 2)
        return items.join(QString());
    const QString lastItem = items.takeLast();
    return items.join(QStringLiteral(", ")) + QStringLiteral(" %1 ").arg(QLatin1String(last)) +
           lastItem;
}

// Follows the figure window step by step: what it refuses to show is reported as refused,
// and a picture is decoded only where the window would decode it.
void TreeChecker::checkFigure(const std::string& name, const QString& listFile) {
    const std::string path = tree::figureFile(name);
    switch (locate(path)) {
    case Presence::OutsideRoot:
        report_.error(listFile, QStringLiteral("The figure %1 leads out of the data root, so "
                                               "the viewer cannot show it.")
                                    .arg(inQuotes(name)));
        return;
    case Presence::Missing:
        report_.error(listFile, QStringLiteral("The figure %1 has no file %2, so the viewer "
                                               "cannot show it.")
                                    .arg(inQuotes(name), where(path)));
        return;
    case Presence::Present:
        break;
    }
    if (!figuresChecked_.insert(name).second)
        return;
    const QString file = where(path);
    const QString refused = QStringLiteral("the figure window says it cannot be shown");
    std::string bytes;
    try {
        bytes = readDataFile(path, tree::kFigureFileByteLimit);
    } catch (const DataError& error) {
        report_.error(file, problemOf(error) + QStringLiteral(" The figure window says it "
                                                              "cannot be shown."));
        return;
    }
    const FigureFileStart start = figureFileStart(bytes);
    if (start == FigureFileStart::TooShort) {
        report_.error(file, QStringLiteral("The file is shorter than the four bytes of the "
                                           "mask, so %1.")
                                .arg(refused));
        return;
    }
    if (start == FigureFileStart::Foreign) {
        report_.error(file, QStringLiteral("The file starts with neither the mask \"aaaa\" "
                                           "nor the JPEG start FF D8 FF E0, so %1; the "
                                           "trainer leaves the file as it is.")
                                .arg(refused));
        return;
    }
    // The figure window refuses a file marked read-only before it decodes anything, so nothing
    // else such a file holds ever reaches a candidate.
    if (!inMemory_ && !dataFileWritable(path)) {
        report_.error(file, QStringLiteral("The file is marked read-only (its owner has no "
                                           "write permission), so %1: no candidate sees this "
                                           "figure.")
                                .arg(refused));
        return;
    }
    if (start == FigureFileStart::Unmasked)
        report_.warning(file, QStringLiteral("The file is not masked: it starts with the "
                                             "picture's own bytes, which the trainer "
                                             "overwrites with \"aaaa\" the first time it "
                                             "shows it."));
    const FigureDecoding decoding = decodeFigure(bytes);
    if (!decoding.shows)
        report_.error(file, QStringLiteral("Unmasked, the file is not a JPEG picture the "
                                           "viewer can show: %1")
                                .arg(sentence(decoding.complaint)));
    else if (!decoding.complaint.empty())
        report_.warning(file, QStringLiteral("Unmasked, the picture shows, but the decoder "
                                             "finds it damaged: %1")
                                  .arg(sentence(decoding.complaint)));
}

} // namespace examtrainer::bank::checking
