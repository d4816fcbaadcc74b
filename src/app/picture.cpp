// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture.h"

#include "drawing/figurekit.h"
#include "platform/qtcanvas.h"

#include <QPainter>

#include <numbers>

namespace mech {

void drawTitlePicture(Canvas& c)
{
    // Lower chord 1-2-3, upper chord 4-5; the load F hangs at node 4, P pulls at node 5.
    const std::array<QPoint, 6> points{
        QPoint{0, 0},     QPoint{60, 170}, QPoint{160, 170},
        QPoint{260, 170}, QPoint{110, 95}, QPoint{210, 95},
    };
    FigureNodes nodes;
    for (quint8 i = 1; i <= 5; ++i) {
        nodes.x[i] = points[i].x();
        nodes.y[i] = points[i].y();
    }

    c.pen.color = Qt::black;
    c.pen.width = 3;
    const std::array<std::pair<quint8, quint8>, 7> bars{
        {{1, 2}, {2, 3}, {1, 4}, {4, 5}, {5, 3}, {4, 2}, {2, 5}}};
    for (const auto& [i, j] : bars)
        drawBar(nodes, i, j, c);
    c.pen.width = 1;

    drawPinSupport(nodes, 1, c);
    drawRollerSupport(nodes, 3, c);
    c.brush = Qt::white;
    for (quint8 i = 1; i <= 5; ++i)
        drawJoint(nodes, i, 4, c);

    // F straight down onto node 4, P up and to the right from node 5.
    drawLabeledArrow(110, 25, 62, -std::numbers::pi / 2, QStringLiteral("F"), c);
    drawLabeledArrow(210, 95, 60, std::numbers::pi / 4, QStringLiteral("P"), c);

    c.font.face = QStringLiteral("Times");
    c.font.italic = true;
    c.font.size = 12;
    c.font.color = Qt::black;
    c.textOut(40, 140, QStringLiteral("A"));
    c.textOut(268, 140, QStringLiteral("B"));
}

QImage titlePicture()
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QtCanvas canvas(painter, image.width(), image.height());
    drawTitlePicture(canvas);
    return image;
}

} // namespace mech
