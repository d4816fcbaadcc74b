// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recordingcanvas.h"
#include "problems/statics/pr1.h"
#include "text/textfile.h"

#include <QTest>

#include "paramrows.h"

using namespace mech;
using namespace mech::test;
using Kind = DrawCall::Kind;
using Points = QList<QPoint>;

// Tests a statics problem that asks for the scalar invariant of three forces parallel to the axes.
// Registering ParamRow as a metatype lets a data table carry whole rows, which the answer test
// feeds to makePr1. The arithmetic is also walked over each combination without a canvas, through
// configurePr1 and pr1Products. The drawing tests work backwards from recorded lines and texts to
// the force, its point, axis and length, and so depend on the order in which the figure is drawn.
Q_DECLARE_METATYPE(mech::ParamRow)

class TestPr1 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Columns 1..7 -> answer and solution text, hand-checked; every layout and both values of
    // each switch it reads appear at least once.
    void answers_data()
    {
        QTest::addColumn<ParamRow>("params");
        QTest::addColumn<qint32>("answer");
        QTest::addColumn<QString>("solution");
        // The three terms are the force sum times the moment sum for x, y and z. Here P = 3 acts
        // along x at height 8, and Q = 3 along y at height 4, with F = 4 also along y. So Mx =
        // -3*4 = -12 and My = 3*8 = 24, which gives 3*(-12) = -36 and (4+3)*24 = 168. No force
        // acts along z, so the last term is 0.
        QTest::newRow("case 1, all first")
            << rowOf({1, 1, 1, 1, 1, 1, 1}) << 132 << "\r I= -36+(168)+(0)= 132";
        QTest::newRow("case 1, A=B=1")
            << rowOf({1, 2, 2, 1, 2, 1, 2}) << -232 << "\r I= -128+(-104)+(0)= -232";
        QTest::newRow("case 2, A=B=0")
            << rowOf({2, 1, 1, 1, 1, 1, 1}) << 48 << "\r I= 84+(0)+(-36)= 48";
        QTest::newRow("case 2, A=B=1")
            << rowOf({2, 2, 2, 1, 2, 2, 2}) << -91 << "\r I= 350+(0)+(-441)= -91";
        QTest::newRow("case 3, A=0 B=1")
            << rowOf({3, 1, 2, 1, 2, 1, 2}) << 136 << "\r I= 0+(-144)+(280)= 136";
        QTest::newRow("case 3, A=1 B=0")
            << rowOf({3, 2, 1, 1, 1, 2, 1}) << -104 << "\r I= 0+(-140)+(36)= -104";
        QTest::newRow("case 4, A=B=1")
            << rowOf({4, 2, 2, 1, 1, 1, 2}) << -78 << "\r I= 0+(-168)+(90)= -78";
        QTest::newRow("case 4, A=B=0")
            << rowOf({4, 1, 1, 1, 2, 2, 1}) << 110 << "\r I= 0+(-100)+(210)= 110";
        QTest::newRow("case 5, A=0 B=1")
            << rowOf({5, 1, 2, 2, 2, 1, 1}) << 204 << "\r I= 76+(128)+(0)= 204";
        QTest::newRow("case 5, A=1 B=0")
            << rowOf({5, 2, 1, 1, 1, 1, 2}) << -156 << "\r I= -192+(36)+(0)= -156";
        QTest::newRow("case 6, A=0 B=1")
            << rowOf({6, 1, 2, 1, 2, 2, 2}) << 91 << "\r I= 441+(0)+(-350)= 91";
        QTest::newRow("case 6, zero")
            << rowOf({6, 2, 1, 1, 1, 2, 1}) << 0 << "\r I= 140+(0)+(-140)= 0";
        QTest::newRow("case 7, smallest")
            << rowOf({7, 2, 2, 1, 2, 2, 2}) << -616 << "\r I= -280+(-140)+(-196)= -616";
        QTest::newRow("case 7, largest")
            << rowOf({7, 1, 1, 2, 2, 2, 2}) << 601 << "\r I= 245+(160)+(196)= 601";
    }
    void answers()
    {
        QFETCH(ParamRow, params);
        QFETCH(qint32, answer);
        QFETCH(QString, solution);
        // One problem object serves both paints, so sums carried over from the first would change
        // the second answer and its solution text.
        auto problem = makePr1(params);
        RecordingCanvas canvas;
        // A repaint starts the sums from zero again.
        for (int paint = 1; paint <= 2; ++paint) {
            problem->draw(canvas);
            QCOMPARE(problem->expectedAnswer(), answer);
            QCOMPARE(problem->solutionText(), solution);
        }
    }

    // Every combination of the columns read: the answer stays within [-616, 601], is zero only
    // for case 6 with A = 1, B = 0, P = 3, Q = 4, and column 4 matters in case 7 only.
    void allCombinations()
    {
        // Both can start at 0 because the range expected below lies on either side of zero.
        qint32 lowest = 0;
        qint32 highest = 0;
        const quint64 count = checkEachCombination(1, [&](const ParamRow& params) {
            const int k = params[1];
            const qint32 answer = pr1Products(configurePr1(params)).invariant;
            lowest = std::min(lowest, answer);
            highest = std::max(highest, answer);

            // Columns 4 and 7 are left out, so the answer must vanish for both values of each, in
            // four rows altogether. Comparing the two booleans catches a zero elsewhere as well as
            // a missing one here.
            const bool zeroCase =
                k == 6 && params[2] == 2 && params[3] == 1 && params[5] == 1 && params[6] == 2;
            QVERIFY2((answer == 0) == zeroCase, describe(params));

            ParamRow otherC = params;
            // Switch columns hold 1 or 2, so 3 minus the value gives the other one. The copy
            // leaves the row of the walk untouched.
            otherC[4] = static_cast<quint8>(3 - params[4]);
            if (k != 7)
                QCOMPARE(pr1Products(configurePr1(otherC)).invariant, answer);
        });
        // Seven layouts times two values in each of the six other columns: 7 * 64 = 448.
        QCOMPARE(count, quint64{448});
        QCOMPARE(lowest, -616);
        QCOMPARE(highest, 601);
    }

    // The three arrows of every layout, for all switches 0 and all switches 1, written as
    // letter, point, axis and drawn length in figure units, in drawing order.
    void arrows_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("switches");
        QTest::addColumn<QString>("arrows");
        // Row 0 is an empty placeholder so that the layout number can index the table directly;
        // the second index is the switch value. "F6 y50" reads as force F at point 6 along y, 50
        // units long.
        const char* table[8][2] = {
            {},
            {"F6 y50 Q3 y30 P7 x20", "F6 z50 Q3 x30 P7 y20"},
            {"F4 z50 Q2 x30 P6 y50", "F4 x50 Q2 z40 P6 z50"},
            {"F5 z50 Q6 y50 P4 x30", "F5 y50 Q6 z50 P4 z50"},
            {"F5 z50 Q6 y50 P3 x20", "F5 y50 Q6 z50 P3 y50"},
            {"F4 x40 Q3 y30 P7 x20", "F4 z50 Q3 x30 P7 y20"},
            {"F4 z50 Q2 x50 P3 y50", "F4 x50 Q2 z50 P3 x30"},
            {"F4 z50 P6 y50 Q7 y50", "F4 x30 P6 z30 Q7 x30"},
        };
        for (int k = 1; k <= 7; ++k) {
            for (int v = 0; v <= 1; ++v) {
                QTest::addRow("case %d, switches %d", k, v) << k << v << QString(table[k][v]);
            }
        }
    }
    void arrows()
    {
        QFETCH(int, layout);
        QFETCH(int, switches);
        QFETCH(QString, arrows);
        // The table speaks of switches 0 and 1, while the columns hold 1 and 2. Columns 2 to 4 all
        // get this value, and the force columns 5 to 7 stay at 1.
        const int w = switches + 1;
        const ParamRow params = rowOf({layout, w, w, w, 1, 1, 1});
        RecordingCanvas c;
        makePr1(params)->draw(c);

        // The points of application on the standard box, u = 2.
        const QList<QPoint> points{{},         {200, 240}, {400, 240}, {200, 160},
                                   {340, 240}, {104, 336}, {88, 352},  {200, 80}};
        const QList<DrawCall> lines = c.calls(Kind::Line);
        QList<DrawCall> letters;
        // Size 20 separates the force letters from the other texts of the figure. They are
        // collected in drawing order, so letter i belongs to arrow i.
        for (const DrawCall& t : c.calls(Kind::Text)) {
            if (t.font.size == 20)
                letters.append(t);
        }
        QCOMPARE(letters.size(), 3);
        QStringList drawn;
        for (int i = 0; i < 3; ++i) {
            // The last nine lines are three arrows of three lines each, the shaft first, so the
            // shafts stand 9, 6 and 3 from the end.
            const DrawCall& shaft = lines[lines.size() - 9 + 3 * i];
            const QPoint d = shaft.points[1] - shaft.points[0];
            const QString axis = d.x() == 0 ? "z" : d.y() == 0 ? "y" : "x";
            // Screen y grows downwards, hence the minus for an upward z arrow. An x arrow is
            // measured by its vertical extent, not along the slant: from (200, 80) to (160, 120)
            // the drop is 40, which at u = 2 gives 20. An arrow pointing the wrong way comes out
            // negative and fails to match the table.
            const int length = (d.x() == 0 ? -d.y() : d.y() == 0 ? d.x() : d.y()) / 2;
            if (axis == "x")
                QCOMPARE(d.x(), -d.y());
            // indexOf gives -1 for a start that is not one of the listed points, which no entry of
            // the table contains.
            drawn << letters[i].text + QString::number(points.indexOf(shaft.points[0])) + " " +
                         axis + QString::number(length);
        }
        QCOMPARE(drawn.join(' '), arrows);
    }

    void statement()
    {
        const QStringList lines = pr1Statement(configurePr1(firstParams()));
        const QStringList expected{
            "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil MS Sans Serif;}}",
            "\\fs20 Даны  величины трех сил, параллельных координатным осям: \\par",
            "{\\i P=3,\\par Q=3,\\par F=4.\\par}\\ \\  Найти скалярный инвариант системы сил. ",
            " Отметки на осях даны в метрах, силы - в ньютонах.",
            "}",
        };
        QCOMPARE(lines, expected);
        // The encoded line has one byte per Cyrillic letter, as in Windows-1251, with spaces and
        // punctuation as plain ASCII.
        QCOMPARE(
            TextFileWriter::encode(lines[3]),
            QByteArray(" \xce\xf2\xec\xe5\xf2\xea\xe8 \xed\xe0 \xee\xf1\xff\xf5 \xe4\xe0\xed\xfb "
                       "\xe2 \xec\xe5\xf2\xf0\xe0\xf5, \xf1\xe8\xeb\xfb - \xe2 "
                       "\xed\xfc\xfe\xf2\xee\xed\xe0\xf5."));
    }

    // The all-first figure on the standard 550 x 560 box, so u = 2 and O = (200, 240). The pen
    // comes in as the last paint left it (red) and the font in an unusual window-text colour.
    void figure()
    {
        const QColor windowText(10, 20, 30);
        RecordingCanvas c;
        c.pen.color = Qt::red;
        c.font.color = windowText;
        const ParamRow paramRow = firstParams();
        makePr1(paramRow)->draw(c);

        const QList<DrawCall> lines = c.calls(Kind::Line);
        // In drawing order these are y to the right, z upwards and x slanting down to the left,
        // each starting at O.
        const Points axes[] = {
            {{200, 240}, {440, 240}}, {{200, 240}, {200, 0}}, {{200, 240}, {40, 400}}};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(lines[i].points, axes[i]);
            QCOMPARE(lines[i].pen.color, QColor(Qt::blue));
        }
        // Ticks follow in the font's colour, one pixel wide.
        QCOMPARE(lines[3].points, (Points{{200, 240}, {200, 250}}));
        QCOMPARE(lines[3].pen.color, windowText);
        QCOMPARE(lines[3].pen.width, 1);
        QCOMPARE(c.texts("y").value(0).points, Points{QPoint(420, 216)});
        QCOMPARE(c.texts("10").value(2).points, Points{QPoint(19, 388)});

        // F at point 6 along y, 50 units; P at point 7 along x, 20 units.
        const Points forceF[] = {
            {{88, 352}, {188, 352}}, {{188, 352}, {177, 357}}, {{188, 352}, {177, 347}}};
        const Points forceP[] = {
            {{200, 80}, {160, 120}}, {{160, 120}, {162, 109}}, {{160, 120}, {180, 109}}};
        // Three lines per arrow in the order F, Q, P, so F fills 0 to 2 and P fills 6 to 8. Q's
        // lines, 3 to 5, are checked for pen alone.
        const QList<DrawCall> arrows = lines.mid(lines.size() - 9);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(arrows[i].points, forceF[i]);
            QCOMPARE(arrows[6 + i].points, forceP[i]);
        }
        for (const DrawCall& call : arrows) {
            QCOMPARE(call.pen.color, QColor(Qt::red));
            QCOMPARE(call.pen.width, 2);
        }
        const DrawCall letterF = c.texts("F").value(0);
        QCOMPARE(letterF.points, Points{QPoint(190, 347)});
        QCOMPARE(c.texts("P").value(0).points, Points{QPoint(170, 115)});
        const Font expectedFont{"Times", 20, windowText, true, false};
        QCOMPARE(letterF.font, expectedFont);
        // The arrows are drawn 2 wide, so the width must be back at 1 once the figure is done.
        QCOMPARE(c.pen.width, 1);

        // The unit comes from the box's height: 600 px gives u = 3 and O = (300, 360).
        RecordingCanvas taller(550, 600);
        // O lies at (100u, 120u) and the y axis is 120u long, so with u = 3 it runs from x 300 to
        // 660. The width is still 550, so the change comes from the height alone.
        makePr1(paramRow)->draw(taller);
        QCOMPARE(taller.calls(Kind::Line).value(0).points, (Points{{300, 360}, {660, 360}}));
    }
};

// No GUI application is created, since the figure is drawn on a RecordingCanvas; the moc include
// serves the Q_OBJECT class defined above.
QTEST_GUILESS_MAIN(TestPr1)
#include "test_pr1.moc"
