#include "FigureListBox.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace examtrainer {

namespace {
class DropDownOnClick : public QObject {
public:
    explicit DropDownOnClick(QComboBox* box) : QObject(box), box_(box) {}
    // The list opens when the click ends: opened on the press, it would take the release that
    // follows for a click beside it and close again.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            box_->showPopup();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            return false;
        }
    }

private:
    QComboBox* box_;
};
} // namespace

void fillFigureListBox(QComboBox* box, FigureList list, const FigureListLoad& load) {
    const QSignalBlocker quiet(box);
    box->clear();
    for (int field : load.filledFields)
        box->addItem(QStringLiteral("Fig.%1").arg(field + 1), field);
    // Adding the first entry selects it; the list shows its caption until the candidate picks.
    box->setCurrentIndex(-1);
    box->setEditText(load.complete ? QString::fromLatin1(figureListCaption(list)) : QString());
}

void makeFigureListBox(QComboBox* box) {
    box->setEditable(true);
    box->lineEdit()->setReadOnly(true);
    // Return in the caption would otherwise add the caption to the entries as a figure.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->installEventFilter(new DropDownOnClick(box));
}

int figureFieldAt(const QComboBox* box, int index) {
    if (index < 0 || index >= box->count())
        return -1;
    bool ok = false;
    const int field = box->itemData(index).toInt(&ok);
    return ok ? field : -1;
}

} // namespace examtrainer
