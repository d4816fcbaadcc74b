// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtcanvas.h"

#include "fonts.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QtMath>

namespace mech {

QtCanvas::QtCanvas(QPainter& painter, int width, int height)
    : Canvas(width, height), m_painter(painter)
{
}

// Sets the painter from the canvas's current pen and brush just before each shape, so a figure's
// changes take effect at its next call.
void QtCanvas::applyPen(bool fill)
{
    QPen qpen(pen.color);
    qpen.setWidth(pen.width);
    // Only a hairline pen shows its dots; wider pens always draw solid.
    qpen.setStyle(pen.style == PenStyle::Dotted && pen.width <= 1 ? Qt::DotLine : Qt::SolidLine);
    // Qt's default square cap would carry a wide line half its width past both ends.
    qpen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(qpen);
    m_painter.setBrush(fill ? QBrush(brush) : Qt::NoBrush);
}

void QtCanvas::doLine(QPoint from, QPoint to)
{
    applyPen(false);
    m_painter.drawLine(from, to);
}

void QtCanvas::doEllipse(QPoint topLeft, QPoint bottomRight)
{
    applyPen(true);
    // QRect counts its second corner in, so one pixel comes off: (0,0) and (10,10) give a box 10
    // wide and high. Swapped corners are put in order.
    m_painter.drawEllipse(QRect(topLeft, bottomRight - QPoint(1, 1)).normalized());
}

void QtCanvas::doRectangle(QPoint topLeft, QPoint bottomRight)
{
    applyPen(true);
    m_painter.drawRect(QRect(topLeft, bottomRight - QPoint(1, 1)).normalized());
}

void QtCanvas::doPolygon(const QList<QPoint>& points)
{
    applyPen(true);
    m_painter.drawPolygon(QPolygon(points));
}

void QtCanvas::doArc(QPoint topLeft, QPoint bottomRight, QPoint start, QPoint end)
{
    const QRectF box = QRectF(QPointF(topLeft), QPointF(bottomRight)).normalized();
    const QPointF c = box.center();
    // Screen y grows downwards; angles are counted counterclockwise as the viewer sees them.
    const auto angleOf = [&c](QPoint p) {
        return qRadiansToDegrees(std::atan2(-(p.y() - c.y()), p.x() - c.x()));
    };
    const double from = angleOf(start);
    double span = angleOf(end) - from;
    // Forces a counterclockwise sweep above 0 and up to 360 degrees: from 90 to 0 gives -90, then
    // 270. Equal angles give the whole ellipse.
    while (span <= 0)
        span += 360.0;
    applyPen(false);
    // drawArc counts in sixteenths of a degree, so 270 becomes 4320.
    m_painter.drawArc(box, qRound(from * 16), qRound(span * 16));
}

void QtCanvas::doText(QPoint topLeft, const QString& text)
{
    const QString shown = isSymbolFace(font.face) ? symbolToGreek(text) : text;
    // Figures write many labels in one font: the font and its metrics are made once per change.
    if (!m_metrics || !(m_metricsFont == font)) {
        m_metricsFont = font;
        m_qfont = qtFont(font.face, font.size, font.bold, font.italic);
        const int deviceDpi = m_painter.device() ? m_painter.device()->logicalDpiY() : 0;
        // A 12-point font on a 96-dpi screen is 16 pixels; at 150 dpi it becomes 7.68 points,
        // again 16 pixels. The resolution is not part of the test above, so set it before the
        // first label.
        if (m_screenDpi > 0 && deviceDpi > 0 && deviceDpi != m_screenDpi)
            m_qfont.setPointSizeF(qMax(1, font.size) * double(m_screenDpi) / deviceDpi);
        m_metrics.emplace(m_qfont, m_painter.device());
    }
    m_painter.setFont(m_qfont);
    const QRect box(topLeft, QSize(m_metrics->horizontalAdvance(shown), m_metrics->height()));
    if (m_opaqueText)
        m_painter.fillRect(box, brush);
    m_painter.setPen(font.color);
    // Glyphs that reach beyond their measured box are still drawn whole.
    m_painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, shown);
}

} // namespace mech
