// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas.h"

namespace mech {

void Canvas::lineTo(int x, int y)
{
    const QPoint to(x, y);
    // The backend gets both ends and needs no position of its own; m_pos moves only afterwards, so
    // successive calls draw a connected line.
    doLine(m_pos, to);
    m_pos = to;
}

void Canvas::ellipse(int x1, int y1, int x2, int y2)
{
    doEllipse(QPoint(x1, y1), QPoint(x2, y2));
}

void Canvas::rectangle(int x1, int y1, int x2, int y2)
{
    doRectangle(QPoint(x1, y1), QPoint(x2, y2));
}

void Canvas::polygon(const QList<QPoint>& points)
{
    doPolygon(points);
}

void Canvas::arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    // The first two points are the box's corners, the last two only give the rays' directions.
    doArc(QPoint(x1, y1), QPoint(x2, y2), QPoint(x3, y3), QPoint(x4, y4));
}

void Canvas::textOut(int x, int y, const QString& text)
{
    doText(QPoint(x, y), text);
}

} // namespace mech
