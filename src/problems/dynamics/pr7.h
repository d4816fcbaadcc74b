// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "problems/problem.h"

#include <QString>
#include <QStringList>

namespace mech {

class ParamNarrowing;
struct StatementNumbers;

// Problem 7: the generalized force of gravity in a system of three cylinders A, B, C and three
// loads. A thread runs from A's right side under B up to C's left side; load 2 hangs from B's
// axle, load 1 is tied to A and load 3 to C, each lying on a plane or hanging.
struct Pr7Config
{
    qint32 m1 = 0; // load 1, kg
    qint32 m2 = 0; // load 2, kg
    qint32 m3 = 0; // load 3, kg
    qint32 mA = 0; // cylinder A, kg (shown only)
    qint32 mB = 0; // cylinder B, kg
    qint32 mC = 0; // cylinder C, kg (shown only)
    // Load 1: 1 on the plane left of A (s to the right), 2 hanging from A's left side (s up).
    int load1Case = 1;
    // Load 3: 1 on the plane right of C (u to the left), 2 or 3 hanging from C's right side
    // (u up).
    int load3Case = 1;
    // True when Q of s is asked, false for Q of u.
    bool asksS = true;
};

// A generalized force of gravity from the virtual work on its coordinate's displacement, the
// other coordinate held: B and load 2 sink by half of it, a hanging load rises by all of it.
// Work per unit displacement, N.
struct Pr7Work
{
    qint32 sinking = 0; // g (mB + m2) / 2
    qint32 rising = 0;  // -g m of the hanging load, or 0 for a load on a plane
    qint32 total = 0;
};

Pr7Config configurePr7(const ParamRow& params);
// The virtual work of gravity per unit of s (forS) or of u.
Pr7Work pr7Work(const Pr7Config& config, bool forS);
// Generalized forces of gravity, g = 10, in N.
qint32 pr7ForceS(const Pr7Config& config);
qint32 pr7ForceU(const Pr7Config& config);
// The asked one of the two.
qint32 pr7Answer(const Pr7Config& config);
QStringList pr7Statement(const Pr7Config& config);
QString pr7Solution(qint32 answer);
// The asked generalized force step by step by the virtual work.
WorkedSolution pr7WorkedSolution(const Pr7Config& config);

enum class LoadDirection
{
    Right,
    Left,
    Down
};

// An 80-pixel thread from (x, y) with a load square and its digit at the far end; with a
// marker label, the coordinate marker of that load beside the thread. Leaves the pen black,
// width 4 without a marker (width 1 after one) and the font size 14 (red, or blue after a
// marker).
void drawLoad(int x, int y, LoadDirection direction, const QString& digit, const QString& marker,
              Canvas& c);
// The origin of a coordinate: a thick bar across the tail in the current pen, then the red
// arrow of the positive direction with its blue label.
void drawCoordinateMarker(int x, int y, int length, double angle, const QString& label, Canvas& c);
// The whole figure.
void drawPr7(const Pr7Config& config, Canvas& c);

// The rows whose statement shows what s reads out of a statement of this problem.
void narrowPr7(const StatementNumbers& s, ParamNarrowing& n);

std::unique_ptr<Problem> makePr7(const ParamRow& params);

} // namespace mech
