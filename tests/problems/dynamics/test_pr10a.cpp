// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/figurekit.h"
#include "platform/recordingcanvas.h"
#include "problems/dynamics/pr10a.h"
#include "text/textfile.h"

#include <QTest>

#include "paramrows.h"

#include <cmath>

using namespace mech;
using namespace mech::test;
using namespace Qt::StringLiterals;
using Kind = DrawCall::Kind;
using Points = QList<QPoint>;

// Lets a point list travel through QTest's data columns, which hold their values as QVariant. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Points)

namespace {

// A trapezoid from columns 2 to 6 (h, k, j, V, m); a disk from a, the place of A and m.
ParamRow trapezoid(int h, int k, int j, int v, int m)
{
    // Columns 1, 7 and 8 are fillers; the 1 in column 9 selects the trapezoid.
    return rowOf({1, h, k, j, v, m, 1, 1, 1});
}
ParamRow disk(int a, int placeOfA, int m)
{
    // The mass moves to column 7 here, because column 6 holds the place of A: 1 for the top, 2 for
    // the centre. The 2 in column 9 selects the disk.
    return rowOf({a, 1, 1, 1, 1, placeOfA, m, 1, 2});
}

// The kinetic energy worked out again from the values the statement gives, in reals: the
// instantaneous centre P, ω = V / |PV-point|, T = J·ω²/2 + m·v_C²/2.
double energyFromStatement(const Pr10Config& c)
{
    // Works from the configured values alone and never looks at c.t, c.t1 or c.t2, so it can serve
    // as a check on them.
    if (c.kind == Pr10Kind::Trapezoid) {
        // D moves horizontally, so P is on the vertical through D; |vA| = |vB| puts it on the
        // horizontal through C, the middle of AB: h/2 from D, BD from C.
        const double omega = c.v / (c.h / 2.0);
        const double vc = omega * c.bd;
        // For trapezoid(3, 3, 8, 3, 2) the statement gives V = 3, AB = 5, BD = 15, J = 200 and m =
        // 2. Then ω = 3 / 2.5 = 1.2 and vC = 1.2 · 15 = 18, so T = 144 + 324 = 468, as in
        // workedExamples.
        return c.inertia * omega * omega / 2 + c.m * vc * vc / 2;
    }
    // Disk of radius 1, centre at the origin, C at (0, -1) moving up. A on top: P at (-1, -1);
    // A at the centre: P at (0.5, -1). Both keep |PA| = |PB| with B at (1, 0).
    const QPointF p = c.aAtCentre ? QPointF(0.5, -1) : QPointF(-1, -1);
    const QPointF a = c.aAtCentre ? QPointF(0, 0) : QPointF(0, 1);
    const QPointF b(1, 0);
    const auto dist = [](QPointF u, QPointF w) { return std::hypot(u.x() - w.x(), u.y() - w.y()); };
    // Guards the hand-placed P: it must be equally far from A and B, or their speeds would differ.
    // For A on top both distances are √5. The -1 cannot equal a kinetic energy, so a wrong P makes
    // the comparison in allCombinations fail.
    if (std::abs(dist(p, a) - dist(p, b)) > 1e-12)
        return -1;
    // PC is 1 with A on top and 0.5 with A at the centre, so the same V turns the disk twice as
    // fast in the second case.
    const double omega = c.v / dist(p, QPointF(0, -1));
    const double vo = omega * dist(p, QPointF(0, 0));
    // The factor 0.5 is the disk's moment of inertia per unit of mass at radius 1. For disk(3, 1,
    // 2), V = 6 gives ω = 6 and vo² = 72, hence T = 18 + 72 = 90.
    return c.m * 0.5 * omega * omega / 2 + c.m * vo * vo / 2;
}

// Keeps the points of each call in drawing order and drops pens, fonts and texts, so two paints
// that differ only in pen style compare equal.
QList<Points> geometry(const RecordingCanvas& canvas)
{
    QList<Points> out;
    for (const DrawCall& call : canvas.calls())
        out.append(call.points);
    return out;
}

} // namespace

// Checks the kinetic energy problem for its two figures, a trapezoid and a disk. A parameter row
// goes through makePr10 and is painted on a recording canvas, whose calls are then compared with
// exact points, pens and fonts. The arithmetic and the statement text are also tested without a
// paint, straight from configurePr10, with energyFromStatement as the independent second
// calculation. The tests that read an answer, a solution or statement lines from a problem object
// paint it first.
class TestPr10 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void workedExamples_data()
    {
        QTest::addColumn<ParamRow>("params");
        QTest::addColumn<qint32>("answer");
        QTest::addColumn<QString>("solution");
        QTest::newRow("trapezoid, all ones") << trapezoid(1, 1, 1, 1, 1) << 4 << u" T=2+2=4"_s;
        QTest::newRow("trapezoid, largest")
            << trapezoid(3, 3, 8, 3, 2) << 468 << u" T=144+324=468"_s;
        QTest::newRow("disk, A on top, smallest") << disk(1, 1, 1) << 5 << u" T=1+4=5"_s;
        // The order of the two terms is part of the expected text. Here the 800 is the
        // translational part and the 320 the rotational one, while in the rows with A on top the
        // rotational part comes first.
        QTest::newRow("disk, A at the centre, largest")
            << disk(4, 2, 5) << 1120 << u" T=800+320=1120"_s;
        QTest::newRow("disk, A on top, a = 3, m = 2") << disk(3, 1, 2) << 90 << u" T=18+72=90"_s;
    }
    void workedExamples()
    {
        QFETCH(ParamRow, params);
        QFETCH(qint32, answer);
        QFETCH(QString, solution);
        const auto problem = makePr10(params);
        RecordingCanvas canvas(480, 560);
        problem->draw(canvas);
        QCOMPARE(problem->expectedAnswer(), answer);
        QCOMPARE(problem->solutionText(), solution);
    }

    // Every combination of all nine columns, column 8 among them though no kind reads it, so
    // that setting each unread column back to 1 can be shown to change nothing.
    void allCombinations()
    {
        // Index 0 collects the trapezoid's extremes and index 1 the disk's. The start values lie
        // outside the range of energies, so the first row of each kind replaces them.
        qint32 low[2] = {1 << 30, 1 << 30};
        qint32 high[2] = {0, 0};
        // The row's own elements are the loop counters, so r is a complete row at each of the
        // 34560 innermost steps. Columns count from 1.
        ParamRow r{};
        for (r[1] = 1; r[1] <= 4; ++r[1])
            for (r[2] = 1; r[2] <= 3; ++r[2])
                for (r[3] = 1; r[3] <= 3; ++r[3])
                    for (r[4] = 1; r[4] <= 8; ++r[4])
                        for (r[5] = 1; r[5] <= 3; ++r[5])
                            for (r[6] = 1; r[6] <= 2; ++r[6])
                                for (r[7] = 1; r[7] <= 5; ++r[7])
                                    for (r[8] = 1; r[8] <= 2; ++r[8])
                                        for (r[9] = 1; r[9] <= 2; ++r[9]) {
                                            const Pr10Config c = configurePr10(r);
                                            const int kind = r[9] - 1;
                                            QCOMPARE(c.t1 + c.t2, c.t);
                                            // QCOMPARE compares doubles with a relative tolerance,
                                            // which absorbs the rounding of the divisions and
                                            // square roots in the second calculation.
                                            QCOMPARE(double(c.t), energyFromStatement(c));
                                            low[kind] = std::min(low[kind], c.t);
                                            high[kind] = std::max(high[kind], c.t);
                                            QVERIFY(c.bd <= 255 && c.inertia <= 255);

                                            // Columns a kind does not read change nothing.
                                            ParamRow used = r;
                                            // The columns are reset in a copy, because writing to
                                            // r would disturb the loops.
                                            used[8] = 1;
                                            if (kind == 0) {
                                                used[1] = used[7] = 1;
                                            } else {
                                                used[2] = used[3] = used[4] = used[5] = 1;
                                                // A closed form for the disk. With V = 2a, A on top
                                                // gives T = 5/4 · mV² = 5ma² and A at the centre
                                                // gives 7/2 · mV² = 14ma². For a = 4 and m = 5 the
                                                // latter is 14 · 5 · 16 = 1120.
                                                QCOMPARE(c.t,
                                                         (r[6] == 1 ? 5 : 14) * r[7] * r[1] * r[1]);
                                            }
                                            // The two configurations are compared through the
                                            // texts made from them, so what counts is what the
                                            // student would read.
                                            const Pr10Config same = configurePr10(used);
                                            QCOMPARE(pr10Solution(same), pr10Solution(c));
                                            QCOMPARE(pr10Statement(same), pr10Statement(c));
                                        }
        // These limits are the answers of the smallest and largest rows in workedExamples, which
        // shows that those rows really are the extremes.
        QCOMPARE(low[0], 4);
        QCOMPARE(high[0], 468);
        QCOMPARE(low[1], 5);
        QCOMPARE(high[1], 1120);
    }

    void statements_data()
    {
        QTest::addColumn<ParamRow>("params");
        QTest::addColumn<QStringList>("expected");
        const QString header =
            u"{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\fnil MS Times New Roman;}{\\f2\\froman\\fprq2\\fcharset2 Symbol;}}"_s;
        QTest::newRow("trapezoid")
            << trapezoid(3, 3, 8, 3, 2)
            << QStringList{
                   header,
                   u"\\fs20 Известна скорость точки D фигуры (трапеции) OADB, совершающей плоское движение  "_s,
                   u"  V=3 {\\fs10 м/c},"_s,
                   u" Высота трапеции AB = 5 {\\fs14 м}, AC=CB"_s,
                   u" Основания BD = 15 {\\fs14 м}, OA = 5 {\\fs14 м}. "_s,
                   u" Момент инерции фигуры относительно центра масс, находящегося в точке C, "_s,
                   u" J = 200 {\\fs14 кгм\\super 2}, "_s,
                   u" масса фигуры m = 2 {\\fs14 кг}. "_s,
                   u" Скорости точек A и B равны по модулю."_s,
                   u"\\par Найти кинетическую энергию фигуры."_s,
                   u"}"_s,
               };
        // This row puts A at the centre, yet the expected text does not say so; the place of A has
        // to be read from the figure, which diskPointA checks.
        QTest::newRow("disk")
            << disk(4, 2, 5)
            << QStringList{
                   header,
                   u"\\fs20 Известна скорость точки C однородного диска, совершающей плоское движение  "_s,
                   u"  V=8 {\\fs10 м/c},"_s,
                   u" масса диска m = 5 {\\fs14 кг}. "_s,
                   u" Скорости точек A и B равны по модулю."_s,
                   u"\\par Найти кинетическую энергию диска."_s,
                   u"}"_s,
               };
    }
    void statements()
    {
        QFETCH(ParamRow, params);
        QFETCH(QStringList, expected);
        const auto problem = makePr10(params);
        RecordingCanvas canvas(480, 560);
        problem->draw(canvas);
        // Comparing whole lists also pins the number and order of the lines and each leading or
        // trailing blank.
        QCOMPARE(problem->statementLines(), expected);
    }

    void statementBytes()
    {
        // Checks the encoded bytes because Latin and Cyrillic letters can look alike in the
        // source. Each Cyrillic letter must become a single byte, while A, B and C must stay the
        // Latin 41, 42 and 43.
        const QStringList lines = pr10Statement(configurePr10(trapezoid(3, 3, 8, 3, 2)));
        QCOMPARE(TextFileWriter::encode(lines[3]),
                 QByteArray::fromHex("20c2fbf1eef2e020f2f0e0efe5f6e8e8204142203d2035207b5c66733134"
                                     "20ec7d2c2041433d4342"));
        // The speed unit: Cyrillic "м", slash, Latin "c".
        QVERIFY(TextFileWriter::encode(lines[2]).endsWith("\xec/c},"));
    }

    // The fitted trapezoid: only k shapes it (h does not), and the paint draws on the fitted
    // nodes.
    void trapezoidNodes_data()
    {
        // Nodes are listed as O, A, D, B, C. The numbers agree with OA = AB = 100 and BD = 85k,
        // scaled so that the figure spans x from 30 to 330. For k = 1 the scale is 300 / 185,
        // which puts A at 30 + 162.2, rounded to 192, and B and A 81 below and above y = 270.
        QTest::addColumn<int>("k");
        QTest::addColumn<Points>("nodes");
        QTest::addColumn<double>("scale");
        QTest::newRow("k = 1") << 1
                               << Points{{30, 189}, {192, 189}, {330, 351}, {192, 351}, {192, 270}}
                               << 300.0 / 185;
        QTest::newRow("k = 2") << 2
                               << Points{{30, 214}, {141, 214}, {330, 326}, {141, 326}, {141, 270}}
                               << 300.0 / 270;
        QTest::newRow("k = 3") << 3
                               << Points{{30, 228}, {115, 228}, {330, 312}, {115, 312}, {115, 270}}
                               << 300.0 / 355;
    }
    void trapezoidNodes()
    {
        QFETCH(int, k);
        QFETCH(Points, nodes);
        QFETCH(double, scale);
        for (int h = 1; h <= 3; ++h) {
            const ParamRow paramRow = trapezoid(h, k, 1, 1, 1);
            const auto problem = makePr10(paramRow);
            RecordingCanvas canvas(480, 560);
            problem->draw(canvas);
            // The nodes are computed afresh from the row, apart from the painted problem; the
            // polygon check below then ties the paint to the same points.
            const FigureNodes fitted = pr10TrapezoidNodes(configurePr10(paramRow));
            // The fitted arrays count from 1, the expected list from 0.
            for (int i = 1; i <= 5; ++i)
                QCOMPARE(QPoint(fitted.x[i], fitted.y[i]), nodes[i - 1]);
            QCOMPARE(fitted.scale, scale);

            const QList<DrawCall> polygons = canvas.calls(Kind::Polygon);
            QCOMPARE(polygons.size(), 1);
            // The outline runs O, A, D, B. C is left out because it is only the middle of the side
            // AB.
            QCOMPARE(polygons[0].points, nodes.first(4));
            QCOMPARE(polygons[0].pen.color, QColor(Qt::blue));
            // The velocity of D comes first, pointing right.
            const DrawCall& shaft = canvas.calls().first();
            QCOMPARE(shaft.points, (Points{nodes[2], nodes[2] + QPoint(80, 0)}));
            QCOMPARE(shaft.pen.color, QColor(Qt::red));
            // The height B-A dotted; the pen is solid again afterwards.
            const QList<DrawCall> lines = canvas.calls(Kind::Line);
            const DrawCall& height = lines.last();
            QCOMPARE(height.points, (Points{nodes[3], nodes[1]}));
            QCOMPARE(height.pen, (Pen{Qt::black, 1, PenStyle::Dotted}));
            QCOMPARE(canvas.pen, (Pen{Qt::black, 1, PenStyle::Solid}));
            // Small red circles at A, B and C, in the width the outline left.
            const QList<DrawCall> joints = canvas.calls(Kind::Ellipse);
            QCOMPARE(joints.size(), 3);
            const Points jointNodes{nodes[1], nodes[3], nodes[4]};
            for (int i = 0; i < 3; ++i) {
                // An ellipse is recorded by two opposite corners of its box, so a radius of 2
                // around A at (192, 189) reads (190, 187) and (194, 191).
                QCOMPARE(joints[i].points,
                         (Points{jointNodes[i] - QPoint(2, 2), jointNodes[i] + QPoint(2, 2)}));
                QCOMPARE(joints[i].pen, (Pen{Qt::red, 2, PenStyle::Solid}));
            }
            // The letters, in the paint box's face and colour at size 14.
            const QList<std::pair<QString, QPoint>> letters{
                {u"V"_s, nodes[2] + QPoint(45, -27)},  {u"A"_s, nodes[1] + QPoint(-18, -27)},
                {u"C"_s, nodes[4] + QPoint(-21, -10)}, {u"B"_s, nodes[3] + QPoint(0, 7)},
                {u"D"_s, nodes[2] + QPoint(0, 7)},     {u"O"_s, nodes[0] + QPoint(0, -27)},
            };
            // Together with the check that each letter is found once, the equal count rules out a
            // stray or doubled label.
            QCOMPARE(canvas.calls(Kind::Text).size(), letters.size());
            for (const auto& [text, at] : letters) {
                const QList<DrawCall> found = canvas.texts(text);
                QCOMPARE(found.size(), 1);
                QCOMPARE(found[0].points, Points{at});
                QCOMPARE(found[0].font, (Font{u"MS Sans Serif"_s, 14, Qt::black}));
            }
        }
    }

    void diskPointA_data()
    {
        QTest::addColumn<int>("placeOfA");
        QTest::addColumn<QPoint>("labelAt");
        QTest::addColumn<QPoint>("pointA");
        // The label sits 27 pixels above its point in both rows, so it has to move with A.
        QTest::newRow("A on top") << 1 << QPoint(250, 73) << QPoint(250, 100);
        QTest::newRow("A at the centre") << 2 << QPoint(250, 173) << QPoint(250, 200);
    }
    void diskPointA()
    {
        QFETCH(int, placeOfA);
        QFETCH(QPoint, labelAt);
        QFETCH(QPoint, pointA);
        const ParamRow paramRow = disk(1, placeOfA, 1);
        const auto problem = makePr10(paramRow);
        RecordingCanvas canvas(480, 560);
        problem->draw(canvas);
        QCOMPARE(canvas.texts(u"A"_s).first().points, Points{labelAt});
        // B and C are expected at the same places in both rows; only A depends on the parameter.
        QCOMPARE(canvas.texts(u"B"_s).first().points, Points{QPoint(361, 180)});
        QCOMPARE(canvas.texts(u"C"_s).first().points, Points{QPoint(250, 310)});
        for (const DrawCall& text : canvas.calls(Kind::Text))
            QCOMPARE(text.font, (Font{u"MS Sans Serif"_s, 14, Qt::black}));
        const QList<DrawCall> ellipses = canvas.calls(Kind::Ellipse);
        // The disk comes first, with centre (250, 200) and radius 100, then the marks of B, C and
        // A in that order. The loop below relies on this order.
        QCOMPARE(ellipses.size(), 4);
        QCOMPARE(ellipses[0].points, (Points{{150, 100}, {350, 300}}));
        QCOMPARE(ellipses[0].pen.width, 2);
        const Points points{{350, 200}, {250, 300}, pointA};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(ellipses[i + 1].points,
                     (Points{points[i] - QPoint(3, 3), points[i] + QPoint(3, 3)}));
            QCOMPARE(ellipses[i + 1].pen.color, QColor(Qt::blue));
        }
        // The velocity of C closes the figure, at 1.57 rad.
        const QList<DrawCall> lines = canvas.calls(Kind::Line);
        // Two diameters, then the arrow's shaft and the two strokes of its head. The shaft rises
        // 80 pixels from C, since y grows downwards, and the head strokes end 14 below the tip and
        // 6 to either side.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[2].points, (Points{{250, 300}, {250, 220}}));
        QCOMPARE(lines[3].points, (Points{{250, 220}, {244, 234}}));
        QCOMPARE(lines[4].points, (Points{{250, 220}, {256, 234}}));
    }

    // The diameters are dotted, and the dotted style stays set into the next paint, where
    // only wider pens meet it; the repaint draws the same geometry.
    void diskRepaint()
    {
        const ParamRow paramRow = disk(2, 1, 3);
        const auto problem = makePr10(paramRow);
        RecordingCanvas canvas(480, 560);
        problem->draw(canvas);
        const QList<DrawCall> lines = canvas.calls(Kind::Line);
        // Each diameter sticks out 10 pixels beyond the circle at both ends.
        QCOMPARE(lines[0].points, (Points{{140, 200}, {360, 200}}));
        QCOMPARE(lines[1].points, (Points{{250, 310}, {250, 90}}));
        QCOMPARE(lines[0].pen, (Pen{Qt::black, 1, PenStyle::Dotted}));
        QCOMPARE(canvas.pen, (Pen{Qt::blue, 1, PenStyle::Dotted}));
        QCOMPARE(canvas.texts(u"V"_s).first().points, Points{QPoint(259, 223)});

        // Must be taken before the canvas is cleared, which drops the recorded calls but leaves
        // the current pen as it was.
        const QList<Points> first = geometry(canvas);
        canvas.clear();
        problem->draw(canvas);
        QCOMPARE(geometry(canvas), first);
        // The outline is now drawn with the dotted style left by the first paint, in its own
        // colour and width. This is why the repaint is compared by geometry and not by whole
        // calls.
        QCOMPARE(canvas.calls().first().pen, (Pen{Qt::black, 2, PenStyle::Dotted}));
        // Painting twice leaves the answer alone: 5 · 3 · 2² = 60.
        QCOMPARE(problem->expectedAnswer(), 60);
    }
};

// The figure goes to a recording canvas, so the tests run without a GUI application or a display.
QTEST_GUILESS_MAIN(TestPr10)
#include "test_pr10a.moc"
