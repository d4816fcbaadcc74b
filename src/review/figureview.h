#pragma once

#include "platform/canvas.h"
#include "state/params.h"

#include <QImage>
#include <QPoint>
#include <QSize>

namespace mech::review {

// How problem p's window shows its figure, without the window: the panel that clips the paint
// box (the paint box has the panel's size), the paint box's origin inside the panel and the
// window's font, with which every paint of the figure starts. The figures are painted with the
// windows' own code; these are the windows' sizes, kept here so that the review needs no widgets
// (a test holds them to the windows' own table).
struct FigureView
{
    QSize panel;
    QPoint paintBoxOrigin;
    Font baseFont;
    // The part of the paint box the panel lets through.
    QSize visible() const { return panel - QSize(paintBoxOrigin.x(), paintBoxOrigin.y()); }
};
FigureView figureView(int problem);

// The caption of problem p's window without its surrounding blanks: "Момент силы".
QString problemTitle(int problem);

// The window's figure of problem p over the row, as its first paint shows it: the visible part
// of the paint box on white.
QImage renderFigure(int problem, const ParamRow& row);

} // namespace mech::review
