#include "WindowUndo.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace examtrainer::editor {

namespace {

class WindowUndo : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            // Not taken here, the keys go on to the window's Undo and Redo.
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

void leaveUndoToTheWindow(QWidget* field) {
    field->installEventFilter(new WindowUndo(field));
    if (auto* text = qobject_cast<QPlainTextEdit*>(field))
        text->setUndoRedoEnabled(false);
    // A line edit keeps its own undo for its menu; the keys go to the window all the same.
}

} // namespace examtrainer::editor
