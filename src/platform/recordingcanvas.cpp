// SPDX-License-Identifier: GPL-3.0-or-later
#include "recordingcanvas.h"

namespace mech {

QList<DrawCall> RecordingCanvas::calls(DrawCall::Kind kind) const
{
    QList<DrawCall> out;
    for (const DrawCall& call : m_calls) {
        if (call.kind == kind)
            out.append(call);
    }
    return out;
}

// The comparison is exact, with case and blanks counted; matches come in drawing order.
QList<DrawCall> RecordingCanvas::texts(const QString& text) const
{
    QList<DrawCall> out;
    for (const DrawCall& call : m_calls) {
        if (call.kind == DrawCall::Kind::Text && call.text == text)
            out.append(call);
    }
    return out;
}

// Copies the pen, brush and font into the call, so later changes by the figure leave earlier
// records as they were.
void RecordingCanvas::record(DrawCall::Kind kind, QList<QPoint> points, const QString& text)
{
    m_calls.append(DrawCall{kind, std::move(points), text, pen, brush, font});
}

void RecordingCanvas::doLine(QPoint from, QPoint to)
{
    record(DrawCall::Kind::Line, {from, to});
}

// The corners are kept as received, neither put in order nor moved by the pixel QtCanvas takes
// off.
void RecordingCanvas::doEllipse(QPoint topLeft, QPoint bottomRight)
{
    record(DrawCall::Kind::Ellipse, {topLeft, bottomRight});
}

void RecordingCanvas::doRectangle(QPoint topLeft, QPoint bottomRight)
{
    record(DrawCall::Kind::Rectangle, {topLeft, bottomRight});
}

void RecordingCanvas::doPolygon(const QList<QPoint>& points)
{
    record(DrawCall::Kind::Polygon, points);
}

void RecordingCanvas::doArc(QPoint topLeft, QPoint bottomRight, QPoint start, QPoint end)
{
    record(DrawCall::Kind::Arc, {topLeft, bottomRight, start, end});
}

// Symbol-font text is kept as received, before the change to Greek that QtCanvas makes, so texts()
// must be asked for that form.
void RecordingCanvas::doText(QPoint topLeft, const QString& text)
{
    record(DrawCall::Kind::Text, {topLeft}, text);
}

} // namespace mech
