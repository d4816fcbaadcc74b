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

Pr6Forces pr6Forces(const Pr6Config& config)
{
    const double a = config.a;
    const double b = config.b;
    const double f = config.load;
    Pr6Forces r;
    r.sinAlpha = b / std::sqrt(a * a + b * b);
    // Reactions from the moments about node 4 and the vertical balance. Roller under node 6,
    // F at node 5: F/2 up at nodes 4 and 6. Roller under node 5, F at node 6: the roller takes
    // 2F up (moments about 4: R·a = F·2a) and the hinge pulls F down.
    if (config.layout == 2) {
        r.n4 = f / 2;
        r.n5 = -f;
        r.n6 = f / 2;
    } else {
        r.n4 = -f;
        r.n5 = 2 * f;
        r.n6 = -f;
    }
    // A section through a panel cuts its two chords and its diagonal; the part outside the
    // section carries only the force at its bottom end node (4 or 6). Moments about the top
    // node where the top chord and the diagonal meet give the bottom chord: S = a N / b, or 0
    // when that node stands right above the end node. The vertical balance of the part gives
    // the diagonal: S = ∓N / sin(alpha), its sign by whether it rises towards the middle.
    if (config.leftDiagonal == 1) {
        r.s3 = a * r.n4 / b;
        r.s6 = -r.n4 / r.sinAlpha;
    } else {
        r.s6 = r.n4 / r.sinAlpha;
    }
    if (config.rightDiagonal == 2) {
        r.s4 = a * r.n6 / b;
        r.s8 = -r.n6 / r.sinAlpha;
    } else {
        r.s8 = r.n6 / r.sinAlpha;
    }
    // Node 5 cut out: its vertical balance with the diagonals that meet there.
    r.s7 = -r.n5;
    if (config.leftDiagonal == 2)
        r.s7 -= r.s6 * r.sinAlpha;
    if (config.rightDiagonal == 1)
        r.s7 -= r.s8 * r.sinAlpha;
    switch (config.bar) {
    case 3:
        r.asked = r.s3;
        break;
    case 4:
        r.asked = r.s4;
        break;
    case 6:
        r.asked = r.s6;
        break;
    case 7:
        r.asked = r.s7;
        break;
    case 8:
        r.asked = r.s8;
        break;
    }
    return r;
}

qint32 pr6Answer(const Pr6Forces& forces)
{
    return roundHalfEven(forces.asked);
}

qint32 pr6Answer(const Pr6Config& config)
{
    return pr6Answer(pr6Forces(config));
}

Pr6Evaluation evaluatePr6(const ParamRow& params)
{
    Pr6Evaluation e;
    e.config = configurePr6(params);
    e.forces = pr6Forces(e.config);
    e.answer = pr6Answer(e.forces);
    return e;
}

namespace {

// What the asked bar's equations use, and where the diagonals stand.
struct Pr6Uses
{
    int a, b, f;
    bool bar7;
    // Diagonals 1–5 (left, second kind) and 3–5 (right, first kind) meet node 5.
    bool leftAtNode5, rightAtNode5;
    // The diagonals' angle where a diagonal's force enters, the reaction at node 4 where the
    // left part is cut, the one at node 6 where the right part is cut and node 6 is held.
    bool leftCutUsed, rightCutUsed, angleUsed;
};

Pr6Uses pr6Uses(const Pr6Config& config)
{
    Pr6Uses u{};
    u.a = config.a;
    u.b = config.b;
    u.f = config.load;
    u.bar7 = config.bar == 7;
    u.leftAtNode5 = config.leftDiagonal == 2;
    u.rightAtNode5 = config.rightDiagonal == 1;
    u.leftCutUsed = config.bar == 3 || config.bar == 6 || (u.bar7 && u.leftAtNode5);
    u.rightCutUsed = config.bar == 4 || config.bar == 8 || (u.bar7 && u.rightAtNode5);
    u.angleUsed =
        config.bar == 6 || config.bar == 8 || (u.bar7 && (u.leftAtNode5 || u.rightAtNode5));
    return u;
}

QString pr6Method(const Pr6Uses& u)
{
    const bool bar7 = u.bar7;
    const bool leftAtNode5 = u.leftAtNode5;
    const bool rightAtNode5 = u.rightAtNode5;
    QString method;
    if (!bar7)
        method = QStringLiteral("Метод сечений (Риттера): разрезаем ферму через три стержня, среди "
                                "них искомый, и записываем условие равновесия отсечённой части, в "
                                "которое входит только искомое усилие. Растяжение положительно.");
    else if (!leftAtNode5 && !rightAtNode5)
        method = QStringLiteral("Метод вырезания узлов: в узле 5 сходятся нижний пояс и стержень "
                                "7, раскосы к нему не подходят; из равновесия узла 5 в проекции "
                                "на вертикаль находим усилие стержня 7. Растяжение "
                                "положительно.");
    else
        method = QStringLiteral("Метод вырезания узлов: в узле 5 сходятся нижний пояс, стержень 7 "
                                "и %1; из равновесия узла 5 в проекции на вертикаль находим "
                                "усилие стержня 7, %2 — методом сечений (Риттера). Растяжение "
                                "положительно.")
                     .arg(leftAtNode5 && rightAtNode5 ? QStringLiteral("раскосы 1–5 и 3–5")
                          : leftAtNode5               ? QStringLiteral("раскос 1–5")
                                                      : QStringLiteral("раскос 3–5"),
                          leftAtNode5 && rightAtNode5 ? QStringLiteral("усилия раскосов")
                                                      : QStringLiteral("усилие раскоса"));
    return method;
}

// The givens, the angle and the reactions the equations use.
void addPr6Reactions(WorkedSolution& w, const Pr6Config& config, const Pr6Forces& r,
                     const Pr6Uses& u)
{
    const int a = u.a;
    const int b = u.b;
    const int f = u.f;
    const bool bar7 = u.bar7;
    const bool leftCutUsed = u.leftCutUsed;
    const bool rightCutUsed = u.rightCutUsed;
    const bool angleUsed = u.angleUsed;
    w.say(QStringLiteral("Панель a = %1&nbsp;м, высота b = %2&nbsp;м; узлы 1, 2, 3 — верхний "
                         "пояс, 4, 5, 6 — нижний, шарнир под узлом 4, каток под узлом %3, "
                         "сила F = %4&nbsp;кН в узле %5.")
              .arg(a)
              .arg(b)
              .arg(config.rollerNode())
              .arg(f)
              .arg(config.loadNode()));
    if (angleUsed)
        w.step(QStringLiteral("Угол α раскоса с поясом:"),
               QStringLiteral("sin α = b / √(a<sup>2</sup> + b<sup>2</sup>)"),
               QStringLiteral("%1/sqrt(%2^2+%1^2)").arg(b).arg(a), r.sinAlpha);
    const QString reactionsText =
        QStringLiteral("Реакции опор из уравнения моментов относительно узла 4 и суммы "
                       "проекций на вертикаль (вверх положительно):");
    if (config.layout == 2) {
        // Node 6 holds the roller: R6 from the moments about node 4, then R4.
        if (rightCutUsed || leftCutUsed)
            w.step(reactionsText, QStringLiteral("R<sub>6</sub> = F·a / (2a)"),
                   QStringLiteral("%1*%2/(2*%2)").arg(f).arg(a), r.n6, QStringLiteral("кН"));
        if (leftCutUsed)
            w.step(QString(), QStringLiteral("R<sub>4</sub> = F − R<sub>6</sub>"),
                   QStringLiteral("%1-%2").arg(f).arg(term(r.n6)), r.n4, QStringLiteral("кН"));
    } else if (leftCutUsed || bar7) {
        // Node 5 holds the roller: its reaction is the force node 5 takes, R4 follows.
        w.step(reactionsText, QStringLiteral("R<sub>5</sub> = F·2a / a"),
               QStringLiteral("%1*2*%2/%2").arg(f).arg(a), r.n5, QStringLiteral("кН"));
        if (leftCutUsed)
            w.step(QString(), QStringLiteral("R<sub>4</sub> = F − R<sub>5</sub>"),
                   QStringLiteral("%1-%2").arg(f).arg(term(r.n5)), r.n4, QStringLiteral("кН"));
    }
}

// The sections whose equations give the asked bar (for bar 7, the diagonals at node 5).
// A section through the truss in words: the bars it cuts and the part kept, with the one
// force on that part (at its bottom end node).
QString pr6Section(const Pr6Config& config, bool left)
{
    const QString leftCut = config.leftDiagonal == 1 ? QStringLiteral("1, 3 и 6 (раскос 2–4)")
                                                     : QStringLiteral("1, 3 и 6 (раскос 1–5)");
    const QString rightCut = config.rightDiagonal == 1 ? QStringLiteral("2, 4 и 8 (раскос 3–5)")
                                                       : QStringLiteral("2, 4 и 8 (раскос 2–6)");
    return QStringLiteral("Сечение через стержни %1; рассматриваем %2 часть фермы, на неё "
                          "действует только %3.")
        .arg(left ? leftCut : rightCut, left ? QStringLiteral("левую") : QStringLiteral("правую"),
             left ? QStringLiteral("реакция R<sub>4</sub> в узле 4")
                  : (config.layout == 2 ? QStringLiteral("реакция R<sub>6</sub> в узле 6")
                                        : QStringLiteral("сила F в узле 6")));
}

// The diagonals' sections, for bar 8 and for bar 7 where its force comes from a diagonal's.
void addPr6DiagonalSections(WorkedSolution& w, const Pr6Config& config, const Pr6Forces& r,
                            bool bar7, const QString& n6)
{
    if (bar7 && config.rightDiagonal != 1 && config.leftDiagonal != 2)
        return;
    const auto section = [&](bool left) { return pr6Section(config, left); };
    if (config.rightDiagonal == 1 && (config.bar == 8 || bar7)) {
        w.say(section(false));
        w.step(QStringLiteral("Проекции на вертикаль (раскос 3–5 опускается от узла 3): "
                              "%1 − S<sub>8</sub> sin α = 0,")
                   .arg(n6),
               QStringLiteral("S<sub>8</sub> = %1 / sin α").arg(n6),
               QStringLiteral("%1/%2").arg(term(r.n6), term(r.sinAlpha)), r.s8,
               QStringLiteral("кН"));
    } else if (config.bar == 8) {
        w.say(section(false));
        w.step(QStringLiteral("Проекции на вертикаль (раскос 6–2 поднимается от узла 6): "
                              "%1 + S<sub>8</sub> sin α = 0,")
                   .arg(n6),
               QStringLiteral("S<sub>8</sub> = −%1 / sin α").arg(n6),
               QStringLiteral("-%1/%2").arg(term(r.n6), term(r.sinAlpha)), r.s8,
               QStringLiteral("кН"));
    }
    if (bar7 && config.leftDiagonal == 2) {
        w.say(section(true));
        w.step(QStringLiteral("Проекции на вертикаль (раскос 1–5 опускается от узла 1): "
                              "R<sub>4</sub> − S<sub>6</sub> sin α = 0,"),
               QStringLiteral("S<sub>6</sub> = R<sub>4</sub> / sin α"),
               QStringLiteral("%1/%2").arg(term(r.n4), term(r.sinAlpha)), r.s6,
               QStringLiteral("кН"));
    }
}

void addPr6Sections(WorkedSolution& w, const Pr6Config& config, const Pr6Forces& r,
                    const Pr6Uses& u)
{
    const int a = u.a;
    const int b = u.b;
    const int f = u.f;
    const bool bar7 = u.bar7;
    const auto section = [&](bool left) { return pr6Section(config, left); };
    const QString n4 = QStringLiteral("R<sub>4</sub>");
    const QString n6 =
        config.layout == 2 ? QStringLiteral("R<sub>6</sub>") : QStringLiteral("N<sub>6</sub>");
    if (config.layout == 1 &&
        (config.bar == 4 || config.bar == 8 || (bar7 && config.rightDiagonal == 1)))
        w.step(QStringLiteral("Сила в узле 6 вверх положительно:"),
               QStringLiteral("N<sub>6</sub> = −F"), QStringLiteral("-%1").arg(f), r.n6,
               QStringLiteral("кН"));
    switch (config.bar) {
    case 3:
        w.say(section(true));
        if (config.leftDiagonal == 1)
            w.step(QStringLiteral("Моменты относительно узла 2 (там пересекаются стержни 1 и 6): "
                                  "S<sub>3</sub>·b − R<sub>4</sub>·a = 0,"),
                   QStringLiteral("S<sub>3</sub> = R<sub>4</sub>·a / b"),
                   QStringLiteral("%1*%2/%3").arg(term(r.n4)).arg(a).arg(b), r.s3,
                   QStringLiteral("кН"));
        else
            w.step(QStringLiteral("Моменты относительно узла 1 (там пересекаются стержни 1 и 6): "
                                  "узел 1 стоит над узлом 4, плечо реакции равно нулю, "
                                  "S<sub>3</sub>·b = 0,"),
                   QStringLiteral("S<sub>3</sub> = 0 / b"), QStringLiteral("0/%1").arg(b), r.s3,
                   QStringLiteral("кН"));
        break;
    case 4:
        w.say(section(false));
        if (config.rightDiagonal == 2)
            w.step(QStringLiteral("Моменты относительно узла 2 (там пересекаются стержни 2 и 8): "
                                  "%1·a − S<sub>4</sub>·b = 0,")
                       .arg(n6),
                   QStringLiteral("S<sub>4</sub> = %1·a / b").arg(n6),
                   QStringLiteral("%1*%2/%3").arg(term(r.n6)).arg(a).arg(b), r.s4,
                   QStringLiteral("кН"));
        else
            w.step(QStringLiteral("Моменты относительно узла 3 (там пересекаются стержни 2 и 8): "
                                  "узел 3 стоит над узлом 6, плечо силы в узле 6 равно нулю, "
                                  "S<sub>4</sub>·b = 0,"),
                   QStringLiteral("S<sub>4</sub> = 0 / b"), QStringLiteral("0/%1").arg(b), r.s4,
                   QStringLiteral("кН"));
        break;
    case 6:
        w.say(section(true));
        if (config.leftDiagonal == 1)
            w.step(QStringLiteral("Проекции на вертикаль (раскос 4–2 поднимается от узла 4): "
                                  "R<sub>4</sub> + S<sub>6</sub> sin α = 0,"),
                   QStringLiteral("S<sub>6</sub> = −%1 / sin α").arg(n4),
                   QStringLiteral("-%1/%2").arg(term(r.n4), term(r.sinAlpha)), r.s6,
                   QStringLiteral("кН"));
        else
            w.step(QStringLiteral("Проекции на вертикаль (раскос 1–5 опускается от узла 1): "
                                  "R<sub>4</sub> − S<sub>6</sub> sin α = 0,"),
                   QStringLiteral("S<sub>6</sub> = %1 / sin α").arg(n4),
                   QStringLiteral("%1/%2").arg(term(r.n4), term(r.sinAlpha)), r.s6,
                   QStringLiteral("кН"));
        break;
    case 8:
    case 7:
        addPr6DiagonalSections(w, config, r, bar7, n6);
        break;
    }
}

// Bar 7 from node 5's balance in the vertical.
void addPr6Node5(WorkedSolution& w, const Pr6Config& config, const Pr6Forces& r)
{
    {
        QString symbols = QStringLiteral("S<sub>7</sub> = −N<sub>5</sub>");
        QString numbers = QStringLiteral("-%1").arg(term(r.n5));
        QString text = QStringLiteral("Вырезаем узел 5 (вверх положительно; N<sub>5</sub> — "
                                      "внешняя сила в узле 5, здесь %1): N<sub>5</sub> + "
                                      "S<sub>7</sub>")
                           .arg(shownValue(r.n5) + QStringLiteral("&nbsp;кН"));
        if (config.leftDiagonal == 2) {
            symbols += QStringLiteral(" − S<sub>6</sub> sin α");
            numbers += QStringLiteral("-%1*%2").arg(term(r.s6), term(r.sinAlpha));
            text += QStringLiteral(" + S<sub>6</sub> sin α");
        }
        if (config.rightDiagonal == 1) {
            symbols += QStringLiteral(" − S<sub>8</sub> sin α");
            numbers += QStringLiteral("-%1*%2").arg(term(r.s8), term(r.sinAlpha));
            text += QStringLiteral(" + S<sub>8</sub> sin α");
        }
        w.step(text + QStringLiteral(" = 0,"), symbols, numbers, r.s7, QStringLiteral("кН"));
    }
}

} // namespace

WorkedSolution pr6WorkedSolution(const Pr6Config& config, const Pr6Forces& r)
{
    const Pr6Uses u = pr6Uses(config);
    WorkedSolution w(pr6Method(u));
    addPr6Reactions(w, config, r, u);
    addPr6Sections(w, config, r, u);
    if (u.bar7)
        addPr6Node5(w, config, r);
    const qint32 answer = roundHalfEven(r.asked);
    w.answer(QStringLiteral("S<sub>%1</sub>").arg(config.bar), answer, QStringLiteral("кН"));
    return w;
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
    static constexpr ProblemUnit<Pr6Evaluation> unit{
        .evaluate = evaluatePr6,
        .answer = [](const Pr6Evaluation& e) { return e.answer; },
        .statement = [](const Pr6Evaluation& e) { return pr6Statement(e.config); },
        .solution = [](const Pr6Evaluation& e) { return pr6Solution(e.answer); },
        .worked = [](const Pr6Evaluation& e) { return pr6WorkedSolution(e.config, e.forces); },
        .draw = [](const Pr6Evaluation& e, Canvas& c) { drawPr6(e.config, c); },
    };
    return makeUnitProblem(unit, params);
}

} // namespace mech
