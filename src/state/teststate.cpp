/*
 * Keeps the marks of problem slots 1 to 5 in the shared TestState: RecordAnswer changes one slot
 * per answer, and the points are summed afresh whenever asked for.
 */
#include "teststate.h"

namespace mech {

TestStateRecord TestState;

int SlotOfProblem(int p)
{
    for (int k = 1; k <= 5; ++k) {
        if (ProblemSlot[k][0] == p || ProblemSlot[k][1] == p)
            return k;
    }
    // Slots start at 1, so 0 means p is in none.
    return 0;
}

void InitTestState()
{
    for (int k = 1; k <= 5; ++k) {
        TestState.SlotScore[k] = 0;
        TestState.SlotPenalty[k] = 0;
        TestState.SlotAttempts[k] = 0;
        TestState.SlotSolution[k] = QStringLiteral("-");
    }
}

void RecordAnswer(int k, int p, qint32 a, qint32 e, const QString& solution)
{
    // The score is set, not added: with full marks of 5, wrong, right, right gives 5 - 1 = 4.
    if (a == e)
        TestState.SlotScore[k] = FullMarks[p];
    else
        TestState.SlotPenalty[k] -= 1;
    TestState.SlotGivenAnswer[k] = a;
    TestState.SlotSolution[k] = solution;
    TestState.SlotAttempts[k] += 1;
}

qint32 SlotPoints(int k)
{
    return TestState.SlotScore[k] + TestState.SlotPenalty[k];
}

qint32 TotalPoints()
{
    qint32 total = 0;
    for (int k = 1; k <= 5; ++k)
        total += SlotPoints(k);
    return total;
}

} // namespace mech
