// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fonts.h"
#include "platform/paintbox.h"
#include "platform/qtcanvas.h"
#include "platform/recordingcanvas.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace mech;

// Checks the drawing layer from two sides. RecordingCanvas keeps each drawing call together with
// the pen, font and brush in force, so a case can read the calls back, while QtCanvas paints
// through a QPainter into a QImage whose pixels are then sampled. Between the two come the
// Symbol-to-Greek letters with the font families, and PaintBox, which hands a canvas to its
// handler on each paint. Every slot builds its own objects, so none depends on another having run.
class TestCanvas : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recordsStateInForce()
    {
        RecordingCanvas c;
        c.pen.color = Qt::red;
        c.pen.width = 2;
        c.moveTo(1, 2);
        c.lineTo(3, 4);
        c.font.face = "Symbol";
        c.font.size = 14;
        c.brush = Qt::yellow;
        c.textOut(5, 6, "a");
        QCOMPARE(c.penPos(), QPoint(3, 4));
        // Moving the pen and setting pen, font or brush record nothing by themselves: the two
        // calls are the line and the text.
        QCOMPARE(c.calls().size(), 2);
        const DrawCall line = c.calls().at(0);
        QCOMPARE(line.points, (QList<QPoint>{{1, 2}, {3, 4}}));
        QCOMPARE(line.pen.color, QColor(Qt::red));
        QCOMPARE(line.pen.width, 2);
        const DrawCall text = c.texts("a").value(0);
        QCOMPARE(text.font.face, QString("Symbol"));
        QCOMPARE(text.font.size, 14);
        QCOMPARE(text.brush, QColor(Qt::yellow));
        QCOMPARE(text.points.value(0), QPoint(5, 6));
    }

    void symbolLetters()
    {
        QCOMPARE(symbolToGreek("a"), QString::fromUtf16(u"α"));
        QCOMPARE(symbolToGreek("w"), QString::fromUtf16(u"ω"));
        // The letter j gives the phi symbol ϕ, a different code point from the ordinary φ.
        QCOMPARE(symbolToGreek("pqj"), QString::fromUtf16(u"πθϕ"));
        QCOMPARE(symbolToGreek("W=2,"), QString::fromUtf16(u"Ω=2,"));
        QVERIFY(isSymbolFace("Symbol"));
        QVERIFY(!isSymbolFace("Times"));
        QCOMPARE(familyFor("Times"), familyFor("MS Times New Roman"));
        QCOMPARE(familyFor("Arial"), familyFor("MS Sans Serif"));
        QVERIFY(familyFor("Times") != familyFor("Arial"));
    }

    // The pen carries from one paint to the next; font and brush start from the paint box's.
    void paintBoxKeepsPenOnly()
    {
        PaintBox box;
        box.resize(100, 100);
        QList<Pen> pensSeen;
        QList<Font> fontsSeen;
        QList<QColor> brushesSeen;
        box.setHandler([&](Canvas& c) {
            pensSeen.append(c.pen);
            fontsSeen.append(c.font);
            brushesSeen.append(c.brush);
            c.pen = Pen{Qt::blue, 1, PenStyle::Dotted};
            c.font.size = 20;
            c.font.color = Qt::red;
            c.brush = Qt::green;
        });
        QImage image(100, 100, QImage::Format_RGB32);
        // The first paint changes pen, font and brush; the second shows which of these changes
        // survived.
        for (int i = 0; i < 2; ++i) {
            QPainter painter(&image);
            box.paintOn(painter);
        }
        QCOMPARE(pensSeen.at(0), Pen{});
        QCOMPARE(pensSeen.at(1), (Pen{Qt::blue, 1, PenStyle::Dotted}));
        QCOMPARE(fontsSeen.at(1), box.baseFont());
        QCOMPARE(brushesSeen.at(1), QColor(Qt::white));
    }

    // The Qt backend paints where the recording says: a red line, an opaque text background,
    // a filled ellipse.
    void qtBackendPaints()
    {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The block destroys the painter before the pixels are read, so painting has ended by
            // then.
            QPainter painter(&image);
            QtCanvas c(painter, 200, 100);
            c.pen.color = Qt::red;
            c.moveTo(10, 10);
            c.lineTo(100, 10);
            c.brush = Qt::blue;
            c.pen.color = Qt::black;
            c.ellipse(20, 40, 40, 60);
            c.brush = Qt::yellow;
            c.textOut(120, 40, "F");
        }
        QCOMPARE(image.pixelColor(50, 10), QColor(Qt::red));
        QCOMPARE(image.pixelColor(30, 50), QColor(Qt::blue));
        // One pixel in from the text's origin (120, 40): the background there takes the brush, not
        // the pen.
        QCOMPARE(image.pixelColor(121, 41), QColor(Qt::yellow));
    }

    void arcRunsCounterclockwise()
    {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            QtCanvas c(painter, 100, 100);
            c.pen.width = 3;
            // Quarter from the right (angle 0) to the top (angle 90 degrees).
            c.arc(10, 10, 90, 90, 90, 50, 50, 10);
        }
        const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
        // The circle has its centre at (50, 50) and radius 40, so its point at 45 degrees is about
        // 28 pixels off on each axis: (78, 22). The other two samples are the same point mirrored
        // into quarters the arc must leave out.
        QVERIFY(dark(78, 22));  // upper right: on the arc
        QVERIFY(!dark(22, 78)); // lower left: not drawn
        QVERIFY(!dark(78, 78));
    }
};

QTEST_MAIN(TestCanvas)
#include "test_canvas.moc"
