// SPDX-License-Identifier: GPL-3.0-or-later
#include "pr2.h"

#include "problems/narrowing.h"

#include "drawing/figurekit.h"
#include "platform/rounding.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace mech {

namespace {

// What depends on the quadrant of the force, per direction 1..4 (entry 0 unused). Offsets are
// pixels from O, or from the force mark C for the letter F.
struct DirectionLayout
{
    // Signs of the components with y up, used by configurePr2 and by the wording of the worked
    // solution.
    int fxSign;
    int fySign;
    int referenceSide; // +1: the dotted horizontal runs right of O, -1: left
    QPoint alphaLabel;
    QPoint forceLabel;
    // Both ends are screen offsets with y down. Directions 1 and 3 start on the dotted horizontal
    // and end on the force, 2 and 4 the reverse, so that the counterclockwise run covers the acute
    // angle and not the rest of the circle.
    QPoint arcStart; // the arc runs counterclockwise from here...
    QPoint arcEnd;   // ...to here
};

// The signs in each row must match the quadrant that forceAngle returns for the same direction;
// otherwise the arrow drawn and the moment computed would disagree.
const std::array<DirectionLayout, 5> Directions{{
    {},
    {+1, +1, +1, {41, -30}, {-3, 3}, {40, 0}, {22, -18}},
    {-1, +1, -1, {-62, -30}, {-3, 10}, {-20, -16}, {-40, 0}},
    {-1, -1, -1, {-60, 2}, {-3, 3}, {-40, 0}, {-20, 18}},
    {+1, -1, +1, {40, 2}, {3, 3}, {20, 18}, {40, 0}},
}};

// Gives about 36.87, 143.13, 216.87 and -36.87 degrees for directions 1 to 4, counterclockwise
// from the x axis with y up.
double forceAngle(int direction)
{
    // The 3-4-5 triangle makes sin alpha = 0.6 and cos alpha = 0.8. The operands are floating
    // point because 3 / 4 in integers would be 0.
    const double alpha = std::atan(3.0 / 4.0);
    switch (direction) {
    case 1:
        return alpha;
    case 2:
        return std::numbers::pi - alpha;
    case 3:
        return std::numbers::pi + alpha;
    default:
        return -alpha;
    }
}

} // namespace

Pr2Config configurePr2(const ParamRow& params)
{
    Pr2Config config;
    // Maps a column value of 1 to -1 and 2 to +1.
    config.sx = 2 * params[1] - 3;
    config.sy = 2 * params[2] - 3;
    config.layout = params[3];
    config.direction = params[4];
    // The magnitude is kept a multiple of 10 so that its components, 8n and 6n, are whole numbers
    // and the moment is exact in integers.
    const qint32 n = params[5];
    config.force = 10 * n;
    config.bo = params[6] + 4;
    config.ab = config.bo + params[7];

    config.o = QPoint(0, 0);
    // The signs act differently in the two layouts. With sx = +1, sy = -1, BO = 5 and AB = 7,
    // layout 1 gives B = (0, 5) and A = (-7, 5), while layout 2 gives B = (-5, 0) and A = (-5, 7).
    if (config.layout == 1) {
        config.b = QPoint(0, config.sx * config.bo);
        config.a = QPoint(config.sy * config.ab, config.sx * config.bo);
    } else {
        config.b = QPoint(-config.sx * config.bo, 0);
        config.a = QPoint(-config.sx * config.bo, -config.sy * config.ab);
    }

    // F = 10n N at angle theta: |Fx| = 10n·0.8, |Fy| = 10n·0.6.
    const DirectionLayout& dir = Directions[config.direction];
    config.theta = forceAngle(config.direction);
    config.fx = dir.fxSign * 8 * n;
    config.fy = dir.fySign * 6 * n;
    // A point 2 m along the force, rounded because QPoint holds integers: 1.6 and 1.2 become 2 and
    // 1, with the signs of the quadrant.
    config.c = QPoint(roundHalfEven(2 * std::cos(config.theta)),
                      roundHalfEven(2 * std::sin(config.theta)));
    return config;
}

// The arm from A to O is (-xA, -yA), so the usual x·Fy - y·Fx turns into this form. With A = (-7,
// 5) and F = (16, 12) the moment is 5·16 + 7·12 = 164.
qint32 pr2Answer(const Pr2Config& config)
{
    return config.a.y() * config.fx - config.a.x() * config.fy;
}

// F, BO and AB must stay the first three numbers and in this order, as narrowPr2 reads them back
// by position.
QStringList pr2Statement(const Pr2Config& config)
{
    return {
        QStringLiteral(
            "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f2\\froman\\fprq2\\fcharset2 "
            "Symbol;}}"),
        QStringLiteral("\\fs20 Найти момент силы {F=") + QString::number(config.force) +
            QStringLiteral("} относительно точки A. Даны размеры:  BO="),
        QString::number(config.bo) + QStringLiteral(",  AB=") + QString::number(config.ab) +
            QStringLiteral(".  Сила дана в ньютонах, размеры - в метрах."),
        QStringLiteral("\\par sin{\\f2\\fs20 a}=0.6,\\par cos{\\f2\\fs20 a}=0.8"),
        QStringLiteral("}"),
    };
}

QString pr2Solution(qint32 moment)
{
    return QStringLiteral(" M= ") + QString::number(moment);
}

WorkedSolution pr2WorkedSolution(const Pr2Config& config)
{
    WorkedSolution w(QStringLiteral(
        "Момент силы относительно точки на плоскости: M<sub>A</sub>(<b>F</b>) = "
        "x<sub>AO</sub>F<sub>y</sub> − y<sub>AO</sub>F<sub>x</sub>, где x<sub>AO</sub>, "
        "y<sub>AO</sub> — координаты точки приложения силы O относительно точки A. Ось x "
        "направлена вправо, ось y вверх; момент против часовой стрелки положителен."));
    const DirectionLayout& dir = Directions[config.direction];
    // The typographic minus goes into the displayed formulas; the numeric expressions below use
    // the ASCII hyphen.
    const QString sign = QStringLiteral("−");
    // The sign is written in front of the magnitude, so direction 2 with F = 20 shows "-20*0.8"
    // beside the stored Fx = -16.
    w.step(QStringLiteral("Проекции силы (по рисунку сила направлена %1 и %2):")
               .arg(dir.fxSign > 0 ? QStringLiteral("вправо") : QStringLiteral("влево"),
                    dir.fySign > 0 ? QStringLiteral("вверх") : QStringLiteral("вниз")),
           QStringLiteral("F<sub>x</sub> = %1F·cos α").arg(dir.fxSign > 0 ? QString() : sign),
           QStringLiteral("%1%2*0.8")
               .arg(dir.fxSign > 0 ? QString() : QStringLiteral("-"))
               .arg(config.force),
           config.fx, QStringLiteral("Н"));
    w.step(QString(),
           QStringLiteral("F<sub>y</sub> = %1F·sin α").arg(dir.fySign > 0 ? QString() : sign),
           QStringLiteral("%1%2*0.6")
               .arg(dir.fySign > 0 ? QString() : QStringLiteral("-"))
               .arg(config.force),
           config.fy, QStringLiteral("Н"));
    // O is the origin of the configuration's points.
    const qint32 x = config.o.x() - config.a.x();
    const qint32 y = config.o.y() - config.a.y();
    // Distances are given without sign, and the words for right or left and above or below carry
    // it. For A = (-7, 5) that is 7 m to the right and 5 m below.
    w.say(QStringLiteral("По рисунку (BO = %1&nbsp;м, AB = %2&nbsp;м) точка O лежит относительно A "
                         "на %3&nbsp;м %4 и на %5&nbsp;м %6. Начало осей — в точке O: "
                         "x<sub>O</sub> = y<sub>O</sub> = 0; x<sub>A</sub>, y<sub>A</sub> — "
                         "координаты точки A.")
              .arg(config.bo)
              .arg(config.ab)
              .arg(std::abs(x))
              .arg(x >= 0 ? QStringLiteral("правее") : QStringLiteral("левее"))
              .arg(std::abs(y))
              .arg(y >= 0 ? QStringLiteral("выше") : QStringLiteral("ниже")));
    w.step(QString(), QStringLiteral("x<sub>AO</sub> = x<sub>O</sub> − x<sub>A</sub>"),
           QStringLiteral("0-%1").arg(term(config.a.x())), x, QStringLiteral("м"));
    w.step(QString(), QStringLiteral("y<sub>AO</sub> = y<sub>O</sub> − y<sub>A</sub>"),
           QStringLiteral("0-%1").arg(term(config.a.y())), y, QStringLiteral("м"));
    // The same function that gives the problem's answer. The expression shown beside it is written
    // from A's side: with x = 7 and y = -5 it is 7·12 - (-5)·16 = 164 again.
    const qint32 moment = pr2Answer(config);
    w.step(
        QStringLiteral("Момент силы относительно A:"),
        QStringLiteral("M<sub>A</sub> = x<sub>AO</sub>F<sub>y</sub> − y<sub>AO</sub>F<sub>x</sub>"),
        QStringLiteral("%1*%2-%3*%4").arg(term(x), term(config.fy), term(y), term(config.fx)),
        moment, QStringLiteral("Н·м"));
    w.answer(QStringLiteral("M<sub>A</sub>"), moment, QStringLiteral("Н·м"));
    return w;
}

void drawPr2(const Pr2Config& config, Canvas& c)
{
    // Nodes O, B, A, C in decimetres, y flipped to the screen's downward direction.
    const std::array<QPoint, 4> points{config.o, config.b, config.a, config.c};
    // Nodes count from 1 while the array counts from 0: node 1 is O, 2 is B, 3 is A and 4 is C.
    FigureNodes nodes;
    for (quint8 i = 1; i <= 4; ++i) {
        nodes.x[i] = 10 * points[i - 1].x();
        nodes.y[i] = -10 * points[i - 1].y();
    }
    // C is fitted together with the rod so that the force gets room too. The scale and the screen
    // positions are read after this call, so it has to come first.
    fitNodes(nodes, 4, c.width() - 150, c.height() - 150);
    // Pixels per metre.
    const int k = roundHalfEven(10 * nodes.scale);
    const QPoint o(nodes.x[1], nodes.y[1]);
    const DirectionLayout& dir = Directions[config.direction];

    // drawArrow gives the pen its colour back and leaves it 1 px wide, so the dotted
    // reference line really shows dotted.
    drawArrow(o.x(), o.y(), 2 * k, config.theta, c);
    c.pen.style = PenStyle::Dotted;
    // As long as the arrow, 2 m, and on the side the force leans to, so that the two enclose
    // alpha.
    drawSegment(o.x(), o.y(), o.x() + dir.referenceSide * 2 * k, o.y(), c);
    // The arc and the rod are drawn with the same pen, so it must be solid again before them.
    c.pen.style = PenStyle::Solid;

    // "a" in the Symbol face reads as alpha.
    c.font.face = QStringLiteral("Symbol");
    c.font.size = 14;
    c.textOut(o.x() + dir.alphaLabel.x(), o.y() + dir.alphaLabel.y(), QStringLiteral("a"));
    // Back from Symbol before the next letter, which would otherwise show as a Greek one.
    c.font.face = QStringLiteral("Times");
    c.font.size = 20;
    c.textOut(nodes.x[4] + dir.forceLabel.x(), nodes.y[4] + dir.forceLabel.y(),
              QStringLiteral("F"));

    // A circle of radius 40 pixels about O. The radius does not follow the scale, and the label
    // offsets in the table are fixed pixels to suit.
    c.arc(o.x() - 40, o.y() - 40, o.x() + 40, o.y() + 40, o.x() + dir.arcStart.x(),
          o.y() + dir.arcStart.y(), o.x() + dir.arcEnd.x(), o.y() + dir.arcEnd.y());

    c.pen.width = 3;
    drawBar(nodes, 1, 2, c);
    drawBar(nodes, 2, 3, c);
    drawJoint(nodes, 3, 5, c);

    c.font.face = QStringLiteral("Times");
    c.font.size = 18;
    c.textOut(nodes.x[3] + 10, nodes.y[3] + 4, QStringLiteral("A"));
    // In direction 1 the force leaves O up and to the right, where the letter would otherwise
    // stand, so the letter moves to the lower left.
    if (config.direction == 1)
        c.textOut(o.x() - 30, o.y() + 3, QStringLiteral("O"));
    else
        c.textOut(o.x() + 10, o.y() - 35, QStringLiteral("O"));
    c.textOut(nodes.x[2] - 30, nodes.y[2] + 4, QStringLiteral("B"));

    // O's joint comes last, with a thin outline, on top of the ends of the arrow and the first
    // bar.
    c.pen.width = 1;
    drawJoint(nodes, 1, 5, c);
}

// The statement read backwards: the rows whose statement shows these numbers.
// F = 10 c5, BO = c6 + 4, AB = BO + c7
void narrowPr2(const StatementNumbers& s, ParamNarrowing& n)
{
    // Numbers 20, 5, 7 lead to columns 5, 6, 7 = 2, 1, 2. The signs, layout and direction are not
    // in the text, so columns 1 to 4 stay open.
    if (s.need(3, n)) {
        n.pinQuotient(5, s.e[0], 10);
        n.pin(6, s.e[1] - 4);
        n.pin(7, s.e[2] - s.e[1]);
    }
}

std::unique_ptr<Problem> makePr2(const ParamRow& params)
{
    // Template arguments bind the functions at compile time; pr2Solution takes the moment that
    // pr2Answer returns, the others the configuration.
    return makeConfiguredProblem<configurePr2, pr2Answer, pr2Statement, pr2Solution,
                                 pr2WorkedSolution, drawPr2>(params);
}

} // namespace mech
