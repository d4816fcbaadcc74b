// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "problems/problem.h"
#include "problems/registry.h"
#include "problems/variant.h"
#include "state/params.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace mech {

// What the student has done on one problem, or on all of them.
struct PracticeProgress
{
    int solvedUnaided = 0;  // rows answered right before their solution was shown
    int solvedWithHelp = 0; // rows answered right after their solution was shown
    int tries = 0;          // answers judged, right or wrong

    int solved() const { return solvedUnaided + solvedWithHelp; }
};

// What the student has done since the practice program started: over all problems and per
// problem (index p; index 0 unused).
struct PracticeTally
{
    PracticeProgress total;
    std::vector<PracticeProgress> problems =
        std::vector<PracticeProgress>(std::size_t(problemCount()) + 1);
};

enum class Verdict
{
    Right,
    Wrong,
    NotANumber, // not an integer: no try is counted
};

// The wrong tries after which the window offers the solution.
inline constexpr int kTriesBeforeSolution = 3;

// Practice on one problem: a row drawn at random, answers judged at once, the worked solution
// on request. No widgets, no files: the row, the tries and the tally live here alone.
class PracticeSession
{
public:
    // The random source and the tally must outlive the session.
    PracticeSession(int p, RandomSource& random, PracticeTally& tally);

    int problemNumber() const { return m_p; }
    const Problem& problem() const { return *m_problem; }
    const ParamRow& row() const { return m_row; }

    // Draws another row: every column uniform over its range. The tries start again.
    void newRow();
    // Judges the answer text: "-" alone counts as 0, as in the exam; anything but a 32-bit
    // integer is no try.
    Verdict judge(const QString& text);

    int tries() const { return m_tries; }
    int wrongTries() const { return m_wrong; }
    bool solved() const { return m_solved; }
    // After the third wrong try on the row the solution is offered.
    bool offersSolution() const { return !m_solved && m_wrong >= kTriesBeforeSolution; }
    // The worked solution of this row has been shown: a right answer from now on is solved
    // with help.
    void noteSolutionShown() { m_solutionShown = true; }
    bool solutionShown() const { return m_solutionShown; }

    qint32 answer() const { return m_problem->expectedAnswer(); }
    WorkedSolution workedSolution() const { return m_problem->workedSolution(); }
    QStringList statementLines() const { return m_problem->statementLines(); }

private:
    int m_p;
    RandomSource& m_random;
    PracticeTally& m_tally;
    ParamRow m_row;
    std::unique_ptr<Problem> m_problem;
    int m_tries = 0;
    int m_wrong = 0;
    bool m_solved = false;
    bool m_solutionShown = false;
};

// A row for problem p: every column uniform over 1 .. its range.
ParamRow drawRow(int p, RandomSource& random);

} // namespace mech
