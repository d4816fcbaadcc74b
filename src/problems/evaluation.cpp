// SPDX-License-Identifier: GPL-3.0-or-later
#include "problems/evaluation.h"

#include "platform/nullcanvas.h"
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

ProblemEvaluator::ProblemEvaluator(int p)
    : m_view(figureView(p)), m_content(makeProblem(p, firstParams()))
{
}

ProblemEvaluator::~ProblemEvaluator() = default;

void ProblemEvaluator::evaluate(const ParamRow& row)
{
    if (!m_content)
        return;
    m_content->setParams(row);
    NullCanvas canvas(m_view.panel.width(), m_view.panel.height());
    startFigurePaint(m_view, canvas);
    m_content->paint(canvas);
}

void ProblemEvaluator::configure(const ParamRow& row)
{
    if (!m_content)
        return;
    m_content->setParams(row);
    m_content->configure();
}

QImage ProblemEvaluator::renderFigure(const ParamRow& row)
{
    QImage image(m_view.visible(), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!m_content)
        return image;
    m_content->setParams(row);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QtCanvas canvas(painter, m_view.panel.width(), m_view.panel.height());
    startFigurePaint(m_view, canvas);
    m_content->paint(canvas);
    return image;
}

qint32 ProblemEvaluator::answer() const
{
    return m_content ? m_content->expectedAnswer() : 0;
}

QString ProblemEvaluator::solution() const
{
    return m_content ? m_content->solutionText() : QString();
}

QStringList ProblemEvaluator::statementLines() const
{
    return m_content ? m_content->statementLines() : QStringList();
}

} // namespace mech

namespace mech {

WorkedSolution ProblemEvaluator::workedSolution() const
{
    return m_content ? m_content->workedSolution() : WorkedSolution();
}

} // namespace mech
