/*
 * Turns window designs in twips and 0x00BBGGRR colours into Qt pixels, fonts and palettes.
 * Conversions read the primary screen's logical DPI on each call. The widening helpers measure a
 * widget's text in its own font and only ever grow the widget. The colour helpers write into a
 * copy of the widget's palette, choosing the Base or the Window role by widget kind, and the
 * readers consult that same role.
 */
#include "Twips.h"

#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>
#include <cmath>

namespace examtrainer {

namespace {
double logicalDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, 96 dpi is assumed, so 15 twips make a pixel.
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

// Text boxes paint their text area from the Base role, everything else from Window.
bool paintsFromBase(const QWidget* widget) {
    return qobject_cast<const QAbstractScrollArea*>(widget) != nullptr ||
           widget->inherits("QLineEdit") || widget->inherits("QComboBox");
}
} // namespace

int twipsToPixels(int twips) {
    // Rounded to the nearest pixel: at 96 dpi, 100 twips are 6.67 pixels and give 7, while at 144
    // dpi the same 100 twips give 10.
    return static_cast<int>(std::lround(twips * logicalDpi() / 1440.0));
}

int pixelsToTwips(int pixels) {
    return static_cast<int>(std::lround(pixels * 1440.0 / logicalDpi()));
}

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

QColor bgrColor(uint32_t bgr) {
    // The low byte is red, so 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

QFont designFont(const QString& face, double points, bool bold) {
    // Arial resolves to Liberation Sans through fontconfig; Garamond needs a word from us.
    static const bool substituted = [] {
        QFont::insertSubstitution(QStringLiteral("Garamond"), QStringLiteral("EB Garamond"));
        return true;
    }();
    (void)substituted;
    QFont font(face);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont arial(double points, bool bold) {
    return designFont(QStringLiteral("Arial"), points, bold);
}

QFont dialogFont() {
    return arial(8.25);
}

void placeTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(twipsRect(left, top, width, height));
}

namespace {
void widenTo(QWidget* widget, int width) {
    // Only grows the widget, keeping its position and height.
    if (width > widget->width())
        widget->resize(width, widget->height());
}
// Text advances are fractional at densities above one: rounded up, the last letter keeps its
// pixel.
int advance(const QWidget* widget, const QString& text) {
    return static_cast<int>(std::ceil(QFontMetricsF(widget->font()).horizontalAdvance(text)));
}
} // namespace

void widenToText(QLabel* label) {
    const QMargins margins = label->contentsMargins();
    // The text's advance plus the label's margin on both sides and its contents margins, with one
    // spare pixel.
    widenTo(label, advance(label, label->text()) + 2 * label->margin() + margins.left() +
                       margins.right() + 1);
}

void widenToText(QLineEdit* box) {
    // What the line edit keeps beside its text: its text margins, two pixels on each side of its
    // own, and the frame the style draws around it.
    const QMargins margins = box->textMargins();
    const int inner = advance(box, box->text()) + margins.left() + margins.right() + 2 * 2 + 1;
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    // The style adds its frame and padding around the inner size, and only the resulting width is
    // used.
    const QSize outer = box->style()->sizeFromContents(QStyle::CT_LineEdit, &option,
                                                       QSize(inner, box->height()), box);
    widenTo(box, outer.width());
}

void centreOnScreen(QWidget* window) {
    // Moves the window so that its centre lands on the screen's centre; with no primary screen the
    // window stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->geometry().center() - window->rect().center());
}

void placeDesignWindow(QWidget* window, int widthTwips, int heightTwips, int screenMeasureTwips) {
    window->resize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    centreOnScreen(window);
    // Maximised only when the screen's measure equals the design width exactly; a screen one twip
    // wider leaves the window at its design size.
    window->setWindowState(screenMeasureTwips == widthTwips ? Qt::WindowMaximized
                                                            : Qt::WindowNoState);
}

namespace {
void putBackground(QPalette& palette, const QWidget* widget, const QColor& colour) {
    const QPalette::ColorRole role = paintsFromBase(widget) ? QPalette::Base : QPalette::Window;
    // Set in all three groups, Disabled included, so a disabled control keeps its background;
    // Button is set as well, for controls that paint from it.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, role, colour);
        palette.setColor(group, QPalette::Button, colour);
    }
}

void putTextColour(QPalette& palette, const QColor& colour) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, colour);
        palette.setColor(group, QPalette::Text, colour);
        palette.setColor(group, QPalette::ButtonText, colour);
    }
}
} // namespace

void setBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    putBackground(palette, widget, colour);
    widget->setPalette(palette);
    // Without autofill, a plain widget does not paint its Window role, so the colour would not
    // show.
    widget->setAutoFillBackground(true);
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    putTextColour(palette, colour);
    widget->setPalette(palette);
}

QPalette colouredPalette(const QWidget* widget, const QColor& background, const QColor& text) {
    QPalette palette = widget->palette();
    putBackground(palette, widget, background);
    putTextColour(palette, text);
    return palette;
}

QColor backgroundOf(const QWidget* widget) {
    // Reads the same role that setBackground writes, in the Active group.
    return widget->palette().color(QPalette::Active,
                                   paintsFromBase(widget) ? QPalette::Base : QPalette::Window);
}

QColor textColourOf(const QWidget* widget) {
    // Text boxes use the Text role and other widgets use WindowText; setTextColour sets both.
    return widget->palette().color(QPalette::Active,
                                   paintsFromBase(widget) ? QPalette::Text : QPalette::WindowText);
}

} // namespace examtrainer
