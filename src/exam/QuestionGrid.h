#pragma once

#include <QColor>
#include <array>
#include <cstddef>

class QCursor;
class QWidget;

namespace examtrainer {

class ClickableLabel;

// The question-number grid down the left of the exam window: three columns of 32 boxes, one box
// per slot of the test, in design twips.
inline constexpr int kGridBoxes = 96;
inline constexpr int kGridRows = 32;
// Only the first boxes carry a number before a test is loaded; one past them gets its number
// when a question lands there.
inline constexpr int kNumberedGridBoxes = 75;
inline constexpr int kGridLeft = 480;
inline constexpr int kGridTop = 360;
inline constexpr int kGridColumnStep = 360;
inline constexpr int kGridRowStep = 240;
inline constexpr int kGridBoxWidth = 375;
inline constexpr int kGridBoxHeight = 285;

using GridBoxes = std::array<ClickableLabel*, kGridBoxes>;

// Builds the boxes on window, named "Text7(0)" to "Text7(95)", each showing pointer. Their
// clicks are the window's to wire.
GridBoxes buildQuestionGrid(QWidget* window, const QCursor& pointer);

// The background of a box that holds no answer and is not on show: the window's own.
QColor gridBackground();

// Sets the colour of a box's number, also while the box is disabled.
void setGridTextColour(QWidget* box, const QColor& colour);

} // namespace examtrainer
