// SPDX-License-Identifier: GPL-3.0-or-later
#include "pr4.h"

#include "problems/narrowing.h"

#include "drawing/figurekit.h"
#include "platform/rounding.h"

#include <cmath>
#include <cstdlib>

namespace mech {

Pr4Config configurePr4(const ParamRow& params)
{
    Pr4Config k;
    k.R = params[1] + 5;
    k.h = params[2] + 5;
    k.omega = params[3];
    k.position = params[4];
    k.clockwise = k.position == 1 || k.position == 3;
    k.v = k.omega * k.R;
    return k;
}

// a = a_transport + a_relative + a_Coriolis with |a_transport| = w^2 * OM towards O,
// |a_relative| = v^2 / R = w^2 * R towards the ring's centre and |a_Coriolis| = 2 w v = 2 w^2 R.
// At A and C (M moving clockwise) the horizontal parts cancel and w^2 (R + h) is left; at B all
// three point down: w^2 (2R + h) + w^2 R + 2 w^2 R; at K the transport part w^2 h points down
// and the other two, 3 w^2 R, up.
Pr4Accelerations pr4Accelerations(const Pr4Config& k)
{
    Pr4Accelerations a;
    // The ring's centre stands R + h above O; A, B, C, K are its right, top, left and bottom
    // points. M runs clockwise at A and C, counterclockwise at B and K.
    const qint32 centre = k.R + k.h;
    switch (k.position) {
    case 1:
        a.mX = k.R;
        a.mY = centre;
        a.vrY = -k.v;
        break;
    case 2:
        a.mY = centre + k.R;
        a.vrX = -k.v;
        break;
    case 3:
        a.mX = -k.R;
        a.mY = centre;
        a.vrY = k.v;
        break;
    default:
        a.mY = k.h;
        a.vrX = k.v;
        break;
    }
    const qint32 w2 = k.omega * k.omega;
    a.aeX = -w2 * a.mX;
    a.aeY = -w2 * a.mY;
    // v²/R = w² R towards the centre, as v = w R: w² times the way from M to the centre.
    a.arX = w2 * (0 - a.mX);
    a.arY = w2 * (centre - a.mY);
    // w along z: w x (vx, vy) = (-w vy, w vx).
    a.acX = -2 * k.omega * a.vrY;
    a.acY = 2 * k.omega * a.vrX;
    a.aX = a.aeX + a.arX + a.acX;
    a.aY = a.aeY + a.arY + a.acY;
    a.magnitude = std::hypot(double(a.aX), double(a.aY));
    return a;
}

// a = a_transport + a_relative + a_Coriolis with |a_transport| = w^2 * OM towards O,
// |a_relative| = v^2 / R = w^2 * R towards the ring's centre and |a_Coriolis| = 2 w v = 2 w^2 R.
// At A and C (M moving clockwise) the horizontal parts cancel and w^2 (R + h) is left; at B all
// three point down: w^2 (2R + h) + w^2 R + 2 w^2 R; at K the transport part w^2 h points down
// and the other two, 3 w^2 R, up.
qint32 pr4Answer(const Pr4Config& k)
{
    return roundHalfEven(pr4Accelerations(k).magnitude);
}

WorkedSolution pr4WorkedSolution(const Pr4Config& k)
{
    const Pr4Accelerations a = pr4Accelerations(k);
    static const char* const names[] = {"", "A", "B", "C", "K"};
    WorkedSolution w(
        QStringLiteral(
            "Теорема Кориолиса о сложении ускорений: <b>a</b> = <b>a</b><sub>e</sub> + "
            "<b>a</b><sub>r</sub> + <b>a</b><sub>c</sub>. Переносное движение — равномерное "
            "вращение кольца вокруг O (осестремительное ускорение ω<sup>2</sup>·OM к точке O), "
            "относительное — равномерное движение точки по кольцу (v<sup>2</sup>/R к центру "
            "кольца), ускорение Кориолиса <b>a</b><sub>c</sub> = 2<b>ω</b> × <b>v</b><sub>r</sub>. "
            "Ось x вправо, ось y вверх, начало в O; центр кольца на высоте R + h = %1&nbsp;см.")
            .arg(k.R + k.h));
    w.say(QStringLiteral("Положение %1: M = (%2; %3)&nbsp;см, относительная скорость "
                         "<b>v</b><sub>r</sub> = (%4; %5)&nbsp;см/с (точка движется %6).")
              .arg(QLatin1String(names[k.position]))
              .arg(a.mX)
              .arg(a.mY)
              .arg(a.vrX)
              .arg(a.vrY)
              .arg(k.clockwise ? QStringLiteral("по часовой стрелке")
                               : QStringLiteral("против часовой стрелки"))
              .replace(QLatin1Char('-'), QStringLiteral("−")));
    const QString unit = QStringLiteral("см/с<sup>2</sup>");
    w.step(QStringLiteral("Переносное ускорение, к точке O:"),
           QStringLiteral("a<sub>ex</sub> = −ω<sup>2</sup>x<sub>M</sub>"),
           QStringLiteral("-%1^2*%2").arg(k.omega).arg(term(a.mX)), a.aeX, unit);
    w.step(QString(), QStringLiteral("a<sub>ey</sub> = −ω<sup>2</sup>y<sub>M</sub>"),
           QStringLiteral("-%1^2*%2").arg(k.omega).arg(term(a.mY)), a.aeY, unit);
    w.step(QStringLiteral("Относительное ускорение, к центру кольца:"),
           QStringLiteral("a<sub>r</sub> = v<sup>2</sup>/R"),
           QStringLiteral("%1^2/%2").arg(k.v).arg(k.R), std::hypot(a.arX, a.arY), unit);
    w.say(QStringLiteral("по осям: a<sub>rx</sub> = %1, a<sub>ry</sub> = %2&nbsp;")
              .arg(a.arX)
              .arg(a.arY)
              .replace(QLatin1Char('-'), QStringLiteral("−")) +
          unit + QLatin1Char('.'));
    w.step(QStringLiteral("Ускорение Кориолиса 2<b>ω</b> × <b>v</b><sub>r</sub> (<b>ω</b> вдоль "
                          "оси z; v<sub>rx</sub>, v<sub>ry</sub> — проекции относительной "
                          "скорости <b>v</b><sub>r</sub> на оси):"),
           QStringLiteral("a<sub>cx</sub> = −2ω·v<sub>ry</sub>"),
           QStringLiteral("-2*%1*%2").arg(k.omega).arg(term(a.vrY)), a.acX, unit);
    w.step(QString(), QStringLiteral("a<sub>cy</sub> = 2ω·v<sub>rx</sub>"),
           QStringLiteral("2*%1*%2").arg(k.omega).arg(term(a.vrX)), a.acY, unit);
    w.step(QStringLiteral("Сумма по осям:"),
           QStringLiteral("a<sub>x</sub> = a<sub>ex</sub> + a<sub>rx</sub> + a<sub>cx</sub>"),
           QStringLiteral("%1+%2+%3").arg(term(a.aeX), term(a.arX), term(a.acX)), a.aX, unit);
    w.step(QString(),
           QStringLiteral("a<sub>y</sub> = a<sub>ey</sub> + a<sub>ry</sub> + a<sub>cy</sub>"),
           QStringLiteral("%1+%2+%3").arg(term(a.aeY), term(a.arY), term(a.acY)), a.aY, unit);
    w.step(QStringLiteral("Модуль абсолютного ускорения:"),
           QStringLiteral("a = √(a<sub>x</sub><sup>2</sup> + a<sub>y</sub><sup>2</sup>)"),
           QStringLiteral("sqrt(%1^2+%2^2)").arg(term(a.aX), term(a.aY)), a.magnitude, unit);
    w.answer(QStringLiteral("a"), roundHalfEven(a.magnitude), unit);
    return w;
}

QStringList pr4Statement(const Pr4Config& k)
{
    QStringList lines;
    // Colour 2 of the table is the green (0, 155, 0) of the given values.
    lines << QStringLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\fnil MS Times "
        "New Roman;}{\\f2\\froman\\fprq2\\fcharset2 "
        "Symbol;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green155\\blue0;}");
    lines << QStringLiteral("\\fs20 Кольцо радиуса {\\cf2\\b R}=") + QString::number(k.R) +
                 QStringLiteral(" {\\fs14 см}, жестко закрепленное на ножке длиной {\\cf2\\b h}=") +
                 QString::number(k.h) +
                 QStringLiteral("{\\fs14 см}, равномерно вращается вокруг оси,");
    lines << QStringLiteral(" перпендикулярной его плоскости и проходящей через точку О.");
    lines << QStringLiteral(" Точка М движется по кольцу ");
    lines << (k.clockwise ? QStringLiteral("по часовой стрелке")
                          : QStringLiteral("против часовой стрелки "));
    // The speed's unit is written "см/c" with a Latin c, the angular velocity's "рад/с" with a
    // Cyrillic one.
    lines << QStringLiteral(" с постоянной относительной скоростью {\\cf2\\b v}=") +
                 QString::number(k.v) + QStringLiteral("{\\fs14 см/c}. ");
    lines << QStringLiteral(" Угловая скорость  кольца {\\f2\\fs20 w}{\\sub z} =") +
                 QString::number(k.omega) + QStringLiteral(" {\\fs14 рад/с}");
    lines << QStringLiteral(" (вращение против часовой стрелки).");
    lines << QStringLiteral("\\par Найти абсолютное ускорение точки в ");
    // The A of the first position is Cyrillic, B, C and K are Latin.
    switch (k.position) {
    case 1:
        lines << QStringLiteral(" положении А.");
        break;
    case 2:
        lines << QStringLiteral(" положении B.");
        break;
    case 3:
        lines << QStringLiteral(" положении C.");
        break;
    default:
        lines << QStringLiteral(" положении K.");
        break;
    }
    lines << QStringLiteral("}");
    return lines;
}

QString pr4Solution(qint32 answer)
{
    return QStringLiteral(" a = ") + QString::number(answer);
}

void drawPr4(const Pr4Config& k, Canvas& c)
{
    // Fixed pixels: the ring's centre at (200, 200), the positions A, B, C, K 102 from it, O
    // 2 * 102 below it, and M up and to the left of the centre.
    FigureNodes nodes;
    nodes.x[1] = 200;
    nodes.y[1] = 200;
    nodes.x[2] = 302;
    nodes.y[2] = 200;
    nodes.x[3] = 200;
    nodes.y[3] = 98;
    nodes.x[4] = 98;
    nodes.y[4] = 200;
    nodes.x[5] = 200;
    nodes.y[5] = 302;
    nodes.x[6] = 200;
    nodes.y[6] = 404;
    nodes.x[7] = 200 - roundHalfEven(100 * 0.7);
    nodes.y[7] = 200 - roundHalfEven(100 * 0.75);
    const auto x = [&nodes](int i) { return nodes.x[i]; };
    const auto y = [&nodes](int i) { return nodes.y[i]; };

    // The stem and the ring, two concentric circles whose white fill covers the stem inside.
    c.pen.color = Qt::blue;
    c.pen.width = 1;
    c.pen.style = PenStyle::Solid;
    drawBar(nodes, 5, 6, c);
    drawJoint(nodes, 1, 104, c);
    drawJoint(nodes, 1, 100, c);

    c.pen.color = Qt::red;
    drawJoint(nodes, 2, 3, c);
    drawJoint(nodes, 3, 3, c);
    drawJoint(nodes, 4, 3, c);

    c.pen.color = Qt::black;
    drawJoint(nodes, 6, 3, c);
    drawPinSupport(nodes, 6, c);

    // The sense of the ring's rotation: the upper half of a circle around O, counterclockwise
    // from its right end, with the arrowhead at its left end pointing down.
    c.pen.color = Qt::red;
    c.pen.width = 2;
    c.arc(x(6) - 40, y(6) - 40, x(6) + 40, y(6) + 40, x(6) + 40, y(6), x(6) - 40, y(6));
    drawSegment(x(6) - 44, y(6) - 7, x(6) - 40, y(6), c);
    drawSegment(x(6) - 36, y(6) - 7, x(6) - 40, y(6), c);

    c.pen.color = Qt::black;
    c.pen.width = 1;
    c.pen.style = PenStyle::Dotted;
    drawSegment(x(4) - 30, y(4), x(2) + 30, y(4), c);
    drawSegment(x(1), y(5), x(1), y(3) - 30, c);
    drawSegment(x(1), y(1), x(7), y(7), c);

    // Relative velocity of M, tangent to the ring: up and to the right when M runs clockwise,
    // down and to the left when it runs counterclockwise. The arrow is 2 px wide, so it shows
    // solid under the dotted style.
    const double along = k.clockwise ? M_PI / 4 : 5 * M_PI / 4;
    drawArrow(x(7), y(7), 80, along, c);

    c.font.size = 18;
    c.font.face = QStringLiteral("Symbol");
    c.textOut(x(6) - 65, y(6) - 20, QStringLiteral("w"));
    c.font.face = QStringLiteral("Arial");
    c.textOut(x(7) - 25, y(7) - 40, QStringLiteral("M"));
    c.font.color = QColor(0, 128, 0);
    c.textOut(x(1) - 25, y(1) - 60, QStringLiteral("R"));
    c.textOut(x(1) + 3, y(5) + 23, QStringLiteral("h"));

    // The point M, outlined in green; the pen is still dotted.
    c.pen.color = QColor(0, 128, 0);
    drawJoint(nodes, 7, 4, c);
    // The velocity's letter beside the arrow's tip.
    if (k.clockwise)
        c.textOut(x(4) + 65, y(4) - 165, QStringLiteral("v"));
    else
        c.textOut(x(4) - 45, y(4) - 40, QStringLiteral("v"));

    c.pen.style = PenStyle::Solid;
    c.font.face = QStringLiteral("Times");
    c.font.size = 14;
    c.textOut(x(2) + 2, y(2) + 3, QStringLiteral("A"));
    c.textOut(x(3) - 2, y(3) - 30, QStringLiteral("B"));
    c.textOut(x(4) - 25, y(4) + 3, QStringLiteral("C"));
    c.textOut(x(5) - 18, y(5) - 30, QStringLiteral("K"));
    c.textOut(x(6) - 28, y(6) - 14, QStringLiteral("O"));
}

// The statement read backwards: the rows whose statement shows these numbers.
// R = c1 + 5, h = c2 + 5, v, omega = c3
void narrowPr4(const StatementNumbers& s, ParamNarrowing& n)
{
    if (s.need(4, n)) {
        n.pin(1, s.e[0] - 5);
        n.pin(2, s.e[1] - 5);
        n.pin(3, s.e[3]);
    }
}

std::unique_ptr<Problem> makePr4(const ParamRow& params)
{
    return makeConfiguredProblem<configurePr4, pr4Answer, pr4Statement, pr4Solution,
                                 pr4WorkedSolution, drawPr4>(params);
}

} // namespace mech
