// SPDX-License-Identifier: GPL-3.0-or-later
#include "variant.h"

#include "platform/rounding.h"
#include "problems/registry.h"
#include "state/runrecord.h"

#include <QTime>

namespace mech {

qint32 SeededRandom::intDraw(qint32 n)
{
    return static_cast<qint32>(m_generator.bounded(static_cast<quint32>(n)));
}

double SeededRandom::realDraw()
{
    return m_generator.generateDouble();
}

quint32 clockSeed()
{
    return static_cast<quint32>(QTime::currentTime().msecsSinceStartOfDay());
}

void drawVariant(RunRecord& record, RandomSource& random)
{
    record.variantNumber = static_cast<quint8>(10 + random.intDraw(89));

    // The coin rounds the real draw halves to even, so exactly 0.5 picks the first alternative.
    for (int k = 1; k <= kSlotCount; ++k) {
        const int b = roundHalfEven(random.realDraw()) == 0 ? 0 : 1;
        record.slotProblem[k] = static_cast<quint8>(slotAlternatives(k)[b]);
    }

    for (int p = 1; p <= kProblemCount; ++p) {
        const std::array<quint8, 10>& ranges = problemEntry(p).ranges;
        for (int c = 1; c <= 9; ++c)
            record.variantParams[p][c] = static_cast<quint8>(1 + random.intDraw(ranges[c]));
    }
}

} // namespace mech
