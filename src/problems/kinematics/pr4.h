// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/canvas.h"
#include "problems/problem.h"

#include <QString>
#include <QStringList>

namespace mech {

class ParamNarrowing;
struct StatementNumbers;

// Problem 4: a ring of radius R on a stem of length h turns about the stem's end O; a point M
// runs along the ring. Find the absolute acceleration of M at one of the marked positions.
struct Pr4Config
{
    qint32 R = 6;     // radius of the ring, cm
    qint32 h = 6;     // stem from the ring's lowest point K to O, cm
    qint32 omega = 1; // angular velocity of the ring, rad/s, counterclockwise
    // 1: A (right), 2: B (top), 3: C (left), 4: K (bottom).
    qint32 position = 1;
    // Sense of M along the ring: clockwise at A and C, counterclockwise at B and K.
    bool clockwise = true;
    qint32 v = 6; // relative speed of M, v = omega * R, cm/s
};

// The point M and its accelerations by components, x to the right and y up from O, cm and
// cm/s²: transport (the ring's rotation), relative (along the ring), Coriolis, their sum.
struct Pr4Accelerations
{
    qint32 mX = 0, mY = 0;   // M from O
    qint32 vrX = 0, vrY = 0; // the relative velocity
    qint32 aeX = 0, aeY = 0; // -w² OM
    qint32 arX = 0, arY = 0; // v²/R towards the ring's centre
    qint32 acX = 0, acY = 0; // 2 w x v_r
    qint32 aX = 0, aY = 0;
    double magnitude = 0;
};

Pr4Config configurePr4(const ParamRow& params);
Pr4Accelerations pr4Accelerations(const Pr4Config& config);
// Magnitude of the absolute acceleration of M, cm/s^2: the expected answer.
qint32 pr4Answer(const Pr4Config& config);
// The lines of "text2.rtf".
QStringList pr4Statement(const Pr4Config& config);
QString pr4Solution(qint32 answer);
// The absolute acceleration step by step by Coriolis's theorem.
WorkedSolution pr4WorkedSolution(const Pr4Config& config);
// The ring, its stem and axis, and the relative velocity of M in the sense of the motion.
void drawPr4(const Pr4Config& config, Canvas& canvas);

// The rows whose statement shows what s reads out of a statement of this problem.
void narrowPr4(const StatementNumbers& s, ParamNarrowing& n);

std::unique_ptr<Problem> makePr4(const ParamRow& params);

} // namespace mech
