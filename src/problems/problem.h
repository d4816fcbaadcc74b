// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/canvas.h"
#include "problems/workedsolution.h"
#include "state/params.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace mech {

// What a problem window asks of its problem. One paint does the whole of the problem's work
// again from the parameters: configuration, figure on the canvas, expected answer; the
// statement lines and the solution text then describe that same paint.
class Problem
{
public:
    virtual ~Problem() = default;

    // The parameter row the problem works on; the problem keeps its own copy.
    const ParamRow& params() const { return m_params; }
    // Another row: the next paint or configure() works on it.
    void setParams(const ParamRow& params) { m_params = params; }

    // Builds the configuration from the parameter row and draws the figure. The canvas's size
    // is the paint box's.
    virtual void paint(Canvas& canvas) = 0;
    // Builds the configuration and the expected answer as a paint does, without drawing: the
    // answer and the solution then stand as after a paint (the statement does not).
    virtual void configure() = 0;
    // The expected answer of the last paint or configure().
    virtual qint32 expectedAnswer() const = 0;
    // The statement file's lines, from the RTF header line to the closing "}".
    virtual QStringList statementLines() const = 0;
    // The worked correct answer that the review and the log show.
    virtual QString solutionText() const = 0;
    // The solution step by step with this row's numbers, as of the last paint or configure().
    virtual WorkedSolution workedSolution() const = 0;
    // True where the window empties its statement view before loading the new statement.
    virtual bool clearsViewFirst() const { return false; }

protected:
    explicit Problem(const ParamRow& params) : m_params(params) {}

    ParamRow m_params;
};

// A problem whose paint rebuilds its configuration from the row, computes the answer and draws
// the figure; the statement follows from the configuration and the solution from the answer.
// Answer is the type the window keeps the answer in.
template <typename Config, Config (*Configure)(const ParamRow&), qint32 (*AnswerOf)(const Config&),
          void (*Draw)(const Config&, Canvas&), QStringList (*Statement)(const Config&),
          QString (*Solution)(qint32), WorkedSolution (*Worked)(const Config&),
          typename Answer = qint32>
class ConfiguredProblem : public Problem
{
public:
    explicit ConfiguredProblem(const ParamRow& params)
        : Problem(params), m_config(Configure(params)),
          m_answer(static_cast<Answer>(AnswerOf(m_config)))
    {
    }

    void paint(Canvas& canvas) override
    {
        configure();
        Draw(m_config, canvas);
    }
    void configure() override
    {
        m_config = Configure(m_params);
        m_answer = static_cast<Answer>(AnswerOf(m_config));
    }
    qint32 expectedAnswer() const override { return m_answer; }
    QStringList statementLines() const override { return Statement(m_config); }
    QString solutionText() const override { return Solution(m_answer); }
    WorkedSolution workedSolution() const override { return Worked(m_config); }

private:
    Config m_config;
    Answer m_answer;
};

} // namespace mech
