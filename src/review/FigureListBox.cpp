#include "FigureListBox.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace examtrainer {

void fillFigureListBox(QComboBox* box, FigureList list, const FigureListLoad& load) {
    const QSignalBlocker quiet(box);
    box->clear();
    for (int field : load.filledFields)
        box->addItem(QStringLiteral("Fig.%1").arg(field + 1), field);
    // Adding the first entry selects it; the list shows its caption until the candidate picks.
    box->setCurrentIndex(-1);
    box->setEditText(load.complete ? QString::fromLatin1(figureListCaption(list)) : QString());
}

int figureFieldAt(const QComboBox* box, int index) {
    if (index < 0 || index >= box->count())
        return -1;
    bool ok = false;
    const int field = box->itemData(index).toInt(&ok);
    return ok ? field : -1;
}

} // namespace examtrainer
