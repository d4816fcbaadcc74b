// SPDX-License-Identifier: GPL-3.0-or-later
#include "runrecord.h"

#include "state/logformat.h"

namespace mech {

// The given answers are not cleared; an attempt count of 0 marks them as meaningless.
void RunRecord::resetScores()
{
    for (int k = 1; k <= kSlotCount; ++k) {
        slotScore[k] = 0;
        slotPenalty[k] = 0;
        slotAttempts[k] = 0;
        slotSolution[k] = unansweredSolution();
    }
}

// Two wrong answers and then a right one leave score kFullMarks, penalty -2 and 3 attempts. The
// old score and penalty go into scoreAnswer together, before either is overwritten.
void RunRecord::recordAnswer(int k, qint32 a, qint32 e, const QString& solution)
{
    const SlotScore scored = scoreAnswer(SlotScore{slotScore[k], slotPenalty[k]}, a == e);
    slotScore[k] = scored.score;
    slotPenalty[k] = scored.penalty;
    slotGivenAnswer[k] = a;
    slotSolution[k] = solution;
    slotAttempts[k] += 1;
}

qint32 RunRecord::slotPoints(int k) const
{
    return SlotScore{slotScore[k], slotPenalty[k]}.points();
}

qint32 RunRecord::totalPoints() const
{
    qint32 total = 0;
    for (int k = 1; k <= kSlotCount; ++k)
        total += slotPoints(k);
    return total;
}

} // namespace mech
