// SPDX-License-Identifier: GPL-3.0-or-later
#include "pr10a.h"

#include "problems/narrowing.h"

#include "drawing/figurekit.h"

#include <cmath>

namespace mech {

namespace {

void drawTrapezoid(const Pr10Config& config, Canvas& c)
{
    const FigureNodes nodes = pr10TrapezoidNodes(config);

    // The velocity of D, pointing away from B; drawn first, so the outline covers its tail.
    drawArrow(nodes.x[3], nodes.y[3], 80, 0.0, c);
    c.pen.color = Qt::blue;
    c.pen.width = 2;
    c.polygon({{nodes.x[1], nodes.y[1]},
               {nodes.x[2], nodes.y[2]},
               {nodes.x[3], nodes.y[3]},
               {nodes.x[4], nodes.y[4]}});
    c.pen.color = Qt::red;
    drawJoint(nodes, 2, 2, c);
    drawJoint(nodes, 4, 2, c);
    drawJoint(nodes, 5, 2, c);
    // The height from B to A, through C.
    c.pen.color = Qt::black;
    c.pen.width = 1;
    c.pen.style = PenStyle::Dotted;
    drawBar(nodes, 4, 2, c);
    c.pen.style = PenStyle::Solid;

    c.font.size = 14;
    c.textOut(nodes.x[3] + 45, nodes.y[3] - 27, QStringLiteral("V"));
    c.textOut(nodes.x[2] - 18, nodes.y[2] - 27, QStringLiteral("A"));
    c.textOut(nodes.x[5] - 21, nodes.y[5] - 10, QStringLiteral("C"));
    c.textOut(nodes.x[4], nodes.y[4] + 7, QStringLiteral("B"));
    c.textOut(nodes.x[3], nodes.y[3] + 7, QStringLiteral("D"));
    c.textOut(nodes.x[1], nodes.y[1] - 27, QStringLiteral("O"));
}

void drawDisk(const Pr10Config& config, Canvas& c)
{
    // Fixed pixels: centre, top, right and bottom point of a disk of radius 100.
    FigureNodes nodes;
    nodes.x[1] = 250;
    nodes.y[1] = 200;
    nodes.x[2] = 250;
    nodes.y[2] = 100;
    nodes.x[3] = 350;
    nodes.y[3] = 200;
    nodes.x[4] = 250;
    nodes.y[4] = 300;

    c.pen.color = Qt::black;
    c.pen.width = 2;
    drawJoint(nodes, 1, 100, c);
    c.pen.width = 1;
    c.font.size = 14;
    c.textOut(nodes.x[4] + 9, nodes.y[4] - 77, QStringLiteral("V"));
    // The two diameters, 10 px past the rim at each end. The dotted style is left set: the
    // wider pens that follow, here and in the next paint, draw solid anyway.
    c.pen.style = PenStyle::Dotted;
    drawSegment(nodes.x[1] - 110, nodes.y[1], nodes.x[3] + 10, nodes.y[1], c);
    drawSegment(nodes.x[1], nodes.y[4] + 10, nodes.x[1], nodes.y[2] - 10, c);
    // Points B and C, then A.
    c.pen.color = Qt::blue;
    c.pen.width = 2;
    drawJoint(nodes, 3, 3, c);
    drawJoint(nodes, 4, 3, c);
    if (config.aAtCentre) {
        c.textOut(nodes.x[1], nodes.y[1] - 27, QStringLiteral("A"));
        drawJoint(nodes, 1, 3, c);
    } else {
        c.textOut(nodes.x[2], nodes.y[2] - 27, QStringLiteral("A"));
        drawJoint(nodes, 2, 3, c);
    }
    c.textOut(nodes.x[3] + 11, nodes.y[3] - 20, QStringLiteral("B"));
    c.textOut(nodes.x[4], nodes.y[4] + 10, QStringLiteral("C"));
    // The velocity of C, upwards, at the angle 1.57.
    drawArrow(nodes.x[4], nodes.y[4], 80, 1.57, c);
}

} // namespace

Pr10Config configurePr10(const ParamRow& params)
{
    Pr10Config c;
    if (params[9] == 1) {
        c.kind = Pr10Kind::Trapezoid;
        c.h = params[2] + 2;
        c.k = params[3];
        c.bd = c.h * c.k;
        c.j = params[4];
        c.inertia = c.h * c.h * c.j;
        c.v = params[5];
        c.m = params[6];
        // The instantaneous centre lies level with C on the vertical through D, h/2 from D:
        // ω = 2V/h and C moves with ω·BD = 2Vk. T1 = Jω²/2 = 2V²j, T2 = m(2Vk)²/2 = 2V²mk²;
        // h cancels.
        c.omega = 2.0 * c.v / c.h;
        c.centreDistance = c.bd;
        c.centreSpeed = c.omega * c.centreDistance;
        c.rotationTerm = 1;
        c.t1 = 2 * c.v * c.v * c.j;
        c.t2 = 2 * c.v * c.v * c.m * c.k * c.k;
    } else {
        c.kind = Pr10Kind::Disk;
        c.a = params[1];
        c.v = 2 * c.a;
        c.aAtCentre = params[6] == 2;
        c.m = params[7];
        // T = 5ma² with A on top (instantaneous centre one radius left of C, the centre moving
        // with V√2) and 14ma² with A at the centre (half a radius right of C, V√5). The solution
        // shows it as T1 + T2 with T2 = mV² = 4ma² and T1 = ma² or 10ma².
        // ωR = V / (PC / R): PC is R with A on top, R/2 with A at the centre; the centre O is
        // √2 R or √5 R/2 from P.
        c.omega = c.aAtCentre ? 2.0 * c.v : double(c.v);
        c.centreDistance = c.aAtCentre ? std::sqrt(5.0) / 2 : std::sqrt(2.0);
        c.centreSpeed = c.omega * c.centreDistance;
        c.rotationTerm = c.aAtCentre ? 2 : 1;
        c.t2 = c.v * c.v * c.m;
        c.t1 = (c.aAtCentre ? 10 : 1) * c.m * c.a * c.a;
    }
    c.t = c.t1 + c.t2;
    return c;
}

FigureNodes pr10TrapezoidNodes(const Pr10Config& config)
{
    // Model units: OA and AB are drawn equal whatever h is; only BD grows, with k.
    FigureNodes nodes;
    nodes.x[1] = 10; // O
    nodes.y[1] = 100;
    nodes.x[2] = 110; // A
    nodes.y[2] = 100;
    nodes.x[3] = 110 + 85 * config.k; // D
    nodes.y[3] = 200;
    nodes.x[4] = 110; // B
    nodes.y[4] = 200;
    nodes.x[5] = 110; // C, the middle of AB
    nodes.y[5] = (100 + 200) / 2;
    fitNodes(nodes, 5, 300, 400);
    return nodes;
}

QStringList pr10Statement(const Pr10Config& config)
{
    QStringList lines{
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\fnil MS Times New "
                       "Roman;}{\\f2\\froman\\fprq2\\fcharset2 Symbol;}}"),
    };
    const QString kg = QStringLiteral(" {\\fs14 кг}. ");
    // The speed unit is written with a Latin "c"; the point letters are Latin too.
    const QString speed =
        QStringLiteral("  V=") + QString::number(config.v) + QStringLiteral(" {\\fs10 м/c},");
    if (config.kind == Pr10Kind::Trapezoid) {
        lines << QStringLiteral("\\fs20 Известна скорость точки D фигуры (трапеции) OADB, "
                                "совершающей плоское движение  ")
              << speed
              << QStringLiteral(" Высота трапеции AB = ") + QString::number(config.h) +
                     QStringLiteral(" {\\fs14 м}, AC=CB")
              << QStringLiteral(" Основания BD = ") + QString::number(config.bd) +
                     QStringLiteral(" {\\fs14 м}, OA = ") + QString::number(config.h) +
                     QStringLiteral(" {\\fs14 м}. ")
              << QStringLiteral(" Момент инерции фигуры относительно центра масс, находящегося в "
                                "точке C, ")
              << QStringLiteral(" J = ") + QString::number(config.inertia) +
                     QStringLiteral(" {\\fs14 кгм\\super 2}, ")
              << QStringLiteral(" масса фигуры m = ") + QString::number(config.m) + kg
              << QStringLiteral(" Скорости точек A и B равны по модулю.")
              << QStringLiteral("\\par Найти кинетическую энергию фигуры.");
    } else {
        lines << QStringLiteral("\\fs20 Известна скорость точки C однородного диска, совершающей "
                                "плоское движение  ")
              << speed << QStringLiteral(" масса диска m = ") + QString::number(config.m) + kg
              << QStringLiteral(" Скорости точек A и B равны по модулю.")
              << QStringLiteral("\\par Найти кинетическую энергию диска.");
    }
    lines << QStringLiteral("}");
    return lines;
}

QString pr10Solution(const Pr10Config& config)
{
    return QStringLiteral(" T=%1+%2=%3").arg(config.t1).arg(config.t2).arg(config.t);
}

WorkedSolution pr10WorkedSolution(const Pr10Config& c)
{
    const qint32 rotation = c.rotationTerm == 1 ? c.t1 : c.t2;
    const qint32 translation = c.rotationTerm == 1 ? c.t2 : c.t1;
    const QString speed = QStringLiteral("м/с");
    const QString joule = QStringLiteral("Дж");
    WorkedSolution w(QStringLiteral(
        "Теорема Кёнига: кинетическая энергия тела — энергия поступательного движения вместе с "
        "центром масс (масса на квадрат скорости центра масс, пополам) и энергия вращения вокруг "
        "центра масс (момент инерции J относительно него на квадрат угловой скорости ω, "
        "пополам). Обе скорости находим через мгновенный центр скоростей P: скорости точек A и "
        "B равны по модулю, значит P лежит на серединном перпендикуляре к AB; он же лежит на "
        "перпендикуляре к известной скорости."));
    if (c.kind == Pr10Kind::Trapezoid) {
        w.say(QStringLiteral("Центр масс — точка C, его скорость v<sub>C</sub>. Серединный "
                             "перпендикуляр к AB — горизонталь через C, перпендикуляр к скорости "
                             "точки D — вертикаль через D; P — их пересечение, PD = AB/2, "
                             "PC = BD."));
        w.step(QString(), QStringLiteral("ω = V / PD = 2V / AB"),
               QStringLiteral("2*%1/%2").arg(c.v).arg(c.h), c.omega, QStringLiteral("рад/с"));
        w.step(QString(), QStringLiteral("v<sub>C</sub> = ω·PC = ω·BD"),
               QStringLiteral("%1*%2").arg(term(c.omega)).arg(c.bd), c.centreSpeed, speed);
        w.step(QStringLiteral("Кинетическая энергия вращения вокруг центра масс:"),
               QStringLiteral("T<sub>1</sub> = J ω<sup>2</sup>/2"),
               QStringLiteral("%1*%2^2/2").arg(c.inertia).arg(term(c.omega)), rotation, joule);
        w.step(QStringLiteral("Кинетическая энергия поступательного движения с центром масс:"),
               QStringLiteral("T<sub>2</sub> = m v<sub>C</sub><sup>2</sup>/2"),
               QStringLiteral("%1*%2^2/2").arg(c.m).arg(term(c.centreSpeed)), translation, joule);
    } else {
        const bool centre = c.aAtCentre;
        // C is a point of the rim here: the disk's centre of mass gets a name of its own, O.
        w.say(centre ? QStringLiteral("Центр масс диска — его центр, точка O; на рисунке в ней "
                                      "точка A. B — правая точка обода, C — нижняя точка обода. "
                                      "Серединный перпендикуляр к AB — вертикаль на расстоянии "
                                      "R/2 правее O (R — радиус диска); скорость C вертикальна, "
                                      "значит P лежит на горизонтали через C: PC = R/2, "
                                      "PO = R√5/2.")
                     : QStringLiteral("Центр масс диска — его центр, точка O (на рисунке не "
                                      "подписан). A — верхняя точка обода, B — правая, C — "
                                      "нижняя. Серединный перпендикуляр к AB — биссектриса угла "
                                      "между радиусами OA и OB; скорость C вертикальна, значит P "
                                      "лежит на горизонтали через C: PC = R, PO = R√2 (R — "
                                      "радиус диска)."));
        w.step(QStringLiteral("Радиус R не дан и сократится; угловая скорость, умноженная на R, "
                              "и скорость центра O, v<sub>O</sub>:"),
               centre ? QStringLiteral("ωR = V·R / PC = 2V") : QStringLiteral("ωR = V·R / PC = V"),
               centre ? QStringLiteral("2*%1").arg(c.v) : QString::number(c.v), c.omega, speed);
        w.step(QString(),
               centre ? QStringLiteral("v<sub>O</sub> = ω·PO = ωR·√5/2")
                      : QStringLiteral("v<sub>O</sub> = ω·PO = ωR·√2"),
               centre ? QStringLiteral("%1*sqrt(5)/2").arg(term(c.omega))
                      : QStringLiteral("%1*sqrt(2)").arg(term(c.omega)),
               c.centreSpeed, speed);
        w.step(
            QStringLiteral("Кинетическая энергия вращения вокруг центра (J = mR<sup>2</sup>/2):"),
            QStringLiteral("T<sub>вр</sub> = J ω<sup>2</sup>/2 = m (ωR)<sup>2</sup>/4"),
            QStringLiteral("%1*%2^2/4").arg(c.m).arg(term(c.omega)), rotation, joule);
        w.step(QStringLiteral("Кинетическая энергия поступательного движения с центром:"),
               QStringLiteral("T<sub>пост</sub> = m v<sub>O</sub><sup>2</sup>/2"),
               QStringLiteral("%1*%2^2/2").arg(c.m).arg(term(c.centreSpeed)), translation, joule);
    }
    w.step(QStringLiteral("Полная кинетическая энергия:"),
           c.kind == Pr10Kind::Trapezoid ? QStringLiteral("T = T<sub>1</sub> + T<sub>2</sub>")
                                         : QStringLiteral("T = T<sub>вр</sub> + T<sub>пост</sub>"),
           QStringLiteral("%1+%2").arg(rotation).arg(translation), c.t, joule);
    w.answer(QStringLiteral("T"), c.t, joule);
    return w;
}

void drawPr10(const Pr10Config& config, Canvas& c)
{
    if (config.kind == Pr10Kind::Trapezoid)
        drawTrapezoid(config, c);
    else
        drawDisk(config, c);
}

// The statement read backwards: the rows whose statement shows these numbers.
void narrowPr10(const StatementNumbers& s, ParamNarrowing& n)
{
    // The trapezoid (c9 = 1) reads c2 to c6 and leaves c1 and c7 unused; the disk (c9 = 2)
    // reads c1, c6 and c7 and leaves c2 to c5 unused. Unused columns stay 1.
    if (s.text.contains(QStringLiteral("трапеции"))) {
        // V = c5, AB = h = c2 + 2, BD = h c3, OA = h, J = h² c4, m = c6
        if (s.need(6, n)) {
            n.pin(9, 1);
            n.pin(5, s.e[0]);
            n.pin(2, s.e[1] - 2);
            n.pinQuotient(3, s.e[2], s.e[1]);
            n.pinQuotient(4, s.e[4], s.e[1] * s.e[1]);
            n.pin(6, s.e[5]);
            n.pin(1, 1);
            n.pin(7, 1);
        }
    } else if (s.need(2, n)) {
        // V = 2 c1, m = c7
        n.pin(9, 2);
        n.pinQuotient(1, s.e[0], 2);
        n.pin(7, s.e[1]);
        for (int c = 2; c <= 5; ++c)
            n.pin(c, 1);
    }
}

std::unique_ptr<Problem> makePr10(const ParamRow& params)
{
    return makeConfiguredProblem<configurePr10, pr10Answer, pr10Statement, pr10Solution,
                                 pr10WorkedSolution, drawPr10>(params);
}

} // namespace mech
