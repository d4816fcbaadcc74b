// SPDX-License-Identifier: GPL-3.0-or-later
#include "pr1.h"

#include "problems/narrowing.h"

#include "drawing/figurekit.h"

namespace mech {

namespace {

// Turns one row of integer parameters into a scalar-invariant exercise on three axis-parallel
// forces. configurePr1 picks a layout from the table and fixes axes and magnitudes; pr1Products
// sums resultant and moment through accumulateForce and multiplies them component by component.
// The statement and figure read the configuration, the short solution reads the products, and the
// worked solution needs both, so evaluatePr1 builds the two once, configuration first, and makePr1
// hands that pair to the callbacks. narrowPr1 goes the other way, from printed numbers back to
// parameter columns.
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
    // C occurs in layout 7 alone; in the other layouts the third switch has no effect.
    int switchIndex;
    // Entry 0 belongs to a switch column of 1 and entry 1 to a column of 2, because configurePr1
    // subtracts one first.
    std::array<AxisChoice, 2> choice;
};

using Pr1Axis::X;
using Pr1Axis::Y;
using Pr1Axis::Z;
// Positions in the switches array of configurePr1, which holds columns 2, 3 and 4.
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
    // X runs down and to the left at 45 degrees, so len is the horizontal and the vertical run
    // here; the shaft on screen is longer than len by a factor of √2.
    case Pr1Axis::X:
        tip = QPoint(x - len, y + len);
        head1 = QPoint(x - len + 2, y + len - 11);
        head2 = QPoint(x - len + 20, y + len - 11);
        label = QPoint(x - len + 10, y + len - 5);
        break;
    }
    // The first head stroke continues from the tip where the shaft ended. The second needs the
    // moveTo back to the tip, or it would start at the end of the first.
    c.moveTo(x, y);
    c.lineTo(tip.x(), tip.y());
    c.lineTo(head1.x(), head1.y());
    c.moveTo(tip.x(), tip.y());
    c.lineTo(head2.x(), head2.y());
    c.textOut(label.x(), label.y(), QString(letter));
}

} // namespace

// Column 1 indexes the layout table directly, so it must lie in 1..7; the switch columns must be 1
// or 2, since they become array indices after the subtraction.
Pr1Config configurePr1(const ParamRow& params)
{
    const int k = params[1];
    const std::array<int, 3> switches{params[2] - 1, params[3] - 1, params[4] - 1};
    Pr1Config config;
    // The magnitudes build on one another, so the order of these three lines matters. Columns 5,
    // 6, 7 = 3, 2, 1 give P = 5, Q = 5 + 2 - 1 = 6 and F = 6 + 1 = 7.
    config.p = params[5] + 2;
    config.q = config.p + params[6] - 1;
    config.f = config.q + params[7];
    for (int i = 0; i < 3; ++i) {
        const ForceLayout& layout = Layouts[k][i];
        const AxisChoice& choice = layout.choice[switches[layout.switchIndex]];
        // The value goes by letter, not by position, because the drawing order differs between
        // layouts: layout 7 lists F, P, Q and the others F, Q, P.
        const qint32 value = layout.letter == 'P'   ? config.p
                             : layout.letter == 'Q' ? config.q
                                                    : config.f;
        config.forces[i] = Pr1Force{QChar(QLatin1Char(layout.letter)), layout.point, choice.axis,
                                    value, choice.drawnLength};
    }
    return config;
}

// Adds to what acc already holds, so the caller starts from a zeroed accumulator. A force of 7
// along y at point 6, (7, 0, 0), adds 7 to ry and 7·7 = 49 to mz and leaves the rest unchanged.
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

// Take layout 1 with all switches at 1 and P, Q, F = 5, 6, 7: F along y at (7, 0, 0), Q along y at
// (0, 0, 4), P along x at (0, 0, 8). Then R = (5, 13, 0) and M = (-24, 40, 49), the products are
// -120, 520 and 0, and the invariant is 400.
Pr1Products pr1Products(const Pr1Config& config)
{
    Pr1Products products;
    Pr1Accumulators& acc = products.sums;
    for (int i = 0; i < 3; ++i) {
        const Pr1Force& force = config.forces[i];
        std::array<qint32, 3>& f = products.components[i];
        // The enum's order X, Y, Z doubles as the component index 0, 1, 2, so reordering Pr1Axis
        // would put forces on the wrong axes. The other two components stay at their initial zero.
        f[static_cast<int>(force.axis)] = force.value;
        accumulateForce(acc, force.point, f[0], f[1], f[2]);
    }
    products.x = acc.mx * acc.rx;
    products.y = acc.my * acc.ry;
    products.z = acc.mz * acc.rz;
    products.invariant = products.x + products.y + products.z;
    return products;
}

// The pieces form one RTF document: the group opened in the first is closed by the last. P, Q and
// F must keep this order, because narrowPr1 reads them back as the first three numbers.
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

// The second and third products stand in brackets so that a negative one reads "+(-24)" rather
// than "+-24". The example at pr1Products gives "I= -120+(520)+(0)= 400".
QString pr1Solution(const Pr1Products& products)
{
    return QStringLiteral("\r I= ") + QString::number(products.x) + QStringLiteral("+(") +
           QString::number(products.y) + QStringLiteral(")+(") + QString::number(products.z) +
           QStringLiteral(")= ") + QString::number(products.invariant);
}

WorkedSolution pr1WorkedSolution(const Pr1Config& config, const Pr1Products& products)
{
    WorkedSolution w(QStringLiteral(
        "Скалярный инвариант системы сил — скалярное произведение главного вектора "
        "<b>R</b> на главный момент <b>M</b><sub>O</sub> относительно начала координат O: "
        "I = R<sub>x</sub>M<sub>x</sub> + R<sub>y</sub>M<sub>y</sub> + R<sub>z</sub>M<sub>z</sub>. "
        "Момент силы <b>F</b>, приложенной в точке (x, y, z): M<sub>x</sub> = yF<sub>z</sub> − "
        "zF<sub>y</sub>, M<sub>y</sub> = zF<sub>x</sub> − xF<sub>z</sub>, M<sub>z</sub> = "
        "xF<sub>y</sub> − yF<sub>x</sub>."));
    static const char* const axisNames[] = {"x", "y", "z"};
    QStringList forces;
    // Lists the forces in drawing order, the same order in which the sums below name their terms.
    for (const Pr1Force& force : config.forces) {
        const Pr1Point& r = Pr1Points[force.point];
        forces << QStringLiteral("<i>%1</i> = %2&nbsp;Н вдоль оси <i>%3</i> в точке (%4; %5; %6)")
                      .arg(force.letter)
                      .arg(force.value)
                      .arg(QLatin1String(axisNames[static_cast<int>(force.axis)]))
                      .arg(r.x)
                      .arg(r.y)
                      .arg(r.z);
    }
    w.say(QStringLiteral("По рисунку: ") + forces.join(QStringLiteral("; ")) +
          QStringLiteral(" (координаты в метрах)."));

    // Sums of the components along axis i.
    const std::array<qint32, 3> r{products.sums.rx, products.sums.ry, products.sums.rz};
    // One step per axis, with the heading on the first. Zero components are written too, so the
    // three numbers line up with the three symbols above them.
    for (int i = 0; i < 3; ++i) {
        QStringList symbols, numbers;
        for (int k = 0; k < 3; ++k) {
            symbols << QStringLiteral("%1<sub>%2</sub>")
                           .arg(config.forces[k].letter)
                           .arg(QLatin1String(axisNames[i]));
            numbers << term(products.components[k][i]);
        }
        w.step(QString(i == 0 ? QStringLiteral("Проекции главного вектора:") : QString()),
               QStringLiteral("R<sub>%1</sub> = ").arg(QLatin1String(axisNames[i])) +
                   symbols.join(QStringLiteral(" + ")),
               numbers.join(QLatin1Char('+')), r[i], QStringLiteral("Н"));
    }

    // M_i = sum over the forces of (r_j F_k - r_k F_j), (i, j, k) cyclic; only the non-zero
    // products are written out.
    const std::array<qint32, 3> m{products.sums.mx, products.sums.my, products.sums.mz};
    // The index pair (j, k) runs (1, 2), (2, 0), (0, 1) for i = 0, 1, 2, which reproduces the
    // three cross product formulas in accumulateForce.
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const int k = (i + 2) % 3;
        QStringList numbers;
        for (int f = 0; f < 3; ++f) {
            const Pr1Point& p = Pr1Points[config.forces[f].point];
            // Copies the point into an array so that its coordinates can be picked by axis index,
            // as the force components are.
            const std::array<qint32, 3> rr{p.x, p.y, p.z};
            const std::array<qint32, 3>& ff = products.components[f];
            // Every point lies on a coordinate axis, so at most one of these two products is
            // non-zero for a given force and axis. In the example at pr1Products, Mx gets "-4*6"
            // from Q alone.
            if (rr[j] * ff[k] != 0)
                numbers << QStringLiteral("+%1*%2").arg(term(rr[j]), term(ff[k]));
            if (rr[k] * ff[j] != 0)
                numbers << QStringLiteral("-%1*%2").arg(term(rr[k]), term(ff[j]));
        }
        // If no force turns about this axis, nothing was collected and a plain 0 stands in for an
        // empty expression.
        QString expression = numbers.isEmpty() ? QStringLiteral("0") : numbers.join(QString());
        // Each term carries its own sign, so a leading plus is dropped; a leading minus has to
        // stay, as it belongs to the first term.
        if (expression.startsWith(QLatin1Char('+')))
            expression.remove(0, 1);
        w.step(QString(i == 0 ? QStringLiteral("Проекции главного момента относительно O "
                                               "(складываем моменты трёх сил):")
                              : QString()),
               QStringLiteral("M<sub>%1</sub> = Σ(%2F<sub>%3</sub> − %4F<sub>%2</sub>)")
                   .arg(QLatin1String(axisNames[i]), QLatin1String(axisNames[j]),
                        QLatin1String(axisNames[k]), QLatin1String(axisNames[k])),
               expression, m[i], QStringLiteral("Н·м"));
    }
    w.step(QStringLiteral("Скалярный инвариант:"),
           QStringLiteral("I = R<sub>x</sub>M<sub>x</sub> + R<sub>y</sub>M<sub>y</sub> + "
                          "R<sub>z</sub>M<sub>z</sub>"),
           QStringLiteral("%1*%2+%3*%4+%5*%6")
               .arg(term(r[0]), term(m[0]), term(r[1]), term(m[1]), term(r[2]), term(m[2])),
           products.invariant, QStringLiteral("Н<sup>2</sup>·м"));
    w.answer(QStringLiteral("I"), products.invariant, QStringLiteral("Н<sup>2</sup>·м"));
    return w;
}

void drawPr1(const Pr1Config& config, Canvas& c)
{
    // The figure unit follows the panel's height; the paint box is as high as the panel.
    const int u = c.height() / 200;

    // Oblique view: y to the right, z up, x down and to the left at 45 degrees.
    FigureNodes nodes;
    // Y and z take 10u pixels per metre, x takes 8u along both screen directions. Point 5, (6, 0,
    // 0), lands at (100u - 48u, 120u + 48u) = (52u, 168u).
    for (quint8 i = 1; i <= 7; ++i) {
        const Pr1Point& p = Pr1Points[i];
        nodes.x[i] = 100 * u + 10 * u * p.y - 8 * u * p.x;
        nodes.y[i] = 120 * u - 10 * u * p.z + 8 * u * p.x;
    }
    // Point 1 has zero coordinates, so its node is the origin on screen, (100u, 120u).
    const int ox = nodes.x[1];
    const int oy = nodes.y[1];

    c.font.italic = true;
    c.font.face = QStringLiteral("Times");
    c.brush = Qt::white;

    c.pen.color = Qt::blue;
    // The y and z axes are 120u long, which is 12 m at their scale; the x axis covers 80u each
    // way, which is 10 m at its own.
    drawSegment(ox, oy, ox + 120 * u, oy, c);
    drawSegment(ox, oy, 100 * u, 0, c);
    drawSegment(ox, oy, 20 * u, 200 * u, c);

    // Ticks and letters in the window-text colour that the paint box's font carries.
    c.pen.color = c.font.color;
    c.font.size = 16;
    c.textOut(210 * u, 108 * u, QStringLiteral("y"));
    c.textOut(102 * u, 0, QStringLiteral("z"));
    c.textOut(10 * u, 200 * u, QStringLiteral("x"));

    // One tick per metre from 0 to 10. Tick positions scale with u, while tick lengths are fixed
    // pixels.
    for (int i = 0; i <= 10; ++i) {
        drawSegment(ox + 10 * u * i, oy, ox + 10 * u * i, oy + 10, c);
        drawSegment(ox, oy - 10 * u * i, ox - 10, oy - 10 * u * i, c);
        drawSegment(ox - 8 * u * i, oy + 8 * u * i, ox - 8 * u * i - 8, oy + 8 * u * i, c);
    }

    c.font.size = 10;
    // Numbers every second metre: i = 3 writes 6 at 60u along y and z and at 48u along x, which
    // matches the ticks. The small offsets clear the ticks and do not scale.
    for (int i = 1; i <= 5; ++i) {
        const QString mark = QString::number(2 * i);
        c.textOut(ox + 20 * u * i - 8, oy + 10, mark);
        c.textOut(ox - 21, oy - 20 * u * i - 9, mark);
        c.textOut(ox - 16 * u * i - 21, oy + 16 * u * i - 12, mark);
    }
    // The zero is shared by the three axes, so it is written once, outside the loop that starts at
    // 2.
    c.textOut(ox - 5, oy + 10, QStringLiteral("0"));

    // Red shafts two pixels wide; the letters keep the italic Times in the window-text colour.
    c.font.size = 20;
    c.pen.width = 2;
    for (const Pr1Force& force : config.forces) {
        c.pen.color = Qt::red;
        drawForce(nodes.x[force.point], nodes.y[force.point], force.drawnLength * u, force.axis,
                  force.letter, c);
    }
    // The width goes back to one pixel for whatever is drawn next; the pen colour stays red.
    c.pen.width = 1;
}

// The statement read backwards: the rows whose statement shows these numbers.
// P = c5 + 2, Q = P + c6 - 1, F = Q + c7
void narrowPr1(const StatementNumbers& s, ParamNarrowing& n)
{
    // The three numbers are read past this check alone. A statement showing 5, 6, 7 gives columns
    // 5, 6, 7 = 3, 2, 1. Columns 1 to 4 are left open, because the layout and switches do not
    // appear in the text.
    if (s.need(3, n)) {
        n.pin(5, s.e[0] - 2);
        n.pin(6, s.e[1] - s.e[0] + 1);
        n.pin(7, s.e[2] - s.e[1]);
    }
}

// The braces fill Pr1Evaluation in field order, configuration then products.
Pr1Evaluation evaluatePr1(const ParamRow& params)
{
    const Pr1Config config = configurePr1(params);
    return {config, pr1Products(config)};
}

std::unique_ptr<Problem> makePr1(const ParamRow& params)
{
    // Static, so the table outlives this call. The callbacks capture nothing and take what they
    // need from the evaluation passed in, so answer, solution and worked steps agree on the same
    // products.
    static constexpr ProblemUnit<Pr1Evaluation> unit{
        .evaluate = evaluatePr1,
        .answer = [](const Pr1Evaluation& e) { return e.products.invariant; },
        .statement = [](const Pr1Evaluation& e) { return pr1Statement(e.config); },
        .solution = [](const Pr1Evaluation& e) { return pr1Solution(e.products); },
        .worked = [](const Pr1Evaluation& e) { return pr1WorkedSolution(e.config, e.products); },
        .draw = [](const Pr1Evaluation& e, Canvas& c) { drawPr1(e.config, c); },
    };
    return makeUnitProblem(unit, params);
}

} // namespace mech
