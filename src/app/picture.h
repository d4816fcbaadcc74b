// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/canvas.h"

#include <QImage>

namespace mech {

// The main window's decoration: a small truss on a hinge and a roller under two loads, drawn
// with the figures' own kit.
void drawTitlePicture(Canvas& canvas);

// The decoration as a 320 x 240 picture.
QImage titlePicture();
// The same pixels as drawn when the program was built; what the main window shows.
QImage storedTitlePicture();

} // namespace mech
