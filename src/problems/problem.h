// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/canvas.h"
#include "problems/workedsolution.h"
#include "state/params.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <type_traits>

namespace mech {

// One problem over one parameter row (makeProblem in the registry). The row is worked out once,
// when the problem is made, without drawing: configuration, the quantities the answer comes
// from, the answer. The texts follow from that evaluation and the figure only draws it, so
// nothing here changes after the making and a paint computes nothing.
class Problem
{
public:
    virtual ~Problem() = default;

    virtual qint32 expectedAnswer() const = 0;
    // The statement file's lines, from the RTF header line to the closing "}".
    virtual QStringList statementLines() const = 0;
    // The worked correct answer that the review and the log show.
    virtual QString solutionText() const = 0;
    // The solution step by step with this row's numbers.
    virtual WorkedSolution workedSolution() const = 0;
    // Draws the figure; the canvas's size is the paint box's.
    virtual void draw(Canvas& canvas) const = 0;
};

// What a problem's unit gives: Evaluation is the unit's own pure evaluation of a row (its
// configuration, the quantities its answer and its worked solution both use, the answer), and
// each text and the figure are functions of that one evaluation.
template <typename Evaluation> struct ProblemUnit
{
    Evaluation (*evaluate)(const ParamRow&);
    qint32 (*answer)(const Evaluation&);
    QStringList (*statement)(const Evaluation&);
    QString (*solution)(const Evaluation&);
    WorkedSolution (*worked)(const Evaluation&);
    void (*draw)(const Evaluation&, Canvas&);
};

// The evaluation of a unit whose worked solution needs nothing beyond its configuration.
template <typename Config> struct ConfigAndAnswer
{
    Config config;
    qint32 answer = 0;
};

// The one kind of problem: a unit's evaluation of a row, kept.
template <typename Evaluation> class UnitProblem final : public Problem
{
public:
    UnitProblem(const ProblemUnit<Evaluation>& unit, const ParamRow& row)
        : m_unit(unit), m_evaluation(unit.evaluate(row))
    {
    }

    qint32 expectedAnswer() const override { return m_unit.answer(m_evaluation); }
    QStringList statementLines() const override { return m_unit.statement(m_evaluation); }
    QString solutionText() const override { return m_unit.solution(m_evaluation); }
    WorkedSolution workedSolution() const override { return m_unit.worked(m_evaluation); }
    void draw(Canvas& canvas) const override { m_unit.draw(m_evaluation, canvas); }

private:
    ProblemUnit<Evaluation> m_unit;
    Evaluation m_evaluation;
};

template <typename Evaluation>
std::unique_ptr<Problem> makeUnitProblem(const ProblemUnit<Evaluation>& unit, const ParamRow& row)
{
    return std::make_unique<UnitProblem<Evaluation>>(unit, row);
}

// A problem whose evaluation is its configuration and the answer worked out from it: the
// statement, the worked solution and the figure are functions of the configuration, the short
// solution of the answer (or of the configuration, where it takes that).
template <auto configure, auto answerOf, auto statement, auto solution, auto worked, auto draw>
std::unique_ptr<Problem> makeConfiguredProblem(const ParamRow& row)
{
    using Config = decltype(configure(row));
    using Evaluation = ConfigAndAnswer<Config>;
    static constexpr ProblemUnit<Evaluation> unit{
        .evaluate =
            [](const ParamRow& r) {
                const Config config = configure(r);
                return Evaluation{config, answerOf(config)};
            },
        .answer = [](const Evaluation& e) { return e.answer; },
        .statement = [](const Evaluation& e) { return statement(e.config); },
        .solution =
            [](const Evaluation& e) {
                if constexpr (std::is_invocable_v<decltype(solution), const Config&>)
                    return solution(e.config);
                else
                    return solution(e.answer);
            },
        .worked = [](const Evaluation& e) { return worked(e.config); },
        .draw = [](const Evaluation& e, Canvas& c) { draw(e.config, c); },
    };
    return makeUnitProblem(unit, row);
}

} // namespace mech
