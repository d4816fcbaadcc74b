// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/figurekit.h"
#include "problems/problem.h"

#include <QString>
#include <QStringList>

namespace mech {

class ParamNarrowing;
struct StatementNumbers;

// Problem 10: the kinetic energy of a plane body in plane motion, a trapezoid OADB or a
// homogeneous disk.
enum class Pr10Kind
{
    Trapezoid,
    Disk
};

struct Pr10Config
{
    Pr10Kind kind = Pr10Kind::Trapezoid;
    // The given speed, m/s: of D for the trapezoid, of C for the disk.
    qint32 v = 0;
    qint32 m = 0; // mass, kg
    // Trapezoid: height AB = upper base OA = h, lower base BD = h·k, J = h²·j about C.
    qint32 h = 0;
    qint32 k = 0;
    qint32 bd = 0;
    qint32 j = 0;
    qint32 inertia = 0;
    // Disk: V = 2a; A is the top point or the centre.
    qint32 a = 0;
    bool aAtCentre = false;
    // The instantaneous centre P: the angular velocity (rad/s; for the disk ω·R, m/s, as its
    // radius is not given), the mass centre's distance from P (m; for the disk in radii) and
    // the mass centre's speed, m/s.
    double omega = 0;
    double centreDistance = 0;
    double centreSpeed = 0;
    // Which of t1 and t2 is the energy of the rotation about the mass centre, Jω²/2 (1 or 2);
    // the other is that of the mass centre's motion, m v²/2.
    int rotationTerm = 1;
    // The two terms of the energy as the solution shows them, and their sum T, in joules.
    qint32 t1 = 0;
    qint32 t2 = 0;
    qint32 t = 0;
};

Pr10Config configurePr10(const ParamRow& params);
// The expected answer: the energy T.
inline qint32 pr10Answer(const Pr10Config& config)
{
    return config.t;
}
QStringList pr10Statement(const Pr10Config& config);
QString pr10Solution(const Pr10Config& config);
// The energy step by step by König's theorem with the instantaneous centre of velocities.
WorkedSolution pr10WorkedSolution(const Pr10Config& config);
// The trapezoid's nodes O, A, D, B, C (1 to 5) fitted into the box 300 x 400 at (30, 70), with
// the scale of the fit: the nodes drawPr10 draws the trapezoid on.
FigureNodes pr10TrapezoidNodes(const Pr10Config& config);
// The figure of the configuration's kind: the fitted trapezoid, or the disk in fixed pixels.
void drawPr10(const Pr10Config& config, Canvas& c);

// The rows whose statement shows what s reads out of a statement of this problem.
void narrowPr10(const StatementNumbers& s, ParamNarrowing& n);

std::unique_ptr<Problem> makePr10(const ParamRow& params);

} // namespace mech
