// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/figurekit.h"
#include "platform/recordingcanvas.h"

#include <QTest>

#include <cmath>

using namespace mech;
using Kind = DrawCall::Kind;
using Points = QList<QPoint>;

// Makes point lists usable as data columns, so a whole expected shape can go in one cell and be
// read back by QFETCH under this same type name.
Q_DECLARE_METATYPE(Points)

namespace {

// Keeps the drawing order and skips every other kind of call, so tests can index strokes by when
// they were drawn.
QList<Points> linesOf(const RecordingCanvas& c)
{
    QList<Points> out;
    for (const DrawCall& call : c.calls(Kind::Line))
        out.append(call.points);
    return out;
}

// A figure whose nodes 1, 2, ... stand at the points given.
FigureNodes nodesAt(const QList<QPoint>& points)
{
    // Node numbers start at 1, so points[0] becomes node 1. Element 0 is not set here.
    FigureNodes nodes;
    for (int i = 0; i < points.size(); ++i) {
        nodes.x[i + 1] = points[i].x();
        nodes.y[i + 1] = points[i].y();
    }
    return nodes;
}

} // namespace

// Each test draws on a fresh RecordingCanvas and compares the recorded points, pens and fonts with
// fixed numbers, then checks the pen or font state left behind. Canvas y grows downwards. The
// fitting and min/max tests need no canvas and check node coordinates directly.
class TestFigureKit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void arrowGeometry_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<Points>("expected");
        // Each row holds the tip, then the two barb ends. The barbs lie 14 back along the shaft
        // and 6 to either side: tip (180, 100) gives (166, 94) and (166, 106).
        QTest::newRow("right") << 0.0 << Points{{180, 100}, {166, 94}, {166, 106}};
        QTest::newRow("up 1.57") << 1.57 << Points{{100, 20}, {94, 34}, {106, 34}};
        QTest::newRow("left pi") << M_PI << Points{{20, 100}, {34, 106}, {34, 94}};
    }
    void arrowGeometry()
    {
        QFETCH(double, angle);
        QFETCH(Points, expected);
        RecordingCanvas c;
        // Green and 4 differ from both the arrow's own pen and the width it leaves, so a pen left
        // untouched would show.
        c.pen.color = Qt::green;
        c.pen.width = 4;
        drawArrow(100, 100, 80, angle, c);
        const QList<Points> lines = linesOf(c);
        QCOMPARE(lines.size(), 3);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(lines[0], (Points{{100, 100}, expected[0]}));
        QCOMPARE(lines[1], (Points{expected[0], expected[1]}));
        QCOMPARE(lines[2], (Points{expected[0], expected[2]}));
        for (const DrawCall& call : c.calls()) {
            QCOMPARE(call.pen.color, QColor(Qt::red));
            QCOMPARE(call.pen.width, 2);
        }
        // The caller's colour comes back; the width is 1 whatever it was.
        QCOMPARE(c.pen.color, QColor(Qt::green));
        QCOMPARE(c.pen.width, 1);
    }

    // Angles whose exact tip gives another label position than the rounded one, whether the
    // exact shaft middle is truncated or rounded, or the tip is truncated before halving.
    void labeledArrowUsesRoundedTip_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<QPoint>("tip");
        QTest::addColumn<QPoint>("label");
        // Tip (171.33, 63.77): exact middle (135.66, 81.88), label (137, 84) only when rounded.
        QTest::newRow("0.47") << 0.47 << QPoint(171, 64) << QPoint(137, 84);
        // Tip (149.73, 37.33): exact middle (124.86, 68.67), label (127, 70) only when rounded.
        QTest::newRow("0.9") << 0.9 << QPoint(150, 37) << QPoint(127, 70);
    }
    void labeledArrowUsesRoundedTip()
    {
        QFETCH(double, angle);
        QFETCH(QPoint, tip);
        QFETCH(QPoint, label);
        RecordingCanvas c;
        c.font.face = "Times";
        drawLabeledArrow(100, 100, 80, angle, "P", c);
        QCOMPARE(arrowTip(100, 100, 80, angle), tip);
        // With no such text recorded, value(0) yields a default call, so the comparisons below
        // fail instead of an index running out of range.
        const DrawCall text = c.texts("P").value(0);
        QCOMPARE(text.points.value(0), label);
        QCOMPARE(text.font.color, QColor(Qt::blue));
        QCOMPARE(text.font.size, 14);
        QCOMPARE(c.font.face, QString("Times"));
        QCOMPARE(c.font.color, QColor(Qt::blue));
    }

    void groundHatch()
    {
        RecordingCanvas c;
        c.pen.color = Qt::red;
        drawGround(10, 50, 36, c);
        const QList<DrawCall> lines = c.calls(Kind::Line);
        QCOMPARE(lines.size(), 1 + 9);
        // The base line runs 2 past the length asked for: 10 + 36 + 2 = 48.
        QCOMPARE(lines[0].points, (Points{{10, 50}, {48, 50}}));
        QCOMPARE(lines[0].pen.width, 3);
        QCOMPARE(lines[0].pen.color, QColor(Qt::black));
        QCOMPARE(lines[1].points, (Points{{10, 50}, {5, 57}}));
        // The ninth stroke starts at 50, beyond the end of the base line at 48.
        QCOMPARE(lines[9].points, (Points{{50, 50}, {45, 57}}));
        QCOMPARE(lines[9].pen.width, 1);
        QCOMPARE(c.pen, (Pen{Qt::black, 1, PenStyle::Solid}));

        // The stroke count fits length / 5, rounded down, plus 2: 36 gives 9, 80 gives 18, 120
        // gives 26.
        for (auto [length, strokes] : {std::pair{80, 18}, std::pair{120, 26}}) {
            RecordingCanvas g;
            drawGround(0, 0, length, g);
            QCOMPARE(g.calls(Kind::Line).size(), 1 + strokes);
        }
    }

    void supportsDrawInCallerColourAndLeaveBlack()
    {
        const FigureNodes nodes = nodesAt({{100, 100}});
        RecordingCanvas pin;
        pin.pen.color = Qt::blue;
        pin.pen.width = 3;
        drawPinSupport(nodes, 1, pin);
        QList<DrawCall> lines = pin.calls(Kind::Line);
        QCOMPARE(lines[0].points, (Points{{100, 100}, {115, 115}}));
        QCOMPARE(lines[1].points, (Points{{100, 100}, {85, 115}}));
        QCOMPARE(lines[0].pen, (Pen{Qt::blue, 1, PenStyle::Solid}));
        // The ground starts 18 left of the node and, as a length of 36 gives, ends at 82 + 38 =
        // 120.
        QCOMPARE(lines[2].points, (Points{{82, 115}, {120, 115}}));
        QCOMPARE(pin.pen, (Pen{Qt::black, 1, PenStyle::Solid}));

        RecordingCanvas roller;
        roller.pen.color = Qt::blue;
        drawRollerSupport(nodes, 1, roller);
        lines = roller.calls(Kind::Line);
        QCOMPARE(lines[0].points, (Points{{100, 100}, {100, 115}}));
        QCOMPARE(lines[0].pen.color, QColor(Qt::blue));
        const DrawCall wheel = roller.calls(Kind::Ellipse).value(0);
        // A wheel of radius 3 centred on the stem's end (100, 115); the ground then lies at its
        // bottom, 118.
        QCOMPARE(wheel.points, (Points{{97, 112}, {103, 118}}));
        QCOMPARE(lines[1].points, (Points{{82, 118}, {120, 118}}));
        QCOMPARE(roller.pen, (Pen{Qt::black, 1, PenStyle::Solid}));
    }

    void barAndJoint()
    {
        const FigureNodes nodes = nodesAt({{10, 20}, {30, 40}});
        RecordingCanvas c;
        drawBar(nodes, 1, 2, c);
        drawJoint(nodes, 2, 5, c);
        QCOMPARE(c.calls(Kind::Line).value(0).points, (Points{{10, 20}, {30, 40}}));
        QCOMPARE(c.calls(Kind::Ellipse).value(0).points, (Points{{25, 35}, {35, 45}}));
        QCOMPARE(c.penPos(), QPoint(30, 40));
    }

    void minMaxOfNone()
    {
        const FigureNodes nodes = nodesAt({{5, -3}, {-2, 8}, {7, 1}});
        // With no nodes the result is the search's starting bound, not 0.
        QCOMPARE(minOfNodes(nodes.x, 0), 10000000.0);
        QCOMPARE(maxOfNodes(nodes.y, 0), -10000000.0);
        QCOMPARE(minOfNodes(nodes.x, 3), -2.0);
        QCOMPARE(maxOfNodes(nodes.y, 3), 8.0);
        // The count limits the search to node 1, and a negative maximum must come back as it is.
        QCOMPARE(maxOfNodes(nodes.y, 1), -3.0);
    }

    // Five nodes fitted into 300 x 400: the narrower ratio sets the scale, the other
    // direction is centred.
    void fitNodes_data()
    {
        QTest::addColumn<Points>("nodes");
        QTest::addColumn<double>("scale");
        QTest::addColumn<Points>("expected");
        // Only node 3 moves. It sets the right edge, so the width is x - 10 while the height stays
        // 100.
        const auto wide = [](int x) {
            return Points{{10, 100}, {110, 100}, {x, 200}, {110, 200}, {110, 150}};
        };
        // The figure lands in a box from (30, 70) to (330, 470). Here 100 high becomes about 162,
        // centred on y = 270, so it spans 189 to 351.
        QTest::newRow("width-limited 195")
            << wide(195) << 300.0 / 185
            << Points{{30, 189}, {192, 189}, {330, 351}, {192, 351}, {192, 270}};
        QTest::newRow("width-limited 280")
            << wide(280) << 300.0 / 270
            << Points{{30, 214}, {141, 214}, {330, 326}, {141, 326}, {141, 270}};
        QTest::newRow("width-limited 365")
            << wide(365) << 300.0 / 355
            << Points{{30, 228}, {115, 228}, {330, 312}, {115, 312}, {115, 270}};
        // 100 wide and 300 high: 400 / 300 beats 300 / 100, and x is centred.
        QTest::newRow("height-limited")
            << Points{{10, 100}, {110, 100}, {60, 400}, {110, 200}, {110, 150}} << 400.0 / 300
            << Points{{113, 70}, {247, 70}, {180, 470}, {247, 203}, {247, 137}};
    }
    void fitNodes()
    {
        QFETCH(Points, nodes);
        QFETCH(double, scale);
        QFETCH(Points, expected);
        FigureNodes figure = nodesAt(nodes);
        // Node 6 lies outside the count of 5: it must neither stretch the bounds nor be moved.
        figure.x[6] = 777;
        figure.y[6] = -777;
        // The qualifier is needed because this slot's own name hides the function under test.
        mech::fitNodes(figure, 5, 300, 400);
        // QCOMPARE on doubles allows a small relative error, so the quotient need not match bit
        // for bit.
        QCOMPARE(figure.scale, scale);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(QPoint(figure.x[i + 1], figure.y[i + 1]), expected[i]);
        QCOMPARE(QPoint(figure.x[6], figure.y[6]), QPoint(777, -777));
    }
};

// Runs with a QCoreApplication only, so the tests need no display.
QTEST_GUILESS_MAIN(TestFigureKit)
#include "test_figurekit.moc"
