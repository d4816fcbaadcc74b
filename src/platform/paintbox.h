// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "canvas.h"

#include <QWidget>

#include <functional>

namespace mech {

// A white figure area. Every paint hands the handler a canvas whose font and brush are the
// paint box's own again, while the pen keeps the colour, width and style the previous paint
// left: figures rely on both.
class PaintBox : public QWidget
{
    Q_OBJECT
public:
    using Handler = std::function<void(Canvas&)>;

    explicit PaintBox(QWidget* parent = nullptr);

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // The font every paint starts with (the window's font, in the window-text colour).
    void setBaseFont(const Font& font) { m_baseFont = font; }
    const Font& baseFont() const { return m_baseFont; }
    const Pen& keptPen() const { return m_pen; }

    // One paint onto any painter: the window's paint event and image export use this alike.
    void paintOn(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Handler m_handler;
    Font m_baseFont;
    Pen m_pen;
};

} // namespace mech
