// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/canvas.h"

#include <QtGlobal>

#include <array>

namespace mech {

// A node table, indexed 1 to 12 (entry 0 is unused).
using NodeTable = std::array<qint32, 13>;

// The nodes of one figure: each figure's draw function keeps its own, so two figures can be
// drawn at once. A figure writes the entries it needs before reading them.
struct FigureNodes
{
    NodeTable x{};
    NodeTable y{};
    // The scale of the last fitNodes on these nodes, in pixels per model unit.
    double scale = 0.0;
};

// Line from (x1, y1) to (x2, y2) in the current pen; the pen position ends at (x2, y2).
void drawSegment(int x1, int y1, int x2, int y2, Canvas& c);
// drawSegment between nodes i and j.
void drawBar(const FigureNodes& nodes, quint8 i, quint8 j, Canvas& c);
// A circle of radius r around node i, outlined in the pen and filled with the brush.
void drawJoint(const FigureNodes& nodes, quint8 i, quint8 r, Canvas& c);
// Hatched ground from (x, y), hatch below. Leaves the pen black, width 1.
void drawGround(int x, int y, int length, Canvas& c);
// Fixed hinge under node i. Leaves the pen black, width 1.
void drawPinSupport(const FigureNodes& nodes, quint8 i, Canvas& c);
// Rod on a roller under node i. Leaves the pen black, width 1.
void drawRollerSupport(const FigureNodes& nodes, quint8 i, Canvas& c);
// Red force arrow of the given length from the tail (x, y) at angle a (radians,
// counterclockwise on the screen). Restores the pen colour and leaves the pen width 1.
void drawArrow(int x, int y, int length, double a, Canvas& c);
// The arrow's tip as drawArrow rounds it.
QPoint arrowTip(int x, int y, int length, double a);
// drawArrow, then the label in blue, size 14, just right of and below the shaft's middle.
void drawLabeledArrow(int x, int y, int length, double a, const QString& label, Canvas& c);
// Smallest and largest of entries 1..n; n = 0 gives 10 000 000 and -10 000 000.
double minOfNodes(const NodeTable& table, quint8 n);
double maxOfNodes(const NodeTable& table, quint8 n);
// Rescales nodes 1..n in place to fit, proportions kept, into the box (30, 70)-(30 + w, 70 + h),
// touching it on the tighter axis and centred on the other; nodes.scale receives the factor used.
void fitNodes(FigureNodes& nodes, quint8 n, int w, int h);

} // namespace mech
