// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recordingcanvas.h"
#include "problems/registry.h"
#include "problems/statics/pr8a.h"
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

// Columns 1, 2, 4 and 5; column 3 is not read and stays 1.
ParamRow paramsOf(int force, int n, int asked, int place)
{
    // The asked value is a choice from 1 to 5, not a bar number: 4 asks for bar 5 and 5 for bar 7.
    return rowOf({force, n, 1, asked, place});
}

// The cantilever truss: bars 1 to 7 in the figure's numbering, then the unnumbered ones.
Truss trussOf(const Pr8Config& cfg)
{
    Truss t;
    // Metres with y upwards; the figure draws the same points at 30 px/m. Node 8 is 35 px from
    // node 7 there, hence 35.0 / 30. That bar is horizontal, so its length does not change any bar
    // force.
    t.nodes = {{0, 0}, {4, 0}, {8, 0}, {12, 0}, {4, 3}, {8, 6}, {12, 9}, {12 + 35.0 / 30, 9}};
    // The first seven entries must keep the figure's numbering, since the force is looked up by
    // bar number minus one. The 12 bars and 4 reactions match the 16 balance equations of 8
    // joints.
    t.bars = {{2, 3}, {2, 6}, {5, 6}, {3, 6}, {3, 4}, {3, 7},
              {6, 7}, {1, 2}, {1, 5}, {2, 5}, {4, 7}, {7, 8}};
    // Both supports hold both ways, but node 8 is reached by a single horizontal bar, so its
    // vertical reaction comes out as zero.
    t.support = {{4, {1, 0}}, {4, {0, 1}}, {8, {1, 0}}, {8, {0, 1}}};
    const double p = cfg.extra;
    // The place is 1, 2 or 3 and picks one entry: P down at node 2, down at node 3, or to the left
    // at node 5.
    const std::pair<int, QPointF> extra[] = {{2, {0, -p}}, {3, {0, -p}}, {5, {-p, 0}}};
    t.loads = {{1, {0, -double(cfg.load)}}, extra[cfg.place - 1]};
    return t;
}

} // namespace

// Checks the cantilever truss as the Pr6 tests do theirs: the formula in pr8Answer() is compared
// with the joint balance that barForces() solves for trussOf(). The drawing tests fix the order of
// a paint: bars, the arrow of F, the arrow of P, the two hinges and the dimensions. Inserting a
// line among these shifts the indexes they use.
class TestPr8 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void workedExamples_data()
    {
        QTest::addColumn<ParamRow>("params");
        QTest::addColumn<qint32>("answer");
        // Moments about node 6, which lies 6 m above the bar: (3·8 + 6·4) / 6 = 8, in compression.
        QTest::newRow("all columns 1: bar 1, F 3, P 6 at node 2") << paramsOf(1, 1, 1, 1) << -8;
        // P also depends on the asked bar, so equal first columns give 6 for bar 1 and 9 here.
        // Moments about node 7 give (3·12 + 9·4) / 9 = 8.
        QTest::newRow("bar 5, F 3, P 9 at node 3") << paramsOf(1, 1, 4, 2) << -8;
        // Moments about node 3 are 12·8 + 96·4 = 480. The sloping chord passes it at 4.8 m, so the
        // tension is 100.
        QTest::newRow("largest: bar 7, F 12, P 96 at node 2") << paramsOf(4, 4, 5, 1) << 100;
        QTest::newRow("smallest: bar 5, F 12, P 36 at node 2") << paramsOf(4, 4, 4, 1) << -48;
        // P pulling left at node 5 turns the same way about node 2 as F does: (6·4 + 8·3) / 2.4 =
        // 20.
        QTest::newRow("bar 3, F 6, P 8 to the left at node 5") << paramsOf(2, 2, 2, 3) << 20;
        // F has no part in bar 4, because it acts at node 1, where the lines of both chords meet.
        QTest::newRow("bar 4, P 8 at node 2: -P/2") << paramsOf(1, 1, 3, 1) << -4;
        QTest::newRow("bar 4, P 8 at node 5: 3P/8") << paramsOf(1, 1, 3, 3) << 3;
    }
    void workedExamples()
    {
        QFETCH(ParamRow, params);
        QFETCH(qint32, answer);
        QCOMPARE(pr8Answer(configurePr8(params)), answer);

        // The window's answer and solution come from its last paint.
        const std::unique_ptr<Problem> problem = makePr8(params);
        QVERIFY(problem);
        RecordingCanvas canvas;
        // Painting has to precede the two getters below.
        problem->draw(canvas);
        QCOMPARE(problem->expectedAnswer(), answer);
        QCOMPARE(problem->solutionText(), QStringLiteral(" S = ") + QString::number(answer));
    }

    // Every combination of columns 1, 2, 4 and 5: the answer is the force that the balance of
    // the joints gives, lies in -48..100, and is zero exactly where a load cancels or misses
    // the bar.
    void everyCombination()
    {
        qint32 lowest = 0;
        qint32 highest = 0;
        const quint64 rows = checkEachCombination(8, [&](const ParamRow& row) {
            const Pr8Config cfg = configurePr8(row);
            const qint32 answer = pr8Answer(cfg);
            // The model is rebuilt for each row, as the load, P and its place all change.
            const double exact = barForces(trussOf(cfg))[cfg.bar - 1];
            const int place = row[5];
            const QByteArray where = QStringLiteral("F %1 P %2 bar %3 place %4")
                                         .arg(cfg.load)
                                         .arg(cfg.extra)
                                         .arg(cfg.bar)
                                         .arg(place)
                                         .toLatin1();
            QVERIFY2(std::abs(exact - answer) < 1e-6, where.constData());
            // Bar 4 is idle with P at node 3. The other two cases are exact cancellations with P
            // pulling left: 9·8 = 24·3 about node 6 for bar 1, and 9·12 = 18·6 about node 7 for
            // bar 5.
            const bool unloaded =
                (cfg.bar == 4 && place == 2) ||
                (cfg.bar == 1 && place == 3 && cfg.load == 9 && cfg.extra == 24) ||
                (cfg.bar == 5 && place == 3 && cfg.load == 9 && cfg.extra == 18);
            QVERIFY2((answer == 0) == unloaded, where.constData());
            lowest = std::min(lowest, answer);
            highest = std::max(highest, answer);
        });
        QCOMPARE(rows, combinationCount(8));
        QCOMPARE(lowest, -48);
        QCOMPARE(highest, 100);
    }

    void statement()
    {
        // F ends in a comma and P in a full stop, because the two loads form one sentence over two
        // lines.
        const QStringList lines = pr8Statement(configurePr8(paramsOf(4, 4, 5, 1)));
        const QStringList expected{
            "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\fnil MS Times New Roman;}}"
            "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}",
            QStringLiteral("\\fs20 Найти усилие (в кН)\\par в стержне {\\cf1 7}."),
            QStringLiteral("\\par {\\cf2 F} =12 {\\fs14 кН},"),
            QStringLiteral("\\par {\\cf2 P} =96 {\\fs14 кН}."),
            "}",
        };
        QCOMPARE(lines, expected);
        QCOMPARE(TextFileWriter::encode(lines[2]),
                 QByteArray("\\par {\\cf2 F} =12 {\\fs14 \xea\xcd},"));
    }

    void figure_data()
    {
        QTest::addColumn<ParamRow>("params");
        QTest::addColumn<QList<QPoint>>("shaftP");
        QTest::addColumn<QPoint>("letterP");
        QTest::addColumn<int>("asked");
        // A downward P has a 70 px shaft, 10 px longer than that of F, and its letter keeps the
        // same offset (9, 44) from the node. To the left the shaft is 80 px, and the letter goes
        // above and beyond its tip.
        QTest::newRow("P down at node 2, bar 1")
            << paramsOf(1, 1, 1, 1) << QList<QPoint>{{200, 300}, {200, 370}} << QPoint(209, 344)
            << 1;
        QTest::newRow("P down at node 3, bar 4")
            << paramsOf(1, 1, 3, 2) << QList<QPoint>{{320, 300}, {320, 370}} << QPoint(329, 344)
            << 4;
        QTest::newRow("P left at node 5, bar 7")
            << paramsOf(1, 1, 5, 3) << QList<QPoint>{{200, 210}, {120, 210}} << QPoint(101, 170)
            << 7;
    }
    void figure()
    {
        QFETCH(ParamRow, params);
        QFETCH(QList<QPoint>, shaftP);
        QFETCH(QPoint, letterP);
        QFETCH(int, asked);
        RecordingCanvas c;
        // A pen unlike any the figure needs shows whether the bars set their own colour and width.
        c.pen = Pen{Qt::green, 1, PenStyle::Dotted};
        drawPr8(configurePr8(params), c);

        const QList<DrawCall> lines = c.calls(Kind::Line);
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(lines[i].pen.color, QColor(Qt::black));
            QCOMPARE(lines[i].pen.width, 2);
        }
        // F first, then P; each arrow is a shaft and two barbs.
        QList<DrawCall> red;
        for (const DrawCall& line : lines) {
            if (line.pen.color == QColor(Qt::red))
                red.append(line);
        }
        // Two arrows of three lines each, so the shaft of P is the fourth red line, index 3.
        QCOMPARE(red.size(), 6);
        QCOMPARE(red[0].points, (QList<QPoint>{{80, 300}, {80, 360}}));
        QCOMPARE(red[3].points, shaftP);
        QCOMPARE(c.texts("F").value(0).points.value(0), QPoint(89, 344));
        const DrawCall p = c.texts("P").value(0);
        QCOMPARE(p.points.value(0), letterP);
        QCOMPARE(p.font, (Font{"MS Sans Serif", 18, Qt::blue}));

        // Bar numbers in Times 12: the asked one red, all others green.
        for (int bar = 1; bar <= 7; ++bar) {
            // The lengths include a 4 in Arial, so matching by text alone would find more than the
            // number of bar 4.
            QList<DrawCall> labels;
            for (const DrawCall& t : c.texts(QString::number(bar))) {
                if (t.font.face == "Times")
                    labels.append(t);
            }
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels[0].font.size, 12);
            QCOMPARE(labels[0].font.color, bar == asked ? QColor(255, 0, 0) : QColor(0, 128, 0));
        }
    }

    // The fixed parts of the figure: the bars in drawing order, the bar numbers, the hinges
    // under nodes 8 and 4, and the dimensions last in thin black.
    void figureGeometry()
    {
        RecordingCanvas c;
        drawPr8(configurePr8(firstParams()), c);
        // The empty entry at index 0 lets node numbers index the array directly. The points are
        // (80 + 30·x, 300 - 30·y) in metres, so node 6 at (8, 6) becomes (320, 120).
        const QPoint node[] = {{},         {80, 300},  {200, 300}, {320, 300}, {440, 300},
                               {200, 210}, {320, 120}, {440, 30},  {475, 30}};

        const QList<QPoint> bars{{7, 8}, {1, 2}, {2, 3}, {3, 4}, {2, 5}, {3, 6},
                                 {4, 7}, {2, 6}, {3, 7}, {5, 6}, {6, 7}, {1, 5}};
        const QList<DrawCall> lines = c.calls(Kind::Line);
        for (int i = 0; i < bars.size(); ++i)
            QCOMPARE(lines[i].points, (QList<QPoint>{node[bars[i].x()], node[bars[i].y()]}));
        // After the two arrows: the legs of the hinge under node 8, then those under node 4.
        QCOMPARE(lines[18].points, (QList<QPoint>{{475, 30}, {490, 45}}));
        QCOMPARE(lines[30].points, (QList<QPoint>{{440, 300}, {455, 315}}));

        const QList<QList<QPoint>> dimensions{{{516, 30}, {522, 30}},   {{516, 300}, {522, 300}},
                                              {{518, 300}, {518, 30}},  {{80, 410}, {440, 410}},
                                              {{80, 415}, {80, 405}},   {{200, 415}, {200, 405}},
                                              {{320, 415}, {320, 405}}, {{440, 415}, {440, 405}}};
        // The sum is 12 bars, 6 arrow lines, 2·12 hinge lines and 8 dimension lines.
        QCOMPARE(lines.size(), 50);
        const QList<DrawCall> last = lines.mid(lines.size() - dimensions.size());
        for (int i = 0; i < dimensions.size(); ++i) {
            QCOMPARE(last[i].points, dimensions[i]);
            QCOMPARE(last[i].pen, (Pen{Qt::black, 1, PenStyle::Solid}));
        }

        QList<QPair<QString, QPoint>> times;
        QList<QPair<QString, QPoint>> arial;
        for (const DrawCall& t : c.calls(Kind::Text)) {
            if (t.font.face == "Times")
                times.append({t.text, t.points[0]});
            // The whole font is compared here, so a length drawn in another size or colour is left
            // out of the list and fails the comparison below.
            if (t.font == Font{"Arial", 14, Qt::black})
                arial.append({t.text, t.points[0]});
        }
        // The list keeps drawing order, in which the number of bar 4 comes last.
        const QList<QPair<QString, QPoint>> barNumbers{
            {"1", {240, 276}}, {"2", {240, 213}}, {"3", {240, 150}}, {"5", {360, 276}},
            {"6", {360, 168}}, {"7", {360, 60}},  {"4", {308, 160}}};
        QCOMPARE(times, barNumbers);
        // The texts agree with the 30 px/m scale: 120 px panels read 4 and the 270 px height reads
        // 9.
        const QList<QPair<QString, QPoint>> dimensionTexts{
            {"4", {131, 385}}, {"4", {251, 385}}, {"4", {371, 385}}, {"9", {500, 165}}};
        QCOMPARE(arial, dimensionTexts);
    }
};

// The canvas only records calls, so the tests run without a GUI application. The moc include must
// follow because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPr8)
#include "test_pr8a.moc"
