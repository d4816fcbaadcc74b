// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recordingcanvas.h"
#include "problems/kinematics/pr9.h"
#include "text/textfile.h"

#include <QTest>

#include "paramrows.h"

#include <limits>

using namespace mech;
using namespace mech::test;
using Kind = DrawCall::Kind;
using Points = QList<QPoint>;

// Tests a pulley problem from its arithmetic to its drawing: block B rolls on a floor, one thread
// joins it to block A, another pulls it with speed V, and the answer is the speed of load C. The
// tests turn a parameter row into a config or a problem object, then compare speeds, statement
// lines or the calls that draw leaves on a RecordingCanvas. Several drawing tests find strokes by
// their place in the drawing order, so a reordered figure fails as well as a misplaced one. No
// state passes between the tests; each builds its own row, and its own canvas where it draws.
class TestPr9 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The point where a rolling B touches the floor is at rest, so the threads move in proportion
    // to their heights above it: the thread to A runs at V*h1/h2, and A hands that to the load in
    // the ratio rhoC/rhoA. In the first row 45*10/9 = 50 and 50*4/5 = 40. In these six rows V
    // equals h2*rhoA*m, there 9*5*1, which makes the division come out whole, and raw is 100 times
    // the answer.
    void workedExamples_data()
    {
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<int>("V");
        QTest::addColumn<int>("raw");
        QTest::addColumn<int>("answer");
        // h1, h2, rhoA, rhoC, m in the row names, in cm.
        QTest::newRow("all columns 1: 10, 9, 5, 4, 1")
            << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1} << 45 << 4000 << 40;
        QTest::newRow("slowest load, layout 3: 1, 9, 5, 4, 1")
            << QList<int>{3, 1, 1, 1, 1, 1, 1, 1, 1} << 45 << 400 << 4;
        QTest::newRow("fastest load: 18, 15, 6, 9, 5")
            << QList<int>{1, 3, 3, 3, 3, 2, 5, 1, 1} << 450 << 81000 << 810;
        QTest::newRow("smallest V, layout 4: 1, 5, 4, 5, 1")
            << QList<int>{4, 1, 1, 1, 1, 2, 1, 2, 2} << 20 << 500 << 5;
        QTest::newRow("largest V, layout 2: 15, 18, 9, 6, 5")
            << QList<int>{2, 3, 3, 3, 3, 1, 5, 1, 1} << 810 << 45000 << 450;
        QTest::newRow("layout 5: 9, 5, 5, 4, 2")
            << QList<int>{5, 1, 1, 1, 1, 1, 2, 1, 1} << 50 << 7200 << 72;
    }
    // Each row is checked by two routes: the free functions on the config, then the problem
    // object, whose answer and solution text are read after it has been drawn. QTEST compares with
    // the named column of the current row; answer is fetched because two comparisons need it.
    void workedExamples()
    {
        QFETCH(QList<int>, columns);
        QFETCH(int, answer);
        const ParamRow row = rowOf(columns);
        const Pr9Config config = configurePr9(row);
        QTEST(pr9GivenSpeed(config), "V");
        QTEST(pr9RawAnswer(config), "raw");

        const auto problem = makePr9(row);
        RecordingCanvas canvas(530, 550);
        problem->draw(canvas);
        QCOMPARE(problem->expectedAnswer(), answer);
        QCOMPARE(problem->solutionText(), QStringLiteral("V = ") + QString::number(answer));
    }

    void everyCombination()
    {
        // The minima start at the largest int so that the first row replaces them; the maxima can
        // start at 0 because the speeds are positive.
        int minAnswer = std::numeric_limits<int>::max();
        int maxAnswer = 0;
        int minV = std::numeric_limits<int>::max();
        int maxV = 0;
        // A failing QVERIFY2 returns from the lambda alone, so the walk still runs to its end and
        // the row count stays complete.
        const quint64 rows = checkEachCombination(9, [&](const ParamRow& row) {
            const Pr9Config c = configurePr9(row);
            const QByteArray where = describe(row);
            const qint32 V = pr9GivenSpeed(c);
            const qint32 raw = pr9RawAnswer(c);
            const qint32 answer = raw / 100;
            // The quotient is whole: nothing is lost to the rounding or the division.
            QVERIFY2(raw == 100 * answer, where);
            // V*h1*rhoC = answer*h2*rhoA (lengths in tenths on both sides).
            QVERIFY2(qint64{V} * c.h1 * c.rhoC == qint64{answer} * c.h2 * c.rhoA, where);
            // The 32-bit numerator 10*h1 * T * 10*rhoC does not overflow.
            const qint64 numerator = qint64{c.h1} * c.h2 * c.rhoA * c.m * c.rhoC;
            // The first factor is widened to qint64, so the product is formed in 64 bits and a
            // value too large for 32 shows up instead of wrapping. For the fastest load it is
            // 180*150*60*5*90 = 729000000, about a third of the limit.
            QVERIFY2(numerator <= std::numeric_limits<qint32>::max(), where);
            // Both threads leave B between the floor and its top, never at the floor.
            QVERIFY2(c.h1 > 0 && c.h1 <= 2 * c.RB && c.h2 > 0 && c.h2 <= 2 * c.RB, where);
            minAnswer = std::min(minAnswer, answer);
            maxAnswer = std::max(maxAnswer, answer);
            minV = std::min(minV, V);
            maxV = std::max(maxV, V);
        });
        // There is one factor for each of columns 1 to 7, which makes 4050 rows; columns 8 and 9
        // do not multiply the walk.
        QCOMPARE(rows, quint64{5 * 3 * 3 * 3 * 3 * 2 * 5});
        // Rows of workedExamples_data reach these four bounds: the layout 3 row has answer 4, the
        // fastest load 810, and the layout 4 and layout 2 rows have V = 20 and V = 810.
        QCOMPARE(minAnswer, 4);
        QCOMPARE(maxAnswer, 810);
        QCOMPARE(minV, 20);
        QCOMPARE(maxV, 810);
    }

    void statement()
    {
        const ParamRow paramRow = firstParams();
        const auto problem = makePr9(paramRow);
        RecordingCanvas canvas(530, 550);
        problem->draw(canvas);
        // With all columns 1 the text carries V = 45, as in the first worked example. The first
        // two literals join into one element, so the list has eight, and a different split into
        // lines fails even if the joined text is the same. letterBytes relies on these positions.
        const QStringList expected{
            u"{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil MS Sans "
            u"Serif;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green155\\blue0;}"_qs,
            u"\\f0 \\fs20 Блок  {\\b А} вращается на неподвижной оси,"_qs,
            u" блок {\\b В} катится внешним радиусом по горизонтальной плоскости. "_qs,
            u"Дана скорость нити V={\\cf1\\b 45 }{ \\fs14 см/c.} Радиусы блоков: "_qs,
            u"\\par R{\\sub A}=5{\\fs14 см,}  r{\\sub A}=4{\\fs14 см,}"_qs,
            u"\\par R{\\sub B}=5{\\fs14 см,}  r{\\sub B}=4{\\fs14 см,}"_qs,
            u"\\par Найти скорость груза {\\b С}."_qs,
            u"}"_qs};
        QCOMPARE(problem->statementLines(), expected);
    }

    // The block letters in the text are Cyrillic, those of the subscripts Latin, and the unit
    // of V ends in a Latin c.
    void letterBytes_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("part");
        // In Windows-1251 the Cyrillic letter is the byte C0, while the Latin A that looks the
        // same is 41. A mix-up cannot be seen on screen, so the test compares bytes.
        QTest::newRow("block A") << 1 << QByteArray("{\\b \xC0}");
        QTest::newRow("block B") << 2 << QByteArray("{\\b \xC2}");
        QTest::newRow("unit of V") << 3 << QByteArray("{ \\fs14 \xF1\xEC/c.}");
        QTest::newRow("subscript A") << 4 << QByteArray("R{\\sub A}=5{\\fs14 \xF1\xEC,}");
        QTest::newRow("subscript B") << 5 << QByteArray("  r{\\sub B}=4{\\fs14 \xF1\xEC,}");
        QTest::newRow("load C") << 6 << QByteArray("{\\b \xD1}.");
    }
    void letterBytes()
    {
        QFETCH(int, line);
        QFETCH(QByteArray, part);
        const QByteArray bytes =
            TextFileWriter::encode(pr9Statement(configurePr9(firstParams()))[line]);
        QVERIFY2(bytes.contains(part), bytes.toHex(' '));
    }

    void radiiInCentimetres()
    {
        // Columns 2 and 3 set block A, columns 4 and 5 block B. The expected radii fit an inner
        // radius of 3 plus the first column of the pair and an outer radius larger by the second:
        // A has 3+3 = 6 and 6+3 = 9, B has 3+2 = 5 and 5+1 = 6.
        const QStringList lines = pr9Statement(configurePr9(rowOf({1, 3, 3, 2, 1, 1, 1, 1, 1})));
        QCOMPARE(lines[4], u"\\par R{\\sub A}=9{\\fs14 см,}  r{\\sub A}=6{\\fs14 см,}"_qs);
        QCOMPARE(lines[5], u"\\par R{\\sub B}=6{\\fs14 см,}  r{\\sub B}=5{\\fs14 см,}"_qs);
    }

    // With columns 2 to 5 all 1 (RB 50 px, rB 40 px, B's centre at y 200, floor at 250), the
    // thread to A runs at yT and the pulled thread at yP; A's centre lies rhoA below yT.
    void nodeHeights_data()
    {
        // Measured up from the floor at 10 px to the centimetre, these heights are h1 and h2 of
        // the worked examples: in row 1, 250-150 = 100 px is h1 = 10 and 250-160 = 90 px is h2 =
        // 9.
        QTest::addColumn<int>("layoutB");
        QTest::addColumn<int>("layoutA");
        QTest::addColumn<int>("yT");
        QTest::addColumn<int>("yP");
        QTest::addColumn<int>("rhoA");
        QTest::addColumn<int>("rhoC");
        QTest::newRow("1: outer top to A, inner top pulled") << 1 << 1 << 150 << 160 << 50 << 40;
        QTest::newRow("2: inner top to A, outer top pulled") << 2 << 2 << 160 << 150 << 40 << 50;
        QTest::newRow("3: inner bottom to A, inner top pulled") << 3 << 1 << 240 << 160 << 50 << 40;
        QTest::newRow("4: inner bottom to A, axle pulled") << 4 << 2 << 240 << 200 << 40 << 50;
        QTest::newRow("5: inner top to A, axle pulled") << 5 << 1 << 160 << 200 << 50 << 40;
    }
    void nodeHeights()
    {
        QFETCH(int, layoutB);
        QFETCH(int, layoutA);
        QFETCH(int, yT);
        QFETCH(int, yP);
        QFETCH(int, rhoA);
        QFETCH(int, rhoC);
        ParamRow row = firstParams();
        // Column 1 selects where the two threads meet B, and column 6 which circle of A takes the
        // thread: 1 gives rhoA 50 and rhoC 40, 2 swaps them.
        row[1] = static_cast<quint8>(layoutB);
        row[6] = static_cast<quint8>(layoutA);
        RecordingCanvas canvas(530, 550);
        makePr9(row)->draw(canvas);

        const int yA = yT + rhoA;
        // The load's thread hangs from the left side of A's other circle, rhoC away from the
        // centre at x 100, so rhoC 40 puts it at x 60.
        const int xLoad = 100 - rhoC;
        const QList<DrawCall> circles = canvas.calls(Kind::Ellipse);
        QCOMPARE(circles.size(), 6);
        QCOMPARE(circles[0].points, (Points{{50, yA - 50}, {150, yA + 50}}));
        QCOMPARE(circles[3].points, (Points{{260, 150}, {360, 250}}));

        QList<Points> blue;
        // Blue is what tells the threads from the other lines. Comparing the whole list afterwards
        // fixes their order (to A, to the load, pulled) and rejects an extra blue line.
        for (const DrawCall& call : canvas.calls(Kind::Line)) {
            if (call.pen.color == QColor(Qt::blue)) {
                QCOMPARE(call.pen.width, 1);
                blue.append(call.points);
            }
        }
        QCOMPARE(blue, (QList<Points>{{{100, yT}, {310, yT}},
                                      {{xLoad, yA}, {xLoad, yA + 130}},
                                      {{310, yP}, {410, yP}}}));

        const QList<DrawCall> load = canvas.calls(Kind::Rectangle);
        QCOMPARE(load.size(), 1);
        QCOMPARE(load[0].points, (Points{{xLoad - 20, yA + 130}, {xLoad + 20, yA + 170}}));

        // B's floor and A's base, joined by the 3-px line.
        const QList<DrawCall> lines = canvas.calls(Kind::Line);
        QCOMPARE(lines[0].points, (Points{{250, 250}, {372, 250}}));
        QCOMPARE(lines[0].pen.width, 3);
        // The flag is needed because a loop that finds no matching line would otherwise pass
        // without having compared anything.
        bool joined = false;
        for (const DrawCall& call : lines) {
            if (call.points == Points{{192, yA + 100}, {249, 250}}) {
                QCOMPARE(call.pen.width, 3);
                joined = true;
            }
        }
        QVERIFY(joined);

        // The speed arrow is drawn last and takes three lines, the shaft first. The shaft starts
        // at x 410, where the pulled thread ends.
        const QList<DrawCall> red = canvas.calls(Kind::Line).mid(lines.size() - 3);
        QCOMPARE(red[0].points, (Points{{410, yP}, {480, yP}}));
        // value(0) yields a default DrawCall when the label was never drawn, so a missing label
        // fails the comparison instead of indexing past the end.
        QCOMPARE(canvas.texts(QStringLiteral("V")).value(0).points, (Points{{435, yP - 40}}));
        QCOMPARE(canvas.texts(QStringLiteral("C")).value(0).points, (Points{{xLoad, yA + 140}}));
        QCOMPARE(canvas.texts(QStringLiteral("A")).value(0).points, (Points{{75, yA - 16}}));
        QCOMPARE(canvas.texts(QStringLiteral("B")).value(0).points, (Points{{285, 184}}));
    }

    // Four different radii (rA 60, RA 70, rB 50, RB 80 px) so that a step drawn on the wrong
    // block or with the other radius shows; layout 1 puts A's centre at (100, 190) and B's
    // floor at y 280.
    void blocksAndStand()
    {
        const ParamRow paramRow = rowOf({1, 3, 1, 2, 3, 1, 1, 1, 1});
        RecordingCanvas canvas(530, 550);
        makePr9(paramRow)->draw(canvas);

        const QList<DrawCall> circles = canvas.calls(Kind::Ellipse);
        // Each block is drawn as outer circle, inner circle, then an axle of radius 3. The order
        // matters because the circles are filled white: a larger one drawn later would cover the
        // smaller.
        const QList<Points> expected{{{30, 120}, {170, 260}},  {{40, 130}, {160, 250}},
                                     {{97, 187}, {103, 193}},  {{230, 120}, {390, 280}},
                                     {{260, 150}, {360, 250}}, {{307, 197}, {313, 203}}};
        QCOMPARE(circles.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(circles[i].points, expected[i]);

        // B's floor and A's base (a 3-px line and 26 hatch strokes each), the line joining
        // them, then the two legs of A's stand from just beside its centre down to the base.
        const QList<DrawCall> lines = canvas.calls(Kind::Line);
        QVERIFY(lines.size() > 56);
        QCOMPARE(lines[0].points, (Points{{250, 280}, {372, 280}}));
        QCOMPARE(lines[27].points, (Points{{70, 290}, {192, 290}}));
        QCOMPARE(lines[27].pen.width, 3);
        QCOMPARE(lines[54].points, (Points{{192, 290}, {249, 280}}));
        QCOMPARE(lines[54].pen.width, 3);
        QCOMPARE(lines[55].points, (Points{{99, 191}, {80, 290}}));
        QCOMPARE(lines[56].points, (Points{{101, 191}, {120, 290}}));
        for (int i : {55, 56})
            QCOMPARE(lines[i].pen, (Pen{Qt::black, 1, PenStyle::Solid}));
    }

    void colours()
    {
        RecordingCanvas canvas(530, 550);
        // This pen differs from those the figure should use in both colour and width, so a part
        // drawn without setting its own pen shows up.
        canvas.pen = Pen{Qt::green, 4, PenStyle::Solid};
        const ParamRow paramRow = firstParams();
        makePr9(paramRow)->draw(canvas);
        for (const DrawCall& call : canvas.calls(Kind::Ellipse)) {
            QCOMPARE(call.pen, (Pen{Qt::black, 1, PenStyle::Solid}));
            QCOMPARE(call.brush, QColor(Qt::white));
        }
        const DrawCall load = canvas.calls(Kind::Rectangle).value(0);
        QCOMPARE(load.pen.color, QColor(Qt::black));
        QCOMPARE(load.brush, QColor(Qt::white));
        const QList<DrawCall> lines = canvas.calls(Kind::Line);
        for (const DrawCall& arrow : lines.mid(lines.size() - 3))
            QCOMPARE(arrow.pen, (Pen{Qt::red, 2, PenStyle::Solid}));
        // drawArrow hands the red it found back, in width 1.
        QCOMPARE(canvas.pen, (Pen{Qt::red, 1, PenStyle::Solid}));

        const struct
        {
            const char* text;
            QColor color;
        } labels[] = {
            {"C", Qt::black}, {"V", Qt::black}, {"A", QColor(0, 128, 0)}, {"B", QColor(0, 128, 0)}};
        for (const auto& label : labels) {
            const DrawCall t = canvas.texts(QString::fromLatin1(label.text)).value(0);
            QCOMPARE(t.font.face, QStringLiteral("Arial"));
            QCOMPARE(t.font.size, 12);
            QCOMPARE(t.font.color, label.color);
        }
    }

    // A repaint on the same canvas, with the pen the first paint left, draws the same figure.
    void repaint()
    {
        const ParamRow paramRow = rowOf({4, 2, 3, 1, 2, 2, 3, 1, 1});
        const auto problem = makePr9(paramRow);
        RecordingCanvas canvas(530, 550);
        problem->draw(canvas);
        const qsizetype n = canvas.calls().size();
        const qint32 answer = problem->expectedAnswer();
        // Font and brush are put back while the pen stays as the first paint left it, so the
        // comparison shows whether the figure depends on that pen.
        canvas.font = Font();
        canvas.brush = Qt::white;
        problem->draw(canvas);
        QCOMPARE(problem->expectedAnswer(), answer);
        QCOMPARE(canvas.calls().size(), 2 * n);
        // The canvas keeps recording across both paints, so call i of the first paint is matched
        // by call n + i of the second.
        for (qsizetype i = 0; i < n; ++i) {
            const DrawCall& a = canvas.calls()[i];
            const DrawCall& b = canvas.calls()[n + i];
            QCOMPARE(b.points, a.points);
            QCOMPARE(b.pen, a.pen);
            QCOMPARE(b.font, a.font);
        }
    }
};

// The guiless main creates no GUI application, which is enough because the drawing goes to a
// RecordingCanvas. The moc include is needed because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestPr9)
#include "test_pr9.moc"
