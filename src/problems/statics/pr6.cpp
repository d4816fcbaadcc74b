// SPDX-License-Identifier: GPL-3.0-or-later
#include "pr6.h"

#include "problems/narrowing.h"

#include "drawing/figurekit.h"
#include "platform/rounding.h"

#include <array>
#include <cmath>

namespace mech {

namespace {

// Column 3 picks the asked bar among those that the sections answer directly.
constexpr std::array<int, 6> AskedBars{0, 3, 4, 6, 7, 8};

} // namespace

Pr6Config configurePr6(const ParamRow& params)
{
    Q_ASSERT(params[3] >= 1 && params[3] <= 5);
    Pr6Config config;
    config.leftDiagonal = params[1];
    config.rightDiagonal = params[2];
    config.bar = AskedBars[params[3]];
    if (params[5] == 2) {
        config.a = 3;
        config.b = 4;
    }
    // F = 2 b n is at most 160 kN and is kept in a byte.
    config.load = static_cast<quint8>(2 * config.b * params[4]);
    config.layout = params[6];
    return config;
}

qint32 pr6Answer(const Pr6Config& config)
{
    const int a = config.a;
    const int b = config.b;
    const int f = config.load;
    const double sinAlpha = b / std::sqrt(double(a * a + b * b));
    // With the roller under node 6 and F at node 5 the reactions are F/2 at nodes 4 and 6.
    // A section through a panel cuts its two chords and its diagonal. Moments about the top
    // node where the top chord and the diagonal meet give the bottom chord: S = F a / (2 b), or
    // 0 when that node stands right above the support. The vertical balance of the cut-off end
    // gives the diagonal, |S| = F / (2 sin(alpha)), compressed when it rises towards the middle
    // and stretched when it falls towards it.
    const qint32 chord = roundHalfEven(f * a / (2.0 * b));
    const qint32 diagonal = roundHalfEven(f / (2 * sinAlpha));
    qint32 s3 = 0;
    qint32 s6 = diagonal;
    if (config.leftDiagonal == 1) {
        s3 = chord;
        s6 = -diagonal;
    }
    qint32 s4 = 0;
    qint32 s8 = diagonal;
    if (config.rightDiagonal == 2) {
        s4 = chord;
        s8 = -diagonal;
    }
    // Node 5 carries F; the middle vertical takes what the diagonals meeting there do not.
    qint32 s7 = 0;
    if (config.leftDiagonal == config.rightDiagonal)
        s7 = roundHalfEven(f * 0.5);
    if (config.leftDiagonal == 1 && config.rightDiagonal == 2)
        s7 = f;
    qint32 force = 0;
    switch (config.bar) {
    case 3:
        force = s3;
        break;
    case 4:
        force = s4;
        break;
    case 6:
        force = s6;
        break;
    case 7:
        force = s7;
        break;
    case 8:
        force = s8;
        break;
    }
    // With the roller under node 5 and F at node 6 the external forces at nodes 4, 5 and 6
    // are -2 times those of the other layout (F down, 2F up, F down), and so is every bar force.
    const qint32 factor = config.layout == 1 ? -2 : 1;
    return force * factor;
}

QStringList pr6Statement(const Pr6Config& config)
{
    return {
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\fnil MS Times New "
                       "Roman;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"),
        QStringLiteral("\\fs20 Найти усилие (в кН)\\par в стержне {\\cf1 ") +
            QString::number(config.bar) + QStringLiteral("}."),
        QStringLiteral("\\par {\\cf2 F} =") + QString::number(config.load) +
            QStringLiteral(" {\\fs14 кН}."),
        QStringLiteral("}"),
    };
}

QString pr6Solution(qint32 answer)
{
    return QStringLiteral(" S = ") + QString::number(answer);
}

void drawPr6(const Pr6Config& config, Canvas& c)
{
    // Fixed pixels: 15 b pixels per metre, so both panels are 180 px wide whatever a and b.
    const int s = 15 * config.b;
    const int w = config.a * s;
    const int h = config.b * s;
    const int top = 120;
    const int bottom = top + h;
    FigureNodes nodes;
    for (int i = 1; i <= 3; ++i) {
        nodes.x[i] = nodes.x[i + 3] = 80 + (i - 1) * w;
        nodes.y[i] = top;
        nodes.y[i + 3] = bottom;
    }

    c.pen.color = Qt::black;
    c.pen.width = 2;
    drawBar(nodes, 1, 2, c);
    drawBar(nodes, 2, 3, c);
    drawBar(nodes, 4, 5, c);
    drawBar(nodes, 5, 6, c);
    drawBar(nodes, 1, 4, c);
    drawBar(nodes, 2, 5, c);
    drawBar(nodes, 3, 6, c);
    if (config.leftDiagonal == 1)
        drawBar(nodes, 2, 4, c);
    else
        drawBar(nodes, 1, 5, c);
    if (config.rightDiagonal == 1)
        drawBar(nodes, 3, 5, c);
    else
        drawBar(nodes, 2, 6, c);
    for (quint8 i = 1; i <= 6; ++i)
        drawJoint(nodes, i, 3, c);

    const quint8 load = config.loadNode();
    drawArrow(nodes.x[load], nodes.y[load], 60, -M_PI / 2, c);
    drawPinSupport(nodes, 4, c);
    drawRollerSupport(nodes, config.rollerNode(), c);

    // The load's letter in the paint box's own face.
    c.font.color = Qt::blue;
    c.font.size = 18;
    c.textOut(nodes.x[load] + 9, nodes.y[load] + 44, QStringLiteral("F"));

    c.font.face = QStringLiteral("Times");
    c.font.size = 10;
    c.font.color = Qt::blue;
    for (int i = 1; i <= 2; ++i)
        c.textOut(nodes.x[i] + w / 2, top - 23, QString::number(i));
    // Only the asked bar's number is red.
    const auto markAsked = [&](int bar) {
        c.font.color = bar == config.bar ? QColor(Qt::red) : QColor(Qt::blue);
    };
    for (int i = 1; i <= 2; ++i) {
        markAsked(i + 2);
        c.textOut(nodes.x[i + 3] + w / 2, bottom + 2, QString::number(i + 2));
    }
    for (int j = 1; j <= 5; ++j) {
        markAsked(j + 4);
        c.textOut(80 + 3 + (w / 2) * (j - 1), top + h / 2 - 18 * (config.leftDiagonal - 1),
                  QString::number(j + 4));
    }

    c.pen.width = 1;
    c.pen.color = Qt::black;
    c.font.face = QStringLiteral("Arial");
    c.font.size = 14;
    c.font.color = Qt::black;
    for (int i = 1; i <= 2; ++i)
        c.textOut(nodes.x[i + 3] + w / 2 - 9, bottom + 85, QString::number(w / s));
    drawSegment(80, bottom + 105, 80, bottom + 115, c);
    drawSegment(80, bottom + 110, 440, bottom + 110, c);
    drawSegment(440, bottom + 105, 440, bottom + 115, c);
    drawSegment(260, bottom + 105, 260, bottom + 115, c);
    c.textOut(440 + 55, top + h / 2, QString::number(h / s));
    drawSegment(440 + 45, bottom, 440 + 55, bottom, c);
    drawSegment(440 + 50, top, 440 + 50, bottom, c);
    drawSegment(440 + 45, top, 440 + 55, top, c);
}

// The statement read backwards: the rows whose statement shows these numbers.
// bar from c3, F = 2 b c4 with b = 4 when c5 = 2, else 3
void narrowPr6(const StatementNumbers& s, ParamNarrowing& n)
{
    if (s.need(1, n)) {
        n.pin(3, indexIn(AskedBars, askedBar(s.text)));
        const qint64 f = s.e[0];
        n.keepIf(4, [&](quint8 k) { return f == 6 * k || f == 8 * k; });
    }
}

std::unique_ptr<Problem> makePr6(const ParamRow& params)
{
    return std::make_unique<
        ConfiguredProblem<Pr6Config, configurePr6, pr6Answer, drawPr6, pr6Statement, pr6Solution>>(
        params);
}

} // namespace mech
