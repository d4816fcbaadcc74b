// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recordingcanvas.h"
#include "problems/registry.h"
#include "problems/statics/pr6.h"
#include "text/textfile.h"

#include <QPointF>
#include <QTest>

#include "paramrows.h"
#include "truss.h"

#include <cmath>
#include <utility>
#include <vector>

using namespace mech;
using namespace mech::test;
using Kind = DrawCall::Kind;

namespace {

// The truss the configuration describes, bars in the figure's numbering.
Truss trussOf(const Pr6Config& cfg)
{
    // Nodes 1 to 3 are the top row from left to right and 4 to 6 the bottom row, with y upwards
    // and lengths in metres. Bars and loads name nodes from 1, although the vector counts from 0.
    Truss t;
    for (int i = 0; i < 3; ++i)
        t.nodes.emplace_back(i * cfg.a, cfg.b);
    for (int i = 0; i < 3; ++i)
        t.nodes.emplace_back(i * cfg.a, 0);
    // The order is the bar numbering, because the caller picks a force by bar number minus one.
    // The diagonals use std::pair since a conditional expression cannot choose between braced
    // lists. Whatever the choice, 9 bars and 3 reactions match the 12 balance equations of 6
    // joints, so the forces follow from statics alone.
    t.bars = {{1, 2}, {2, 3},
              {4, 5}, {5, 6},
              {1, 4}, cfg.leftDiagonal == 1 ? std::pair(2, 4) : std::pair(1, 5),
              {2, 5}, cfg.rightDiagonal == 1 ? std::pair(3, 5) : std::pair(2, 6),
              {3, 6}};
    // Each entry is one reaction along a unit direction: the hinge at node 4 holds both ways, the
    // roller only vertically.
    t.support = {{4, {1, 0}}, {4, {0, 1}}, {cfg.rollerNode(), {0, 1}}};
    t.loads = {{cfg.loadNode(), {0, -double(cfg.load)}}};
    return t;
}

} // namespace

// Checks the truss problem against an independent model: trussOf() rebuilds the truss from a
// configuration and barForces() solves its joints, so the closed formula in pr6Answer() is
// compared with a separate calculation. Fixed rows, the statement text and the recorded drawing
// calls cover the rest. The drawing tests depend on the bars being drawn first and the dimensions
// last.
class TestPr6 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void workedExamples_data()
    {
        QTest::addColumn<ParamRow>("params");
        QTest::addColumn<qint32>("answer");
        // F = 6 hangs at node 6, 8 m from the hinge, and the roller stands at 4 m, so it pushes up
        // 12 and the hinge pulls down 6. Moments about node 2 give 6·4 + 3·S = 0, so S = -8; a
        // negative force is compression.
        QTest::newRow("all columns 1: bar 3, roller under 5") << rowOf({1, 1, 1, 1, 1, 1}) << -8;
        // With the roller under node 6 the load moves to node 5 and the hinge pushes up 3, so S =
        // 3·4 / 3 = 4.
        QTest::newRow("bar 3, roller under 6") << rowOf({1, 1, 1, 1, 1, 2}) << 4;
        // F is 160 here and the roller under node 5 carries 320. No diagonal ends at node 5, so
        // bar 7 alone takes that up in compression.
        QTest::newRow("smallest: bar 7, a 3, b 4, n 20") << rowOf({1, 2, 4, 20, 2, 1}) << -320;
        // The hinge pulls down F = 120 and the diagonal rises 3 m over a length of 5 m, so S =
        // 120·5/3 = 200. The next row reaches the same value with 160·5/4.
        QTest::newRow("largest: bar 6, a 4, b 3, n 20") << rowOf({1, 1, 3, 20, 1, 1}) << 200;
        QTest::newRow("largest: bar 6, a 3, b 4, n 20") << rowOf({1, 2, 3, 20, 2, 1}) << 200;
        QTest::newRow("bar 8 in tension: F 24, b 4") << rowOf({1, 1, 5, 3, 2, 2}) << 15;
        // Both diagonals end at node 5, so nothing vertical but bar 7 meets the unloaded node 2,
        // and its force must be zero.
        QTest::newRow("bar 7 between two diagonals") << rowOf({2, 1, 4, 7, 1, 2}) << 0;
    }
    void workedExamples()
    {
        QFETCH(ParamRow, params);
        QFETCH(qint32, answer);
        QCOMPARE(pr6Answer(configurePr6(params)), answer);

        // The window's answer and solution come from its last paint.
        const std::unique_ptr<Problem> problem = makePr6(params);
        // Stops the row before a null problem is dereferenced.
        QVERIFY(problem);
        RecordingCanvas canvas;
        problem->draw(canvas);
        QCOMPARE(problem->expectedAnswer(), answer);
        QCOMPARE(problem->solutionText(), QStringLiteral(" S = ") + QString::number(answer));
    }

    // Every combination of columns 1 to 6: the answer is the force that the balance of the
    // joints gives, a quarter of the cases ask for an unloaded bar, and the answers span
    // -320..200.
    void everyCombination()
    {
        int zeros = 0;
        qint32 lowest = 0;
        qint32 highest = 0;
        const quint64 rows = checkEachCombination(6, [&](const ParamRow& row) {
            const Pr6Config cfg = configurePr6(row);
            const qint32 answer = pr6Answer(cfg);
            // Bar numbers start at 1, the vector of forces at 0.
            const double exact = barForces(trussOf(cfg))[cfg.bar - 1];
            const QByteArray where = describe(row) + " bar " + QByteArray::number(cfg.bar);
            // The solver works in floating point while the answer is a whole number, so the
            // tolerance covers rounding only; an answer that had been rounded to fit would fail.
            QVERIFY2(std::abs(exact - answer) < 1e-6, where.constData());
            // Rows are indexed by column number, so row[1] is column 1, the left diagonal.
            const int d1 = row[1];
            const int d2 = row[2];
            // These follow from single joints. With D1 = 2 bar 3 is the only bar with a horizontal
            // part at the hinge, and vertical loads give no horizontal reaction. With D2 = 1 the
            // same holds for bar 4 at node 6. Bar 7 is idle when neither diagonal reaches node 2.
            const bool unloaded = (cfg.bar == 3 && d1 == 2) || (cfg.bar == 4 && d2 == 1) ||
                                  (cfg.bar == 7 && d1 == 2 && d2 == 1);
            QVERIFY2((answer == 0) == unloaded, where.constData());
            zeros += answer == 0;
            lowest = std::min(lowest, answer);
            highest = std::max(highest, answer);
        });
        QCOMPARE(rows, combinationCount(6));
        // Five bars are asked equally often. Bars 3 and 4 are idle in half of their rows and bar 7
        // in a quarter, which is 1/10 + 1/10 + 1/20 of all rows: 400 of 1600.
        QCOMPARE(zeros, 400);
        QCOMPARE(lowest, -320);
        QCOMPARE(highest, 200);
    }

    void statement()
    {
        // The colour table begins with an empty default entry, so \cf1 is red and \cf2 blue. These
        // match the figure, where the asked bar number is red and the letter F blue.
        const QStringList lines = pr6Statement(configurePr6(firstParams()));
        const QStringList expected{
            "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\fnil MS Times New Roman;}}"
            "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}",
            QStringLiteral("\\fs20 Найти усилие (в кН)\\par в стержне {\\cf1 3}."),
            QStringLiteral("\\par {\\cf2 F} =6 {\\fs14 кН}."),
            "}",
        };
        QCOMPARE(lines, expected);
        // In a C++ literal a hex escape swallows every hex digit after it, so a text edit that
        // puts a digit or a letter from A to F right behind one needs a split literal.
        QCOMPARE(TextFileWriter::encode(lines[1]),
                 QByteArray("\\fs20 \xcd\xe0\xe9\xf2\xe8 \xf3\xf1\xe8\xeb\xe8\xe5 (\xe2 \xea\xcd)"
                            "\\par \xe2 \xf1\xf2\xe5\xf0\xe6\xed\xe5 {\\cf1 3}."));
        // The largest load still prints whole.
        QCOMPARE(pr6Statement(configurePr6(rowOf({1, 1, 5, 20, 2, 2})))[2],
                 QStringLiteral("\\par {\\cf2 F} =160 {\\fs14 кН}."));
    }

    void figure_data()
    {
        QTest::addColumn<ParamRow>("params");
        QTest::addColumn<QPoint>("loadNode");
        QTest::addColumn<QPoint>("rollerNode");
        QTest::addColumn<int>("middleLabelsY");
        // The load takes whichever of nodes 5 and 6 the roller leaves free. The numbers of bars 5
        // to 9 sit at half the panel height, 120 + 135/2 = 187, and 18 px higher when D1 is 2,
        // hence 169 in the next row.
        QTest::newRow("roller under 5, bar 3, b 3")
            << rowOf({1, 1, 1, 1, 1, 1}) << QPoint(440, 255) << QPoint(260, 255) << 187;
        QTest::newRow("roller under 6, bar 6, b 3, D1 2")
            << rowOf({2, 1, 3, 1, 1, 2}) << QPoint(260, 255) << QPoint(440, 255) << 169;
        QTest::newRow("roller under 6, bar 8, b 4")
            << rowOf({1, 2, 5, 1, 2, 2}) << QPoint(260, 360) << QPoint(440, 360) << 240;
        QTest::newRow("roller under 5, bar 4, b 4, D1 2")
            << rowOf({2, 2, 2, 1, 2, 1}) << QPoint(440, 360) << QPoint(260, 360) << 222;
    }
    void figure()
    {
        QFETCH(ParamRow, params);
        QFETCH(QPoint, loadNode);
        QFETCH(QPoint, rollerNode);
        QFETCH(int, middleLabelsY);
        const Pr6Config cfg = configurePr6(params);
        RecordingCanvas c;
        // What another paint left in the pen does not reach the bars.
        c.pen = Pen{Qt::green, 1, PenStyle::Dotted};
        drawPr6(cfg, c);

        const QList<DrawCall> lines = c.calls(Kind::Line);
        // The first nine lines are the bars.
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(lines[i].pen.color, QColor(Qt::black));
            QCOMPARE(lines[i].pen.width, 2);
        }
        // F hangs straight down from the load node, its letter below and right of the node.
        QList<DrawCall> red;
        for (const DrawCall& line : lines) {
            if (line.pen.color == QColor(Qt::red))
                red.append(line);
        }
        // One arrow makes three red lines, the shaft first; a bar or support drawn in red would
        // raise the count.
        QCOMPARE(red.size(), 3);
        QCOMPARE(red[0].points, (QList<QPoint>{loadNode, loadNode + QPoint(0, 60)}));
        const DrawCall letter = c.texts("F").value(0);
        QCOMPARE(letter.points.value(0), loadNode + QPoint(9, 44));
        QCOMPARE(letter.font, (Font{"MS Sans Serif", 18, Qt::blue}));
        // The roller's wheel stands under its node; the hinge has none.
        const QList<DrawCall> circles = c.calls(Kind::Ellipse);
        // The wheel is drawn last, 6 px across and centred 15 px below its node. A second wheel
        // under the hinge would make eight circles.
        QCOMPARE(circles.size(), 7);
        QCOMPARE(circles.last().points,
                 (QList<QPoint>{rollerNode + QPoint(-3, 12), rollerNode + QPoint(3, 18)}));

        // Bar numbers in Times 10: the asked one red, all others blue.
        for (int bar = 1; bar <= 9; ++bar) {
            // The dimensions print the digits 3 and 4 as well, in Arial, so the face separates bar
            // numbers from lengths.
            QList<DrawCall> labels;
            for (const DrawCall& t : c.texts(QString::number(bar))) {
                if (t.font.face == "Times")
                    labels.append(t);
            }
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels[0].font.size, 10);
            QCOMPARE(labels[0].font.color, QColor(bar == cfg.bar ? Qt::red : Qt::blue));
            // Verticals and diagonals alternate every half panel: bar 5 is at 83, bar 6 at 173,
            // bar 7 at 263. Bars 1 to 4 are placed in figureGeometry().
            if (bar >= 5)
                QCOMPARE(labels[0].points[0], QPoint(83 + 90 * (bar - 5), middleLabelsY));
        }
    }

    // Where the bars, the bar numbers and the dimensions go: the diagonals follow D1 and D2,
    // the panel height follows b, and the dimensions read a and b in metres.
    void figureGeometry_data()
    {
        QTest::addColumn<ParamRow>("params");
        QTest::addColumn<QList<QPoint>>("diagonals"); // node pairs of bars 6 and 8
        QTest::addColumn<int>("bottom");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        // A panel is 180 px wide whatever a is, so the scale is 180 / a: 45 px/m for a = 4 and 60
        // for a = 3. The bottom chord then lies at 120 + 3·45 = 255 or 120 + 4·60 = 360.
        QTest::newRow("D1 1, D2 1, a 4, b 3")
            << rowOf({1, 1, 1, 1, 1, 1}) << QList<QPoint>{{2, 4}, {3, 5}} << 255 << "4"
            << "3";
        QTest::newRow("D1 2, D2 2, a 3, b 4")
            << rowOf({2, 2, 1, 1, 2, 2}) << QList<QPoint>{{1, 5}, {2, 6}} << 360 << "3"
            << "4";
        QTest::newRow("D1 1, D2 2, a 4, b 3")
            << rowOf({1, 2, 1, 1, 1, 2}) << QList<QPoint>{{2, 4}, {2, 6}} << 255 << "4"
            << "3";
        QTest::newRow("D1 2, D2 1, a 3, b 4")
            << rowOf({2, 1, 1, 1, 2, 1}) << QList<QPoint>{{1, 5}, {3, 5}} << 360 << "3"
            << "4";
    }
    void figureGeometry()
    {
        QFETCH(ParamRow, params);
        QFETCH(QList<QPoint>, diagonals);
        QFETCH(int, bottom);
        QFETCH(QString, width);
        QFETCH(QString, height);
        RecordingCanvas c;
        drawPr6(configurePr6(params), c);
        // Nodes run left to right, three to a row: node 5 has (5 - 1) % 3 = 1 and lands at x = 260
        // on the bottom chord.
        const auto node = [&](int i) {
            return QPoint(80 + 180 * ((i - 1) % 3), i <= 3 ? 120 : bottom);
        };

        // Chords, verticals, then the two diagonals, in this order.
        const QList<QPoint> bars{{1, 2}, {2, 3}, {4, 5},       {5, 6},      {1, 4},
                                 {2, 5}, {3, 6}, diagonals[0], diagonals[1]};
        // Drawing order differs from bar numbering here: the sixth line joins nodes 2 and 5, which
        // is bar 7.
        const QList<DrawCall> lines = c.calls(Kind::Line);
        for (int i = 0; i < bars.size(); ++i)
            QCOMPARE(lines[i].points, (QList<QPoint>{node(bars[i].x()), node(bars[i].y())}));

        // The width dimension, then the height dimension, last and in thin black.
        const QList<QList<QPoint>> dimensions{{{80, bottom + 105}, {80, bottom + 115}},
                                              {{80, bottom + 110}, {440, bottom + 110}},
                                              {{440, bottom + 105}, {440, bottom + 115}},
                                              {{260, bottom + 105}, {260, bottom + 115}},
                                              {{485, bottom}, {495, bottom}},
                                              {{490, 120}, {490, bottom}},
                                              {{485, 120}, {495, 120}}};
        // Counting from the end avoids depending on how many lines the arrow and the supports
        // take.
        const QList<DrawCall> last = lines.mid(lines.size() - dimensions.size());
        for (int i = 0; i < dimensions.size(); ++i) {
            QCOMPARE(last[i].points, dimensions[i]);
            QCOMPARE(last[i].pen, (Pen{Qt::black, 1, PenStyle::Solid}));
        }

        QList<DrawCall> arial;
        QList<QPoint> barNumbers;
        for (const DrawCall& t : c.calls(Kind::Text)) {
            if (t.font.face == "Arial")
                arial.append(t);
            else if (t.font.face == "Times" && t.text.toInt() <= 4)
                barNumbers.append(t.points[0]);
        }
        QCOMPARE(barNumbers,
                 (QList<QPoint>{{170, 97}, {350, 97}, {170, bottom + 2}, {350, bottom + 2}}));
        QCOMPARE(arial.size(), 3);
        // Integer division drops the half pixel: 135 / 2 is 67, so the height text stands at 187
        // for b = 3.
        const int middle = 120 + (bottom - 120) / 2;
        const QList<QPoint> dimensionTexts{{161, bottom + 85}, {341, bottom + 85}, {495, middle}};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(arial[i].text, i < 2 ? width : height);
            QCOMPARE(arial[i].points[0], dimensionTexts[i]);
            QCOMPARE(arial[i].font, (Font{"Arial", 14, Qt::black}));
        }
    }
};

QTEST_GUILESS_MAIN(TestPr6)
#include "test_pr6.moc"
