// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/figurekit.h"
#include "platform/recordingcanvas.h"
#include "problems/dynamics/pr7.h"
#include "text/textfile.h"

#include <QTest>

#include "paramrows.h"

#include <functional>

using namespace mech;
using namespace mech::test;
using namespace Qt::StringLiterals;
using Kind = DrawCall::Kind;
using Points = QList<QPoint>;

// Checks a mechanics problem of three cylinders and three loads, both as numbers and as a drawing.
// Rows of eight parameters go through configurePr7 to pr7Answer and pr7Statement for the sweep
// over combinations, while the drawing tests build the problem with makePr7, draw it on a
// RecordingCanvas and compare the recorded calls with exact pixel positions. Each drawing test
// makes its own canvas, so no test depends on another having run. The metatype declarations let
// the data-driven tests carry point lists as columns.
Q_DECLARE_METATYPE(Points)
Q_DECLARE_METATYPE(QList<Points>)

namespace {

// Gives the point lists of the recorded lines that keep accepts, in the order the canvas returns
// them. Callers compare the whole list, so a missing, extra or reordered line fails the test.
QList<Points> lines(const RecordingCanvas& c, const std::function<bool(const DrawCall&)>& keep)
{
    QList<Points> out;
    for (const DrawCall& call : c.calls(Kind::Line)) {
        if (keep(call))
            out.append(call.points);
    }
    return out;
}

// The problem lives only for this call; the canvas belongs to the caller and still holds the
// recorded calls after the problem is destroyed. The returned reference is that same canvas.
RecordingCanvas& painted(RecordingCanvas& canvas, const ParamRow& params)
{
    const auto problem = makePr7(params);
    problem->draw(canvas);
    return canvas;
}

} // namespace

class TestPr7 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Counting columns from 1, the expected values agree with Q = 10 (c2 + c5), less 10 times the
    // mass of the load on the chosen coordinate when that load hangs. Column 1 up to 4 asks for s,
    // where load 1 counts; from 5 it asks for u, where load 3 counts.
    void workedExamples_data()
    {
        QTest::addColumn<ParamRow>("params");
        QTest::addColumn<qint32>("answer");
        QTest::addColumn<QString>("solution");
        QTest::newRow("all ones: Q of s, load 1 on the plane")
            << rowOf({1, 1, 1, 1, 1, 1, 1, 1}) << 20 << u" Q = 20"_s;
        // 10 (1 + 1) = 20 from columns 2 and 5, less 10 * 5 for the hanging load, gives -30.
        QTest::newRow("Q of s, load 1 hanging, m1 = 5")
            << rowOf({4, 1, 1, 1, 1, 1, 2, 1}) << -30 << u" Q = -30"_s;
        // Columns 2 and 5 at their largest give 10 (8 + 8) = 160; the hanging load 3 takes away
        // 90, which leaves 70.
        QTest::newRow("Q of u, load 3 hanging, m3 = 9")
            << rowOf({8, 8, 8, 1, 8, 1, 1, 2}) << 70 << u" Q = 70"_s;
        // Column 1 is 2, so m1 = 3, and 10 (2 + 1) - 30 = 0: a zero answer is a valid one.
        QTest::newRow("Q of s zero: mB + m2 = 2 m1")
            << rowOf({2, 2, 1, 1, 1, 1, 2, 1}) << 0 << u" Q = 0"_s;
        QTest::newRow("Q of u lowest: mB = m2 = 2, m3 = 9")
            << rowOf({5, 1, 8, 1, 1, 1, 1, 3}) << -70 << u" Q = -70"_s;
        // Column 3 is 8, which would take away 90 if load 3 hung; on the plane the answer stays 10
        // (3 + 2) = 50.
        QTest::newRow("Q of u, load 3 on the plane ignores m3")
            << rowOf({6, 3, 8, 1, 2, 1, 2, 1}) << 50 << u" Q = 50"_s;
    }
    void workedExamples()
    {
        QFETCH(ParamRow, params);
        QFETCH(qint32, answer);
        QFETCH(QString, solution);
        const auto problem = makePr7(params);
        RecordingCanvas canvas(585, 550);
        // The answer and the solution are read after the figure was drawn, so drawing must leave
        // them as they are.
        problem->draw(canvas);
        QCOMPARE(problem->expectedAnswer(), answer);
        QCOMPARE(problem->solutionText(), solution);
    }

    // Every combination of the columns that enter the answer; columns 4 and 6 are swept
    // alongside, as they must change the masses shown and nothing else.
    void allCombinations()
    {
        // Collects the answers met, so that the end of the test can show that the bounds are
        // reached and not merely respected.
        QSet<qint32> seen;
        for (int c1 = 1; c1 <= 8; ++c1)
            for (int c2 = 1; c2 <= 8; ++c2)
                for (int c3 = 1; c3 <= 8; ++c3)
                    for (int c5 = 1; c5 <= 8; ++c5)
                        for (int c7 = 1; c7 <= 2; ++c7)
                            for (int c8 = 1; c8 <= 3; ++c8) {
                                // 8 * 8 * 8 * 8 * 2 * 3 = 24576 rows pass here, with columns 4 and
                                // 6 held at 1.
                                const Pr7Config config =
                                    configurePr7(rowOf({c1, c2, c3, 1, c5, 1, c7, c8}));
                                const qint32 q = pr7Answer(config);
                                // The top is 10 (8 + 8) = 160 with the load on its plane; the
                                // bottom is 10 (1 + 1) - 10 * 9 = -70 with the heaviest load 3
                                // hanging.
                                QVERIFY(q >= -70 && q <= 160);
                                QCOMPARE(q % 10, 0);
                                // Column 1 chooses the coordinate and sets m1 = c1 + 1 at once.
                                // While s is asked m1 is at most 5, so the lowest answer is 20 -
                                // 50 = -30.
                                if (c1 <= 4)
                                    QVERIFY(q >= -30);
                                seen.insert(q);

                                const QStringList statement = pr7Statement(config);
                                QCOMPARE(statement.size(), 13);
                                // Element 10 is the line that asks for the force; its last letter
                                // must follow the same split of column 1 as the answer.
                                QVERIFY(statement[10].endsWith(c1 <= 4 ? u"s}."_s : u"u}."_s));
                                QCOMPARE(statement[6],
                                         u"\\par m{\\sub\\cf1 1} =%1 {\\fs16 кг},"_s.arg(c1 + 1));

                                // Only the statement's lines of mA and mC follow columns 4, 6.
                                const Pr7Config heavy =
                                    configurePr7(rowOf({c1, c2, c3, 8, c5, 7, c7, c8}));
                                QCOMPARE(pr7Answer(heavy), q);
                                QStringList shown = pr7Statement(heavy);
                                QCOMPARE(shown[2], u"\\par m{\\sub\\cf1 A} =9 {\\fs16 кг},"_s);
                                QCOMPARE(shown[4], u"\\par m{\\sub\\cf1 C} =8 {\\fs16 кг}"_s);
                                // With the two cylinder masses put back, the remaining eleven
                                // lines must match exactly, so a column leaking into another mass
                                // shows up here.
                                shown[2] = statement[2];
                                shown[4] = statement[4];
                                QCOMPARE(shown, statement);

                                // A load on a plane does no work: its mass cannot matter.
                                if (c1 <= 4 && c7 == 1)
                                    QCOMPARE(q, pr7Answer(configurePr7(
                                                    rowOf({1, c2, c3, 1, c5, 1, c7, c8}))));
                                if (c1 >= 5 && c8 == 1)
                                    QCOMPARE(q, pr7Answer(configurePr7(
                                                    rowOf({c1, c2, 1, 1, c5, 1, c7, c8}))));
                                // Cases 2 and 3 of load 3 are the same problem.
                                if (c8 == 3) {
                                    const Pr7Config two =
                                        configurePr7(rowOf({c1, c2, c3, 1, c5, 1, c7, 2}));
                                    QCOMPARE(pr7Answer(two), q);
                                    QCOMPARE(pr7Statement(two), statement);
                                }
                            }
        // Without these three the range check above would also pass for answers that stay in a
        // narrower band.
        QVERIFY(seen.contains(-70));
        QVERIFY(seen.contains(160));
        QVERIFY(seen.contains(0));
    }

    void statementOfFirstExample()
    {
        // The colour table starts with an empty entry, so cf1 is red, used for the mass indices,
        // and cf2 is blue, used for the coordinate names.
        const QStringList expected{
            u"{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\fnil MS Times New Roman;}{\\f2\\fnil\\fcharset1 GreekMathSymbols;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"_s,
            u"\\fs20 Механическая система состоит из трех однородных цилиндров с массами"_s,
            u"\\par m{\\sub\\cf1 A} =2 {\\fs16 кг},"_s,
            u"\\par m{\\sub\\cf1 B} =2 {\\fs16 кг},"_s,
            u"\\par m{\\sub\\cf1 C} =2 {\\fs16 кг}"_s,
            u" и грузов с массами "_s,
            u"\\par m{\\sub\\cf1 1} =2 {\\fs16 кг},"_s,
            u"\\par m{\\sub\\cf1 2} =2 {\\fs16 кг},"_s,
            u"\\par m{\\sub\\cf1 3} =2 {\\fs16 кг}."_s,
            u"\\par Заданы обобщенные координаты {\\cf2 u} и {\\cf2 s}."_s,
            u"\\par Найти обобщенную силу Q{\\sub\\cf2 s}."_s,
            u"\\par Принять g=10 {\\fs16 м/c}{\\super 2}."_s,
            u"}"_s,
        };
        const ParamRow paramRow = firstParams();
        const auto problem = makePr7(paramRow);
        RecordingCanvas canvas(585, 550);
        problem->draw(canvas);
        const QStringList lines = problem->statementLines();
        QCOMPARE(lines, expected);
        // The unit's "c" is Latin: 0x63 after the slash in the Cyrillic code page.
        QCOMPARE(TextFileWriter::encode(lines[11]),
                 QByteArray::fromHex("5c70617220cff0e8edfff2fc20673d3130207b5c6673313620ec2f637d"
                                     "7b5c737570657220327d2e"));
        // 5 is the first value of column 1 that asks for u, so this row and the one above stand on
        // either side of that choice.
        QCOMPARE(pr7Statement(configurePr7(rowOf({5, 1, 1, 1, 1, 1, 1, 1})))[10],
                 u"\\par Найти обобщенную силу Q{\\sub\\cf2 u}."_s);
    }

    // Where the loads go and which planes lie under them: the thick black lines are the
    // grounds, the supports' under A and C first, then the planes of the loads that lie.
    void loadCases_data()
    {
        QTest::addColumn<int>("load1");
        QTest::addColumn<int>("load3");
        QTest::addColumn<Points>("loads");
        QTest::addColumn<QList<Points>>("grounds");
        const Points supports{{182, 215}, {220, 215}, {342, 175}, {380, 175}};
        // The plane runs along the lower edge of its load: load 1 starts at y = 140 and is 40 px
        // high, hence y = 180. Load 3 lies the same way, 100 + 40 = 140.
        const Points plane1{{70, 180}, {152, 180}};
        const Points plane3{{410, 140}, {492, 140}};
        const QList<Points> pins{{supports[0], supports[1]}, {supports[2], supports[3]}};
        // The loads are listed by top left corner in drawing order 1, 3, 2. A hanging load is
        // centred under the cylinder's edge: load 1 at x = 140 has its middle at 160, the left
        // edge of A, which is 200 - 40.
        QTest::newRow("both on planes") << 1 << 1 << Points{{100, 140}, {420, 100}, {260, 380}}
                                        << (pins + QList<Points>{plane1, plane3});
        QTest::newRow("load 1 hanging") << 2 << 1 << Points{{140, 260}, {420, 100}, {260, 380}}
                                        << (pins + QList<Points>{plane3});
        QTest::newRow("load 3 hanging") << 1 << 2 << Points{{100, 140}, {380, 220}, {260, 380}}
                                        << (pins + QList<Points>{plane1});
        QTest::newRow("both hanging, case 3")
            << 2 << 3 << Points{{140, 260}, {380, 220}, {260, 380}} << pins;
    }
    void loadCases()
    {
        QFETCH(int, load1);
        QFETCH(int, load3);
        QFETCH(Points, loads);
        QFETCH(QList<Points>, grounds);
        RecordingCanvas canvas(585, 550);
        painted(canvas, rowOf({1, 1, 1, 1, 1, 1, load1, load3}));
        const QList<DrawCall> rects = canvas.calls(Kind::Rectangle);
        // A wrong count ends the test here, before the loop uses the same index in both lists.
        QCOMPARE(rects.size(), loads.size());
        for (int i = 0; i < rects.size(); ++i) {
            QCOMPARE(rects[i].points, (Points{loads[i], loads[i] + QPoint(40, 40)}));
            QCOMPARE(rects[i].pen.color, QColor(0, 128, 0));
            QCOMPARE(rects[i].brush, QColor(Qt::white));
        }
        // Width 3 singles out the grounds from the thread, the cylinders and the markers, which
        // use other widths.
        QCOMPARE(lines(canvas, [](const DrawCall& c) { return c.pen.width == 3; }), grounds);
    }

    // The coordinate marker: a bar 36 px long across the tail, in the black width-4 pen the
    // load left, then the red arrow and its blue label.
    void coordinateMarker_data()
    {
        QTest::addColumn<ParamRow>("params");
        QTest::addColumn<QString>("label");
        QTest::addColumn<Points>("bar");
        QTest::addColumn<Points>("arrow");
        QTest::addColumn<QPoint>("labelAt");
        // bar holds two strokes from the tail, 18 px to either side. arrow holds tail, tip and two
        // barbs, 14 px back from the tip and 6 px aside. The label sits 2 px right of and below
        // the shaft's middle: (60, 130) becomes (62, 132).
        QTest::newRow("s on the plane")
            << rowOf({1, 1, 1, 1, 1, 1, 1, 2}) << u"s"_s
            << Points{{20, 130}, {20, 148}, {20, 130}, {20, 112}}
            << Points{{20, 130}, {100, 130}, {86, 124}, {86, 136}} << QPoint(62, 132);
        QTest::newRow("u hanging")
            << rowOf({1, 1, 1, 1, 1, 1, 1, 2}) << u"u"_s
            << Points{{370, 340}, {352, 340}, {370, 340}, {388, 340}}
            << Points{{370, 340}, {370, 260}, {364, 274}, {376, 274}} << QPoint(372, 302);
        // This arrow points left, from x = 540 to 460, so its barbs lie to the right of the tip at
        // 474.
        QTest::newRow("u on the plane")
            << rowOf({1, 1, 1, 1, 1, 1, 2, 1}) << u"u"_s
            << Points{{540, 90}, {540, 72}, {540, 90}, {540, 108}}
            << Points{{540, 90}, {460, 90}, {474, 96}, {474, 84}} << QPoint(502, 92);
    }
    void coordinateMarker()
    {
        QFETCH(ParamRow, params);
        QFETCH(QString, label);
        QFETCH(Points, bar);
        QFETCH(Points, arrow);
        QFETCH(QPoint, labelAt);
        RecordingCanvas canvas(585, 550);
        painted(canvas, params);
        const QPoint origin = bar[0];
        // Both coordinates have a marker in one figure, so the start point decides which marker's
        // strokes are taken.
        const QList<Points> bars = lines(canvas, [&](const DrawCall& c) {
            return c.pen.width == 4 && c.pen.color == QColor(Qt::black) && c.points[0] == origin;
        });
        QCOMPARE(bars, (QList<Points>{{bar[0], bar[1]}, {bar[2], bar[3]}}));

        const QList<DrawCall>& calls = canvas.calls();
        // Finds the last red line that starts at the tail. The index counts all recorded calls,
        // not just lines, because the barbs and the label are expected directly after it.
        qsizetype shaft = -1;
        for (qsizetype i = 0; i < calls.size(); ++i) {
            if (calls[i].kind == Kind::Line && calls[i].points[0] == origin &&
                calls[i].pen.color == QColor(Qt::red))
                shaft = i;
        }
        QVERIFY(shaft >= 0 && shaft + 3 < calls.size());
        QCOMPARE(calls[shaft].points, (Points{arrow[0], arrow[1]}));
        QCOMPARE(calls[shaft + 1].points, (Points{arrow[1], arrow[2]}));
        QCOMPARE(calls[shaft + 2].points, (Points{arrow[1], arrow[3]}));
        QCOMPARE(calls[shaft].pen.width, 2);
        const DrawCall& text = calls[shaft + 3];
        QCOMPARE(text.kind, Kind::Text);
        QCOMPARE(text.text, label);
        QCOMPARE(text.points, Points{labelAt});
        QCOMPARE(text.font.color, QColor(Qt::blue));
        QCOMPARE(text.font.size, 14);
    }

    // The cylinder letters take the font that load 2 left (red, 14) over the paint box's face,
    // and the digits of the loads are red too, though a marker turned the font blue between.
    void lettersAndDigits()
    {
        RecordingCanvas canvas(585, 550);
        painted(canvas, rowOf({1, 1, 1, 1, 1, 1, 2, 2}));
        // A load's digit stands at (16, 12) from the square's corner, as (140, 260) gives (156,
        // 272). A cylinder's letter stands 18 px left of and 26 px above the centre, as (200, 200)
        // gives (182, 174).
        const QList<std::pair<QString, QPoint>> expected{
            {u"1"_s, {156, 272}}, {u"3"_s, {396, 232}}, {u"2"_s, {276, 392}},
            {u"A"_s, {182, 174}}, {u"B"_s, {262, 294}}, {u"C"_s, {342, 134}},
        };
        for (const auto& [text, at] : expected) {
            const QList<DrawCall> found = canvas.texts(text);
            QCOMPARE(found.size(), 1);
            QCOMPARE(found[0].points, Points{at});
            QCOMPARE(found[0].font.color, QColor(Qt::red));
            QCOMPARE(found[0].font.size, 14);
            QCOMPARE(found[0].font.face, u"MS Sans Serif"_s);
        }
    }

    // The thread and the cylinders: two blue vertical runs, then three white discs and their
    // axles in black, width 2.
    void cylindersAndThread()
    {
        RecordingCanvas canvas(585, 550);
        // An unlikely starting pen shows that the figure sets its own colour and width and does
        // not inherit what the canvas held.
        canvas.pen = Pen{Qt::green, 5, PenStyle::Dotted};
        painted(canvas, firstParams());
        const QList<DrawCall>& calls = canvas.calls();
        // The first run joins the right edge of A, 200 + 40, to the left edge of B, 280 - 40; the
        // second joins B's right edge at 320 to C's left edge at 360 - 40.
        QCOMPARE(calls[0].points, (Points{{240, 200}, {240, 320}}));
        QCOMPARE(calls[1].points, (Points{{320, 320}, {320, 160}}));
        QCOMPARE(calls[0].pen.color, QColor(Qt::blue));
        QCOMPARE(calls[0].pen.width, 2);
        const QList<DrawCall> ellipses = canvas.calls(Kind::Ellipse);
        QCOMPARE(ellipses.size(), 6);
        const Points centres{{200, 200}, {280, 320}, {360, 160}};
        for (int i = 0; i < 6; ++i) {
            // Indices 0 to 2 are the cylinders and 3 to 5 the axles over the same centres, so i %
            // 3 finds the centre for both.
            const int r = i < 3 ? 40 : 3;
            const QPoint c = centres[i % 3];
            QCOMPARE(ellipses[i].points, (Points{c - QPoint(r, r), c + QPoint(r, r)}));
            QCOMPARE(ellipses[i].pen.color, QColor(Qt::black));
            QCOMPARE(ellipses[i].pen.width, 2);
        }
    }
};

// The figure goes to a recording canvas, so no window system is needed to run these tests.
QTEST_GUILESS_MAIN(TestPr7)
#include "test_pr7.moc"
