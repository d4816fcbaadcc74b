// SPDX-License-Identifier: GPL-3.0-or-later
#include "pr5.h"

#include "problems/narrowing.h"

#include "drawing/figurekit.h"

#include <cstdlib>
#include <numbers>

namespace mech {

Pr5Config configurePr5(const ParamRow& params)
{
    Pr5Config c;
    c.threadSides = params[1];
    c.cordSide = params[2];
    c.caseNo = params[7];
    c.k = params[5];
    c.r2 = static_cast<quint8>(2 * params[4] + 10);
    c.R2 = static_cast<quint8>(c.r2 + 2 * c.k);
    c.R1 = static_cast<quint8>(c.r2 + c.k);
    c.omega1 = params[8];
    c.omega2 = params[6];
    c.rho = c.threadSides == c.cordSide ? c.r2 : c.R2;
    c.V = static_cast<quint8>(c.omega2 * c.rho);
    return c;
}

Pr5Velocities pr5Velocities(const Pr5Config& c)
{
    Pr5Velocities v;
    if (c.caseNo == 1) {
        // Both runs leave disk 1 with w1*R1, one up and one down, and touch block 2 at r2 and
        // R2 on either side of its centre: the instantaneous centre lies midway between the
        // touching points, (r2 + R2)/2 = R1 from each, so block 2 turns with w1 too and its
        // centre, R2 - R1 = R1 - r2 from the instantaneous centre, moves with w1*(R1 - r2).
        v.omegaFixed = c.omega1;
        v.runInner = v.runOuter = c.omega1 * c.R1;
        v.omegaMoving = (v.runInner + v.runOuter) / (c.r2 + c.R2);
    } else {
        // The runs move with w2*r2 and w2*R2 in opposite directions and touch disk 1 at R1 on
        // either side of its centre, so disk 1 turns with (w2*r2 + w2*R2)/(2 R1) = w2 about a
        // point r2 from the slower run's touching point: its centre moves with w2*(R1 - r2).
        v.omegaFixed = c.omega2;
        v.runInner = c.omega2 * c.r2;
        v.runOuter = c.omega2 * c.R2;
        v.omegaMoving = (v.runInner + v.runOuter) / (2 * c.R1);
    }
    v.arm = c.R1 - c.r2;
    v.centre = std::abs(v.omegaMoving * v.arm);
    return v;
}

qint32 pr5Answer(const Pr5Config& c)
{
    return pr5Velocities(c).centre;
}

WorkedSolution pr5WorkedSolution(const Pr5Config& c)
{
    const Pr5Velocities v = pr5Velocities(c);
    const QString speed = QStringLiteral("см/с");
    const QString rate = QStringLiteral("рад/с");
    // The figure marks the centre of disk 1 with A and that of block 2 with B.
    WorkedSolution w(QStringLiteral(
        "Мгновенный центр скоростей: нить не скользит, поэтому точки касания нити движутся со "
        "скоростями её ветвей. Ветви движутся в противоположные стороны, и мгновенный центр "
        "скоростей P движущегося тела лежит между точками касания; скорость центра тела равна "
        "его угловой скорости, умноженной на расстояние от центра до P."));
    if (c.caseNo == 1) {
        w.step(QStringLiteral("Обе ветви нити сходят с диска 1 с одной скоростью u:"),
               QStringLiteral("u = ω<sub>1</sub>R<sub>1</sub>"),
               QStringLiteral("%1*%2").arg(int(c.omega1)).arg(int(c.R1)), v.runInner, speed);
        w.step(QStringLiteral("Ветви касаются блока 2 на радиусах r<sub>2</sub> и "
                              "R<sub>2</sub> по разные стороны от его центра B; расстояние между "
                              "точками касания r<sub>2</sub> + R<sub>2</sub>. Угловая скорость "
                              "блока 2 ω<sub>2</sub>:"),
               QStringLiteral("ω<sub>2</sub> = 2u / (r<sub>2</sub> + R<sub>2</sub>)"),
               QStringLiteral("(%1+%2)/(%3+%4)")
                   .arg(v.runInner)
                   .arg(v.runOuter)
                   .arg(int(c.r2))
                   .arg(int(c.R2)),
               v.omegaMoving, rate);
        w.step(QStringLiteral("Мгновенный центр P — посередине между точками касания, на "
                              "расстоянии (r<sub>2</sub> + R<sub>2</sub>)/2 = R<sub>1</sub> от "
                              "каждой; от центра B блока 2 до него:"),
               QStringLiteral("PB = R<sub>2</sub> − R<sub>1</sub>"),
               QStringLiteral("%1-%2").arg(int(c.R2)).arg(int(c.R1)), c.R2 - c.R1,
               QStringLiteral("см"));
        w.step(QStringLiteral("Скорость центра B блока 2, v<sub>B</sub>:"),
               QStringLiteral("v<sub>B</sub> = ω<sub>2</sub>·PB"),
               QStringLiteral("%1*%2").arg(term(v.omegaMoving)).arg(v.arm), v.centre, speed);
        w.answer(QStringLiteral("v<sub>B</sub>"), v.centre, speed);
        return w;
    }
    const bool onInner = c.rho == c.r2;
    w.step(QStringLiteral("Блок 2 вращается вокруг неподвижной оси B; шнур со скоростью V "
                          "сходит со ступени радиуса %1 = %2&nbsp;см:")
               .arg(onInner ? QStringLiteral("r<sub>2</sub>") : QStringLiteral("R<sub>2</sub>"))
               .arg(int(c.rho)),
           onInner ? QStringLiteral("ω<sub>2</sub> = V / r<sub>2</sub>")
                   : QStringLiteral("ω<sub>2</sub> = V / R<sub>2</sub>"),
           QStringLiteral("%1/%2").arg(int(c.V)).arg(int(c.rho)), v.omegaFixed, rate);
    w.step(QStringLiteral("Скорости ветвей нити: u<sub>r</sub> — ветви, сходящей со ступени "
                          "r<sub>2</sub>, u<sub>R</sub> — со ступени R<sub>2</sub>:"),
           QStringLiteral("u<sub>r</sub> = ω<sub>2</sub>r<sub>2</sub>"),
           QStringLiteral("%1*%2").arg(int(c.omega2)).arg(int(c.r2)), v.runInner, speed);
    w.step(QString(), QStringLiteral("u<sub>R</sub> = ω<sub>2</sub>R<sub>2</sub>"),
           QStringLiteral("%1*%2").arg(int(c.omega2)).arg(int(c.R2)), v.runOuter, speed);
    w.step(QStringLiteral("Ветви касаются диска 1 по разные стороны от его центра A, расстояние "
                          "между точками касания 2R<sub>1</sub>. Угловая скорость диска 1 "
                          "ω<sub>1</sub>:"),
           QStringLiteral("ω<sub>1</sub> = (u<sub>r</sub> + u<sub>R</sub>) / 2R<sub>1</sub>"),
           QStringLiteral("(%1+%2)/(2*%3)").arg(v.runInner).arg(v.runOuter).arg(int(c.R1)),
           v.omegaMoving, rate);
    w.step(QStringLiteral("Мгновенный центр P — на расстоянии u<sub>r</sub>/ω<sub>1</sub> = "
                          "r<sub>2</sub> от точки касания медленной ветви, от центра A диска:"),
           QStringLiteral("PA = R<sub>1</sub> − r<sub>2</sub>"),
           QStringLiteral("%1-%2").arg(int(c.R1)).arg(int(c.r2)), v.arm, QStringLiteral("см"));
    w.step(QStringLiteral("Скорость центра A диска 1, v<sub>A</sub>:"),
           QStringLiteral("v<sub>A</sub> = ω<sub>1</sub>·PA"),
           QStringLiteral("%1*%2").arg(term(v.omegaMoving)).arg(v.arm), v.centre, speed);
    w.answer(QStringLiteral("v<sub>A</sub>"), v.centre, speed);
    return w;
}

QStringList pr5Statement(const Pr5Config& c)
{
    const bool diskFixed = c.caseNo == 1;
    QStringList lines;
    lines << QStringLiteral(
                 "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\fnil MS Times "
                 "New Roman;}{\\f2\\froman\\fprq2\\fcharset2 Symbol;}}")
          << QStringLiteral("\\fs20 Нить огибает")
          << (diskFixed
                  ? QStringLiteral(" диск 1 с неподвижной осью и вертикально движущийся блок 2.")
                  : QStringLiteral(" блок 2 с неподвижной осью и вертикально движущийся диск 1."))
          << QStringLiteral(" \\par Дано: R{\\sub 2}=") + QString::number(c.R2) +
                 QStringLiteral(" {\\fs14 см},")
          << QStringLiteral(" r{\\sub 2} = ") + QString::number(c.r2) +
                 QStringLiteral(" {\\fs14 см},")
          << QStringLiteral(" R{\\sub 1} = ") + QString::number(c.R1) +
                 QStringLiteral(" {\\fs14 см},\\par ");
    // "w" in the Symbol font (f2) shows as omega; the "c" of both units is Latin.
    if (diskFixed)
        lines << QStringLiteral(" угловая скорость {\\f2\\fs20 w}{\\sub 1} =") +
                     QString::number(c.omega1) + QStringLiteral(" {\\fs14 рад/c},");
    else
        lines << QStringLiteral("V =") + QString::number(c.V) + QStringLiteral(" {\\fs14 см/c},");
    lines << QStringLiteral("\\par  Найти модуль скорости центра ")
          << (diskFixed ? QStringLiteral("блока 2.") : QStringLiteral("диска 1."))
          << QStringLiteral("}");
    return lines;
}

QString pr5Solution(qint32 answer)
{
    return QStringLiteral(" v = ") + QString::number(answer);
}

void drawPr5(const Pr5Config& c, Canvas& canvas)
{
    // s shifts both runs and disk 1 so that the left run touches block 2's inner step (s = 10,
    // 50 px from its centre at x = 200) or its outer step (s = 0, 60 px).
    const int s = c.threadSides == 1 ? 10 : 0;
    const bool diskFixed = c.caseNo == 1;
    // The moving body hangs in the loop at y = 400 under the fixed axis at y = 200.
    const int blockY = diskFixed ? 400 : 200;
    const int diskY = diskFixed ? 200 : 400;

    FigureNodes nodes;
    nodes.x[1] = 140 + s;
    nodes.y[1] = 200;
    nodes.x[2] = 140 + s;
    nodes.y[2] = 400;
    nodes.x[3] = 250 + s;
    nodes.y[3] = 200;
    nodes.x[4] = 250 + s;
    nodes.y[4] = 400;
    nodes.x[5] = 200;
    nodes.y[5] = blockY;
    nodes.x[6] = 195 + s;
    nodes.y[6] = diskY;
    nodes.x[7] = diskFixed ? nodes.x[6] : nodes.x[5];
    nodes.y[7] = 200;

    canvas.pen.color = Qt::blue;
    canvas.pen.width = 2;
    drawJoint(nodes, 5, 60, canvas);
    drawJoint(nodes, 5, 50, canvas);
    drawJoint(nodes, 5, 3, canvas);

    canvas.pen.color = QColor(128, 128, 0);
    drawJoint(nodes, 6, 55, canvas);
    drawJoint(nodes, 6, 3, canvas);

    canvas.pen.color = Qt::black;
    drawBar(nodes, 1, 2, canvas);
    drawBar(nodes, 3, 4, canvas);

    canvas.font.size = 14;

    const int x5 = nodes.x[5];
    const int y5 = nodes.y[5];
    const int x6 = nodes.x[6];
    const int y6 = nodes.y[6];
    if (diskFixed) {
        // The upper half of a circle round disk 1, counterclockwise, with its arrowhead at the
        // left end pointing down: the sense of w1.
        canvas.pen.color = Qt::red;
        canvas.pen.width = 2;
        canvas.arc(x6 - 40, y6 - 40, x6 + 40, y6 + 40, x6 + 40, y6, x6 - 40, y6);
        drawSegment(x6 - 44, y6 - 7, x6 - 40, y6, canvas);
        drawSegment(x6 - 36, y6 - 7, x6 - 40, y6, canvas);
        canvas.font.face = QStringLiteral("Symbol");
        canvas.textOut(x6 + 15, y6 - 27, QStringLiteral("w"));
    } else {
        // The cord leaves the top of the step of radius rho (50 or 60 px) outwards, q = +1 to
        // the right, -1 to the left, in the black 2-px pen of the runs.
        const int rhoPx = c.threadSides == c.cordSide ? 50 : 60;
        const int q = 3 - 2 * c.cordSide;
        drawSegment(x5, y5 - rhoPx, x5 + 100 * q, y5 - rhoPx, canvas);
        drawArrow(x5 + 100 * q, y5 - rhoPx, 50, q > 0 ? 0.0 : std::numbers::pi, canvas);
        canvas.textOut(x5 + 140 * q, y5 - 89, QStringLiteral("v"));
    }

    // In case 1 the legs come out red, the colour the arc left.
    drawPinSupport(nodes, 7, canvas);

    // In case 1 the Symbol face of the "w" is still in force.
    canvas.textOut(x6 - 18, y6 - 27, QStringLiteral("A"));
    canvas.textOut(x5 - 18, y5 - 27, QStringLiteral("B"));
    canvas.textOut(x5 + 62, y5 - 35, QStringLiteral("2"));
    canvas.textOut(x6 + 62, y6 + 4, QStringLiteral("1"));
}

// The statement read backwards: the rows whose statement shows these numbers.
// R2, r2 = 2 c4 + 10, R1 = r2 + c5, then omega1 = c8 (disk fixed, c7 = 1) or
// V = c6 rho (block fixed, c7 = 2) with rho r2 or R2.
void narrowPr5(const StatementNumbers& s, ParamNarrowing& n)
{
    if (s.need(4, n)) {
        const qint64 r2 = s.e[1];
        n.pinQuotient(4, r2 - 10, 2);
        n.pin(5, s.e[2] - r2);
        if (s.text.contains(QStringLiteral("диск 1 с неподвижной осью"))) {
            n.pin(7, 1);
            n.pin(8, s.e[3]);
        } else {
            n.pin(7, 2);
            const qint64 v = s.e[3];
            const qint64 bigR = s.e[0];
            n.keepIf(6, [&](quint8 w) { return v == w * r2 || v == w * bigR; });
        }
    }
}

std::unique_ptr<Problem> makePr5(const ParamRow& params)
{
    return makeConfiguredProblem<configurePr5, pr5Answer, pr5Statement, pr5Solution,
                                 pr5WorkedSolution, drawPr5>(params);
}

} // namespace mech
