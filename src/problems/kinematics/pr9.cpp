// SPDX-License-Identifier: GPL-3.0-or-later
#include "pr9.h"

#include "problems/narrowing.h"

#include "drawing/figurekit.h"
#include "platform/rounding.h"

namespace mech {

Pr9Config configurePr9(const ParamRow& params)
{
    Pr9Config c;
    c.layoutB = params[1];
    c.layoutA = params[6];
    c.m = params[7];
    c.rA = static_cast<quint8>(10 * (params[2] + 3));
    c.RA = static_cast<quint8>(c.rA + 10 * params[3]);
    c.rB = static_cast<quint8>(10 * (params[4] + 3));
    c.RB = static_cast<quint8>(c.rB + 10 * params[5]);

    // Heights above B's contact point with the floor: the top of the outer step 2*RB, the top
    // of the inner step RB + rB, its bottom RB - rB, the axle RB.
    const quint8 outerTop = static_cast<quint8>(2 * c.RB);
    const quint8 innerTop = static_cast<quint8>(c.RB + c.rB);
    const quint8 innerBottom = static_cast<quint8>(c.RB - c.rB);
    switch (c.layoutB) {
    case 1:
        c.h1 = outerTop;
        c.h2 = innerTop;
        break;
    case 2:
        c.h1 = innerTop;
        c.h2 = outerTop;
        break;
    case 3:
        c.h1 = innerBottom;
        c.h2 = innerTop;
        break;
    case 4:
        c.h1 = innerBottom;
        c.h2 = c.RB;
        break;
    default:
        c.h1 = innerTop;
        c.h2 = c.RB;
        break;
    }

    c.rhoA = c.layoutA == 1 ? c.RA : c.rA;
    c.rhoC = c.layoutA == 1 ? c.rA : c.RA;
    return c;
}

namespace {

// T = 10*h2 * 10*rhoA * m with the lengths in tenths: V in hundredths of cm/s.
qint32 pulledSpeedHundredths(const Pr9Config& c)
{
    return qint32{c.h2} * c.rhoA * c.m;
}

} // namespace

qint32 pr9GivenSpeed(const Pr9Config& c)
{
    return pulledSpeedHundredths(c) / 100;
}

Pr9Speeds pr9Speeds(const Pr9Config& c)
{
    // B rolls about its contact point: w_B = V/h2, the thread to A moves with w_B*h1, A turns
    // with w_A = w_B*h1/rhoA and the load moves with w_A*rhoC. The numerator is at most
    // 180 * 67 500 * 60 = 729 000 000, inside 32 bits; the quotient is always whole.
    Pr9Speeds s;
    s.pulled = pr9GivenSpeed(c);
    s.omegaB = s.pulled / (c.h2 / 10.0);
    s.toA = s.omegaB * (c.h1 / 10.0);
    s.omegaA = s.toA / (c.rhoA / 10.0);
    s.load = s.omegaA * (c.rhoC / 10.0);
    const qint32 numerator = qint32{c.h1} * pulledSpeedHundredths(c) * c.rhoC;
    const qint32 denominator = qint32{c.h2} * c.rhoA;
    s.raw = roundHalfEven(static_cast<double>(numerator) / denominator);
    return s;
}

qint32 pr9RawAnswer(const Pr9Config& c)
{
    return pr9Speeds(c).raw;
}

WorkedSolution pr9WorkedSolution(const Pr9Config& c)
{
    const Pr9Speeds s = pr9Speeds(c);
    const auto cm = [](quint8 tenths) { return QString::number(tenths / 10); };
    // A height on B above its contact point, by which step's edge the thread leaves.
    const auto height = [&](quint8 h) {
        if (h == 2 * c.RB)
            return QStringLiteral("2R<sub>B</sub>");
        if (h == c.RB + c.rB)
            return QStringLiteral("R<sub>B</sub> + r<sub>B</sub>");
        if (h == c.RB - c.rB)
            return QStringLiteral("R<sub>B</sub> − r<sub>B</sub>");
        return QStringLiteral("R<sub>B</sub>");
    };
    const auto heightNumbers = [&](quint8 h) {
        if (h == 2 * c.RB)
            return QStringLiteral("2*%1").arg(cm(c.RB));
        if (h == c.RB + c.rB)
            return QStringLiteral("%1+%2").arg(cm(c.RB), cm(c.rB));
        if (h == c.RB - c.rB)
            return QStringLiteral("%1-%2").arg(cm(c.RB), cm(c.rB));
        return cm(c.RB);
    };
    const QString rhoA =
        c.layoutA == 1 ? QStringLiteral("R<sub>A</sub>") : QStringLiteral("r<sub>A</sub>");
    const QString rhoC =
        c.layoutA == 1 ? QStringLiteral("r<sub>A</sub>") : QStringLiteral("R<sub>A</sub>");
    WorkedSolution w(QStringLiteral(
        "Мгновенный центр скоростей: блок B катится без скольжения, его мгновенный центр "
        "скоростей — точка касания с плоскостью P, поэтому скорость точки блока на высоте h над "
        "P равна ω<sub>B</sub>·h. Блок A вращается вокруг неподвижной оси; нити не "
        "проскальзывают."));
    w.step(QStringLiteral("Тянущая нить сходит с блока B на высоте h<sub>2</sub> над точкой P:"),
           QStringLiteral("h<sub>2</sub> = ") + height(c.h2), heightNumbers(c.h2), c.h2 / 10.0,
           QStringLiteral("см"));
    w.step(QString(), QStringLiteral("ω<sub>B</sub> = V / h<sub>2</sub>"),
           QStringLiteral("%1/%2").arg(term(s.pulled), cm(c.h2)), s.omegaB,
           QStringLiteral("рад/с"));
    w.step(QStringLiteral("Нить к блоку A сходит с блока B на высоте h<sub>1</sub>:"),
           QStringLiteral("h<sub>1</sub> = ") + height(c.h1), heightNumbers(c.h1), c.h1 / 10.0,
           QStringLiteral("см"));
    w.step(QString(), QStringLiteral("v<sub>1</sub> = ω<sub>B</sub>·h<sub>1</sub>"),
           QStringLiteral("%1*%2").arg(term(s.omegaB), cm(c.h1)), s.toA, QStringLiteral("см/с"));
    w.step(QStringLiteral("Эта нить навита на ступень %1 блока A:").arg(rhoA),
           QStringLiteral("ω<sub>A</sub> = v<sub>1</sub> / ") + rhoA,
           QStringLiteral("%1/%2").arg(term(s.toA), cm(c.rhoA)), s.omegaA, QStringLiteral("рад/с"));
    w.step(QStringLiteral("Груз C висит на ступени %1:").arg(rhoC),
           QStringLiteral("v<sub>C</sub> = ω<sub>A</sub>·") + rhoC,
           QStringLiteral("%1*%2").arg(term(s.omegaA), cm(c.rhoC)), s.load, QStringLiteral("см/с"));
    w.answer(QStringLiteral("v<sub>C</sub>"), s.raw / 100, QStringLiteral("см/с"));
    return w;
}

QStringList pr9Statement(const Pr9Config& c)
{
    const auto cm = [](quint8 tenths) { return QString::number(tenths / 10); };
    // Colour 1 is red, colour 2 green. "А" (line 2), "В" (line 3) and "С" (line 7) are
    // Cyrillic; the A and B of the subscripts and the "c" of "см/c." are Latin.
    return {
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil MS Sans "
                       "Serif;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green155\\blue0;}"),
        QStringLiteral("\\f0 \\fs20 Блок  {\\b А} вращается на неподвижной оси,"),
        QStringLiteral(" блок {\\b В} катится внешним радиусом по горизонтальной плоскости. "),
        QStringLiteral("Дана скорость нити V={\\cf1\\b ") + QString::number(pr9GivenSpeed(c)) +
            QStringLiteral(" }{ \\fs14 см/c.} Радиусы блоков: "),
        QStringLiteral("\\par R{\\sub A}=") + cm(c.RA) +
            QStringLiteral("{\\fs14 см,}  r{\\sub A}=") + cm(c.rA) + QStringLiteral("{\\fs14 см,}"),
        QStringLiteral("\\par R{\\sub B}=") + cm(c.RB) +
            QStringLiteral("{\\fs14 см,}  r{\\sub B}=") + cm(c.rB) + QStringLiteral("{\\fs14 см,}"),
        QStringLiteral("\\par Найти скорость груза {\\b С}."),
        QStringLiteral("}"),
    };
}

QString pr9Solution(qint32 answer)
{
    return QStringLiteral("V = ") + QString::number(answer);
}

void drawPr9(const Pr9Config& c, Canvas& canvas)
{
    // B's centre stands at y = 200 and its outer step touches the floor at y = 200 + RB, so a
    // thread at height h on B runs at y = 200 + RB - h.
    const int floorY = 200 + c.RB;
    const int yT = floorY - c.h1;
    const int yP = floorY - c.h2;

    FigureNodes nodes;
    nodes.x[1] = 100;
    nodes.y[1] = yT + c.rhoA;
    nodes.x[2] = 100;
    nodes.y[2] = yT;
    nodes.x[3] = 310;
    nodes.y[3] = yT;
    nodes.x[4] = 310;
    nodes.y[4] = yP;
    nodes.x[5] = 310;
    nodes.y[5] = 200;
    nodes.x[6] = 410;
    nodes.y[6] = yP;
    nodes.x[7] = 100 - c.rhoC;
    nodes.y[7] = nodes.y[1];
    nodes.x[8] = 100 - c.rhoC;
    nodes.y[8] = nodes.y[1] + 130;

    const int x1 = nodes.x[1];
    const int y1 = nodes.y[1];
    const int x4 = nodes.x[4];
    const int y5 = nodes.y[5];

    canvas.pen.color = Qt::black;
    canvas.pen.width = 1;
    drawJoint(nodes, 1, c.RA, canvas);
    drawJoint(nodes, 1, c.rA, canvas);
    drawJoint(nodes, 1, 3, canvas);
    drawJoint(nodes, 5, c.RB, canvas);
    drawJoint(nodes, 5, c.rB, canvas);
    drawJoint(nodes, 5, 3, canvas);

    drawGround(x4 - 60, y5 + c.RB, 120, canvas);
    drawGround(x1 - 30, y1 + 100, 120, canvas);

    // The floor from the right end of A's base to the left end of B's.
    canvas.pen.width = 3;
    drawSegment(x1 + 92, y1 + 100, x4 - 61, y5 + c.RB, canvas);

    // A's stand.
    canvas.pen.width = 1;
    drawSegment(x1 - 1, y1 + 1, x1 - 20, y1 + 100, canvas);
    drawSegment(x1 + 1, y1 + 1, x1 + 20, y1 + 100, canvas);

    // The load C, white inside.
    canvas.rectangle(nodes.x[8] - 20, nodes.y[8], nodes.x[8] + 20, nodes.y[8] + 40);

    canvas.pen.color = Qt::blue;
    drawBar(nodes, 2, 3, canvas);
    drawBar(nodes, 7, 8, canvas);
    drawBar(nodes, 4, 6, canvas);

    canvas.pen.color = Qt::red;
    drawArrow(nodes.x[6], nodes.y[6], 70, 0, canvas);

    canvas.font.size = 12;
    canvas.font.face = QStringLiteral("Arial");
    canvas.textOut(nodes.x[8], nodes.y[8] + 10, QStringLiteral("C"));
    canvas.textOut(nodes.x[6] + 25, nodes.y[6] - 40, QStringLiteral("V"));

    canvas.font.color = QColor(0, 128, 0);
    canvas.textOut(x1 - 25, y1 - 16, QStringLiteral("A"));
    canvas.textOut(nodes.x[5] - 25, y5 - 16, QStringLiteral("B"));
}

// The statement read backwards: the rows whose statement shows these numbers.
// V, RA = rA + c3, rA = c2 + 3, RB = rB + c5, rB = c4 + 3 (in cm)
void narrowPr9(const StatementNumbers& s, ParamNarrowing& n)
{
    if (s.need(5, n)) {
        n.pin(2, s.e[2] - 3);
        n.pin(3, s.e[1] - s.e[2]);
        n.pin(4, s.e[4] - 3);
        n.pin(5, s.e[3] - s.e[4]);
    }
}

qint32 pr9Answer(const Pr9Config& config)
{
    return pr9RawAnswer(config) / 100;
}

std::unique_ptr<Problem> makePr9(const ParamRow& params)
{
    return makeConfiguredProblem<configurePr9, pr9Answer, pr9Statement, pr9Solution,
                                 pr9WorkedSolution, drawPr9>(params);
}

} // namespace mech
