// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/canvas.h"
#include "state/params.h"

#include <QRectF>

class QPainter;

namespace mech {

// Problem p's figure over the row on the canvas, as the window's first paint draws it (the
// window's font, a white brush, the default pen).
void drawFigure(Canvas& canvas, int p, const ParamRow& row);

// The same onto any painter (a PDF page): the visible part of the figure box, scaled to fit the
// target keeping its proportions, as vectors and text, never an image. The labels keep the
// window's size relative to the drawing whatever the device's resolution, and are written
// without the window's white boxes, which on paper would cut the lines they touch.
void paintFigure(QPainter& painter, int p, const ParamRow& row, const QRectF& target);

} // namespace mech
