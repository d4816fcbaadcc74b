// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "canvas.h"

#include <QFont>
#include <QFontMetrics>

#include <optional>

class QPainter;

namespace mech {

// The canvas over a QPainter: the same figure code paints a widget or a QImage.
class QtCanvas : public Canvas
{
public:
    QtCanvas(QPainter& painter, int width, int height);

protected:
    void doLine(QPoint from, QPoint to) override;
    void doEllipse(QPoint topLeft, QPoint bottomRight) override;
    void doRectangle(QPoint topLeft, QPoint bottomRight) override;
    void doPolygon(const QList<QPoint>& points) override;
    void doArc(QPoint topLeft, QPoint bottomRight, QPoint start, QPoint end) override;
    void doText(QPoint topLeft, const QString& text) override;

private:
    void applyPen(bool fill);
    QPainter& m_painter;
    Font m_metricsFont;
    QFont m_qfont;
    std::optional<QFontMetrics> m_metrics;
};

} // namespace mech
