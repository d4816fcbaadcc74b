// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recordingcanvas.h"
#include "platform/rounding.h"
#include "problems/statics/pr2.h"
#include "text/textfile.h"

#include <QTest>

#include "paramrows.h"

using namespace mech;
using namespace mech::test;
using Kind = DrawCall::Kind;
using Points = QList<QPoint>;

// The macro specialises a Qt template, so it stands at global scope and names the type in full. It
// lets the data table hold a ParamRow and QFETCH hand it back.
Q_DECLARE_METATYPE(mech::ParamRow)

namespace {

int sign(int v)
{
    return (v > 0) - (v < 0);
}

// O is the centre of the last joint drawn.
QPoint centreOfO(const RecordingCanvas& c)
{
    // An ellipse is recorded by two opposite corners of its box, so their midpoint is the centre:
    // (325, 170) and (335, 180) give (330, 175). constLast() needs at least one ellipse, and the
    // result is O only while the joint at A is drawn before it.
    const Points box = c.calls(Kind::Ellipse).constLast().points;
    return (box[0] + box[1]) / 2;
}

} // namespace

// Checks the moment problem by fixed rows, by a sweep over the combinations and by the calls a
// paint records. The drawing tests find lines, texts and joints by their place in drawing order,
// so reordering the paint code breaks them even when the picture looks the same.
class TestPr2 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Columns 1..7 -> moment about A, hand-checked; both layouts, all four directions.
    void answers_data()
    {
        QTest::addColumn<ParamRow>("params");
        QTest::addColumn<qint32>("answer");
        // With BO = 5, AB = 6 and F = 10, O lies 6 m right of A and 5 m above it, and the force is
        // (8, 6). So M = 6·6 - 5·8 = -4, counterclockwise positive; turning the horizontal part
        // round gives 36 + 40 = 76 in the next row.
        QTest::newRow("all first") << rowOf({1, 1, 1, 1, 1, 1, 1}) << -4;
        QTest::newRow("up and left") << rowOf({1, 1, 1, 2, 1, 1, 1}) << 76;
        // Layout 2 swaps the arms: AB now meets the horizontal part of the force and BO the
        // vertical one, so M = 6·8 - 5·6 = 18.
        QTest::newRow("layout 2") << rowOf({1, 1, 2, 1, 1, 1, 1}) << 18;
        // The extreme needs F = 50 with BO = 6 and AB = 8, both parts turning the same way: 6·30 +
        // 8·40 = 500, taken clockwise.
        QTest::newRow("layout 2, smallest") << rowOf({2, 2, 2, 4, 5, 2, 2}) << -500;
        QTest::newRow("layout 1, down and left") << rowOf({2, 1, 1, 3, 3, 2, 1}) << -270;
        QTest::newRow("layout 2, up and left") << rowOf({1, 2, 2, 2, 4, 1, 2}) << 104;
        QTest::newRow("layout 2, down and left") << rowOf({2, 1, 2, 3, 2, 2, 1}) << -184;
        QTest::newRow("layout 1, down and right") << rowOf({2, 2, 1, 4, 2, 1, 2}) << 164;
    }
    void answers()
    {
        QFETCH(ParamRow, params);
        QFETCH(qint32, answer);
        auto problem = makePr2(params);
        RecordingCanvas canvas;
        // The paint comes before both getters, so they are checked in the state a paint leaves
        // behind.
        problem->draw(canvas);
        QCOMPARE(problem->expectedAnswer(), answer);
        QCOMPARE(problem->solutionText(), " M= " + QString::number(answer));
    }

    // Every combination of the columns read: |M| <= 500 with both ends reached, and M = 0
    // exactly for layout 1 with BO = 6, AB = 8 and sx·sign(Fx) = sy·sign(Fy).
    void allCombinations()
    {
        qint32 lowest = 0;
        qint32 highest = 0;
        int zeros = 0;
        // A failing QVERIFY2 in here leaves the lambda, not the test slot, and skips the zero
        // count for that row.
        const quint64 count = checkEachCombination(2, [&](const ParamRow& params) {
            const Pr2Config config = configurePr2(params);
            const qint32 m = pr2Answer(config);
            lowest = std::min(lowest, m);
            highest = std::max(highest, m);
            // In layout 1 the arms give 0.6·AB against 0.8·BO, which are equal only for 8 and 6
            // (4.8 each); the signs then decide whether they cancel or add. Layout 2 compares
            // 0.6·BO with 0.8·AB, and AB is the longer length, so it cannot reach zero.
            const bool zeroCase = params[3] == 1 && params[6] == 2 && params[7] == 2 &&
                                  config.sx * sign(config.fx) == config.sy * sign(config.fy);
            QVERIFY2((m == 0) == zeroCase, describe(params));
            zeros += zeroCase;
        });
        // 640 is 2·2·2·4·5·2·2 over columns 1 to 7. Layout 1 with BO = 6 and AB = 8 leaves 80 of
        // them, and half of those have cancelling signs, hence 40 zeros.
        QCOMPARE(count, quint64{640});
        QCOMPARE(zeros, 40);
        QCOMPARE(lowest, -500);
        QCOMPARE(highest, 500);
    }

    void statement()
    {
        const QStringList lines = pr2Statement(configurePr2(firstParams()));
        const QStringList expected{
            "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f2\\froman\\fprq2\\fcharset2 "
            "Symbol;}}",
            "\\fs20 Найти момент силы {F=10} относительно точки A. Даны размеры:  BO=",
            "5,  AB=6.  Сила дана в ньютонах, размеры - в метрах.",
            "\\par sin{\\f2\\fs20 a}=0.6,\\par cos{\\f2\\fs20 a}=0.8",
            "}",
        };
        QCOMPARE(lines, expected);
        // Each Cyrillic letter becomes one byte, while the RTF commands stay ASCII.
        QCOMPARE(TextFileWriter::encode(lines[1]),
                 QByteArray("\\fs20 \xcd\xe0\xe9\xf2\xe8 \xec\xee\xec\xe5\xed\xf2 \xf1\xe8\xeb\xfb "
                            "{F=10} \xee\xf2\xed\xee\xf1\xe8\xf2\xe5\xeb\xfc\xed\xee "
                            "\xf2\xee\xf7\xea\xe8 A. \xc4\xe0\xed\xfb "
                            "\xf0\xe0\xe7\xec\xe5\xf0\xfb:  BO="));
    }

    // The all-first figure, fitted into 400 x 410: scale 5 px/dm, so K = 50 px/m, O at
    // (330, 175), B (330, 425), A (30, 425), force mark C (430, 125).
    void figure()
    {
        RecordingCanvas c;
        const ParamRow paramRow = firstParams();
        makePr2(paramRow)->draw(c);
        const QList<DrawCall> lines = c.calls(Kind::Line);
        // The shaft is 2K = 100 px long, split 80 across and 60 up. The width sets the scale: 6 m
        // of rod plus 2 m of force mark fill the 400 px.
        QCOMPARE(lines[0].points, (Points{{330, 175}, {410, 115}}));
        QCOMPARE(lines[0].pen.color, QColor(Qt::red));

        // The dotted reference line comes one pixel wide, in the colour the arrow gave back.
        const DrawCall dotted = lines[3];
        QCOMPARE(dotted.points, (Points{{330, 175}, {430, 175}}));
        QCOMPARE(dotted.pen, (Pen{Qt::black, 1, PenStyle::Dotted}));

        // The rod is solid and three pixels wide.
        QCOMPARE(lines[4].points, (Points{{330, 175}, {330, 425}}));
        QCOMPARE(lines[5].points, (Points{{330, 425}, {30, 425}}));
        QCOMPARE(lines[5].pen, (Pen{Qt::black, 3, PenStyle::Solid}));

        // value(0) yields an empty DrawCall when the text was not drawn, so the comparison fails
        // instead of indexing out of range.
        const DrawCall alpha = c.texts("a").value(0);
        QCOMPARE(alpha.points, Points{QPoint(371, 145)});
        QCOMPARE(alpha.font.face, QString("Symbol"));
        QCOMPARE(alpha.font.size, 14);
        QCOMPARE(c.texts("F").value(0).points, Points{QPoint(427, 128)});
        QCOMPARE(c.texts("A").value(0).points, Points{QPoint(40, 429)});
        QCOMPARE(c.texts("B").value(0).points, Points{QPoint(300, 429)});
        QCOMPARE(c.texts("O").value(0).points, Points{QPoint(300, 178)});
        QCOMPARE(c.texts("O").value(0).font.size, 18);

        // Joint at A with the wide pen, joint at O last with the thin one.
        const QList<DrawCall> joints = c.calls(Kind::Ellipse);
        QCOMPARE(joints.size(), 2);
        QCOMPARE(joints[0].points, (Points{{25, 420}, {35, 430}}));
        QCOMPARE(joints[0].pen.width, 3);
        QCOMPARE(joints[1].points, (Points{{325, 170}, {335, 180}}));
        QCOMPARE(joints[1].pen.width, 1);
    }

    // The angle arc runs counterclockwise between the horizontal and the force, on the force's
    // side; the reference line, alpha and the O label move with the quadrant.
    void directionDependentMarks_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<Points>("arcStartEnd");
        QTest::addColumn<int>("referenceSide");
        QTest::addColumn<QPoint>("alphaOffset");
        QTest::addColumn<QPoint>("oOffset");
        // Offsets are from O with y pointing down. Counterclockwise order makes the horizontal
        // point the start in directions 1 and 3 and the end in 2 and 4. The slanted point lies
        // inside the 40 px circle, so it is not a point of the arc itself.
        QTest::newRow("1 up right")
            << 1 << Points{{40, 0}, {22, -18}} << 1 << QPoint(41, -30) << QPoint(-30, 3);
        QTest::newRow("2 up left")
            << 2 << Points{{-20, -16}, {-40, 0}} << -1 << QPoint(-62, -30) << QPoint(10, -35);
        QTest::newRow("3 down left")
            << 3 << Points{{-40, 0}, {-20, 18}} << -1 << QPoint(-60, 2) << QPoint(10, -35);
        QTest::newRow("4 down right")
            << 4 << Points{{20, 18}, {40, 0}} << 1 << QPoint(40, 2) << QPoint(10, -35);
    }
    void directionDependentMarks()
    {
        QFETCH(int, direction);
        QFETCH(Points, arcStartEnd);
        QFETCH(int, referenceSide);
        QFETCH(QPoint, alphaOffset);
        QFETCH(QPoint, oOffset);
        RecordingCanvas c;
        // Only the direction changes between rows. This row's lengths give another scale than the
        // first figure, so positions are measured from the drawn O and 2K from the drawn reference
        // line.
        const ParamRow paramRow = rowOf({2, 1, 2, direction, 3, 2, 1});
        makePr2(paramRow)->draw(c);
        const QPoint o = centreOfO(c);

        const QList<DrawCall> arcs = c.calls(Kind::Arc);
        QCOMPARE(arcs.size(), 1);
        QCOMPARE(arcs[0].points, (Points{o - QPoint(40, 40), o + QPoint(40, 40), o + arcStartEnd[0],
                                         o + arcStartEnd[1]}));

        const DrawCall shaft = c.calls(Kind::Line).value(0);
        const DrawCall dotted = c.calls(Kind::Line).value(3);
        QCOMPARE(shaft.points[0], o);
        QCOMPARE(dotted.points[0], o);
        QCOMPARE(dotted.points[1].y(), o.y());
        QCOMPARE(sign(dotted.points[1].x() - o.x()), referenceSide);
        // Shaft and reference line are both 2K long; the force leans at alpha to the line,
        // upwards in directions 1 and 2.
        const int twoK = std::abs(dotted.points[1].x() - o.x());
        const QPoint shaftVector = shaft.points[1] - o;
        // For a 100 px reference line this expects 80 across and 60 up or down; up is negative on
        // the canvas.
        QCOMPARE(shaftVector.x(), referenceSide * roundHalfEven(0.8 * twoK));
        QCOMPARE(shaftVector.y(), (direction <= 2 ? -1 : 1) * roundHalfEven(0.6 * twoK));
        QCOMPARE(dotted.pen.style, PenStyle::Dotted);

        QCOMPARE(c.texts("a").value(0).points[0], o + alphaOffset);
        QCOMPARE(c.texts("O").value(0).points[0], o + oOffset);
        // The paint must leave a thin solid black pen, not the dotted or wide one it used on the
        // way.
        QCOMPARE(c.pen, (Pen{Qt::black, 1, PenStyle::Solid}));
    }
};

QTEST_GUILESS_MAIN(TestPr2)
#include "test_pr2.moc"
