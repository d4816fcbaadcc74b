// SPDX-License-Identifier: GPL-3.0-or-later
#include "pr8a.h"

#include "problems/narrowing.h"

#include "drawing/figurekit.h"
#include "platform/rounding.h"

#include <array>
#include <cmath>

namespace mech {

namespace {

// Column 4 picks the asked bar; P = m n with m chosen for that bar so that its force is whole.
constexpr std::array<int, 6> AskedBars{0, 1, 3, 4, 5, 7};
// Shares its index with AskedBars, so the two tables must change together; slot 0 is filler
// because column 4 counts from 1. Example: column value 5 means bar 7 and m = 24, so P = 24 n at
// node 2, with an arm of 4 m about node 3, adds 4·24 n / 4.8 = 20 n to the force, a whole number.
constexpr std::array<int, 6> LoadMultipliers{0, 6, 4, 8, 9, 24};

} // namespace

Pr8Config configurePr8(const ParamRow& params)
{
    // Column 4 indexes both tables below, so it has to lie in 1 to 5; 0 would select the filler
    // entries.
    Q_ASSERT(params[4] >= 1 && params[4] <= 5);
    Pr8Config config;
    config.load = 3 * params[1];
    config.bar = AskedBars[params[4]];
    // P = m n is at most 96 kN and is kept in a byte.
    config.extra = static_cast<quint8>(LoadMultipliers[params[4]] * params[2]);
    // 1 puts P at node 2 and 2 puts it at node 3, both downward; the figure draws any other value
    // as a push to the left at node 5.
    config.place = params[5];
    return config;
}

namespace {

// Node positions in metres, x to the right and y up from node 1: panels a = 4 m wide, the
// upper chord rising b = 3 m per panel, so the inclined bars are 5 m long.
constexpr std::array<std::array<int, 2>, 8> NodeAt{
    {{0, 0}, {0, 0}, {4, 0}, {8, 0}, {12, 0}, {4, 3}, {8, 6}, {12, 9}}};

// Per asked bar (1, 3, 4, 5, 7): its ends (its tension pulls the first towards the second), the
// moment point (where the other two cut bars meet), the cut bars and the last node of the
// bottom chord left of the section.
struct SectionLayout
{
    // Key that sectionOf searches by; it is the bar number shown in the figure, not the value of
    // column 4.
    int bar;
    int from, to;
    int momentNode;
    // Shown to the reader only, never used in the calculation. The dashes are not ASCII, so the
    // text has to be decoded as UTF-8 when it goes into a QString.
    const char* cut;
    int lastBottomNode;
};
// The moment point may lie outside the cut bars themselves: for bar 4 the lines of 2–3 (y = 0) and
// 6–7 (y = 3x/4) meet only when extended back to node 1. For bar 5 the bars 3–7 and 6–7 simply
// share node 7. A changed row must keep its moment point on the lines of both other cut bars, or
// their forces would enter the equation.
constexpr std::array<SectionLayout, 5> Sections{{
    {1, 2, 3, 6, "2–3, 2–6, 5–6", 2},
    {3, 5, 6, 2, "2–3, 2–6, 5–6", 2},
    {4, 6, 3, 1, "2–3, 3–6, 6–7", 2},
    {5, 3, 4, 7, "3–4, 3–7, 6–7", 3},
    {7, 6, 7, 3, "3–4, 3–7, 6–7", 3},
}};

const SectionLayout& sectionOf(int bar)
{
    for (const SectionLayout& s : Sections)
        if (s.bar == bar)
            return s;
    // Reached only for a bar outside the table, which then gets the section of bar 1; the bars
    // configurePr8 assigns for column values 1 to 5 all have a row.
    return Sections[0];
}

} // namespace

// Takes moments of the left part about the point where the other two cut bars meet, so a single
// unknown remains. The moments of the loads are summed first, then the moment of a unit tension in
// the asked bar, and the force is the ratio that brings the total to zero. The individual load
// moments are kept for the worked solution.
Pr8Section pr8Section(const Pr8Config& config)
{
    const SectionLayout& layout = sectionOf(config.bar);
    Pr8Section section;
    section.momentNode = layout.momentNode;
    section.cutFrom = layout.from;
    section.cutTo = layout.to;
    const auto& o = NodeAt[layout.momentNode];
    // The loads left of the section: F at node 1, P at node 2 or 3 downward, or at node 5 to
    // the left; node 5 lies left of every section, node 3 only of the sections right of it.
    const auto add = [&](char letter, int node, double fx, double fy) {
        // P is offered at three nodes below, and a position that carries no load must not show up
        // as a step of the worked solution.
        if (fx == 0 && fy == 0)
            return;
        // The test covers the bottom nodes 1 to 4 only, so node 5 passes whatever the section.
        // With P at node 3 and bar 1 asked, 3 > 2 drops P: it acts on the right part and has no
        // influence on this force.
        if (node <= 4 && node > layout.lastBottomNode)
            return;
        Pr8LoadMoment m{
            letter, node, fx, fy, double(NodeAt[node][0] - o[0]), double(NodeAt[node][1] - o[1]),
            0};
        // Counterclockwise is positive. Example: bar 1, moment point node 6 at (8; 6), F = 12 down
        // at node 1: dx = -8, dy = -6, fy = -12, so the moment is (-8)(-12) - (-6)·0 = 96 kN·m.
        m.moment = m.dx * m.fy - m.dy * m.fx;
        section.loadMoment += m.moment;
        section.loads.append(m);
    };
    add('F', 1, 0, -config.load);
    add('P', 2, 0, -config.p1());
    add('P', 3, 0, -config.p2());
    add('P', 5, -config.p3(), 0);
    // A unit tension pulls node `from` towards node `to`.
    const auto& from = NodeAt[layout.from];
    const auto& to = NodeAt[layout.to];
    const double length = std::hypot(to[0] - from[0], to[1] - from[1]);
    const double ux = (to[0] - from[0]) / length;
    const double uy = (to[1] - from[1]) / length;
    // The lever arm of the asked force with its sign, in metres. For bar 3, from node 5 to node 6
    // about node 2, the offset is (0; 3) and the direction (0.8; 0.6), giving 0·0.6 - 3·0.8 =
    // -2.4.
    section.unitMoment = (from[0] - o[0]) * uy - (from[1] - o[1]) * ux;
    // Solves loadMoment + force · unitMoment = 0. The divisor is 6, -2.4, -8, 9 or -4.8 for bars
    // 1, 3, 4, 5 and 7, never zero, because no moment point lies on the line of its asked bar. A
    // negative result means compression.
    section.force = -section.loadMoment / section.unitMoment;
    return section;
}

qint32 pr8Answer(const Pr8Section& section)
{
    // The load multipliers make the exact force whole, but the inclined bars bring in factors such
    // as 0.8 that binary floating point cannot hold exactly; rounding removes that residue.
    return roundHalfEven(section.force);
}

qint32 pr8Answer(const Pr8Config& config)
{
    return pr8Answer(pr8Section(config));
}

Pr8Evaluation evaluatePr8(const ParamRow& params)
{
    // The order matters: the section needs the finished configuration, and the answer is taken
    // from the same section that the worked solution later prints.
    Pr8Evaluation e;
    e.config = configurePr8(params);
    e.section = pr8Section(e.config);
    e.answer = pr8Answer(e.section);
    return e;
}

// Repeats the calculation of pr8Section as text: one step per stored load moment, then the arm h,
// the moment equation and the force. The results come from the section passed in, so it must have
// been computed from this same configuration.
WorkedSolution pr8WorkedSolution(const Pr8Config& config, const Pr8Section& s)
{
    const SectionLayout& layout = sectionOf(config.bar);
    WorkedSolution w(QStringLiteral(
        "Метод сечений (Риттера): рассекаем ферму через три стержня, среди них искомый, и "
        "составляем уравнение моментов для левой (свободной) части относительно точки Риттера — "
        "точки пересечения двух других рассечённых стержней, так что в уравнение входит одно "
        "искомое усилие. Растяжение положительно; моменты против часовой стрелки "
        "положительны; начало координат в узле 1, панели по 4&nbsp;м, подъём пояса 3&nbsp;м на "
        "панель."));
    w.say(QStringLiteral("Сечение через стержни %1 (стержень %2 соединяет узлы %3 и %4). На "
                         "левую часть действуют только нагрузки; реакции опор в неё не входят. "
                         "Точка Риттера — узел %5 (%6; %7).")
              .arg(QString::fromUtf8(layout.cut))
              .arg(config.bar)
              .arg(layout.from)
              .arg(layout.to)
              .arg(layout.momentNode)
              .arg(NodeAt[layout.momentNode][0])
              .arg(NodeAt[layout.momentNode][1]));
    // Both lists grow together in the loop, so the symbolic sum and the numeric sum in the final
    // equation have their terms in the same order.
    QStringList names, numbers;
    for (const Pr8LoadMoment& m : s.loads) {
        const QString name = QStringLiteral("M(%1)").arg(QLatin1Char(m.letter));
        // A stored load has exactly one nonzero component, so this one test picks the magnitude,
        // the direction word and the arm to name.
        const bool vertical = m.fx == 0;
        w.step(QStringLiteral("Сила %1 = %2&nbsp;кН в узле %3, %4; плечо по %5 (Δx, Δy — "
                              "координаты узла %3 относительно точки Риттера, F<sub>x</sub>, "
                              "F<sub>y</sub> — проекции силы):")
                   .arg(QLatin1Char(m.letter))
                   .arg(qAbs(vertical ? m.fy : m.fx))
                   .arg(m.node)
                   .arg(vertical ? QStringLiteral("вниз") : QStringLiteral("влево"))
                   .arg(vertical ? QStringLiteral("горизонтали") : QStringLiteral("вертикали")),
               name + QStringLiteral(" = Δx·F<sub>y</sub> − Δy·F<sub>x</sub>"),
               QStringLiteral("%1*%2-%3*%4").arg(term(m.dx), term(m.fy), term(m.dy), term(m.fx)),
               m.moment, QStringLiteral("кН·м"));
        names << name;
        numbers << term(m.moment);
    }
    const auto& from = NodeAt[layout.from];
    const auto& to = NodeAt[layout.to];
    const auto& o = NodeAt[layout.momentNode];
    const int lx = to[0] - from[0];
    const int ly = to[1] - from[1];
    // The inclined asked bars span 4 m by 3 m, hence 5. In the others one difference is zero, so
    // the absolute sum is the length: bar 4 has lx = 0 and ly = -6, giving 6.
    const QString length =
        lx != 0 && ly != 0 ? QStringLiteral("5") : QString::number(qAbs(lx + ly));
    w.step(QStringLiteral("Усилие S<sub>%1</sub> приложено к узлу %2 и направлено к узлу %3 "
                          "(единичное растяжение даёт момент h; Δx, Δy — координаты узла %2 "
                          "относительно точки Риттера, e<sub>x</sub>, e<sub>y</sub> — проекции "
                          "единичного вектора от узла %2 к узлу %3):")
               .arg(config.bar)
               .arg(layout.from)
               .arg(layout.to),
           QStringLiteral("h = Δx·e<sub>y</sub> − Δy·e<sub>x</sub>"),
           QStringLiteral("%1*%2/%3-%4*%5/%3")
               .arg(term(from[0] - o[0]), term(ly), length, term(from[1] - o[1]), term(lx)),
           s.unitMoment, QStringLiteral("м"));
    w.step(QStringLiteral("Уравнение моментов: ΣM<sub>%1</sub> = %2 + S<sub>%3</sub>·h = 0,")
               .arg(layout.momentNode)
               .arg(names.join(QStringLiteral(" + ")))
               .arg(config.bar),
           QStringLiteral("S<sub>%1</sub> = −(%2) / h")
               .arg(config.bar)
               .arg(names.join(QStringLiteral(" + "))),
           QStringLiteral("-(%1)/%2").arg(numbers.join(QLatin1Char('+')), term(s.unitMoment)),
           s.force, QStringLiteral("кН"));
    // Rounded the same way as in pr8Answer, so the final line agrees with the answer of the
    // problem.
    w.answer(QStringLiteral("S<sub>%1</sub>").arg(config.bar), roundHalfEven(s.force),
             QStringLiteral("кН"));
    return w;
}

QStringList pr8Statement(const Pr8Config& config)
{
    // The pieces form a single RTF document: the first opens the outer group and the last closes
    // it, so none can be dropped or moved alone. \cf1 and \cf2 refer to the red and blue of the
    // colour table, matching the red number of the asked bar and the blue load letters in the
    // figure.
    return {
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\fnil MS Times New "
                       "Roman;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"),
        QStringLiteral("\\fs20 Найти усилие (в кН)\\par в стержне {\\cf1 ") +
            QString::number(config.bar) + QStringLiteral("}."),
        QStringLiteral("\\par {\\cf2 F} =") + QString::number(config.load) +
            QStringLiteral(" {\\fs14 кН},"),
        QStringLiteral("\\par {\\cf2 P} =") + QString::number(config.extra) +
            QStringLiteral(" {\\fs14 кН}."),
        QStringLiteral("}"),
    };
}

QString pr8Solution(qint32 answer)
{
    return QStringLiteral(" S = ") + QString::number(answer);
}

void drawPr8(const Pr8Config& config, Canvas& c)
{
    // Bottom chord at y = 300, 120 px (4 m) apart; the upper chord rises 90 px (3 m) a panel.
    const std::array<QPoint, 9> points{QPoint(),   {80, 300},  {200, 300}, {320, 300}, {440, 300},
                                       {200, 210}, {320, 120}, {440, 30},  {475, 30}};
    // The pixel positions follow NodeAt at 30 px per metre, x = 80 + 30X and y = 300 - 30Y: node 6
    // at (8; 6) lands on (320, 120). Node 8 exists only here, as the far end of the short link
    // from node 7 to its support. A change of geometry has to be made in both tables.
    FigureNodes nodes;
    for (int i = 1; i <= 8; ++i) {
        nodes.x[i] = points[i].x();
        nodes.y[i] = points[i].y();
    }

    c.pen.color = Qt::black;
    c.pen.width = 2;
    drawBar(nodes, 7, 8, c);
    drawBar(nodes, 1, 2, c);
    drawBar(nodes, 2, 3, c);
    drawBar(nodes, 3, 4, c);
    drawBar(nodes, 2, 5, c);
    drawBar(nodes, 3, 6, c);
    drawBar(nodes, 4, 7, c);
    drawBar(nodes, 2, 6, c);
    drawBar(nodes, 3, 7, c);
    drawBar(nodes, 5, 6, c);
    drawBar(nodes, 6, 7, c);
    drawBar(nodes, 1, 5, c);
    for (quint8 i = 1; i <= 8; ++i)
        drawJoint(nodes, i, 3, c);

    drawArrow(nodes.x[1], nodes.y[1], 60, -M_PI / 2, c);
    QPoint letterP;
    // Has to agree with the loads pr8Section adds: down at node 2, down at node 3, or left at node
    // 5.
    switch (config.place) {
    case 1:
        drawArrow(nodes.x[2], nodes.y[2], 70, -M_PI / 2, c);
        letterP = QPoint(nodes.x[2] + 9, nodes.y[2] + 44);
        break;
    case 2:
        drawArrow(nodes.x[3], nodes.y[3], 70, -M_PI / 2, c);
        letterP = QPoint(nodes.x[3] + 9, nodes.y[3] + 44);
        break;
    default:
        drawArrow(nodes.x[5], nodes.y[5], 80, -M_PI, c);
        letterP = QPoint(nodes.x[5] - 99, nodes.y[5] - 40);
        break;
    }
    drawPinSupport(nodes, 8, c);
    drawPinSupport(nodes, 4, c);

    // The load letters in the paint box's own face.
    c.font.color = Qt::blue;
    c.font.size = 18;
    c.textOut(nodes.x[1] + 9, nodes.y[1] + 44, QStringLiteral("F"));
    c.textOut(letterP.x(), letterP.y(), QStringLiteral("P"));

    // Bar numbers: the asked bar's in red, the others in green.
    c.font.face = QStringLiteral("Times");
    c.font.size = 12;
    // Sets the font colour on each call and leaves it set, so black has to be restored before the
    // dimension figures are written.
    const auto barNumber = [&](int bar, int x, int y) {
        c.font.color = bar == config.bar ? QColor(255, 0, 0) : QColor(0, 128, 0);
        c.textOut(x, y, QString::number(bar));
    };
    barNumber(1, 240, 276);
    barNumber(2, 240, 213);
    barNumber(3, 240, 150);
    barNumber(5, 360, 276);
    barNumber(6, 360, 168);
    barNumber(7, 360, 60);
    barNumber(4, 308, 160);

    c.pen.width = 1;
    c.pen.color = Qt::black;
    c.font.face = QStringLiteral("Arial");
    c.font.size = 14;
    c.font.color = Qt::black;
    for (int x : {131, 251, 371})
        c.textOut(x, 385, QStringLiteral("4"));
    // Height: three rises of 3 m.
    drawSegment(516, 30, 522, 30, c);
    drawSegment(516, 300, 522, 300, c);
    drawSegment(518, 300, 518, 30, c);
    c.textOut(500, 165, QStringLiteral("9"));
    drawSegment(80, 410, 440, 410, c);
    for (int i = 1; i <= 4; ++i)
        drawSegment(nodes.x[i], 415, nodes.x[i], 405, c);
}

// The statement read backwards: the rows whose statement shows these numbers.
// bar from c4, F = 3 c1, P = m c2 with m by c4
void narrowPr8(const StatementNumbers& s, ParamNarrowing& n)
{
    // Turns the bar number back into the value of column 4: bar 5 is found at index 4. Column 5
    // stays open, since the statement text does not say where P acts; only the figure does.
    const qint64 bar = indexIn(AskedBars, askedBar(s.text));
    if (s.need(2, n)) {
        n.pin(4, bar);
        n.pinQuotient(1, s.e[0], 3);
        // The divisor depends on the bar: with bar 5 and P = 36, column 2 is 36 / 9 = 4. An index
        // below 1 has no multiplier, so 0 is passed instead of reading the table.
        n.pinQuotient(2, s.e[1], bar >= 1 ? LoadMultipliers[bar] : 0);
    }
}

std::unique_ptr<Problem> makePr8(const ParamRow& params)
{
    // The row is evaluated into one Pr8Evaluation, and the other callbacks only read from it, so
    // answer, text and figure describe the same configuration. The lambdas capture nothing, which
    // lets the table be a compile-time constant.
    static constexpr ProblemUnit<Pr8Evaluation> unit{
        .evaluate = evaluatePr8,
        .answer = [](const Pr8Evaluation& e) { return e.answer; },
        .statement = [](const Pr8Evaluation& e) { return pr8Statement(e.config); },
        .solution = [](const Pr8Evaluation& e) { return pr8Solution(e.answer); },
        .worked = [](const Pr8Evaluation& e) { return pr8WorkedSolution(e.config, e.section); },
        .draw = [](const Pr8Evaluation& e, Canvas& c) { drawPr8(e.config, c); },
    };
    return makeUnitProblem(unit, params);
}

} // namespace mech
