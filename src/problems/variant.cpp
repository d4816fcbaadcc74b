// SPDX-License-Identifier: GPL-3.0-or-later
#include "variant.h"

#include "platform/rounding.h"
#include "problems/registry.h"
#include "state/runrecord.h"

#include <QTime>

#include <algorithm>
#include <cmath>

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

int alternativeOfDraw(double u, int n)
{
    // Alternative i takes the draws in (i / n, (i + 1) / n], the first also 0. For two this is
    // the coin that rounds the draw halves to even: exactly 0.5 picks the first alternative.
    if (n == 2)
        return roundHalfEven(u) == 0 ? 0 : 1;
    const int i = static_cast<int>(std::ceil(u * n)) - 1;
    return std::clamp(i, 0, n - 1);
}

void drawVariant(RunRecord& record, RandomSource& random)
{
    drawVariant(record, random, newestDrawProtocol());
}

void drawVariant(RunRecord& record, RandomSource& random, int protocol)
{
    record.drawProtocol = protocol;
    record.variantParams.assign(std::size_t(problemCount()) + 1, ParamRow{});
    record.variantNumber = static_cast<quint8>(10 + random.intDraw(89));

    for (int k = 1; k <= kSlotCount; ++k) {
        const QList<int> alternatives = slotAlternatives(k, protocol);
        const int i = alternativeOfDraw(random.realDraw(), int(alternatives.size()));
        record.slotProblem[k] = static_cast<quint8>(alternatives.value(i));
    }

    for (int p = 1; p <= problemCount(); ++p) {
        const ProblemEntry& entry = problemEntry(p);
        if (entry.drawnSince > protocol)
            continue;
        for (int c = 1; c <= kParamColumns; ++c)
            record.variantParams[p][c] = static_cast<quint8>(1 + random.intDraw(entry.ranges[c]));
    }
}

} // namespace mech
