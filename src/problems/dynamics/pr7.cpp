// SPDX-License-Identifier: GPL-3.0-or-later
#include "pr7.h"

#include "problems/narrowing.h"

#include "drawing/figurekit.h"
#include "platform/rounding.h"

#include <cmath>
#include <numbers>

namespace mech {

namespace {

// Cylinder radius in pixels.
constexpr int R = 40;

// The \par puts each mass on a line of its own, and \cf1 takes the first colour after the empty
// entry of the statement's colour table, red.
QString massLine(const QString& subscript, qint32 mass, const QString& tail)
{
    return QStringLiteral("\\par m{\\sub\\cf1 ") + subscript + QStringLiteral("} =") +
           QString::number(mass) + tail;
}

} // namespace

Pr7Config configurePr7(const ParamRow& params)
{
    Pr7Config c;
    // Columns start at 1, so m1, m3, mA and mC are at least 2, and the doubled masses m2 and mB
    // are even. narrowPr7 inverts these formulas, so a change here needs the matching change
    // there.
    c.m1 = params[1] + 1;
    c.m2 = 2 * params[2];
    c.m3 = params[3] + 1;
    c.mA = params[4] + 1;
    c.mB = 2 * params[5];
    c.mC = params[6] + 1;
    c.load1Case = params[7];
    c.load3Case = params[8];
    // Column 1 does double duty: it sets m1 and picks the question. With c1 = 4 the mass m1 is 5
    // and Q for s is asked; with c1 = 5 it is 6 and Q for u is asked.
    c.asksS = params[1] <= 4;
    return c;
}

// Moving load 1 by s with u held lets B, and load 2 with it, sink by s/2: gravity does
// g(mB + m2)/2 per unit of s. A hanging load 1 rises by s and takes back g·m1; a load on the
// plane, like A and C, does no work. Likewise for load 3 and u.
Pr7Work pr7Work(const Pr7Config& config, bool forS)
{
    Pr7Work w;
    // With g = 10 the factor g/2 is exactly 5, so the work stays in integers, and it is the same
    // for s and u. For mB = 6 and m2 = 4 it gives 50.
    w.sinking = 5 * (config.mB + config.m2);
    const bool hanging = forS ? config.load1Case != 1 : config.load3Case != 1;
    // Case 1 puts the load on the plane; any other value hangs it. With m1 = 3 hanging, rising is
    // -30 and the total 50 - 30 = 20. On the plane, rising keeps its initial value in the sum.
    if (hanging)
        w.rising = -10 * (forS ? config.m1 : config.m3);
    w.total = w.sinking + w.rising;
    return w;
}

// Works whichever coordinate the row asks about, since asksS is not consulted here; pr7Answer
// makes that choice.
qint32 pr7ForceS(const Pr7Config& config)
{
    return pr7Work(config, true).total;
}

qint32 pr7ForceU(const Pr7Config& config)
{
    return pr7Work(config, false).total;
}

WorkedSolution pr7WorkedSolution(const Pr7Config& config)
{
    const bool s = config.asksS;
    const Pr7Work work = pr7Work(config, s);
    const QString q = s ? QStringLiteral("s") : QStringLiteral("u");
    const QString other = s ? QStringLiteral("u") : QStringLiteral("s");
    const int load = s ? 1 : 3;
    const qint32 mass = s ? config.m1 : config.m3;
    // A hanging load has a mass of at least 2, so its term cannot be 0, and a nonzero value is
    // enough to tell the two cases apart.
    const bool hanging = work.rising != 0;
    WorkedSolution w(
        QStringLiteral(
            "Уравнения Лагранжа второго рода: обобщённая сила Q<sub>%1</sub> — коэффициент при "
            "δ%1 в сумме элементарных работ сил на возможном перемещении, при котором меняется "
            "только %1 (δ%2 = 0): Q<sub>%1</sub> = δA / δ%1. Работу совершают только силы "
            "тяжести; g = 10&nbsp;м/с<sup>2</sup>.")
            .arg(q, other));
    // Chained arg calls fill the lowest marker left, so the order matters: %1 is the coordinate
    // held fixed, %2 the load, %3 the varied coordinate.
    w.say(
        QStringLiteral("При δ%1 = 0 груз %2 смещается на δ%3 вдоль своей координаты, нить "
                       "удлиняет петлю под блоком B, и ось блока B с грузом 2 опускается на "
                       "половину δ%3. Цилиндры A и C вращаются вокруг неподвижных осей и работы не "
                       "совершают.")
            .arg(other)
            .arg(load)
            .arg(q));
    // The expression is only text built from the masses, while the value comes from pr7Work. Both
    // must follow the same formula: (6+4)*10/2 and 5 * (6 + 4) are both 50.
    w.step(QStringLiteral("Работа сил тяжести блока B и груза 2 на единицу δ%1:").arg(q),
           QStringLiteral("(m<sub>B</sub> + m<sub>2</sub>)g / 2"),
           QStringLiteral("(%1+%2)*10/2").arg(config.mB).arg(config.m2), work.sinking,
           QStringLiteral("Н"));
    if (hanging)
        w.step(QStringLiteral("Груз %1 висит и поднимается на δ%2, сила тяжести совершает "
                              "отрицательную работу:")
                   .arg(load)
                   .arg(q),
               QStringLiteral("−m<sub>%1</sub>g").arg(load), QStringLiteral("-%1*10").arg(mass),
               work.rising, QStringLiteral("Н"));
    else
        w.say(QStringLiteral("Груз %1 лежит на горизонтальной плоскости: его сила тяжести "
                             "перпендикулярна перемещению и работы не совершает.")
                  .arg(load));
    // The negative term brings its own minus sign, so 50 and -30 are joined to "50-30" without an
    // operator in between.
    w.step(QStringLiteral("Обобщённая сила:"),
           hanging ? QStringLiteral("Q<sub>%1</sub> = (m<sub>B</sub> + m<sub>2</sub>)g/2 − "
                                    "m<sub>%2</sub>g")
                         .arg(q)
                         .arg(load)
                   : QStringLiteral("Q<sub>%1</sub> = (m<sub>B</sub> + m<sub>2</sub>)g/2").arg(q),
           hanging ? QStringLiteral("%1%2")
                         .arg(work.sinking)
                         .arg(work.rising < 0 ? QString::number(work.rising)
                                              : QStringLiteral("+%1").arg(work.rising))
                   : QString::number(work.sinking),
           work.total, QStringLiteral("Н"));
    w.answer(QStringLiteral("Q<sub>%1</sub>").arg(q), work.total, QStringLiteral("Н"));
    return w;
}

// Takes the total from pr7Work, as the worked solution does, so the expected answer and the
// explained one agree.
qint32 pr7Answer(const Pr7Config& config)
{
    return config.asksS ? pr7ForceS(config) : pr7ForceU(config);
}

QStringList pr7Statement(const Pr7Config& config)
{
    const QString kgComma = QStringLiteral(" {\\fs16 кг},");
    // The masses must stay in the order A, B, C, 1, 2, 3, because narrowPr7 takes them by
    // position. The text does not say whether loads 1 and 3 hang or lie on a plane; only the
    // figure shows that.
    return {
        QStringLiteral(
            "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\fnil MS Times New "
            "Roman;}{\\f2\\fnil\\fcharset1 GreekMathSymbols;}}{\\colortbl;\\red255\\green0"
            "\\blue0;\\red0\\green0\\blue255;}"),
        QStringLiteral(
            "\\fs20 Механическая система состоит из трех однородных цилиндров с массами"),
        massLine(QStringLiteral("A"), config.mA, kgComma),
        massLine(QStringLiteral("B"), config.mB, kgComma),
        massLine(QStringLiteral("C"), config.mC, QStringLiteral(" {\\fs16 кг}")),
        QStringLiteral(" и грузов с массами "),
        massLine(QStringLiteral("1"), config.m1, kgComma),
        massLine(QStringLiteral("2"), config.m2, kgComma),
        massLine(QStringLiteral("3"), config.m3, QStringLiteral(" {\\fs16 кг}.")),
        QStringLiteral("\\par Заданы обобщенные координаты {\\cf2 u} и {\\cf2 s}."),
        config.asksS ? QStringLiteral("\\par Найти обобщенную силу Q{\\sub\\cf2 s}.")
                     : QStringLiteral("\\par Найти обобщенную силу Q{\\sub\\cf2 u}."),
        // The unit is written with a Latin "c".
        QStringLiteral("\\par Принять g=10 {\\fs16 м/c}{\\super 2}."),
        QStringLiteral("}"),
    };
}

QString pr7Solution(qint32 answer)
{
    return QStringLiteral(" Q = ") + QString::number(answer);
}

void drawCoordinateMarker(int x, int y, int length, double angle, const QString& label, Canvas& c)
{
    // The arrow starts from a base line made of two 18 px halves at right angles to it. At angle 0
    // they end at (x, y + 18) and (x, y - 18); rounding removes the tiny remainder that cos leaves
    // at a right angle.
    constexpr double halfPi = std::numbers::pi / 2;
    drawSegment(x, y, roundHalfEven(x + 18 * std::cos(angle + halfPi)),
                roundHalfEven(y + 18 * std::sin(angle + halfPi)), c);
    drawSegment(x, y, roundHalfEven(x + 18 * std::cos(angle - halfPi)),
                roundHalfEven(y + 18 * std::sin(angle - halfPi)), c);
    drawLabeledArrow(x, y, length, angle, label, c);
}

void drawLoad(int x, int y, LoadDirection direction, const QString& digit, const QString& marker,
              Canvas& c)
{
    c.pen.color = Qt::blue;
    c.pen.width = 2;
    // (x, y) is where the thread starts, and (xe, ye) becomes the centre of the load, 80 px along
    // it. The box reaches 20 px from that centre on each side.
    int xe = x;
    int ye = y;
    switch (direction) {
    case LoadDirection::Right:
        xe = x + 80;
        break;
    case LoadDirection::Left:
        xe = x - 80;
        break;
    case LoadDirection::Down:
        ye = y + 80;
        break;
    }
    drawSegment(x, y, xe, ye, c);
    c.pen.color = QColor(0, 128, 0);
    c.rectangle(xe - 20, ye - 20, xe + 20, ye + 20);
    c.font.size = 14;
    c.font.color = Qt::red;
    c.textOut(xe - 4, ye - 8, digit);
    // Set before the early return, so a load without a marker also leaves the pen black and 4 px
    // wide.
    c.pen.width = 4;
    c.pen.color = Qt::black;
    if (marker.isEmpty())
        return;
    // The marker runs parallel to the thread, 30 px aside, its tip level with the near edge of
    // the load: towards the cylinder for a load on a plane, upwards for a hanging one.
    switch (direction) {
    case LoadDirection::Right:
        // The arrow starts 100 px beyond the load's centre and is 80 px long, so its tip ends 20
        // px from the centre, at the edge of the box. For load 3 on the plane it runs from x = 540
        // to 460.
        drawCoordinateMarker(xe + 100, y - 30, 80, std::numbers::pi, marker, c);
        break;
    case LoadDirection::Left:
        drawCoordinateMarker(xe - 100, y - 30, 80, 0.0, marker, c);
        break;
    case LoadDirection::Down:
        drawCoordinateMarker(xe - 30, ye + 100, 80, std::numbers::pi / 2, marker, c);
        break;
    }
}

void drawPr7(const Pr7Config& config, Canvas& c)
{
    // Neighbouring centres are 2R = 80 px apart horizontally, so facing rims share a vertical
    // tangent: x = 240 between A and B, x = 320 between B and C. This keeps the thread runs
    // vertical; changing only the y values just alters their length.
    FigureNodes nodes;
    nodes.x[1] = 200; // A
    nodes.y[1] = 200;
    nodes.x[2] = 200 + 2 * R; // B
    nodes.y[2] = 200 + 3 * R;
    nodes.x[3] = 200 + 4 * R; // C
    nodes.y[3] = 200 - R;

    // The two vertical runs of the thread: A's right side down to B's left side, B's right side
    // up to C's left side. The cylinders drawn next cover their ends.
    c.pen.color = Qt::blue;
    c.pen.width = 2;
    drawSegment(nodes.x[1] + R, nodes.y[1], nodes.x[1] + R, nodes.y[2], c);
    drawSegment(nodes.x[2] + R, nodes.y[2], nodes.x[2] + R, nodes.y[3], c);

    c.pen.width = 2;
    c.pen.color = Qt::black;
    for (quint8 i = 1; i <= 3; ++i)
        drawJoint(nodes, i, R, c);
    for (quint8 i = 1; i <= 3; ++i)
        drawJoint(nodes, i, 3, c);
    // The fixed axes of A and C, drawn inside the discs with the apex at the axle.
    drawPinSupport(nodes, 1, c);
    // B gets no support, because it hangs in the loop of the thread and moves; that is why its
    // weight does work and those of A and C do not.
    drawPinSupport(nodes, 3, c);

    // This test must match the one in pr7Work, or the figure would show a load hanging while the
    // answer treats it as lying on the plane. The thread leaves A at the top for the plane and at
    // the left side for hanging.
    if (config.load1Case == 1) {
        drawLoad(nodes.x[1], nodes.y[1] - R, LoadDirection::Left, QStringLiteral("1"),
                 QStringLiteral("s"), c);
        // The ground lies 20 px below the thread, level with the bottom of the box: the thread is
        // at y = 160 and the ground at y = 180.
        drawGround(nodes.x[1] - 3 * R - 10, nodes.y[1] - R + 20, 80, c);
    } else {
        drawLoad(nodes.x[1] - R, nodes.y[1], LoadDirection::Down, QStringLiteral("1"),
                 QStringLiteral("s"), c);
    }

    if (config.load3Case == 1) {
        drawLoad(nodes.x[3], nodes.y[3] - R, LoadDirection::Right, QStringLiteral("3"),
                 QStringLiteral("u"), c);
        drawGround(nodes.x[3] + R + 10, nodes.y[3] - R + 20, 80, c);
    } else {
        drawLoad(nodes.x[3] + R, nodes.y[3], LoadDirection::Down, QStringLiteral("3"),
                 QStringLiteral("u"), c);
    }

    // Load 2 has no coordinate of its own, since it moves with B as s and u change, so it gets an
    // empty marker. Its thread starts at B's axle.
    drawLoad(nodes.x[2], nodes.y[2], LoadDirection::Down, QStringLiteral("2"), QString(), c);

    // The letters take the font load 2 left: red, size 14.
    const QString letters[] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    for (int i = 1; i <= 3; ++i)
        c.textOut(nodes.x[i] - 18, nodes.y[i] - 26, letters[i - 1]);
}

// The statement read backwards: the rows whose statement shows these numbers.
// mA = c4 + 1, mB = 2 c5, mC = c6 + 1, m1 = c1 + 1, m2 = 2 c2, m3 = c3 + 1
void narrowPr7(const StatementNumbers& s, ParamNarrowing& n)
{
    // Columns 7 and 8 are not pinned, as the statement's text is the same for each placement of
    // loads 1 and 3. For example, mA = 5 gives c4 = 4, and mB = 6 gives c5 = 3.
    if (s.need(6, n)) {
        n.pin(4, s.e[0] - 1);
        n.pinQuotient(5, s.e[1], 2);
        n.pin(6, s.e[2] - 1);
        // Pinning column 1 by the mass also settles which force is asked, because configurePr7
        // derives asksS from the same column.
        n.pin(1, s.e[3] - 1);
        n.pinQuotient(2, s.e[4], 2);
        n.pin(3, s.e[5] - 1);
    }
}

std::unique_ptr<Problem> makePr7(const ParamRow& params)
{
    // pr7Solution takes the answer itself, while the statement, the worked solution and the
    // drawing take the configuration.
    return makeConfiguredProblem<configurePr7, pr7Answer, pr7Statement, pr7Solution,
                                 pr7WorkedSolution, drawPr7>(params);
}

} // namespace mech
