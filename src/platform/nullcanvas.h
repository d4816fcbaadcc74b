// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "canvas.h"

namespace mech {

// A canvas that keeps the state and draws nothing: for computing a problem's answer in bulk.
class NullCanvas : public Canvas
{
public:
    NullCanvas(int width, int height) : Canvas(width, height) {}

protected:
    void doLine(QPoint, QPoint) override {}
    void doEllipse(QPoint, QPoint) override {}
    void doRectangle(QPoint, QPoint) override {}
    void doPolygon(const QList<QPoint>&) override {}
    void doArc(QPoint, QPoint, QPoint, QPoint) override {}
    void doText(QPoint, const QString&) override {}
};

} // namespace mech
