// SPDX-License-Identifier: GPL-3.0-or-later
#include "paintbox.h"

#include "qtcanvas.h"

#include <QPainter>

namespace mech {

// Gives the widget a white background and, on each paint, lets the handler draw through a fresh
// QtCanvas.
PaintBox::PaintBox(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_baseFont.color = palette().color(QPalette::WindowText);
}

void PaintBox::paintOn(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    QtCanvas canvas(painter, width(), height());
    canvas.pen = m_pen;
    canvas.font = m_baseFont;
    canvas.brush = Qt::white;
    if (m_handler)
        m_handler(canvas);
    // The pen as the handler left it is kept for the next paint; font and brush are set anew each
    // time.
    m_pen = canvas.pen;
}

void PaintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintOn(painter);
}

} // namespace mech
