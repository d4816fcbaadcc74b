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

    // A figure's font sizes are points of the window's screen. On a device of another
    // resolution (a PDF page at 150 dots per inch, scaled down to the page) a point there is
    // more of the figure than on the screen: given the screen's resolution, the labels keep
    // the window's size in the figure's pixels. 0: the device's own resolution.
    void setScreenResolution(int dotsPerInch) { m_screenDpi = dotsPerInch; }
    // Labels are written over a box of the brush, as the window writes them (true), or as
    // bare glyphs over the drawing (a printed page, whose glyphs differ a little from the
    // screen's and whose boxes would cut the lines beside them).
    void setOpaqueText(bool opaque) { m_opaqueText = opaque; }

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
    int m_screenDpi = 0;
    bool m_opaqueText = true;
};

} // namespace mech
