// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/figurekit.h"
#include "platform/recordingcanvas.h"
#include "problems/kinematics/pr3.h"
#include "text/textfile.h"

#include <QTest>

#include "paramrows.h"

#include <algorithm>
#include <cstdlib>

using namespace mech;
using namespace mech::test;
using Kind = DrawCall::Kind;
using Points = QList<QPoint>;

// Checks the four-bar linkage problem O-A-B-C from its parameter row to its answer, statement and
// figure. A row built from digits goes through configurePr3, and the crank velocity, the answer,
// the statement lines and the drawing are each taken from that configuration; makePr3 supplies the
// problem object, which is drawn before its results are read. Answers are checked on chosen rows
// and then against the velocity equation, drawings against the calls a RecordingCanvas has kept.
// The metatype lets a list of points be a column of a Qt Test table.
Q_DECLARE_METATYPE(Points)

// The tables give columns 1 to 7 as a string of digits: a, c, e, b, d, asked link, sense.
class TestPr3 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs this with workedExamples by the _data suffix and runs that slot once per row.
    // The names and types given here must match its QFETCH lines.
    void workedExamples_data()
    {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<int>("crank");
        QTest::addColumn<int>("answer");
        QTest::newRow("all ones, AB") << "1111111" << 3 << 1;
        QTest::newRow("all ones, BC") << "1111121" << 3 << 2;
        QTest::newRow("AB lowest, sense 1") << "5155511" << 35 << -55;
        QTest::newRow("AB highest, sense 2") << "5155512" << -35 << 55;
        QTest::newRow("BC highest, sense 1") << "1515521" << 55 << 30;
        QTest::newRow("BC lowest, sense 2") << "1515522" << -55 << -30;
        QTest::newRow("AB zero: a = 1, d = b (e - 1)") << "1121111" << 4 << 0;
        QTest::newRow("BC zero: (a - 2) d = c b") << "3111121" << 3 << 0;
        // With a = 2, OA = (0, 1), AB = (3, 3) and CB = (-4, 4). For a crank of -24 the x parts
        // give 3 w_AB = -4 w_BC and the y parts -24 + 3 w_AB = 4 w_BC, hence w_AB = 4 and w_BC =
        // -3.
        QTest::newRow("A above O") << "2341312" << -24 << 4;
    }
    void workedExamples()
    {
        QFETCH(QString, columns);
        QFETCH(int, crank);
        QFETCH(int, answer);
        const ParamRow row = rowOfDigits(columns);
        QCOMPARE(pr3CrankOmega(configurePr3(row)), crank);
        auto problem = makePr3(row);
        RecordingCanvas canvas;
        problem->draw(canvas);
        QCOMPARE(problem->expectedAnswer(), answer);
        QCOMPARE(problem->solutionText(), QStringLiteral(" omega= ") + QString::number(answer));
        // A repaint does the same work again from the same row.
        problem->draw(canvas);
        QCOMPARE(problem->expectedAnswer(), answer);
    }

    // Every combination of the seven columns read. The crank and the two link velocities must
    // satisfy w_OA * OA + w_AB * AB = w_BC * CB, which fixes the answers up to the sense.
    void everyCombination()
    {
        // The link extremes can start at 0 because both velocities take either sign as the sense
        // flips. lowCrank starts at 100, above the largest size of 75, so that the first row
        // replaces it.
        int lowAB = 0, highAB = 0, lowBC = 0, highBC = 0, lowCrank = 100, highCrank = 0;
        // Columns 1 to 5 and 7 run over all their values; column 6 is read for both links.
        for (int n = 0; n < 5 * 5 * 5 * 5 * 5 * 2; ++n) {
            ParamRow row = firstParams();
            int rest = n;
            // Reads n in base 5, lowest digit into column 1; what remains after five digits is 0
            // or 1 and selects column 7. For n = 3132 columns 1 to 5 become 3, 2, 1, 1, 1 and rest
            // ends at 1, so column 7 is 2.
            for (int col = 1; col <= 5; ++col, rest /= 5)
                row[col] = static_cast<quint8>(rest % 5 + 1);
            row[7] = static_cast<quint8>(rest + 1);
            const int a = row[1], c = row[2], e = row[3], b = row[4], d = row[5];
            const int s = 2 * row[7] - 3;

            row[6] = 1;
            const Pr3Config k = configurePr3(row);
            const qint32 wAB = pr3Answer(k);
            const qint32 wOA = pr3CrankOmega(k);
            row[6] = 2;
            const qint32 wBC = pr3Answer(configurePr3(row));
            // The asked link must not change the given crank velocity; the equation below also
            // needs both link velocities to belong to the same wOA.
            QCOMPARE(pr3CrankOmega(configurePr3(row)), wOA);

            QVERIFY(k.yB > k.yA);
            // The bracket is the determinant of the two component equations below, which is why
            // both link velocities come out whole. For a = 5, c = 1 and e = b = d = 5 it is 5 + 5
            // + 25 = 35, positive for sense 1, where s = -1.
            QCOMPARE(wOA, -s * (c * b + c * d + e * d));
            // OA = (xA, yA), AB = (xB - xA, yB - yA), CB = (xB - xC, yB).
            QCOMPARE(wOA * k.xA + wAB * (k.xB - k.xA), wBC * (k.xB - k.xC));
            // For all ones OA = (-1, 1), AB = (1, 1) and CB = (-1, 2), with velocities 3, 1 and 2:
            // the x parts give -3 + 1 = -2 and the y parts 3 + 1 = 4.
            QCOMPARE(wOA * k.yA + wAB * (k.yB - k.yA), wBC * k.yB);

            // Each of these two checks works both ways: the velocity is zero for the rows that
            // meet the condition and for no others.
            QCOMPARE(wAB == 0, a == 1 && d == b * (e - 1));
            QCOMPARE(wBC == 0, (a - 2) * d == c * b);
            lowAB = std::min(lowAB, wAB);
            highAB = std::max(highAB, wAB);
            lowBC = std::min(lowBC, wBC);
            highBC = std::max(highBC, wBC);
            lowCrank = std::min(lowCrank, std::abs(wOA));
            highCrank = std::max(highCrank, std::abs(wOA));
        }
        QCOMPARE(lowAB, -55);
        QCOMPARE(highAB, 55);
        QCOMPARE(lowBC, -30);
        QCOMPARE(highBC, 30);
        QCOMPARE(lowCrank, 3);
        QCOMPARE(highCrank, 75);
    }

    void statementOfWorkedExample()
    {
        // The printed coordinates are measured from the axes' origin, one unit left of and below
        // O, while the configuration measures from O. A at (-1, 1) is therefore printed as 0 and
        // 2.
        const QStringList expected{
            QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\fnil MS "
                           "Times New Roman;}{\\f2\\froman\\fprq2\\fcharset2 Symbol;}}"),
            QStringLiteral("\\fs20 Даны  координаты шарниров четырехзвенника (в см)"),
            QStringLiteral("\\par{\\f1\\i\\fs30 x}{\\sub\\fs12 O} =1, {\\f1\\i\\fs30 "
                           "y}{\\sub\\fs12 O} =1"),
            QStringLiteral("\\par{\\f1\\i\\fs30 x}{\\sub\\fs12 A} =0, {\\f1\\i\\fs30 "
                           "y}{\\sub\\fs12 A} =2"),
            QStringLiteral("\\par{\\f1\\i\\fs30 x}{\\sub\\fs12 B} =1, {\\f1\\i\\fs30 "
                           "y}{\\sub\\fs12 B} =3"),
            QStringLiteral("\\par{\\f1\\i\\fs30 x}{\\sub\\fs12 C} =2, {\\f1\\i\\fs30 "
                           "y}{\\sub\\fs12 C} =1"),
            QStringLiteral(" и угловая скорость {\\f2\\fs30 w}{\\sub\\fs10 OA\\sub z} = 3{\\fs14 "
                           "рад/с}.\\par"),
            QStringLiteral(" Найти угловую скорость {\\f2\\fs30 w}{\\sub\\fs14AB\\sub\\b z}."),
            QStringLiteral("}"),
        };
        const ParamRow paramRow = firstParams();
        auto problem = makePr3(paramRow);
        RecordingCanvas canvas;
        problem->draw(canvas);
        QCOMPARE(problem->statementLines(), expected);
        // The unit of the angular velocity ends in a Cyrillic "с" (0xF1 in code page 1251).
        QCOMPARE(TextFileWriter::encode(expected[6]).right(11),
                 QByteArray("\xF0\xE0\xE4/\xF1}.\\par"));
        QCOMPARE(TextFileWriter::encode(expected[1]).left(10),
                 QByteArray("\\fs20 \xC4\xE0\xED\xFB"));
    }

    void statementLines_data()
    {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative crank velocity keeps its sign after ' = '")
            << "1111112" << 7
            << " и угловая скорость {\\f2\\fs30 w}{\\sub\\fs10 OA\\sub z} = -3{\\fs14 рад/с}.\\par";
        QTest::newRow("link BC asked")
            << "1111121" << 8 << " Найти угловую скорость {\\f2\\fs30 w}{\\sub\\fs14BC\\sub\\b z}.";
        QTest::newRow("A above O") << "2111111" << 4
                                   << "\\par{\\f1\\i\\fs30 x}{\\sub\\fs12 A} =1, {\\f1\\i\\fs30 "
                                      "y}{\\sub\\fs12 A} =2";
        // With the five lengths at 5, B lies at (5 - 2 + 5, 5 + 5) = (8, 10) from O, printed as 9
        // and 11. C is 5 further right, at 13 + 1 = 14.
        QTest::newRow("B at its farthest") << "5555511" << 5
                                           << "\\par{\\f1\\i\\fs30 x}{\\sub\\fs12 B} =9, "
                                              "{\\f1\\i\\fs30 y}{\\sub\\fs12 B} =11";
        QTest::newRow("C at its farthest") << "5555511" << 6
                                           << "\\par{\\f1\\i\\fs30 x}{\\sub\\fs12 C} =14, "
                                              "{\\f1\\i\\fs30 y}{\\sub\\fs12 C} =1";
    }
    void statementLines()
    {
        QFETCH(QString, columns);
        QFETCH(int, line);
        QFETCH(QString, text);
        // The table counts lines from 1. value() yields an empty string past the end, so a
        // statement that is too short fails the comparison instead of reading out of range.
        QCOMPARE(pr3Statement(configurePr3(rowOfDigits(columns))).value(line - 1), text);
    }

    // The fitted hinges: O, A, B, C and the axes' origin, read back from the bars and the axes.
    void fittedFigure_data()
    {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<Points>("nodes");
        // Counted from the axes' origin the figure is 2 units wide and 3 high. The height fills
        // 410 px, from y = 480 up to 70, so a unit is about 137 px. In the next row 14 units fill
        // 400 px, from x = 30 to 430, about 28.6 px each.
        QTest::newRow("taller than wide: fills the height")
            << "1111111" << Points{{230, 343}, {93, 207}, {230, 70}, {367, 343}, {93, 480}};
        QTest::newRow("wider than tall: fills the width")
            << "5551111" << Points{{59, 289}, {144, 261}, {287, 232}, {430, 289}, {30, 318}};
    }
    void fittedFigure()
    {
        QFETCH(QString, columns);
        QFETCH(Points, nodes);
        RecordingCanvas c(550, 560);
        drawPr3(configurePr3(rowOfDigits(columns)), c);
        const QList<DrawCall> lines = c.calls(Kind::Line);
        // value() gives an empty call for a missing line, so these three comparisons fail first
        // and the plain indexing in the loop below stays in range.
        QCOMPARE(lines.value(0).points, (Points{nodes[0], nodes[1]}));
        QCOMPARE(lines.value(1).points, (Points{nodes[1], nodes[2]}));
        QCOMPARE(lines.value(2).points, (Points{nodes[2], nodes[3]}));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(lines[i].pen.width, 3);
            QCOMPARE(lines[i].pen.color, QColor(Qt::black));
        }
        // The fixed hinges' supports, under O and then under C: the first leg of each.
        QCOMPARE(lines.value(3).points, (Points{nodes[0], nodes[0] + QPoint(15, 15)}));
        // Each support takes 12 lines, two legs and ten ground strokes, so the one under C starts
        // 12 lines after the one under O.
        QCOMPARE(lines.value(3 + 12).points, (Points{nodes[3], nodes[3] + QPoint(15, 15)}));
        // The axes close the figure, blue, from node 5 to 60 px short of the right edge and up
        // to y = 60.
        const QPoint origin = nodes[4];
        QCOMPARE(lines.value(lines.size() - 2).points, (Points{origin, {490, origin.y()}}));
        QCOMPARE(lines.last().points, (Points{origin, {origin.x(), 60}}));
        QCOMPARE(lines.last().pen.color, QColor(Qt::blue));
        QCOMPARE(lines.last().pen.width, 1);

        // Hinge circles of radius 5 after the supports, so that they cover the support apexes.
        const QList<DrawCall> ellipses = c.calls(Kind::Ellipse);
        QCOMPARE(ellipses.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(ellipses[i].points,
                     (Points{nodes[i] - QPoint(5, 5), nodes[i] + QPoint(5, 5)}));
            QCOMPARE(ellipses[i].pen.width, 1);
            QCOMPARE(ellipses[i].brush, QColor(Qt::white));
        }
        // Before them: three bars and two supports of two legs and a ten-line ground each.
        const QList<DrawCall>& all = c.calls();
        const auto firstEllipse = std::find_if(all.begin(), all.end(), [](const DrawCall& call) {
            return call.kind == Kind::Ellipse;
        });
        // The distance counts calls of every kind, so a letter drawn ahead of the circles would
        // fail here too.
        QCOMPARE(firstEllipse - all.begin(), 3 + 2 * 12);

        const QList<std::pair<QString, QPoint>> letters{{"O", nodes[0] + QPoint(-30, -10)},
                                                        {"A", nodes[1] + QPoint(-18, -30)},
                                                        {"B", nodes[2] + QPoint(8, -30)},
                                                        {"C", nodes[3] + QPoint(8, -20)}};
        for (const auto& [letter, at] : letters) {
            const DrawCall t = c.texts(letter).value(0);
            QCOMPARE(t.points.value(0), at);
            QCOMPARE(t.font.face, QStringLiteral("Times"));
            QCOMPARE(t.font.size, 14);
            QCOMPARE(t.font.color, QColor(Qt::red));
            QVERIFY(!t.font.italic);
        }
        const DrawCall x = c.texts("x").value(0);
        const DrawCall y = c.texts("y").value(0);
        QCOMPARE(x.points.value(0), QPoint(493, origin.y() - 20));
        QCOMPARE(y.points.value(0), QPoint(origin.x() + 8, 50));
        QVERIFY(x.font.italic && y.font.italic);
        QCOMPARE(x.font.color, QColor(Qt::black));
    }
};

// Runs without a GUI application object, which is enough because drawing goes to a RecordingCanvas
// and not to a window.
QTEST_GUILESS_MAIN(TestPr3)
#include "test_pr3.moc"
