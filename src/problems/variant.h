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

// The draw of the given protocol (1 .. newestDrawProtocol()) into the record: its
// drawProtocol, then variantNumber, slotProblem and variantParams (sized for every problem of
// the registry), in this order: one integer for the variant number, one real per slot for its
// alternative among the slot's problems the protocol draws, then one integer per column row by
// row (problem 1 up, column 1 up) for every problem the protocol draws, also for the rows no
// slot chose. The rows of problems it does not draw stay zero. Protocol 1 over the ten
// problems: 96 draws, 90 of them for the rows.
void drawVariant(RunRecord& record, RandomSource& random, int protocol);
// The exam's draw: the newest protocol the registry knows.
void drawVariant(RunRecord& record, RandomSource& random);

// Which of n alternatives a real draw u in [0, 1) picks, from 0: each takes an equal share.
int alternativeOfDraw(double u, int n);

} // namespace mech
