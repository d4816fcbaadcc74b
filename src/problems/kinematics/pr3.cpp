// SPDX-License-Identifier: GPL-3.0-or-later
#include "pr3.h"

#include "problems/narrowing.h"

#include "drawing/figurekit.h"

namespace mech {

Pr3Config configurePr3(const ParamRow& params)
{
    Pr3Config k;
    k.a = params[1];
    k.c = params[2];
    k.e = params[3];
    k.b = params[4];
    k.d = params[5];
    k.askedLink = params[6];
    k.sense = 2 * params[7] - 3;
    // O at the origin; A is a - 2 to the right of O (left of it for a = 1), B above A.
    k.xA = k.a - 2;
    k.yA = k.b;
    k.xB = k.a + k.c - 2;
    k.yB = k.b + k.d;
    k.xC = k.a + k.c + k.e - 2;
    return k;
}

// The three angular velocities satisfy w_OA * OA + w_AB * AB = w_BC * CB (the velocity of B
// reached through A and through C). Solved for the crank with w_AB and w_BC taken as
// s * (xA yB - xB yA + xC yA) and s * (xA yB - xB yA); all three are whole for whole coordinates.
// With w x r = (-w ry, w rx) the two projections read
//   yAB w_AB - yCB w_BC = -yOA w_OA,   xAB w_AB - xCB w_BC = -xOA w_OA,
// whose determinant is -(xA yB - xB yA + xC yA - xC yB) = -w_OA / s.
Pr3Velocities pr3Velocities(const Pr3Config& k)
{
    Pr3Velocities v;
    v.oaX = k.xA;
    v.oaY = k.yA;
    v.abX = k.xB - k.xA;
    v.abY = k.yB - k.yA;
    v.cbX = k.xB - k.xC;
    v.cbY = k.yB;
    v.omegaOA = k.sense * (k.xA * k.yB - k.xB * k.yA + k.xC * k.yA - k.xC * k.yB);
    v.omegaAB = k.sense * (k.xA * k.yB - k.xB * k.yA + k.xC * k.yA);
    v.omegaBC = k.sense * (k.xA * k.yB - k.xB * k.yA);
    v.det = qint64(v.abY) * -v.cbX + qint64(v.cbY) * v.abX;
    v.detAB = qint64(-v.oaY) * v.omegaOA * -v.cbX - qint64(-v.cbY) * -v.oaX * v.omegaOA;
    v.detBC = qint64(v.abY) * -v.oaX * v.omegaOA - qint64(-v.oaY) * v.omegaOA * v.abX;
    return v;
}

qint32 pr3CrankOmega(const Pr3Config& k)
{
    return pr3Velocities(k).omegaOA;
}

qint32 pr3Answer(const Pr3Config& k)
{
    const Pr3Velocities v = pr3Velocities(k);
    return k.askedLink == 1 ? v.omegaAB : v.omegaBC;
}

WorkedSolution pr3WorkedSolution(const Pr3Config& k)
{
    const Pr3Velocities v = pr3Velocities(k);
    const bool ab = k.askedLink == 1;
    WorkedSolution w(QStringLiteral(
        "Уравнение трёх угловых скоростей: скорость шарнира B выражаем через кривошип OA и "
        "звено AB и через звено CB: <b>v</b><sub>B</sub> = ω<sub>OA</sub> × <b>OA</b> + "
        "ω<sub>AB</sub> × <b>AB</b> = ω<sub>BC</sub> × <b>CB</b>. Для вращения вокруг оси z "
        "ω × <b>r</b> = (−ω r<sub>y</sub>; ω r<sub>x</sub>). Угловые скорости положительны "
        "против часовой стрелки."));
    w.say(QStringLiteral("Векторы звеньев по координатам шарниров (в см): <b>OA</b> = (%1; %2), "
                         "<b>AB</b> = (%3; %4), <b>CB</b> = (%5; %6).")
              .arg(v.oaX)
              .arg(v.oaY)
              .arg(v.abX)
              .arg(v.abY)
              .arg(v.cbX)
              .arg(v.cbY)
              .replace(QLatin1Char('-'), QStringLiteral("−")));
    w.say(QStringLiteral("Проекции на оси x и y:<br>"
                         "AB<sub>y</sub>·ω<sub>AB</sub> − CB<sub>y</sub>·ω<sub>BC</sub> = "
                         "−OA<sub>y</sub>·ω<sub>OA</sub>,<br>"
                         "AB<sub>x</sub>·ω<sub>AB</sub> − CB<sub>x</sub>·ω<sub>BC</sub> = "
                         "−OA<sub>x</sub>·ω<sub>OA</sub>;<br>с числами (ω<sub>OA</sub> = %7&nbsp;"
                         "рад/с дано): %1·ω<sub>AB</sub> − %2·ω<sub>BC</sub> = %3,&nbsp; "
                         "%4·ω<sub>AB</sub> − %5·ω<sub>BC</sub> = %6.")
              .arg(term(v.abY), term(v.cbY), shownValue(double(qint64(-v.oaY) * v.omegaOA)),
                   term(v.abX), term(v.cbX), shownValue(double(qint64(-v.oaX) * v.omegaOA)),
                   shownValue(v.omegaOA))
              .replace(QLatin1Char('-'), QStringLiteral("−")));
    w.step(QStringLiteral("Определитель системы:"),
           QStringLiteral("Δ = −AB<sub>y</sub>·CB<sub>x</sub> + CB<sub>y</sub>·AB<sub>x</sub>"),
           QStringLiteral("-%1*%2+%3*%4").arg(term(v.abY), term(v.cbX), term(v.cbY), term(v.abX)),
           double(v.det));
    if (ab)
        w.step(QString(),
               QStringLiteral("Δ<sub>AB</sub> = (−OA<sub>y</sub>ω<sub>OA</sub>)(−CB<sub>x</sub>) "
                              "− (−CB<sub>y</sub>)(−OA<sub>x</sub>ω<sub>OA</sub>)"),
               QStringLiteral("%1*%2-%3*%4")
                   .arg(term(qint64(-v.oaY) * v.omegaOA), term(-v.cbX), term(-v.cbY),
                        term(qint64(-v.oaX) * v.omegaOA)),
               double(v.detAB));
    else
        w.step(QString(),
               QStringLiteral("Δ<sub>BC</sub> = AB<sub>y</sub>(−OA<sub>x</sub>ω<sub>OA</sub>) − "
                              "(−OA<sub>y</sub>ω<sub>OA</sub>)AB<sub>x</sub>"),
               QStringLiteral("%1*%2-%3*%4")
                   .arg(term(v.abY), term(qint64(-v.oaX) * v.omegaOA),
                        term(qint64(-v.oaY) * v.omegaOA), term(v.abX)),
               double(v.detBC));
    const qint32 answer = ab ? v.omegaAB : v.omegaBC;
    const QString name = ab ? QStringLiteral("AB") : QStringLiteral("BC");
    if (v.det != 0)
        w.step(
            QStringLiteral("По правилу Крамера:"),
            QStringLiteral("ω<sub>%1</sub> = Δ<sub>%1</sub> / Δ").arg(name),
            QStringLiteral("%1/%2").arg(term(double(ab ? v.detAB : v.detBC)), term(double(v.det))),
            answer, QStringLiteral("рад/с"));
    else
        w.say(QStringLiteral("Кривошип стоит: Δ = 0 и ω<sub>OA</sub> = 0, звенья в положении, "
                             "где система уравнений вырождена."));
    w.answer(QStringLiteral("ω<sub>%1 z</sub>").arg(name), answer, QStringLiteral("рад/с"));
    return w;
}

namespace {

// One hinge's line: its coordinates as the statement gives them, shifted by (1, 1) from O.
QString hingeLine(const QString& name, qint32 x, qint32 y)
{
    return QStringLiteral("\\par{\\f1\\i\\fs30 x}{\\sub\\fs12 ") + name + QStringLiteral("} =") +
           QString::number(x + 1) + QStringLiteral(", {\\f1\\i\\fs30 y}{\\sub\\fs12 ") + name +
           QStringLiteral("} =") + QString::number(y + 1);
}

} // namespace

QStringList pr3Statement(const Pr3Config& k)
{
    QStringList lines;
    lines << QStringLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\fnil MS Times "
        "New Roman;}{\\f2\\froman\\fprq2\\fcharset2 Symbol;}}");
    lines << QStringLiteral("\\fs20 Даны  координаты шарниров четырехзвенника (в см)");
    lines << hingeLine(QStringLiteral("O"), 0, 0);
    lines << hingeLine(QStringLiteral("A"), k.xA, k.yA);
    lines << hingeLine(QStringLiteral("B"), k.xB, k.yB);
    lines << hingeLine(QStringLiteral("C"), k.xC, 0);
    lines << QStringLiteral(" и угловая скорость {\\f2\\fs30 w}{\\sub\\fs10 OA\\sub z} = ") +
                 QString::number(pr3CrankOmega(k)) + QStringLiteral("{\\fs14 рад/с}.\\par");
    if (k.askedLink == 1)
        lines << QStringLiteral(" Найти угловую скорость {\\f2\\fs30 w}{\\sub\\fs14AB\\sub\\b z}.");
    else
        lines << QStringLiteral(" Найти угловую скорость {\\f2\\fs30 w}{\\sub\\fs14BC\\sub\\b z}.");
    lines << QStringLiteral("}");
    return lines;
}

QString pr3Solution(qint32 answer)
{
    return QStringLiteral(" omega= ") + QString::number(answer);
}

void drawPr3(const Pr3Config& k, Canvas& c)
{
    const int w = c.width();
    const int h = c.height();

    // Figure units of 10 per cm with y pointing down; node 5 is the statement's origin (0, 0),
    // one cm left of and below O.
    FigureNodes nodes;
    nodes.x[1] = 0;
    nodes.y[1] = 0;
    nodes.x[2] = 10 * k.xA;
    nodes.y[2] = -10 * k.yA;
    nodes.x[3] = 10 * k.xB;
    nodes.y[3] = -10 * k.yB;
    nodes.x[4] = 10 * k.xC;
    nodes.y[4] = 0;
    nodes.x[5] = -10;
    nodes.y[5] = 10;
    // The margins leave room for the letters, the axis names and the supports under O and C.
    fitNodes(nodes, 5, w - 150, h - 150);

    c.pen.width = 3;
    c.pen.color = Qt::black;
    drawBar(nodes, 1, 2, c);
    drawBar(nodes, 2, 3, c);
    drawBar(nodes, 3, 4, c);
    drawPinSupport(nodes, 1, c);
    drawPinSupport(nodes, 4, c);
    // The joints come after the supports so that their white fill covers the supports' apexes.
    for (quint8 i = 1; i <= 4; ++i)
        drawJoint(nodes, i, 5, c);

    c.font.face = QStringLiteral("Times");
    c.pen.width = 1;
    c.font.size = 14;
    c.font.color = Qt::red;
    c.textOut(nodes.x[1] - 30, nodes.y[1] - 10, QStringLiteral("O"));
    c.textOut(nodes.x[2] - 18, nodes.y[2] - 30, QStringLiteral("A"));
    c.textOut(nodes.x[3] + 8, nodes.y[3] - 30, QStringLiteral("B"));
    c.textOut(nodes.x[4] + 8, nodes.y[4] - 20, QStringLiteral("C"));

    c.font.color = Qt::black;
    c.font.italic = true;
    c.textOut(w - 57, nodes.y[5] - 20, QStringLiteral("x"));
    c.textOut(nodes.x[5] + 8, 50, QStringLiteral("y"));

    // The axes through the statement's origin, without arrowheads.
    c.pen.color = Qt::blue;
    drawSegment(nodes.x[5], nodes.y[5], w - 60, nodes.y[5], c);
    drawSegment(nodes.x[5], nodes.y[5], nodes.x[5], 60, c);
}

// The statement read backwards: the rows whose statement shows these numbers.
// Hinges O, A, B, C written as coordinate + 1: xA = c1 - 2, yA = c4, xB = xA + c2,
// yB = yA + c5, xC = xB + c3.
void narrowPr3(const StatementNumbers& s, ParamNarrowing& n)
{
    if (s.need(9, n)) {
        n.pin(1, s.e[2] + 1);
        n.pin(4, s.e[3] - 1);
        n.pin(2, s.e[4] - s.e[2]);
        n.pin(5, s.e[5] - s.e[3]);
        n.pin(3, s.e[6] - s.e[4]);
    }
}

std::unique_ptr<Problem> makePr3(const ParamRow& params)
{
    return makeConfiguredProblem<configurePr3, pr3Answer, pr3Statement, pr3Solution,
                                 pr3WorkedSolution, drawPr3>(params);
}

} // namespace mech
