// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "problems/problem.h"

namespace mech {

class ParamNarrowing;
struct StatementNumbers;

// Problem 6: the force in one bar of a two-panel truss on a hinge and a roller, by sections.
// Nodes 1, 2, 3 run along the top chord from left to right, 4, 5, 6 along the bottom chord,
// node i + 3 straight below node i; the hinge is always under node 4.
struct Pr6Config
{
    int leftDiagonal = 1;  // 1: bar 6 joins nodes 2 and 4; 2: it joins nodes 1 and 5
    int rightDiagonal = 1; // 1: bar 8 joins nodes 3 and 5; 2: it joins nodes 2 and 6
    int bar = 3;           // the asked bar: 3, 4, 6, 7 or 8
    int a = 4;             // panel width, m
    int b = 3;             // panel height, m
    quint8 load = 6;       // F = 2 b n, kN
    int layout = 1;        // 1: roller under node 5, F at node 6; 2: roller under 6, F at 5

    quint8 rollerNode() const { return static_cast<quint8>(4 + layout); }
    quint8 loadNode() const { return layout == 1 ? 6 : 5; }
};

// The external forces at the bottom nodes (loads and support reactions, upward positive) and
// the bar forces the sections give, kN, tension positive.
struct Pr6Forces
{
    double n4 = 0, n5 = 0, n6 = 0;
    double sinAlpha = 0; // of the diagonals to the chords
    double s3 = 0, s4 = 0, s6 = 0, s7 = 0, s8 = 0;
    double asked = 0;
};

// The configuration of the parameter row's columns 1 to 6.
Pr6Config configurePr6(const ParamRow& params);
// The reactions, then every bar force the sections give.
Pr6Forces pr6Forces(const Pr6Config& config);
// The asked bar's force in kN, tension positive.
qint32 pr6Answer(const Pr6Config& config);
qint32 pr6Answer(const Pr6Forces& forces);
// The asked bar's force step by step: reactions, the section, the equation, the force.
WorkedSolution pr6WorkedSolution(const Pr6Config& config, const Pr6Forces& forces);
QStringList pr6Statement(const Pr6Config& config);
QString pr6Solution(qint32 answer);
// The figure in fixed pixels of the paint box.
void drawPr6(const Pr6Config& config, Canvas& c);

// The row worked out in one pass: the forces the answer comes from is the one the worked
// solution shows, so its case analysis is done once.
struct Pr6Evaluation
{
    Pr6Config config;
    Pr6Forces forces;
    qint32 answer = 0;
};
Pr6Evaluation evaluatePr6(const ParamRow& params);

// The rows whose statement shows what s reads out of a statement of this problem.
void narrowPr6(const StatementNumbers& s, ParamNarrowing& n);

std::unique_ptr<Problem> makePr6(const ParamRow& params);

} // namespace mech
