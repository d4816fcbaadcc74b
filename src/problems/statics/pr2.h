// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/canvas.h"
#include "problems/problem.h"

#include <QPoint>
#include <QString>
#include <QStringList>

namespace mech {

class ParamNarrowing;
struct StatementNumbers;

// Problem 2: the moment about A of a force F applied at the end O of the bent rod O-B-A, at
// the angle alpha to the horizontal (sin alpha = 0.6, cos alpha = 0.8); counterclockwise
// positive.

struct Pr2Config
{
    qint32 sx = 0;     // side of B from O, -1 or +1
    qint32 sy = 0;     // side of A from B, -1 or +1
    int layout = 1;    // 1: OB vertical, BA horizontal; 2: OB horizontal, BA vertical
    int direction = 1; // quadrant of the force, 1..4
    qint32 force = 0;  // F, newtons
    qint32 bo = 0;     // metres
    qint32 ab = 0;     // metres
    // Points in metres, x to the right and y up, origin at O; c marks the force's letter.
    QPoint o, b, a, c;
    double theta = 0; // the force's angle to the x axis, counterclockwise, radians
    qint32 fx = 0;
    qint32 fy = 0;
};

// Columns 1..7: sx, sy, layout, direction, F, BO, AB.
Pr2Config configurePr2(const ParamRow& params);
// M_A = yA·Fx − xA·Fy, the force being applied at the origin O.
qint32 pr2Answer(const Pr2Config& config);
QStringList pr2Statement(const Pr2Config& config);
QString pr2Solution(qint32 moment);
// The moment step by step: the force's components, O's coordinates from A, the moment.
WorkedSolution pr2WorkedSolution(const Pr2Config& config);
// The force with its reference line, angle and letters, then the rod fitted into the box.
void drawPr2(const Pr2Config& config, Canvas& c);

// The rows whose statement shows what s reads out of a statement of this problem.
void narrowPr2(const StatementNumbers& s, ParamNarrowing& n);

std::unique_ptr<Problem> makePr2(const ParamRow& params);

} // namespace mech
