// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <QRandomGenerator>

namespace mech {

struct RunRecord;

// The two draws the variant needs, from one sequence.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // Uniform over 0 .. n - 1.
    virtual qint32 intDraw(qint32 n) = 0;
    // Uniform over [0, 1).
    virtual double realDraw() = 0;
};

// A generator seeded once; the same seed gives the same variant.
class SeededRandom : public RandomSource
{
public:
    explicit SeededRandom(quint32 seed) : m_generator(seed) {}
    qint32 intDraw(qint32 n) override;
    double realDraw() override;

private:
    QRandomGenerator m_generator;
};

// A seed from the time of day, in milliseconds since midnight: every start differs.
quint32 clockSeed();

// Draws the record's variantNumber, slotProblem and all of variantParams, in this order, 96 draws
// in all: one integer for the variant number, one real per slot for its alternative, then 90
// integers row by row (problem 1 to 10, column 1 to 9), also for the rows no slot chose.
void drawVariant(RunRecord& record, RandomSource& random);

} // namespace mech
