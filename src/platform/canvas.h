// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QString>

namespace mech {

enum class PenStyle
{
    Solid,
    Dotted
};

// The pen of a paint box. A pen wider than one pixel draws solid lines whatever its style.
struct Pen
{
    QColor color = Qt::black;
    int width = 1;
    PenStyle style = PenStyle::Solid;
    bool operator==(const Pen&) const = default;
};

// Face names are the figures' own ("Times", "Arial", "Symbol", "MS Sans Serif"); the size is in
// points. The "Symbol" face shows Latin letters as Greek ones.
struct Font
{
    QString face = QStringLiteral("MS Sans Serif");
    int size = 8;
    QColor color = Qt::black;
    bool italic = false;
    bool bold = false;
    bool operator==(const Font&) const = default;
};

// The canvas a figure draws on: pen, brush and font state, the current pen position and the
// drawing primitives. State lives here; a backend only turns primitives into pixels or records.
class Canvas
{
public:
    Canvas(int width, int height) : m_width(width), m_height(height) {}
    virtual ~Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Size of the paint box in pixels.
    int width() const { return m_width; }
    int height() const { return m_height; }

    Pen pen;
    QColor brush = Qt::white;
    Font font;

    QPoint penPos() const { return m_pos; }
    void moveTo(int x, int y) { m_pos = QPoint(x, y); }
    // Line from the pen position to (x, y); the pen then stands at (x, y).
    void lineTo(int x, int y);
    // Outline in the pen, interior in the brush; the box runs from (x1, y1) to (x2, y2).
    void ellipse(int x1, int y1, int x2, int y2);
    void rectangle(int x1, int y1, int x2, int y2);
    void polygon(const QList<QPoint>& points);
    // Counterclockwise arc of the ellipse bounded by (x1, y1)-(x2, y2), from the ray through
    // (x3, y3) to the ray through (x4, y4), both rays from the ellipse's centre.
    void arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    // Text with its top-left corner at (x, y), over an opaque background of the brush colour.
    void textOut(int x, int y, const QString& text);

protected:
    virtual void doLine(QPoint from, QPoint to) = 0;
    virtual void doEllipse(QPoint topLeft, QPoint bottomRight) = 0;
    virtual void doRectangle(QPoint topLeft, QPoint bottomRight) = 0;
    virtual void doPolygon(const QList<QPoint>& points) = 0;
    virtual void doArc(QPoint topLeft, QPoint bottomRight, QPoint start, QPoint end) = 0;
    virtual void doText(QPoint topLeft, const QString& text) = 0;

private:
    int m_width;
    int m_height;
    QPoint m_pos;
};

} // namespace mech
