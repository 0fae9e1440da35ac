/*
 * Paints the start screen's dusk landing scene in code and keeps it in Qt's pixmap cache.
 * drawTitlePicture works out the pixel size and looks for a cached copy first. Otherwise it paints
 * onto a canvas twice the picture's size, which the painter scales down by half. It paints in a
 * fixed order, each layer over the last: sky, ground, runway with its markings and lights,
 * aircraft, then the horizon line. The helpers share only the painter, whose pen and brush each
 * one sets before drawing.
 */
#include "TitlePicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPolygonF>

namespace examtrainer {

namespace {

// The gradient runs from the top edge down to the horizon, deep blue to a warm tone at the
// horizon, so the glow sits just above the ground.
void drawSky(QPainter& p, double w, double horizon) {
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0.0, QColor(18, 38, 96));
    sky.setColorAt(0.6, QColor(64, 120, 200));
    sky.setColorAt(1.0, QColor(250, 196, 120));
    p.fillRect(QRectF(0, 0, w, horizon), sky);
}

// Together with the sky it covers the whole canvas, so the new pixmap's uninitialised pixels never
// show.
void drawGround(QPainter& p, double w, double h, double horizon) {
    QLinearGradient ground(0, horizon, 0, h);
    ground.setColorAt(0.0, QColor(70, 92, 58));
    ground.setColorAt(1.0, QColor(34, 58, 30));
    p.fillRect(QRectF(0, horizon, w, h - horizon), ground);
}

// A trapezoid in perspective: 0.03w wide at the horizon and 0.44w wide at the bottom edge, centred
// on the picture.
void drawRunway(QPainter& p, double w, double h, double horizon) {
    const double cx = w / 2;
    QPolygonF runway;
    runway << QPointF(cx - w * 0.015, horizon) << QPointF(cx + w * 0.015, horizon)
           << QPointF(cx + w * 0.22, h) << QPointF(cx - w * 0.22, h);
    // NoPen stays in force for the dashes, threshold bars and lights drawn below, so they are
    // filled shapes with no outline.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(58, 58, 62));
    p.drawPolygon(runway);

    // Centre-line dashes grow as they come nearer.
    p.setBrush(QColor(240, 240, 240));
    // t is the depth fraction from horizon (0) to bottom (1); dashes lengthen and widen with t,
    // and each gap is 1.2 dash lengths. With h - horizon = 400, the first dash starts 32 below the
    // horizon, t = 0.08, length 16 * 0.38 = 6.08, and the next starts 13.4 further down.
    double y = horizon + (h - horizon) * 0.08;
    while (y < h) {
        const double t = (y - horizon) / (h - horizon);
        const double dash = (h - horizon) * 0.04 * (0.3 + t);
        const double half = w * 0.002 * (0.5 + 3 * t);
        p.drawRect(QRectF(cx - half, y, 2 * half, dash));
        y += dash * 2.2;
    }

    // Threshold bars at the near end.
    const double bar = h - (h - horizon) * 0.1;
    // Eight bars, four each side, centred 0.04w apart; skipping i == 0 leaves the centre line
    // clear.
    for (int i = -4; i <= 4; ++i) {
        if (i == 0)
            continue;
        p.drawRect(QRectF(cx + i * w * 0.04 - w * 0.012, bar, w * 0.024, (h - horizon) * 0.08));
    }

    // Approach lights either side of the runway edge.
    p.setBrush(QColor(255, 230, 140));
    // Six pairs at depths 1/7 to 6/7; dx is the runway's half-width at that depth plus 0.02w, so
    // each light sits just outside the edge, and its radius grows from about 1.4 to 3.1.
    for (int i = 1; i <= 6; ++i) {
        const double t = i / 7.0;
        const double yy = horizon + (h - horizon) * t;
        const double dx = w * 0.015 + (w * 0.22 - w * 0.015) * t + w * 0.02;
        const double r = 1.0 + 2.5 * t;
        p.drawEllipse(QPointF(cx - dx, yy), r, r);
        p.drawEllipse(QPointF(cx + dx, yy), r, r);
    }
}

// save and restore confine the translate, rotate and scale to the aircraft, so the horizon line
// after it is drawn in plain canvas coordinates.
void drawAircraft(QPainter& p, double w, double h) {
    // A light single-engine aircraft seen from ahead and a little below, banking gently.
    p.save();
    p.translate(w * 0.62, h * 0.28);
    p.rotate(-6);
    // Model units: 200 per canvas width, so the 96-unit wingspan spans 0.48 of the picture's width
    // at any size.
    const double s = w / 200.0;
    p.scale(s, s);
    p.setPen(QPen(QColor(20, 20, 30), 0.8));
    p.setBrush(QColor(236, 236, 240));

    QPainterPath wing;
    wing.moveTo(-48, 0);
    wing.lineTo(48, 0);
    wing.lineTo(48, 3.5);
    wing.lineTo(-48, 3.5);
    wing.closeSubpath();
    p.drawPath(wing);

    QPainterPath tail;
    tail.moveTo(-14, -9);
    tail.lineTo(14, -9);
    tail.lineTo(14, -7);
    tail.lineTo(-14, -7);
    tail.closeSubpath();
    tail.moveTo(-1, -9);
    tail.lineTo(0, -20);
    tail.lineTo(1, -9);
    tail.closeSubpath();
    p.drawPath(tail);

    p.drawEllipse(QPointF(0, 2), 6, 6.5);
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(-48, 0.5, 8, 2.5));
    p.drawRect(QRectF(40, 0.5, 8, 2.5));
    p.setBrush(QColor(60, 60, 70));
    p.drawEllipse(QPointF(0, 2), 2, 2);
    p.setPen(QPen(QColor(40, 40, 40), 0.6));
    p.drawLine(QPointF(-10, 2), QPointF(10, 2));
    // Wheels.
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QPointF(-9, 11), 1.8, 2.4);
    p.drawEllipse(QPointF(9, 11), 1.8, 2.4);
    p.drawEllipse(QPointF(0, 10), 1.6, 2.2);
    p.drawLine(QPointF(-5, 5), QPointF(-9, 9));
    p.drawLine(QPointF(5, 5), QPointF(9, 9));
    p.restore();
}

} // namespace

// The cache key holds only the pixel size, so any later call that comes to the same pixel size
// returns the stored copy without painting.
QPixmap drawTitlePicture(QSize box, qreal density) {
    // Every start screen shows the same picture: it is drawn once and then taken from Qt's
    // pixmap cache, which also frees it should memory run short.
    const QSize size = box * density;
    const QString key =
        QStringLiteral("examtrainer-title-%1x%2").arg(size.width()).arg(size.height());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = QPixmap(size);
    // The lights and lines are sized for a canvas twice as large as the picture.
    constexpr double kCanvas = 2.0;
    const double w = size.width() * kCanvas;
    const double h = size.height() * kCanvas;
    const double horizon = h * 0.58;
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(1 / kCanvas, 1 / kCanvas);
    drawSky(p, w, horizon);
    drawGround(p, w, h, horizon);
    drawRunway(p, w, h, horizon);
    drawAircraft(p, w, h);
    // Needs its own pen: drawRunway left NoPen set, and the aircraft's pens were undone by its
    // restore.
    p.setPen(QPen(QColor(255, 255, 255, 160), 1));
    p.drawLine(QPointF(0, horizon), QPointF(w, horizon));
    p.end();
    // Set after painting, so the painting above works in physical pixels while the pixmap reports
    // the box size in device-independent pixels.
    pixmap.setDevicePixelRatio(density);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace examtrainer
