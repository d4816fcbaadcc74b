// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"

#include "platform/strtoint.h"
#include "problems/registry.h"
#include "state/scoring.h"

namespace mech {

// Draws random parameter rows, builds a problem from each and judges typed answers against it. The
// session keeps the problem and counters of the current row, while scores go into a tally owned by
// the caller, so newRow resets the former and leaves the latter alone.
ParamRow drawRow(int p, RandomSource& random)
{
    ParamRow row = firstParams();
    const ProblemEntry& entry = problemEntry(p);
    for (int c = 1; c <= 9; ++c)
        row[c] = static_cast<quint8>(1 + random.intDraw(entry.ranges[c]));
    return row;
}

// m_row is declared before m_problem, so it is already filled when makeProblem reads it.
PracticeSession::PracticeSession(int p, RandomSource& random, PracticeTally& tally)
    : m_p(p), m_random(random), m_tally(tally), m_row(drawRow(p, random)),
      m_problem(makeProblem(p, m_row))
{
}

void PracticeSession::newRow()
{
    m_row = drawRow(m_p, m_random);
    m_problem = makeProblem(m_p, m_row);
    m_tries = 0;
    m_wrong = 0;
    m_solved = false;
    m_solutionShown = false;
}

Verdict PracticeSession::judge(const QString& text)
{
    const std::optional<qint32> a = textToInt(takenAnswerText(text));
    if (!a)
        return Verdict::NotANumber;
    PracticeProgress& mine = m_tally.problems[m_p];
    ++m_tries;
    ++m_tally.total.tries;
    ++mine.tries;
    if (*a == answer()) {
        // A row counts once, by whether its solution had been seen before it was solved.
        if (!m_solved) {
            // The member pointer picks the counter once, so the total and this problem's entry
            // grow by the same kind of solve.
            int PracticeProgress::*count = m_solutionShown ? &PracticeProgress::solvedWithHelp
                                                           : &PracticeProgress::solvedUnaided;
            ++(m_tally.total.*count);
            ++(mine.*count);
        }
        m_solved = true;
        return Verdict::Right;
    }
    ++m_wrong;
    return Verdict::Wrong;
}

} // namespace mech
