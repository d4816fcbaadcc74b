// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "problems/problem.h"

#include <QList>

namespace mech {

class ParamNarrowing;
struct StatementNumbers;

// Problem 8: the force in one bar of a three-panel cantilever truss held by two hinges at its
// right end, under F at its free left end and a second load P. Panels 4 m wide, the upper
// chord rising 3 m per panel; nodes 1 to 4 on the bottom chord, 5, 6, 7 on the upper chord,
// node 8 right of node 7; hinges under nodes 4 and 8.
struct Pr8Config
{
    int load = 3;     // F at node 1, downward, kN
    int bar = 1;      // the asked bar: 1, 3, 4, 5 or 7
    quint8 extra = 6; // P, kN: a multiple of the asked bar's multiplier
    int place = 1;    // P: 1 downward at node 2; 2 downward at node 3; 3 to the left at node 5

    // The components of P by place.
    int p1() const { return place == 1 ? extra : 0; }
    int p2() const { return place == 2 ? extra : 0; }
    int p3() const { return place == 3 ? extra : 0; }
};

// One load on the part of the truss left of the section and its moment about the section's
// moment point (counterclockwise positive), kN and kN·m.
struct Pr8LoadMoment
{
    char letter = 'F';
    int node = 1;
    double fx = 0, fy = 0;
    double dx = 0, dy = 0; // the node from the moment point, m
    double moment = 0;
};

// The asked bar's section: the moment point, the loads' moments, the moment of a unit tension
// in the asked bar and the force that balances them.
struct Pr8Section
{
    int momentNode = 6;
    int cutFrom = 2, cutTo = 3; // the asked bar pulls node cutFrom towards node cutTo
    QList<Pr8LoadMoment> loads;
    double loadMoment = 0;
    double unitMoment = 0;
    double force = 0;
};

// The configuration of the parameter row's columns 1, 2, 4 and 5.
Pr8Config configurePr8(const ParamRow& params);
// The section of the asked bar, its moment equation and the force it gives.
Pr8Section pr8Section(const Pr8Config& config);
// The asked bar's force in kN, tension positive.
qint32 pr8Answer(const Pr8Config& config);
qint32 pr8Answer(const Pr8Section& section);
// The asked bar's force step by step by the section's moment equation.
WorkedSolution pr8WorkedSolution(const Pr8Config& config, const Pr8Section& section);
QStringList pr8Statement(const Pr8Config& config);
QString pr8Solution(qint32 answer);
// The figure in fixed pixels of the paint box (30 px per metre).
void drawPr8(const Pr8Config& config, Canvas& c);

// The row worked out in one pass: the section the answer comes from is the one the worked
// solution shows, so its case analysis is done once.
struct Pr8Evaluation
{
    Pr8Config config;
    Pr8Section section;
    qint32 answer = 0;
};
Pr8Evaluation evaluatePr8(const ParamRow& params);

// The rows whose statement shows what s reads out of a statement of this problem.
void narrowPr8(const StatementNumbers& s, ParamNarrowing& n);

std::unique_ptr<Problem> makePr8(const ParamRow& params);

} // namespace mech
