// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/canvas.h"
#include "problems/problem.h"
#include "problems/registry.h"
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

// Evaluates one problem for a row, or row after row, without a window: the sheet, the review
// and the exam's scoring of a cut run get a problem's answer, statement, solution and figure
// through here, with the window's geometry and font from the registry.
class ProblemEvaluator
{
public:
    // Problem p; nothing to evaluate outside the registry.
    explicit ProblemEvaluator(int p);
    ~ProblemEvaluator();
    ProblemEvaluator(const ProblemEvaluator&) = delete;
    ProblemEvaluator& operator=(const ProblemEvaluator&) = delete;

    bool isValid() const { return isProblem(m_p); }

    // The problem over this row: its answer, statement and solutions. Nothing is drawn, and a
    // text is built only when asked for.
    void evaluate(const ParamRow& row);
    // Evaluates the row and draws its figure onto an image: the visible part of the figure box
    // on white, as the window's first paint shows it.
    QImage renderFigure(const ParamRow& row);

    qint32 answer() const;
    QString solution() const;
    QStringList statementLines() const;
    // The solution step by step.
    WorkedSolution workedSolution() const;

private:
    int m_p;
    FigureView m_view;
    std::unique_ptr<Problem> m_problem;
};

// Starts a paint of problem p's figure as its figure box does: the window's font and a white
// brush; the pen is the canvas's own (the default one on a first paint).
void startFigurePaint(const FigureView& view, Canvas& canvas);

} // namespace mech
