// SPDX-License-Identifier: GPL-3.0-or-later
#include "problems/evaluation.h"

#include "platform/qtcanvas.h"
#include "problems/registry.h"

#include <QPainter>

namespace mech {

FigureView figureView(int p)
{
    const WindowTraits& traits = windowTraits(p);
    FigureView view;
    view.panel = panelSize(traits);
    view.paintBoxOrigin = traits.paintBoxOrigin;
    // The window text is black.
    view.baseFont = paintBoxFont(traits, Qt::black);
    return view;
}

void startFigurePaint(const FigureView& view, Canvas& canvas)
{
    canvas.font = view.baseFont;
    canvas.brush = Qt::white;
}

// The view depends on the problem number alone, so it is read once here and serves every row
// evaluated later.
ProblemEvaluator::ProblemEvaluator(int p) : m_p(p), m_view(figureView(p)) {}

ProblemEvaluator::~ProblemEvaluator() = default;

void ProblemEvaluator::evaluate(const ParamRow& row)
{
    // Replaces the problem of the previous row, so the accessors below answer for the latest row,
    // including one passed to renderFigure.
    m_problem = makeProblem(m_p, row);
}

QImage ProblemEvaluator::renderFigure(const ParamRow& row)
{
    evaluate(row);
    // A 400 x 300 panel with the box at (10, 20) gives a 390 x 280 image; the canvas below still
    // gets the full panel size, and the image edge cuts off the rest.
    QImage image(m_view.visible(), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!m_problem)
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QtCanvas canvas(painter, m_view.panel.width(), m_view.panel.height());
    // Must precede draw, which starts from this font and brush.
    startFigurePaint(m_view, canvas);
    m_problem->draw(canvas);
    return image;
}

qint32 ProblemEvaluator::answer() const
{
    // Before the first evaluate, or when no problem was made, this gives 0, so 0 alone does not
    // prove that a row was evaluated.
    return m_problem ? m_problem->expectedAnswer() : 0;
}

QString ProblemEvaluator::solution() const
{
    return m_problem ? m_problem->solutionText() : QString();
}

QStringList ProblemEvaluator::statementLines() const
{
    return m_problem ? m_problem->statementLines() : QStringList();
}

WorkedSolution ProblemEvaluator::workedSolution() const
{
    return m_problem ? m_problem->workedSolution() : WorkedSolution();
}

} // namespace mech
