// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/canvas.h"
#include "problems/problem.h"
#include "state/params.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QStringList>

#include <memory>

namespace mech {

// How problem p's window shows its figure: the panel that clips the figure box (the box has the
// panel's size), the box's origin inside the panel and the window's font, with which every
// paint of the figure starts. Read from the problem's registry row, so programs without
// widgets draw what the window draws.
struct FigureView
{
    QSize panel;
    QPoint paintBoxOrigin;
    Font baseFont;
    // The part of the figure box the panel lets through.
    QSize visible() const { return panel - QSize(paintBoxOrigin.x(), paintBoxOrigin.y()); }
};
FigureView figureView(int p);

// Evaluates one problem for a row, or row after row, the way its window's paint does, without a
// window: the exam's window, the sheet and the review all get a problem's answer, statement,
// solution and figure through here or through the same paint.
class ProblemEvaluator
{
public:
    // Problem p; nothing to evaluate outside the registry.
    explicit ProblemEvaluator(int p);
    ~ProblemEvaluator();
    ProblemEvaluator(const ProblemEvaluator&) = delete;
    ProblemEvaluator& operator=(const ProblemEvaluator&) = delete;

    bool isValid() const { return m_content != nullptr; }

    // The whole of a paint over the row on a canvas that draws nothing: configuration, answer,
    // statement lines and solution as the window's first paint leaves them.
    void evaluate(const ParamRow& row);
    // The answer and the solution alone, from the configuration without drawing (the statement
    // is not built): what the answer key needs, fast.
    void configure(const ParamRow& row);
    // A paint over the row onto an image: the visible part of the figure box on white, as the
    // window's first paint shows it; the answer, statement and solution stand as after evaluate.
    QImage renderFigure(const ParamRow& row);

    qint32 answer() const;
    QString solution() const;
    QStringList statementLines() const;
    // The solution step by step, for the row of the last evaluate or configure.
    WorkedSolution workedSolution() const;

private:
    FigureView m_view;
    std::unique_ptr<Problem> m_content;
};

// Starts a paint of problem p's figure as its figure box does: the window's font and a white
// brush; the pen is the canvas's own (the default one on a first paint).
void startFigurePaint(const FigureView& view, Canvas& canvas);

} // namespace mech
