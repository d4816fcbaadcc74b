#include "runrecord.h"

#include "state/logformat.h"

namespace mech {

int slotOfProblem(int p)
{
    for (int k = 1; k <= 5; ++k) {
        if (kProblemSlot[k][0] == p || kProblemSlot[k][1] == p)
            return k;
    }
    return 0;
}

void RunRecord::resetScores()
{
    for (int k = 1; k <= 5; ++k) {
        slotScore[k] = 0;
        slotPenalty[k] = 0;
        slotAttempts[k] = 0;
        slotSolution[k] = unansweredSolution();
    }
}

void RunRecord::recordAnswer(int k, int p, qint32 a, qint32 e, const QString& solution)
{
    if (a == e)
        slotScore[k] = kFullMarks[p];
    else
        slotPenalty[k] -= 1;
    slotGivenAnswer[k] = a;
    slotSolution[k] = solution;
    slotAttempts[k] += 1;
}

qint32 RunRecord::slotPoints(int k) const
{
    return slotScore[k] + slotPenalty[k];
}

qint32 RunRecord::totalPoints() const
{
    qint32 total = 0;
    for (int k = 1; k <= 5; ++k)
        total += slotPoints(k);
    return total;
}

} // namespace mech
