// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "problems/problem.h"

#include <QString>
#include <QStringList>

namespace mech {

class ParamNarrowing;
struct StatementNumbers;

// Problem 9: block A turns on a fixed axis, block B rolls without slipping with its outer
// radius on the floor. A thread pulled with speed V leaves B at height h2 above its contact
// point, a second thread runs from the top of A's step of radius rhoA to B at height h1, and
// the load C hangs from A's other step, of radius rhoC. Asked: the speed of C in cm/s,
// V * h1 * rhoC / (h2 * rhoA).
//
// Lengths are kept in tenths of a centimetre, which are also the figure's pixels (10 per cm);
// each fits in a byte.
struct Pr9Config
{
    quint8 layoutB = 1; // column 1: which steps of B the two threads leave (1..5)
    quint8 layoutA = 1; // column 6: 1 thread to B on A's outer step, load on the inner; 2 reverse
    quint8 m = 1;       // column 7: scale factor of V and of the answer
    quint8 rA = 0;      // tenths of cm
    quint8 RA = 0;
    quint8 rB = 0;
    quint8 RB = 0;
    quint8 h1 = 0;   // height on B of the thread to A
    quint8 h2 = 0;   // height on B of the pulled thread
    quint8 rhoA = 0; // A's step carrying the thread to B
    quint8 rhoC = 0; // A's step carrying the load
};

// The chain of speeds from the pulled thread to the load: B rolls about its contact point, A
// turns about its axis. Lengths in cm, speeds in cm/s, angular velocities in rad/s.
struct Pr9Speeds
{
    double pulled = 0; // V
    double omegaB = 0; // V / h2
    double toA = 0;    // the thread from B to A, omegaB * h1
    double omegaA = 0; // toA / rhoA
    double load = 0;   // omegaA * rhoC
    qint32 raw = 0;    // the load's speed in hundredths of cm/s, rounded
};

Pr9Config configurePr9(const ParamRow& params);
Pr9Speeds pr9Speeds(const Pr9Config& config);
// The given speed of the pulled thread, cm/s: m * h2 * rhoA in centimetres.
qint32 pr9GivenSpeed(const Pr9Config& config);
// The load's speed in hundredths of cm/s; the expected answer is this div 100.
qint32 pr9RawAnswer(const Pr9Config& config);
// The expected answer: the load's speed in whole cm/s.
qint32 pr9Answer(const Pr9Config& config);
QStringList pr9Statement(const Pr9Config& config);
QString pr9Solution(qint32 answer);
// The load's speed step by step: B's instantaneous centre at its contact point, A's rotation.
WorkedSolution pr9WorkedSolution(const Pr9Config& config);
// The figure, sized by the radii (10 px per cm).
void drawPr9(const Pr9Config& config, Canvas& canvas);

// Problem 9.
// The rows whose statement shows what s reads out of a statement of this problem.
void narrowPr9(const StatementNumbers& s, ParamNarrowing& n);

std::unique_ptr<Problem> makePr9(const ParamRow& params);

} // namespace mech
