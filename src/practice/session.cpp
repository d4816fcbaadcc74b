// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"

#include "platform/nullcanvas.h"
#include "platform/strtoint.h"
#include "problems/evaluation.h"
#include "problems/registry.h"

namespace mech {

ParamRow drawRow(int p, RandomSource& random)
{
    ParamRow row = firstParams();
    const ProblemEntry& entry = problemEntry(p);
    for (int c = 1; c <= 9; ++c)
        row[c] = static_cast<quint8>(1 + random.intDraw(entry.ranges[c]));
    return row;
}

PracticeSession::PracticeSession(int p, RandomSource& random, PracticeTally& tally)
    : m_p(p), m_random(random), m_tally(tally), m_problem(makeProblem(p, drawRow(p, random)))
{
    evaluate();
}

void PracticeSession::evaluate()
{
    // A paint onto nothing, as the window's first paint makes it: the answer, the statement and
    // the solution all stand before the figure is shown.
    const FigureView view = figureView(m_p);
    NullCanvas canvas(view.panel.width(), view.panel.height());
    startFigurePaint(view, canvas);
    m_problem->paint(canvas);
}

void PracticeSession::newRow()
{
    m_problem->setParams(drawRow(m_p, m_random));
    evaluate();
    m_tries = 0;
    m_wrong = 0;
    m_solved = false;
    m_solutionShown = false;
}

Verdict PracticeSession::judge(const QString& text)
{
    const QString taken = text == QLatin1String("-") ? QStringLiteral("0") : text;
    const std::optional<qint32> a = textToInt(taken);
    if (!a)
        return Verdict::NotANumber;
    PracticeProgress& mine = m_tally.problems[m_p];
    ++m_tries;
    ++m_tally.total.tries;
    ++mine.tries;
    if (*a == answer()) {
        // A row counts once, by whether its solution had been seen before it was solved.
        if (!m_solved) {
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
