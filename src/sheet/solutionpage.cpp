// SPDX-License-Identifier: GPL-3.0-or-later
#include "solutionpage.h"

#include "problems/evaluation.h"
#include "problems/windowtraits.h"
#include "sheet/sheet.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

namespace mech::sheet {

// Evaluates a problem over a parameter row to get its worked solution, and sets such a solution as
// HTML on a single page. The caller carries the WorkedSolution from one function to the other.
// Painting evaluates nothing, so its p and row serve only the default heading.
WorkedSolution workedSolutionOf(int p, const ParamRow& row)
{
    ProblemEvaluator evaluator(p);
    evaluator.evaluate(row);
    return evaluator.workedSolution();
}

void paintSolutionPage(QPainter& painter, int p, const ParamRow& row,
                       const WorkedSolution& solution, const QString& heading)
{
    painter.fillRect(QRect(QPoint(0, 0), kPageSize), Qt::white);
    setPageHeaderFont(painter);
    QStringList params;
    for (int c = 1; c <= kParamColumns; ++c)
        params << QString::number(row[c]);
    // The caption and the parameters go in through one arg() call, so a percent sign in the
    // caption is not taken for a place marker.
    painter.drawText(QRect(10, 8, 980, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     !heading.isEmpty() ? heading
                                        : QStringLiteral("Решение задачи %1 (%2), параметры %3")
                                              .arg(p)
                                              .arg(windowTraits(p).caption.trimmed(),
                                                   params.join(QLatin1Char(' '))));

    const QRectF area(10, 40, kPageSize.width() - 20, kPageSize.height() - 50);
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setHtml(solution.html());
    // The width must be set before measuring: the height compared below is that of the wrapped
    // text.
    document.setTextWidth(area.width());
    // Down from 15 pixels until the solution fits the page.
    for (int pixels = 15; pixels >= 9; --pixels) {
        QFont body(QStringLiteral("Liberation Sans"));
        body.setPixelSize(pixels);
        document.setDefaultFont(body);
        if (document.size().height() <= area.height())
            break;
    }
    painter.save();
    painter.translate(area.topLeft());
    // The rectangle also clips: the loop stops at 9 pixels even if the text is still too tall, and
    // what exceeds 650 units is not drawn.
    document.drawContents(&painter, QRectF(QPointF(0, 0), area.size()));
    painter.restore();
}

} // namespace mech::sheet
