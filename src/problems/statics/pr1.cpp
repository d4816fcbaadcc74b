// SPDX-License-Identifier: GPL-3.0-or-later
#include "pr1.h"

#include "problems/narrowing.h"

#include "drawing/figurekit.h"

namespace mech {

namespace {

struct AxisChoice
{
    Pr1Axis axis;
    qint32 drawnLength;
};

// One force of a layout: its letter and point, which switch decides it (0 = A, 1 = B, 2 = C),
// and the axis and drawn length for switch value 0 and 1.
struct ForceLayout
{
    char letter;
    quint8 point;
    int switchIndex;
    std::array<AxisChoice, 2> choice;
};

using Pr1Axis::X;
using Pr1Axis::Y;
using Pr1Axis::Z;
constexpr int A = 0;
constexpr int B = 1;
constexpr int C = 2;

// The seven layouts, forces in drawing order.
constexpr std::array<std::array<ForceLayout, 3>, 8> Layouts{{
    {},
    {{{'F', 6, B, {{{Y, 50}, {Z, 50}}}},
      {'Q', 3, A, {{{Y, 30}, {X, 30}}}},
      {'P', 7, A, {{{X, 20}, {Y, 20}}}}}},
    {{{'F', 4, A, {{{Z, 50}, {X, 50}}}},
      {'Q', 2, A, {{{X, 30}, {Z, 40}}}},
      {'P', 6, B, {{{Y, 50}, {Z, 50}}}}}},
    {{{'F', 5, A, {{{Z, 50}, {Y, 50}}}},
      {'Q', 6, A, {{{Y, 50}, {Z, 50}}}},
      {'P', 4, B, {{{X, 30}, {Z, 50}}}}}},
    {{{'F', 5, A, {{{Z, 50}, {Y, 50}}}},
      {'Q', 6, A, {{{Y, 50}, {Z, 50}}}},
      {'P', 3, B, {{{X, 20}, {Y, 50}}}}}},
    {{{'F', 4, B, {{{X, 40}, {Z, 50}}}},
      {'Q', 3, A, {{{Y, 30}, {X, 30}}}},
      {'P', 7, A, {{{X, 20}, {Y, 20}}}}}},
    {{{'F', 4, A, {{{Z, 50}, {X, 50}}}},
      {'Q', 2, A, {{{X, 50}, {Z, 50}}}},
      {'P', 3, B, {{{Y, 50}, {X, 30}}}}}},
    {{{'F', 4, A, {{{Z, 50}, {X, 30}}}},
      {'P', 6, B, {{{Y, 50}, {Z, 30}}}},
      {'Q', 7, C, {{{Y, 50}, {X, 30}}}}}},
}};

class Problem1 : public Problem
{
public:
    // The answer is known from the making on, as every paint gives the same one.
    explicit Problem1(const ParamRow& params) : Problem(params) { solve(configurePr1(params)); }

    void paint(Canvas& canvas) override
    {
        const Pr1Config config = configurePr1(m_params);
        drawPr1(config, canvas);
        solve(config);
    }
    void configure() override { m_products = pr1Products(configurePr1(m_params)); }
    qint32 expectedAnswer() const override { return m_products.invariant; }
    QStringList statementLines() const override { return m_statement; }
    QString solutionText() const override { return pr1Solution(m_products); }

private:
    void solve(const Pr1Config& config)
    {
        m_products = pr1Products(config);
        m_statement = pr1Statement(config);
    }

    Pr1Products m_products;
    QStringList m_statement;
};

// Force arrow from (x, y) with shaft length len pixels, in the current pen: shaft, two head
// strokes, then the letter in the current font.
void drawForce(int x, int y, int len, Pr1Axis axis, QChar letter, Canvas& c)
{
    QPoint tip, head1, head2, label;
    switch (axis) {
    case Pr1Axis::Z:
        tip = QPoint(x, y - len);
        head1 = QPoint(x + 5, y - len + 11);
        head2 = QPoint(x - 5, y - len + 11);
        label = QPoint(x + 6, y - len - 5);
        break;
    case Pr1Axis::Y:
        tip = QPoint(x + len, y);
        head1 = QPoint(x + len - 11, y + 5);
        head2 = QPoint(x + len - 11, y - 5);
        label = QPoint(x + len + 2, y - 5);
        break;
    case Pr1Axis::X:
        tip = QPoint(x - len, y + len);
        head1 = QPoint(x - len + 2, y + len - 11);
        head2 = QPoint(x - len + 20, y + len - 11);
        label = QPoint(x - len + 10, y + len - 5);
        break;
    }
    c.moveTo(x, y);
    c.lineTo(tip.x(), tip.y());
    c.lineTo(head1.x(), head1.y());
    c.moveTo(tip.x(), tip.y());
    c.lineTo(head2.x(), head2.y());
    c.textOut(label.x(), label.y(), QString(letter));
}

} // namespace

Pr1Config configurePr1(const ParamRow& params)
{
    const int k = params[1];
    const std::array<int, 3> switches{params[2] - 1, params[3] - 1, params[4] - 1};
    Pr1Config config;
    config.p = params[5] + 2;
    config.q = config.p + params[6] - 1;
    config.f = config.q + params[7];
    for (int i = 0; i < 3; ++i) {
        const ForceLayout& layout = Layouts[k][i];
        const AxisChoice& choice = layout.choice[switches[layout.switchIndex]];
        const qint32 value = layout.letter == 'P'   ? config.p
                             : layout.letter == 'Q' ? config.q
                                                    : config.f;
        config.forces[i] = Pr1Force{QChar(QLatin1Char(layout.letter)), layout.point, choice.axis,
                                    value, choice.drawnLength};
    }
    return config;
}

void accumulateForce(Pr1Accumulators& acc, quint8 point, qint32 fx, qint32 fy, qint32 fz)
{
    const Pr1Point& r = Pr1Points[point];
    acc.mx += r.y * fz - r.z * fy;
    acc.my += r.z * fx - r.x * fz;
    acc.mz += r.x * fy - r.y * fx;
    acc.rx += fx;
    acc.ry += fy;
    acc.rz += fz;
}

Pr1Products pr1Products(const Pr1Config& config)
{
    Pr1Accumulators acc;
    for (const Pr1Force& force : config.forces) {
        const qint32 v = force.value;
        switch (force.axis) {
        case Pr1Axis::X:
            accumulateForce(acc, force.point, v, 0, 0);
            break;
        case Pr1Axis::Y:
            accumulateForce(acc, force.point, 0, v, 0);
            break;
        case Pr1Axis::Z:
            accumulateForce(acc, force.point, 0, 0, v);
            break;
        }
    }
    Pr1Products products;
    products.x = acc.mx * acc.rx;
    products.y = acc.my * acc.ry;
    products.z = acc.mz * acc.rz;
    products.invariant = products.x + products.y + products.z;
    return products;
}

QStringList pr1Statement(const Pr1Config& config)
{
    return {
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil MS Sans Serif;}}"),
        QStringLiteral("\\fs20 Даны  величины трех сил, параллельных координатным осям: \\par"),
        QStringLiteral("{\\i P=") + QString::number(config.p) + QStringLiteral(",\\par Q=") +
            QString::number(config.q) + QStringLiteral(",\\par F=") + QString::number(config.f) +
            QStringLiteral(".\\par}\\ \\  Найти скалярный инвариант системы сил. "),
        QStringLiteral(" Отметки на осях даны в метрах, силы - в ньютонах."),
        QStringLiteral("}"),
    };
}

QString pr1Solution(const Pr1Products& products)
{
    return QStringLiteral("\r I= ") + QString::number(products.x) + QStringLiteral("+(") +
           QString::number(products.y) + QStringLiteral(")+(") + QString::number(products.z) +
           QStringLiteral(")= ") + QString::number(products.invariant);
}

void drawPr1(const Pr1Config& config, Canvas& c)
{
    // The figure unit follows the panel's height; the paint box is as high as the panel.
    const int u = c.height() / 200;

    // Oblique view: y to the right, z up, x down and to the left at 45 degrees.
    FigureNodes nodes;
    for (quint8 i = 1; i <= 7; ++i) {
        const Pr1Point& p = Pr1Points[i];
        nodes.x[i] = 100 * u + 10 * u * p.y - 8 * u * p.x;
        nodes.y[i] = 120 * u - 10 * u * p.z + 8 * u * p.x;
    }
    const int ox = nodes.x[1];
    const int oy = nodes.y[1];

    c.font.italic = true;
    c.font.face = QStringLiteral("Times");
    c.brush = Qt::white;

    c.pen.color = Qt::blue;
    drawSegment(ox, oy, ox + 120 * u, oy, c);
    drawSegment(ox, oy, 100 * u, 0, c);
    drawSegment(ox, oy, 20 * u, 200 * u, c);

    // Ticks and letters in the window-text colour that the paint box's font carries.
    c.pen.color = c.font.color;
    c.font.size = 16;
    c.textOut(210 * u, 108 * u, QStringLiteral("y"));
    c.textOut(102 * u, 0, QStringLiteral("z"));
    c.textOut(10 * u, 200 * u, QStringLiteral("x"));

    for (int i = 0; i <= 10; ++i) {
        drawSegment(ox + 10 * u * i, oy, ox + 10 * u * i, oy + 10, c);
        drawSegment(ox, oy - 10 * u * i, ox - 10, oy - 10 * u * i, c);
        drawSegment(ox - 8 * u * i, oy + 8 * u * i, ox - 8 * u * i - 8, oy + 8 * u * i, c);
    }

    c.font.size = 10;
    for (int i = 1; i <= 5; ++i) {
        const QString mark = QString::number(2 * i);
        c.textOut(ox + 20 * u * i - 8, oy + 10, mark);
        c.textOut(ox - 21, oy - 20 * u * i - 9, mark);
        c.textOut(ox - 16 * u * i - 21, oy + 16 * u * i - 12, mark);
    }
    c.textOut(ox - 5, oy + 10, QStringLiteral("0"));

    // Red shafts two pixels wide; the letters keep the italic Times in the window-text colour.
    c.font.size = 20;
    c.pen.width = 2;
    for (const Pr1Force& force : config.forces) {
        c.pen.color = Qt::red;
        drawForce(nodes.x[force.point], nodes.y[force.point], force.drawnLength * u, force.axis,
                  force.letter, c);
    }
    c.pen.width = 1;
}

// The statement read backwards: the rows whose statement shows these numbers.
// P = c5 + 2, Q = P + c6 - 1, F = Q + c7
void narrowPr1(const StatementNumbers& s, ParamNarrowing& n)
{
    if (s.need(3, n)) {
        n.pin(5, s.e[0] - 2);
        n.pin(6, s.e[1] - s.e[0] + 1);
        n.pin(7, s.e[2] - s.e[1]);
    }
}

std::unique_ptr<Problem> makePr1(const ParamRow& params)
{
    return std::make_unique<Problem1>(params);
}

} // namespace mech
