// SPDX-License-Identifier: GPL-3.0-or-later
#include "figurekit.h"

#include "platform/rounding.h"

#include <cmath>

namespace mech {

void drawSegment(int x1, int y1, int x2, int y2, Canvas& c)
{
    c.moveTo(x1, y1);
    c.lineTo(x2, y2);
}

void drawBar(const FigureNodes& nodes, quint8 i, quint8 j, Canvas& c)
{
    drawSegment(nodes.x[i], nodes.y[i], nodes.x[j], nodes.y[j], c);
}

void drawJoint(const FigureNodes& nodes, quint8 i, quint8 r, Canvas& c)
{
    c.ellipse(nodes.x[i] - r, nodes.y[i] - r, nodes.x[i] + r, nodes.y[i] + r);
}

void drawGround(int x, int y, int length, Canvas& c)
{
    c.pen.color = Qt::black;
    c.pen.width = 3;
    // The base line ends 2 px past length; drawSegment uses the pen as it stands, so black and
    // width 3 are set first, and the width drops to 1 for the hatch.
    drawSegment(x, y, x + length + 2, y, c);
    c.pen.width = 1;
    // The stroke count is a byte, as the hatch of every ground in use fits in one.
    const quint8 strokes = static_cast<quint8>(length / 5 + 2);
    // Length 36 gives 36 / 5 + 2 = 9 strokes: the first runs from (x, y) to (x - 5, y + 7), the
    // ninth from (x + 40, y) to (x + 35, y + 7).
    for (int k = 1; k <= strokes; ++k)
        drawSegment(x + 5 * (k - 1), y, x + 5 * (k - 2), y + 7, c);
}

void drawPinSupport(const FigureNodes& nodes, quint8 i, Canvas& c)
{
    const int x = nodes.x[i];
    const int y = nodes.y[i];
    c.pen.width = 1;
    drawSegment(x, y, x + 15, y + 15, c);
    drawSegment(x, y, x - 15, y + 15, c);
    drawGround(x - 18, y + 15, 36, c);
}

void drawRollerSupport(const FigureNodes& nodes, quint8 i, Canvas& c)
{
    const int x = nodes.x[i];
    const int y = nodes.y[i];
    c.pen.width = 1;
    drawSegment(x, y, x, y + 15, c);
    c.ellipse(x - 3, y + 12, x + 3, y + 18);
    // The ground lies at y + 18, the bottom of the roller's circle, so the two touch.
    drawGround(x - 18, y + 18, 36, c);
}

QPoint arrowTip(int x, int y, int length, double a)
{
    // Screen y grows downwards, so the sine is subtracted: length 40 at a quarter turn puts the
    // tip at (x, y - 40).
    return QPoint(roundHalfEven(x + length * std::cos(a)), roundHalfEven(y - length * std::sin(a)));
}

void drawArrow(int x, int y, int length, double a, Canvas& c)
{
    const QPoint tip = arrowTip(x, y, length, a);
    const QColor kept = c.pen.color;
    c.pen.color = Qt::red;
    c.pen.width = 2;
    // This leaves the pen position at the tip, where the first barb's lineTo starts; the second
    // barb has to be moved back there.
    drawSegment(x, y, tip.x(), tip.y(), c);
    // Barbs 15 px long, opening 2.7 rad from the arrow's direction on either side.
    c.lineTo(roundHalfEven(tip.x() + 15 * std::cos(a + 2.7)),
             roundHalfEven(tip.y() - 15 * std::sin(a + 2.7)));
    c.moveTo(tip.x(), tip.y());
    c.lineTo(roundHalfEven(tip.x() + 15 * std::cos(a - 2.7)),
             roundHalfEven(tip.y() - 15 * std::sin(a - 2.7)));
    c.pen.color = kept;
    c.pen.width = 1;
}

void drawLabeledArrow(int x, int y, int length, double a, const QString& label, Canvas& c)
{
    drawArrow(x, y, length, a, c);
    const QPoint tip = arrowTip(x, y, length, a);
    c.font.color = Qt::blue;
    c.font.size = 14;
    // The middle is taken in whole pixels: tail (100, 100) and tip (140, 100) put the text's
    // top-left corner at (122, 102).
    c.textOut((x + tip.x()) / 2 + 2, (y + tip.y()) / 2 + 2, label);
}

double minOfNodes(const NodeTable& table, quint8 n)
{
    // Starts above the coordinates in use so that entry 1 replaces it; n may be at most 12, the
    // table's last index.
    double result = 10000000;
    for (int i = 1; i <= n; ++i) {
        if (table[i] < result)
            result = table[i];
    }
    return result;
}

double maxOfNodes(const NodeTable& table, quint8 n)
{
    double result = -10000000;
    for (int i = 1; i <= n; ++i) {
        if (table[i] > result)
            result = table[i];
    }
    return result;
}

void fitNodes(FigureNodes& nodes, quint8 n, int w, int h)
{
    // The minima and spreads are taken before the loop, which overwrites the nodes they come from.
    const double xmin = minOfNodes(nodes.x, n);
    const double ymin = minOfNodes(nodes.y, n);
    const double dx = maxOfNodes(nodes.x, n) - xmin;
    const double dy = maxOfNodes(nodes.y, n) - ymin;
    const double sx = w / dx;
    const double sy = h / dy;
    // The smaller factor fits both axes. A zero spread on one axis gives an infinite factor there
    // and the other axis decides; the nodes must differ on at least one axis.
    const double s = sy <= sx ? sy : sx;
    nodes.scale = s;
    for (int i = 1; i <= n; ++i) {
        // A spread of 100 by 50 in a 300 by 300 box gives s = 3: x runs from 30 to 330, and y, 150
        // px tall, is shifted by 75 and runs from 145 to 295.
        nodes.x[i] = roundHalfEven((nodes.x[i] - xmin) * s + (w - dx * s) * 0.5 + 30);
        nodes.y[i] = roundHalfEven((nodes.y[i] - ymin) * s + (h - dy * s) * 0.5 + 70);
    }
}

} // namespace mech
