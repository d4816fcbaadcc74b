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
constexpr std::array<int, 6> LoadMultipliers{0, 6, 4, 8, 9, 24};

} // namespace

Pr8Config configurePr8(const ParamRow& params)
{
    Q_ASSERT(params[4] >= 1 && params[4] <= 5);
    Pr8Config config;
    config.load = 3 * params[1];
    config.bar = AskedBars[params[4]];
    // P = m n is at most 96 kN and is kept in a byte.
    config.extra = static_cast<quint8>(LoadMultipliers[params[4]] * params[2]);
    config.place = params[5];
    return config;
}

qint32 pr8Answer(const Pr8Config& config)
{
    // Panel width a, rise per panel b; the inclined bars are sqrt(a^2 + b^2) = 5 m long.
    const double a = 4;
    const double b = 3;
    const double f = config.load;
    const double p1 = config.p1();
    const double p2 = config.p2();
    const double p3 = config.p3();
    const double diagonal = std::sqrt(a * a + b * b);
    // Each force from the moments, about the point where the other two cut bars meet, of the
    // loads on the cut-off left part (tension positive):
    switch (config.bar) {
    case 1: // section 2-3, 2-6, 5-6; moments about node 6
        return -roundHalfEven((2 * a * f + a * p1 - b * p3) / (2 * b));
    case 3: // same section; moments about node 2
        return roundHalfEven(diagonal * (a * f + b * p3) / (a * b));
    case 4: // section 2-3, 3-6, 6-7; moments about node 1, where 2-3 and 6-7 meet
        return roundHalfEven((b * p3 - a * p1) / (2 * a));
    case 5: // section 3-4, 3-7, 6-7; moments about node 7
        return -roundHalfEven((3 * a * f + 2 * a * p1 + a * p2 - 2 * b * p3) / (3 * b));
    case 7: // same section; moments about node 3
        return roundHalfEven(diagonal * (2 * a * f + a * p1 + b * p3) / (2 * a * b));
    }
    return 0;
}

QStringList pr8Statement(const Pr8Config& config)
{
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
    const qint64 bar = indexIn(AskedBars, askedBar(s.text));
    if (s.need(2, n)) {
        n.pin(4, bar);
        n.pinQuotient(1, s.e[0], 3);
        n.pinQuotient(2, s.e[1], bar >= 1 ? LoadMultipliers[bar] : 0);
    }
}

std::unique_ptr<Problem> makePr8(const ParamRow& params)
{
    return std::make_unique<
        ConfiguredProblem<Pr8Config, configurePr8, pr8Answer, drawPr8, pr8Statement, pr8Solution>>(
        params);
}

} // namespace mech
