#pragma once

class QWidget;

namespace examtrainer::editor {

// Leaves Undo and Redo, typed in a field of the source, to the window: every change of the source
// is a step of its one undo stack, so a field must not take the keys back for its own undo of
// the letters it holds, nor offer that undo in its menu.
void leaveUndoToTheWindow(QWidget* field);

} // namespace examtrainer::editor
