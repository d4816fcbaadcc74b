// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "problems/problem.h"

#include <QString>
#include <QStringList>

namespace mech {

class ParamNarrowing;
struct StatementNumbers;

// Problem 5: a thread wraps disk 1 (radius R1) and the stepped block 2 (radii R2 and r2) placed
// one above the other. Case 1: disk 1 turns about a fixed axis with the given angular velocity
// w1 and block 2 hangs in the loop. Case 2: block 2 turns about a fixed axis, driven by a cord
// wound on one of its steps, and disk 1 hangs in the loop. Asked: the speed of the moving
// body's centre in cm/s.
//
// Every value is a small whole number kept as a byte, as the window keeps them.
struct Pr5Config
{
    // 1: the left run of the thread touches block 2 on its inner step and the right run on its
    // outer step; 2: the other way round.
    quint8 threadSides = 1;
    // Case 2 only. 1: the cord leaves block 2 to the right; 2: to the left.
    quint8 cordSide = 1;
    // 1: disk 1 has the fixed axis; 2: block 2 has it.
    quint8 caseNo = 1;
    quint8 r2 = 0; // cm
    quint8 R2 = 0; // cm, r2 + 2k
    quint8 R1 = 0; // cm, r2 + k = (R2 + r2) / 2
    quint8 k = 0;  // the step R1 - r2
    // Case 1: angular velocity of disk 1, rad/s, given in the statement.
    quint8 omega1 = 0;
    // Case 2: angular velocity of block 2, rad/s, not given; it sets the cord speed.
    quint8 omega2 = 0;
    // Radius of the step the cord is wound on: the step the thread leaves free on the cord's
    // side, r2 when threadSides equals cordSide, otherwise R2.
    quint8 rho = 0;
    // Case 2: cord speed omega2 * rho, cm/s, given in the statement.
    quint8 V = 0;
};

// The speeds of the thread's runs (cm/s), the angular velocities (rad/s) and the moving
// body's instantaneous centre, whose distance from the moving centre sets the answer.
struct Pr5Velocities
{
    qint32 omegaFixed = 0;  // of the body on the fixed axis
    qint32 runInner = 0;    // the run at block 2's step r2 (case 2) or both runs (case 1)
    qint32 runOuter = 0;    // the run at block 2's step R2
    qint32 omegaMoving = 0; // of the moving body
    qint32 arm = 0;         // from the instantaneous centre to the moving centre, cm
    qint32 centre = 0;      // the moving centre's speed
};

Pr5Config configurePr5(const ParamRow& params);
Pr5Velocities pr5Velocities(const Pr5Config& config);
// The speed of the moving centre, cm/s: |R1 - r2| times the angular velocity of the body on
// the fixed axis.
qint32 pr5Answer(const Pr5Config& config);
QStringList pr5Statement(const Pr5Config& config);
QString pr5Solution(qint32 answer);
// The centre's speed step by step by the instantaneous centre of the moving body.
WorkedSolution pr5WorkedSolution(const Pr5Config& config);
// The figure with fixed pixel sizes: block 2 of radii 60 and 50, disk 1 of radius 55.
void drawPr5(const Pr5Config& config, Canvas& canvas);

// Problem 5.
// The rows whose statement shows what s reads out of a statement of this problem.
void narrowPr5(const StatementNumbers& s, ParamNarrowing& n);

std::unique_ptr<Problem> makePr5(const ParamRow& params);

} // namespace mech
