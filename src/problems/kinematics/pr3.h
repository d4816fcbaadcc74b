// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/canvas.h"
#include "problems/problem.h"

#include <QString>
#include <QStringList>

namespace mech {

class ParamNarrowing;
struct StatementNumbers;

// Problem 3: a four-bar linkage O-A-B-C with fixed hinges O and C. Given the hinge coordinates
// and the crank's angular velocity, find the angular velocity of link AB or of link BC.
struct Pr3Config
{
    // The letters of parameter columns 1 to 5.
    qint32 a = 1;
    qint32 c = 1;
    qint32 e = 1;
    qint32 b = 1;
    qint32 d = 1;
    // 1: the asked link is AB, 2: it is BC.
    qint32 askedLink = 1;
    // Sense factor s = 2 * column 7 - 3, -1 or +1.
    qint32 sense = -1;
    // Hinge coordinates relative to O in cm, x to the right, y up; C lies on y = 0.
    qint32 xA = 0;
    qint32 yA = 0;
    qint32 xB = 0;
    qint32 yB = 0;
    qint32 xC = 0;
};

// The three angular velocities and the linear system of the velocity of B they satisfy, with
// the link vectors OA, AB, CB in cm and the determinants of Cramer's rule.
struct Pr3Velocities
{
    qint32 oaX = 0, oaY = 0, abX = 0, abY = 0, cbX = 0, cbY = 0;
    qint32 omegaOA = 0, omegaAB = 0, omegaBC = 0;
    qint64 det = 0, detAB = 0, detBC = 0;
};

Pr3Config configurePr3(const ParamRow& params);
Pr3Velocities pr3Velocities(const Pr3Config& config);
// z-component of the crank's angular velocity, rad/s, counterclockwise positive.
qint32 pr3CrankOmega(const Pr3Config& config);
// z-component of the asked link's angular velocity: the expected answer.
qint32 pr3Answer(const Pr3Config& config);
// The lines of "text2.rtf".
QStringList pr3Statement(const Pr3Config& config);
QString pr3Solution(qint32 answer);
// The asked angular velocity step by step from the velocity of B reached two ways.
WorkedSolution pr3WorkedSolution(const Pr3Config& config);
// The linkage fitted into the paint box, its hinge letters and the coordinate axes.
void drawPr3(const Pr3Config& config, Canvas& canvas);

// The rows whose statement shows what s reads out of a statement of this problem.
void narrowPr3(const StatementNumbers& s, ParamNarrowing& n);

std::unique_ptr<Problem> makePr3(const ParamRow& params);

} // namespace mech
