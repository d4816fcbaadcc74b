// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recordingcanvas.h"
#include "problems/kinematics/pr5.h"
#include "text/textfile.h"

#include <QSet>
#include <QTest>

#include "paramrows.h"

using namespace mech;
using namespace mech::test;
using Kind = DrawCall::Kind;
using Points = QList<QPoint>;

namespace {

// Checks the problem of a thread running round stepped block 2 and disk 1, from the parameter row
// to the answer, the statement and the recorded drawing. Column 7 chooses the case: in case 1 the
// disk has the fixed axis and its angular velocity is given, in case 2 the block has it and the
// speed V of a cord is given. Numbers come from configurePr5 and pr5Answer, figures from drawing
// makePr5's problem on a RecordingCanvas. The colour filter keeps drawing order, so tests can pick
// lines by index, which ties them to the order in which the figure is drawn.
QList<Points> linesIn(const RecordingCanvas& c, const QColor& color)
{
    QList<Points> out;
    for (const DrawCall& call : c.calls(Kind::Line)) {
        if (call.pen.color == color)
            out.append(call.points);
    }
    return out;
}

const ParamRow kCase1 = rowOf({1, 1, 1, 1, 1, 1, 1, 1, 1});
// Columns 1 and 2 differ, so the cord sits on the outer step and rho = R2 = 24. With V = 72 the
// block turns at 72 / 24 = 3, and the disk's centre moves at 3 * (24 - 20) / 2 = 6.
const ParamRow kCase2 = rowOf({1, 2, 1, 5, 2, 3, 2, 1, 1});

} // namespace

class TestPr5 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void workedExamples_data()
    {
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<int>("r2");
        QTest::addColumn<int>("R2");
        QTest::addColumn<int>("R1");
        QTest::addColumn<int>("rho");
        QTest::addColumn<int>("V");
        QTest::addColumn<int>("answer");
        QTest::newRow("case 1, all columns 1")
            << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1} << 12 << 14 << 13 << 12 << 12 << 1;
        QTest::newRow("case 2, cord left on the outer step")
            << QList<int>{1, 2, 1, 5, 2, 3, 2, 1, 1} << 20 << 24 << 22 << 24 << 72 << 6;
        // Here w1 = 2 and R1 = 33, so the runs move at 66 and the block's centre at 66 * (36 - 30)
        // / (36 + 30) = 6. V is still worked out, as 7 * 36 = 252, though the answer of case 1
        // does not use it.
        QTest::newRow("case 1, largest step and w1")
            << QList<int>{2, 1, 1, 10, 3, 7, 1, 2, 1} << 30 << 36 << 33 << 36 << 252 << 6;
        QTest::newRow("case 2, largest V")
            << QList<int>{1, 2, 2, 10, 3, 7, 2, 2, 2} << 30 << 36 << 33 << 36 << 252 << 21;
        QTest::newRow("case 2, smallest V")
            << QList<int>{2, 2, 1, 1, 1, 1, 2, 2, 1} << 12 << 14 << 13 << 12 << 12 << 1;
    }
    void workedExamples()
    {
        QFETCH(QList<int>, columns);
        QFETCH(int, answer);
        const ParamRow row = rowOf(columns);
        const Pr5Config config = configurePr5(row);
        // QTEST compares with the table column of that name and needs the same type on both sides,
        // hence the casts to int.
        QTEST(int(config.r2), "r2");
        QTEST(int(config.R2), "R2");
        QTEST(int(config.R1), "R1");
        QTEST(int(config.rho), "rho");
        QTEST(int(config.V), "V");

        const auto problem = makePr5(row);
        RecordingCanvas canvas(450, 560);
        problem->draw(canvas);
        QCOMPARE(problem->expectedAnswer(), answer);
        QCOMPARE(problem->solutionText(), QStringLiteral(" v = ") + QString::number(answer));
    }

    void everyCombination()
    {
        QSet<int> case1Answers;
        int minV = 1000;
        int maxV = 0;
        // A failing QVERIFY2 returns from the lambda and not from the test function, so the lambda
        // must return void. Each message carries the row, which would otherwise be unknown.
        const quint64 rows = checkEachCombination(5, [&](const ParamRow& row) {
            const Pr5Config c = configurePr5(row);
            const qint32 answer = pr5Answer(c);
            const QByteArray where = describe(row);
            QVERIFY2(answer >= 1 && answer <= 21, where);
            QVERIFY2(2 * c.R1 == c.R2 + c.r2, where);
            // The cord sits on the step the thread leaves free on the cord's side.
            QVERIFY2(c.rho == (row[1] == row[2] ? c.r2 : c.R2), where);
            if (row[7] == 1) {
                // Runs at u = w1*R1 in opposite directions on the radii r2 and R2 of block 2:
                // its centre moves with u*(R2 - r2)/(R2 + r2).
                QVERIFY2(answer * (c.R2 + c.r2) == row[8] * c.R1 * (c.R2 - c.r2), where);
                case1Answers.insert(answer);
            } else {
                // Runs at w2*r2 and w2*R2 with w2 = V/rho: disk 1's centre moves with their
                // half difference.
                QVERIFY2(2 * answer * c.rho == c.V * (c.R2 - c.r2), where);
                minV = std::min<int>(minV, c.V);
                maxV = std::max<int>(maxV, c.V);
            }

            // What a case does not read changes neither the statement nor the answer; the
            // thread and cord sides change the figure and V only.
            ParamRow unread = row;
            // In case 1 the cord side and column 6 only feed rho and V, which its statement does
            // not print. In case 2 column 8, the disk's given angular velocity, plays no part.
            if (row[7] == 1) {
                unread[2] = 1;
                unread[6] = 1;
            } else {
                unread[8] = 1;
            }
            QVERIFY2(pr5Statement(configurePr5(unread)) == pr5Statement(c), where);
            ParamRow sides = row;
            sides[1] = 1;
            sides[2] = 1;
            // The sides move the cord between the steps, and V changes in proportion to rho, so V
            // / rho and the answer stay. For kCase2 with both sides at 1, rho drops from 24 to 20
            // and V from 72 to 60, and the block still turns at 3.
            QVERIFY2(pr5Answer(configurePr5(sides)) == answer, where);
        });
        QCOMPARE(rows, quint64{2 * 2 * 10 * 3 * 7 * 2 * 2});
        // Since R2 + r2 = 2 R1, R1 cancels and the answer is w1 * (R2 - r2) / 2. That is 1 or 2
        // times 1, 2 or 3, which never gives 5.
        QCOMPARE(case1Answers, (QSet<int>{1, 2, 3, 4, 6}));
        QCOMPARE(minV, 12);
        QCOMPARE(maxV, 252);
    }

    void statement_data()
    {
        QTest::addColumn<ParamRow>("row");
        QTest::addColumn<QStringList>("lines");
        const QString header = QStringLiteral(
            "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\fnil MS Times New "
            "Roman;}{\\f2\\froman\\fprq2\\fcharset2 Symbol;}}");
        QTest::newRow("case 1")
            << kCase1
            << QStringList{header,
                           u"\\fs20 Нить огибает"_qs,
                           u" диск 1 с неподвижной осью и вертикально движущийся блок 2."_qs,
                           u" \\par Дано: R{\\sub 2}=14 {\\fs14 см},"_qs,
                           u" r{\\sub 2} = 12 {\\fs14 см},"_qs,
                           u" R{\\sub 1} = 13 {\\fs14 см},\\par "_qs,
                           u" угловая скорость {\\f2\\fs20 w}{\\sub 1} =1 {\\fs14 рад/c},"_qs,
                           u"\\par  Найти модуль скорости центра "_qs,
                           u"блока 2."_qs,
                           u"}"_qs};
        // The two bodies swap roles in the wording, and the seventh line gives V in place of the
        // angular velocity. The other lines differ only in the radii.
        QTest::newRow("case 2")
            << kCase2
            << QStringList{header,
                           u"\\fs20 Нить огибает"_qs,
                           u" блок 2 с неподвижной осью и вертикально движущийся диск 1."_qs,
                           u" \\par Дано: R{\\sub 2}=24 {\\fs14 см},"_qs,
                           u" r{\\sub 2} = 20 {\\fs14 см},"_qs,
                           u" R{\\sub 1} = 22 {\\fs14 см},\\par "_qs,
                           u"V =72 {\\fs14 см/c},"_qs,
                           u"\\par  Найти модуль скорости центра "_qs,
                           u"диска 1."_qs,
                           u"}"_qs};
    }
    void statement()
    {
        QFETCH(ParamRow, row);
        QFETCH(QStringList, lines);
        const auto problem = makePr5(row);
        RecordingCanvas canvas(450, 560);
        problem->draw(canvas);
        QCOMPARE(problem->statementLines(), lines);
    }

    // The unit after the slash ends in a Latin c, not the Cyrillic one.
    void givenValueBytes()
    {
        // Index 6 is the line with the given value in both cases. In code page 1251 a Cyrillic с
        // would be the byte 0xF1, so the plain c in the expected bytes tells the two look-alike
        // letters apart.
        QCOMPARE(TextFileWriter::encode(pr5Statement(configurePr5(kCase1))[6]),
                 QByteArray(" \xF3\xE3\xEB\xEE\xE2\xE0\xFF \xF1\xEA\xEE\xF0\xEE\xF1\xF2\xFC "
                            "{\\f2\\fs20 w}{\\sub 1} =1 {\\fs14 \xF0\xE0\xE4/c},"));
        QCOMPARE(TextFileWriter::encode(pr5Statement(configurePr5(kCase2))[6]),
                 QByteArray("V =72 {\\fs14 \xF1\xEC/c},"));
    }

    // Case 2: the cord leaves the top of the step of radius 50 or 60 px on the cord's side
    // and its arrow points outwards.
    void cordAndArrow_data()
    {
        QTest::addColumn<int>("threadSides");
        QTest::addColumn<int>("cordSide");
        QTest::addColumn<int>("leftRunX");
        QTest::addColumn<int>("cordY");
        QTest::addColumn<int>("q");
        // The block's centre is at (200, 200), so the inner step of 50 px puts the left run at x =
        // 150 and a cord at y = 150, the outer step of 60 px puts them at 140. q is 1 for a cord
        // going right and -1 for one going left.
        QTest::newRow("left run inner, cord right on inner") << 1 << 1 << 150 << 150 << 1;
        QTest::newRow("left run inner, cord left on outer") << 1 << 2 << 150 << 140 << -1;
        QTest::newRow("left run outer, cord right on outer") << 2 << 1 << 140 << 140 << 1;
        QTest::newRow("left run outer, cord left on inner") << 2 << 2 << 140 << 150 << -1;
    }
    void cordAndArrow()
    {
        QFETCH(int, threadSides);
        QFETCH(int, cordSide);
        QFETCH(int, leftRunX);
        QFETCH(int, cordY);
        QFETCH(int, q);
        ParamRow row = kCase2;
        row[1] = static_cast<quint8>(threadSides);
        row[2] = static_cast<quint8>(cordSide);
        RecordingCanvas canvas(450, 560);
        // Set to a style other than solid before drawing, so that the later check can tell an
        // inherited style from one the figure sets itself.
        canvas.pen.style = PenStyle::Dotted;
        makePr5(row)->draw(canvas);

        // Runs, then the cord, in the black 2-px pen; the pin support's lines come later in
        // width 1.
        QList<DrawCall> black;
        for (const DrawCall& call : canvas.calls(Kind::Line)) {
            if (call.pen.color == QColor(Qt::black) && call.pen.width == 2)
                black.append(call);
        }
        QCOMPARE(black.size(), 3);
        QCOMPARE(black[0].points, (Points{{leftRunX, 200}, {leftRunX, 400}}));
        // The runs hang from opposite sides of different steps, so they are 50 + 60 = 110 px apart
        // whichever step the left one uses. That equals the diameter of disk 1, drawn with radius
        // 55, so both runs touch it.
        QCOMPARE(black[1].points, (Points{{leftRunX + 110, 200}, {leftRunX + 110, 400}}));
        QCOMPARE(black[2].points, (Points{{200, cordY}, {200 + 100 * q, cordY}}));
        // The pen style is the paint box's; this figure never sets it.
        QCOMPARE(black[0].pen.style, PenStyle::Dotted);

        const QList<Points> red = linesIn(canvas, Qt::red);
        QCOMPARE(red.size(), 3);
        QCOMPARE(red[0], (Points{{200 + 100 * q, cordY}, {200 + 150 * q, cordY}}));
        // Both barbs point back towards the block.
        QCOMPARE(red[1][1].x(), 200 + 136 * q);
        QCOMPARE(red[2][1].x(), 200 + 136 * q);

        const QList<DrawCall> v = canvas.texts(QStringLiteral("v"));
        QCOMPARE(v.size(), 1);
        QCOMPARE(v[0].points[0], QPoint(200 + 140 * q, 111));
        QCOMPARE(v[0].font.size, 14);
        QCOMPARE(v[0].font.face, QStringLiteral("MS Sans Serif"));
        QVERIFY(canvas.calls(Kind::Arc).isEmpty());
    }

    // Which body has the fixed axis: block 2 blue, disk 1 olive, the moving one below at 400.
    void bodiesAndSupport_data()
    {
        QTest::addColumn<ParamRow>("row");
        QTest::addColumn<QPoint>("block");
        QTest::addColumn<QPoint>("disk");
        QTest::addColumn<QPoint>("axis");
        QTest::addColumn<QColor>("legs");
        ParamRow case1Outer = kCase1;
        case1Outer[1] = 2;
        QTest::newRow("case 1, left run inner") << kCase1 << QPoint(200, 400) << QPoint(205, 200)
                                                << QPoint(205, 200) << QColor(Qt::red);
        QTest::newRow("case 1, left run outer")
            << case1Outer << QPoint(200, 400) << QPoint(195, 200) << QPoint(195, 200)
            << QColor(Qt::red);
        // The disk's centre is midway between the runs: (150 + 260) / 2 = 205 with the left run on
        // the inner step, and (140 + 250) / 2 = 195 with it on the outer one.
        QTest::newRow("case 2") << kCase2 << QPoint(200, 200) << QPoint(205, 400)
                                << QPoint(200, 200) << QColor(Qt::black);
    }
    void bodiesAndSupport()
    {
        QFETCH(ParamRow, row);
        QFETCH(QPoint, block);
        QFETCH(QPoint, disk);
        QFETCH(QPoint, axis);
        QFETCH(QColor, legs);
        RecordingCanvas canvas(450, 560);
        makePr5(row)->draw(canvas);

        const QList<DrawCall> circles = canvas.calls(Kind::Ellipse);
        QCOMPARE(circles.size(), 5);
        // The drawn radii are fixed and do not follow the row: R2 is 14 in kCase1 and 24 in
        // kCase2, yet 60 px is expected for both. The order matters too, the block's circles
        // coming before the disk's.
        const struct
        {
            QPoint centre;
            int r;
            QColor color;
        } expected[] = {{block, 60, Qt::blue},
                        {block, 50, Qt::blue},
                        {block, 3, Qt::blue},
                        {disk, 55, QColor(128, 128, 0)},
                        {disk, 3, QColor(128, 128, 0)}};
        for (int i = 0; i < 5; ++i) {
            const QPoint d(expected[i].r, expected[i].r);
            QCOMPARE(circles[i].points, (Points{expected[i].centre - d, expected[i].centre + d}));
            QCOMPARE(circles[i].pen.color, expected[i].color);
            QCOMPARE(circles[i].pen.width, 2);
        }

        // The pin's legs in the colour the previous step left, width 1.
        const Points leg{axis, axis + QPoint(15, 15)};
        // The leg is looked up by its end points because the number of lines drawn before it
        // depends on the case. Without the flag a missing leg would pass unnoticed, as the checks
        // inside the loop would not run.
        bool found = false;
        for (const DrawCall& call : canvas.calls(Kind::Line)) {
            if (call.points == leg) {
                QCOMPARE(call.pen.color, legs);
                QCOMPARE(call.pen.width, 1);
                found = true;
            }
        }
        QVERIFY(found);

        const struct
        {
            const char* text;
            QPoint at;
        } labels[] = {{"A", disk + QPoint(-18, -27)},
                      {"B", block + QPoint(-18, -27)},
                      {"2", block + QPoint(62, -35)},
                      {"1", disk + QPoint(62, 4)}};
        for (const auto& label : labels) {
            const QList<DrawCall> t = canvas.texts(QString::fromLatin1(label.text));
            QCOMPARE(t.size(), 1);
            QCOMPARE(t[0].points[0], label.at);
            QCOMPARE(t[0].font.size, 14);
        }
    }

    // Case 1: the upper half circle round disk 1, counterclockwise from right to left, the
    // arrowhead at its left end, and omega in the Symbol face, which the labels keep.
    void rotationOfDisk()
    {
        RecordingCanvas canvas(450, 560);
        makePr5(kCase1)->draw(canvas);
        const QList<DrawCall> arcs = canvas.calls(Kind::Arc);
        QCOMPARE(arcs.size(), 1);
        // The first two points are the corners of the box round a circle of radius 40 about (205,
        // 200), the last two the start on the right and the end on the left.
        QCOMPARE(arcs[0].points, (Points{{165, 160}, {245, 240}, {245, 200}, {165, 200}}));
        QCOMPARE(arcs[0].pen.color, QColor(Qt::red));
        QCOMPARE(arcs[0].pen.width, 2);
        const QList<Points> red = linesIn(canvas, Qt::red);
        // At least two and not exactly two, since in case 1 the legs of the pin support are red as
        // well. The barbs must come first, and both end at the tip (165, 200).
        QVERIFY(red.size() >= 2);
        QCOMPARE(red[0], (Points{{161, 193}, {165, 200}}));
        QCOMPARE(red[1], (Points{{169, 193}, {165, 200}}));

        const QList<DrawCall> w = canvas.texts(QStringLiteral("w"));
        QCOMPARE(w.size(), 1);
        QCOMPARE(w[0].points[0], QPoint(220, 173));
        for (const char* text : {"w", "A", "B", "1", "2"}) {
            QCOMPARE(canvas.texts(QString::fromLatin1(text)).value(0).font.face,
                     QStringLiteral("Symbol"));
        }
        QVERIFY(canvas.texts(QStringLiteral("v")).isEmpty());
    }

    // A repaint on the same canvas, with the pen the first paint left, draws the same figure.
    void repaint()
    {
        for (const ParamRow& row : {kCase1, kCase2}) {
            const auto problem = makePr5(row);
            RecordingCanvas canvas(450, 560);
            problem->draw(canvas);
            const qsizetype n = canvas.calls().size();
            // The font and brush are put back but the pen is not, so a step that relied on the pen
            // it happened to find could show up as a difference between the two paints.
            canvas.font = Font();
            canvas.brush = Qt::white;
            problem->draw(canvas);
            // The canvas keeps adding to its list, so call i of the second paint is found at n +
            // i.
            QCOMPARE(canvas.calls().size(), 2 * n);
            for (qsizetype i = 0; i < n; ++i) {
                const DrawCall& a = canvas.calls()[i];
                const DrawCall& b = canvas.calls()[n + i];
                QCOMPARE(b.points, a.points);
                QCOMPARE(b.pen, a.pen);
                QCOMPARE(b.font, a.font);
            }
        }
    }
};

// As the figures are only recorded, a core application without a GUI is enough to run these tests.
QTEST_GUILESS_MAIN(TestPr5)
#include "test_pr5.moc"
