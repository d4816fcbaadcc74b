// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recordingcanvas.h"
#include "problems/kinematics/pr4.h"
#include "problems/registry.h"
#include "text/textfile.h"

#include <QTest>

#include "paramrows.h"

#include <algorithm>
#include <cmath>

using namespace mech;
using namespace mech::test;
using Kind = DrawCall::Kind;
using Points = QList<QPoint>;

Q_DECLARE_METATYPE(Points)

namespace {

// |a_transport + a_relative + a_Coriolis| from the geometry alone, with O at the origin, y up
// and the ring's centre at (0, R + h): the point at the position, its relative velocity of size
// omega R along the ring (clockwise at A and C, counterclockwise at B and K), omega out of the
// drawing.
double accelerationFromGeometry(int R, int h, int omega, int position)
{
    const double angle = (position - 1) * M_PI / 2; // A right, B top, C left, K bottom
    const double ux = std::cos(angle), uy = std::sin(angle);
    const double mx = R * ux, my = R + h + R * uy;
    const double sense = (position == 1 || position == 3) ? -1.0 : 1.0;
    const double v = omega * R;
    const double vx = -sense * v * uy, vy = sense * v * ux;
    const double w2 = double(omega) * omega;
    // Transport -w^2 OM, relative v^2 / R towards the centre, Coriolis 2 w z x v.
    const double ax = -w2 * mx - v * v / R * ux - 2 * omega * vy;
    const double ay = -w2 * my - v * v / R * uy + 2 * omega * vx;
    return std::hypot(ax, ay);
}

} // namespace

// The tables give columns 1 to 4 as a string of digits: R - 5, h - 5, omega, position.
class TestPr4 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void workedExamples_data()
    {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<int>("answer");
        QTest::newRow("A, all ones") << "1111" << 12;
        QTest::newRow("B, largest") << "5532" << 540;
        QTest::newRow("C") << "2323" << 60;
        QTest::newRow("K, smallest") << "1514" << 8;
        QTest::newRow("K, largest") << "5134" << 216;
    }
    void workedExamples()
    {
        QFETCH(QString, columns);
        QFETCH(int, answer);
        const ParamRow paramRow = rowOfDigits(columns);
        auto problem = makePr4(paramRow);
        RecordingCanvas canvas(400, 550);
        problem->draw(canvas);
        QCOMPARE(problem->expectedAnswer(), answer);
        QCOMPARE(problem->solutionText(), QStringLiteral(" a = ") + QString::number(answer));
    }

    // Every combination of the four columns read; columns 5 to 9 at their largest values must
    // change nothing.
    void everyCombination()
    {
        const int low[5] = {0, 12, 36, 12, 8};
        const int high[5] = {0, 180, 540, 180, 216};
        int seenLow[5] = {0, 1000, 1000, 1000, 1000};
        int seenHigh[5] = {};
        const quint64 rows = checkEachCombination(4, [&](const ParamRow& row) {
            const int R = row[1] + 5, h = row[2] + 5, omega = row[3], position = row[4];
            const Pr4Config k = configurePr4(row);
            const qint32 answer = pr4Answer(k);

            QVERIFY(std::abs(answer - accelerationFromGeometry(R, h, omega, position)) < 1e-9);
            QVERIFY(answer >= low[position] && answer <= high[position]);
            seenLow[position] = std::min(seenLow[position], answer);
            seenHigh[position] = std::max(seenHigh[position], answer);
            QCOMPARE(k.v, omega * R);

            ParamRow others = row;
            for (int col = 5; col <= 9; ++col)
                others[col] = problemEntry(4).ranges[col];
            QCOMPARE(pr4Answer(configurePr4(others)), answer);
            QCOMPARE(pr4Statement(configurePr4(others)), pr4Statement(k));
        });
        QCOMPARE(rows, combinationCount(4));
        for (int position = 1; position <= 4; ++position) {
            QCOMPARE(seenLow[position], low[position]);
            QCOMPARE(seenHigh[position], high[position]);
        }
    }

    void statementOfWorkedExample()
    {
        const QStringList expected{
            QStringLiteral(
                "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\fnil MS "
                "Times New Roman;}{\\f2\\froman\\fprq2\\fcharset2 "
                "Symbol;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green155\\blue0;}"),
            QStringLiteral("\\fs20 Кольцо радиуса {\\cf2\\b R}=6 {\\fs14 см}, жестко закрепленное "
                           "на ножке длиной {\\cf2\\b h}=6{\\fs14 см}, равномерно вращается вокруг "
                           "оси,"),
            QStringLiteral(" перпендикулярной его плоскости и проходящей через точку О."),
            QStringLiteral(" Точка М движется по кольцу "),
            QStringLiteral("по часовой стрелке"),
            QStringLiteral(" с постоянной относительной скоростью {\\cf2\\b v}=6{\\fs14 см/c}. "),
            QStringLiteral(" Угловая скорость  кольца {\\f2\\fs20 w}{\\sub z} =1 {\\fs14 рад/с}"),
            QStringLiteral(" (вращение против часовой стрелки)."),
            QStringLiteral("\\par Найти абсолютное ускорение точки в "),
            QStringLiteral(" положении А."),
            QStringLiteral("}"),
        };
        const ParamRow paramRow = firstParams();
        auto problem = makePr4(paramRow);
        RecordingCanvas canvas(400, 550);
        problem->draw(canvas);
        QCOMPARE(problem->statementLines(), expected);
        // Cyrillic О and М name the axis and the point; the speed's unit ends in a Latin c, the
        // angular velocity's in a Cyrillic с.
        QCOMPARE(TextFileWriter::encode(expected[2]).right(8),
                 QByteArray("\xF2\xEE\xF7\xEA\xF3 \xCE."));
        QCOMPARE(TextFileWriter::encode(expected[3]).left(8),
                 QByteArray(" \xD2\xEE\xF7\xEA\xE0 \xCC"));
        QCOMPARE(TextFileWriter::encode(expected[5]).right(10), QByteArray("14 \xF1\xEC/c}. "));
        QCOMPARE(TextFileWriter::encode(expected[6]).right(6), QByteArray("\xF0\xE0\xE4/\xF1}"));
    }

    // By position: the sense in the statement, the point asked, and the figure's relative
    // velocity arrow at M (tail (130, 125), 80 px) with its letter "v" next to the tip.
    void position_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("sense");
        QTest::addColumn<QByteArray>("point");
        QTest::addColumn<Points>("arrow");
        QTest::addColumn<QPoint>("letter");
        const Points upRight{{130, 125}, {187, 68}};
        const Points downLeft{{130, 125}, {73, 182}};
        QTest::newRow("A, clockwise")
            << 1 << "по часовой стрелке" << QByteArray("\xC0.") << upRight << QPoint(163, 35);
        QTest::newRow("B, counterclockwise")
            << 2 << "против часовой стрелки " << QByteArray("B.") << downLeft << QPoint(53, 160);
        QTest::newRow("C, clockwise")
            << 3 << "по часовой стрелке" << QByteArray("C.") << upRight << QPoint(163, 35);
        QTest::newRow("K, counterclockwise")
            << 4 << "против часовой стрелки " << QByteArray("K.") << downLeft << QPoint(53, 160);
    }
    void position()
    {
        QFETCH(int, position);
        QFETCH(QString, sense);
        QFETCH(QByteArray, point);
        QFETCH(Points, arrow);
        QFETCH(QPoint, letter);
        ParamRow row = firstParams();
        row[4] = static_cast<quint8>(position);
        const Pr4Config k = configurePr4(row);
        const QStringList lines = pr4Statement(k);
        QCOMPARE(lines.value(4), sense);
        QCOMPARE(TextFileWriter::encode(lines.value(9)).right(2), point);

        RecordingCanvas c(400, 550);
        drawPr4(k, c);
        // The arrow is the only red 2-px line starting at M: its shaft, then the two barbs.
        QList<DrawCall> shaft;
        for (const DrawCall& call : c.calls(Kind::Line)) {
            if (call.pen.color == QColor(Qt::red) && call.points.value(0) == arrow[0])
                shaft.append(call);
        }
        QCOMPARE(shaft.size(), 1);
        QCOMPARE(shaft[0].points, arrow);
        QCOMPARE(shaft[0].pen.width, 2);
        const QList<DrawCall> v = c.texts("v");
        QCOMPARE(v.size(), 1);
        QCOMPARE(v[0].points.value(0), letter);
        QCOMPARE(v[0].font.color, QColor(0, 128, 0));
    }

    // The pen and font state each item relies on: the rotation arc, the dotted diameters, the
    // dotted green outline of M and the letters.
    void figureState()
    {
        RecordingCanvas c(400, 550);
        c.pen = Pen{QColor(0, 128, 0), 1, PenStyle::Solid}; // as the previous paint leaves it
        drawPr4(configurePr4(firstParams()), c);

        const QList<DrawCall> arcs = c.calls(Kind::Arc);
        QCOMPARE(arcs.size(), 1);
        QCOMPARE(arcs[0].points, (Points{{160, 364}, {240, 444}, {240, 404}, {160, 404}}));
        QCOMPARE(arcs[0].pen, (Pen{Qt::red, 2, PenStyle::Solid}));

        const QList<DrawCall> lines = c.calls(Kind::Line);
        QCOMPARE(lines.first().points, (Points{{200, 302}, {200, 404}}));
        QCOMPARE(lines.first().pen, (Pen{Qt::blue, 1, PenStyle::Solid}));
        const QList<Points> dotted{
            {{68, 200}, {332, 200}}, {{200, 302}, {200, 68}}, {{200, 200}, {130, 125}}};
        for (const Points& segment : dotted) {
            const auto it = std::find_if(lines.begin(), lines.end(), [&](const DrawCall& call) {
                return call.points == segment;
            });
            QVERIFY(it != lines.end());
            QCOMPARE(it->pen, (Pen{Qt::black, 1, PenStyle::Dotted}));
        }

        // The arrowhead at the arc's left end, pointing down.
        for (const Points& barb :
             QList<Points>{{{156, 397}, {160, 404}}, {{164, 397}, {160, 404}}}) {
            const auto it = std::find_if(lines.begin(), lines.end(),
                                         [&](const DrawCall& call) { return call.points == barb; });
            QVERIFY(it != lines.end());
            QCOMPARE(it->pen, (Pen{Qt::red, 2, PenStyle::Solid}));
        }

        // The ring's two circles, the marks at A, B and C, the axis O and the point M, in order.
        const Pen blue{Qt::blue, 1, PenStyle::Solid};
        const Pen red{Qt::red, 1, PenStyle::Solid};
        const QList<std::pair<Points, Pen>> circles{
            {{{96, 96}, {304, 304}}, blue},
            {{{100, 100}, {300, 300}}, blue},
            {{{299, 197}, {305, 203}}, red},
            {{{197, 95}, {203, 101}}, red},
            {{{95, 197}, {101, 203}}, red},
            {{{197, 401}, {203, 407}}, Pen{Qt::black, 1, PenStyle::Solid}},
            {{{126, 121}, {134, 129}}, Pen{QColor(0, 128, 0), 1, PenStyle::Dotted}}};
        const QList<DrawCall> ellipses = c.calls(Kind::Ellipse);
        QCOMPARE(ellipses.size(), circles.size());
        for (qsizetype i = 0; i < circles.size(); ++i) {
            QCOMPARE(ellipses[i].points, circles[i].first);
            QCOMPARE(ellipses[i].pen, circles[i].second);
            QCOMPARE(ellipses[i].brush, QColor(Qt::white));
        }

        const DrawCall omega = c.texts("w").value(0);
        QCOMPARE(omega.points.value(0), QPoint(135, 384));
        QCOMPARE(omega.font.face, QStringLiteral("Symbol"));
        QCOMPARE(omega.font.size, 18);
        QCOMPARE(omega.font.color, QColor(Qt::black));
        QCOMPARE(c.texts("M").value(0).font.face, QStringLiteral("Arial"));
        QCOMPARE(c.texts("M").value(0).font.color, QColor(Qt::black));
        QCOMPARE(c.texts("R").value(0).points.value(0), QPoint(175, 140));
        QCOMPARE(c.texts("h").value(0).points.value(0), QPoint(203, 325));
        const QList<std::pair<QString, QPoint>> letters{{"A", {304, 203}},
                                                        {"B", {198, 68}},
                                                        {"C", {73, 203}},
                                                        {"K", {182, 272}},
                                                        {"O", {172, 390}}};
        for (const auto& [name, at] : letters) {
            const DrawCall t = c.texts(name).value(0);
            QCOMPARE(t.points.value(0), at);
            QCOMPARE(t.font.face, QStringLiteral("Times"));
            QCOMPARE(t.font.size, 14);
            QCOMPARE(t.font.color, QColor(0, 128, 0));
        }
        // The next paint starts from this pen.
        QCOMPARE(c.pen, (Pen{QColor(0, 128, 0), 1, PenStyle::Solid}));
    }
};

QTEST_GUILESS_MAIN(TestPr4)
#include "test_pr4.moc"
