#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <cstdint>

class QLabel;
class QLineEdit;
class QWidget;

namespace examtrainer {

// Window designs are in twips (1440 per inch), turned into pixels with the screen's logical DPI:
// 15 twips per pixel at 96 dpi.
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);
QRect twipsRect(int left, int top, int width, int height);

// Colours are written as 0x00BBGGRR, blue in the high byte.
QColor bgrColor(uint32_t bgr);

QFont designFont(const QString& face, double points, bool bold = false);
// Arial, the face nearly every control of the design is set in.
QFont arial(double points, bool bold = false);

// The dialog font of the design's platform, Arial 8.25: the font of every control whose font the
// design leaves unnamed.
QFont dialogFont();

// Place and size a widget by its design rectangle.
void placeTwips(QWidget* widget, int left, int top, int width, int height);

// Widens a one-line label or text box to the right, from its design place, when its text needs
// more room in the screen's font than its design width gives: text metrics do not scale exactly
// with the screen's pixel density, and a sentence that fits at one density is cut at another.
// A box wide enough already is left as it is.
void widenToText(QLabel* label);
void widenToText(QLineEdit* box);

// Centres a window on the screen.
void centreOnScreen(QWidget* window);

// The design size of the large windows, centred, or maximised on a screen whose measure equals
// that design width exactly.
void placeDesignWindow(QWidget* window, int widthTwips, int heightTwips, int screenMeasureTwips);

// Background and text colours of a control, kept when it is disabled.
void setBackground(QWidget* widget, const QColor& colour);
void setTextColour(QWidget* widget, const QColor& colour);
// The palette both of them together would give widget. Built once, it gives many controls of the
// same look their colours in one go (with setAutoFillBackground, as setBackground does).
QPalette colouredPalette(const QWidget* widget, const QColor& background, const QColor& text);
QColor backgroundOf(const QWidget* widget);
QColor textColourOf(const QWidget* widget);

} // namespace examtrainer
