// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/canvas.h"
#include "problems/problem.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>

namespace mech {

class ParamNarrowing;
struct StatementNumbers;

// Problem 1: the scalar invariant R·M_O of three forces P, Q, F, each along a positive
// coordinate axis and applied at a point on an axis of the right-handed x, y, z system.

enum class Pr1Axis
{
    X,
    Y,
    Z
};

struct Pr1Point
{
    qint32 x;
    qint32 y;
    qint32 z;
};

// The points of application in metres, numbered 1 to 7 (entry 0 unused); point 1 is the origin.
inline constexpr std::array<Pr1Point, 8> Pr1Points{{
    {0, 0, 0},
    {0, 0, 0},
    {0, 10, 0},
    {0, 0, 4},
    {0, 7, 0},
    {6, 0, 0},
    {7, 0, 0},
    {0, 0, 8},
}};

struct Pr1Force
{
    QChar letter;       // 'P', 'Q' or 'F'
    quint8 point;       // 2..7
    Pr1Axis axis;       // the force points along the positive direction of this axis
    qint32 value;       // newtons
    qint32 drawnLength; // shaft length in figure units; the answer does not depend on it
};

struct Pr1Config
{
    qint32 p = 0;
    qint32 q = 0;
    qint32 f = 0;
    // In the order they are drawn.
    std::array<Pr1Force, 3> forces{};
};

// Resultant R and principal moment M about the origin.
struct Pr1Accumulators
{
    qint32 rx = 0, ry = 0, rz = 0;
    qint32 mx = 0, my = 0, mz = 0;
};

// The three products Mx·Rx, My·Ry, Mz·Rz and their sum, the scalar invariant I, with the
// forces' components (in drawing order) and the sums they came from.
struct Pr1Products
{
    std::array<std::array<qint32, 3>, 3> components{};
    Pr1Accumulators sums;
    qint32 x = 0;
    qint32 y = 0;
    qint32 z = 0;
    qint32 invariant = 0;
};

// Columns 1..7: case k, switches A, B, C, and the magnitudes P, Q, F.
Pr1Config configurePr1(const ParamRow& params);
// Adds the force (fx, fy, fz) applied at the point to R and to M = r × F.
void accumulateForce(Pr1Accumulators& acc, quint8 point, qint32 fx, qint32 fy, qint32 fz);
Pr1Products pr1Products(const Pr1Config& config);
QStringList pr1Statement(const Pr1Config& config);
// The invariant step by step: the forces' components, R and M_O by components, the products.
WorkedSolution pr1WorkedSolution(const Pr1Config& config, const Pr1Products& products);
// A carriage return first: the review shows the formula on the line under its caption.
QString pr1Solution(const Pr1Products& products);
// The oblique axes with ticks and numbers, then the three forces.
void drawPr1(const Pr1Config& config, Canvas& c);

// The row worked out: the configuration and the products the invariant sums.
struct Pr1Evaluation
{
    Pr1Config config;
    Pr1Products products;
};
Pr1Evaluation evaluatePr1(const ParamRow& params);

// The rows whose statement shows what s reads out of a statement of this problem.
void narrowPr1(const StatementNumbers& s, ParamNarrowing& n);

std::unique_ptr<Problem> makePr1(const ParamRow& params);

} // namespace mech
