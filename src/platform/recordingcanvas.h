// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "canvas.h"

#include <QList>
#include <QString>

namespace mech {

// One primitive as a figure drew it, with the pen, brush and font in force at that moment.
struct DrawCall
{
    enum class Kind
    {
        Line,
        Ellipse,
        Rectangle,
        Polygon,
        Arc,
        Text
    };
    Kind kind;
    // Line: from, to. Ellipse and rectangle: top-left, bottom-right. Polygon: the vertices.
    // Arc: top-left, bottom-right, start point, end point. Text: the top-left corner.
    QList<QPoint> points;
    QString text;
    Pen pen;
    QColor brush;
    Font font;
};

// A canvas that draws nothing and keeps every primitive, so tests can check a figure exactly.
class RecordingCanvas : public Canvas
{
public:
    RecordingCanvas(int width = 550, int height = 560) : Canvas(width, height) {}

    const QList<DrawCall>& calls() const { return m_calls; }
    QList<DrawCall> calls(DrawCall::Kind kind) const;
    // The calls that drew exactly this text.
    QList<DrawCall> texts(const QString& text) const;
    void clear() { m_calls.clear(); }

protected:
    void doLine(QPoint from, QPoint to) override;
    void doEllipse(QPoint topLeft, QPoint bottomRight) override;
    void doRectangle(QPoint topLeft, QPoint bottomRight) override;
    void doPolygon(const QList<QPoint>& points) override;
    void doArc(QPoint topLeft, QPoint bottomRight, QPoint start, QPoint end) override;
    void doText(QPoint topLeft, const QString& text) override;

private:
    void record(DrawCall::Kind kind, QList<QPoint> points, const QString& text = {});
    QList<DrawCall> m_calls;
};

} // namespace mech
