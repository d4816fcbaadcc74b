// SPDX-License-Identifier: GPL-3.0-or-later
#include "figurepaint.h"

#include "platform/qtcanvas.h"
#include "problems/evaluation.h"
#include "problems/problem.h"
#include "problems/registry.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <memory>

namespace mech {

void drawFigure(Canvas& canvas, int p, const ParamRow& row)
{
    const std::unique_ptr<Problem> problem = makeProblem(p, row);
    if (!problem)
        return;
    startFigurePaint(figureView(p), canvas);
    problem->draw(canvas);
}

void paintFigure(QPainter& painter, int p, const ParamRow& row, const QRectF& target)
{
    const FigureView view = figureView(p);
    const QSize visible = view.visible();
    if (visible.isEmpty())
        return;
    const double scale =
        std::min(target.width() / visible.width(), target.height() / visible.height());
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    const QRect box(QPoint(0, 0), visible);
    painter.fillRect(box, Qt::white);
    // The panel clips the figure box as in the window.
    painter.setClipRect(box);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QtCanvas canvas(painter, view.panel.width(), view.panel.height());
    // The window's image has the screen's resolution; the page's labels take its size.
    canvas.setScreenResolution(QImage(1, 1, QImage::Format_RGB32).logicalDpiY());
    canvas.setOpaqueText(false);
    drawFigure(canvas, p, row);
    painter.restore();
}

} // namespace mech
