// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/canvas.h"

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>

namespace mech {

// Where the answer field and the two buttons go.
enum class ButtonLayout
{
    Column,  // "Далее.." 30 px above "Ok", both at the column's left edge
    Row,     // answer field, "Ok" and "Далее.." side by side, 50 px apart
    Stacked, // "Далее..", "Ok", the answer status and the answer field stacked from the top
};

// What "Далее.." leaves in the answer status after hiding the window.
enum class HideExtra
{
    None,
    ClearStatus,
    MayCorrect
};

// Everything in which the problem windows differ: part of each problem's row in the
// registry (registry.cpp). The tops and sizes marked "form" are the windows' designed values;
// ProblemWindow::layOut derives the rest from the window size. No widgets: the sheet and the
// review draw figures with the windows' geometry and font without making a window.
struct WindowTraits
{
    int problem = 0; // p
    int slot = 0;    // k
    QString caption{};
    int height = 600;             // the window is 800 wide
    int dh = 40, dw = 250;        // the figure panel is (width - dw) x (height - dh)
    QPoint paintBoxOrigin{10, 5}; // the figure box's origin inside the panel
    ButtonLayout layout = ButtonLayout::Column;
    int editTop = 0;               // form: the answer field
    int editWidth = 121;           // form
    int editHeight = 24;           // form
    int okTop = 0;                 // form, column layout
    int okWidth = 75;              // form
    int nextWidth = 75;            // form: "Далее.."
    int statusTop = 0;             // form: the answer status
    int correctAbove = 20;         // the review's correct answer lies this much above the status
    int statementRightMargin = 10; // between the statement view and the window's right edge
    int statementTopShift = 0;     // the statement view starts this much above mid-panel
    int fontPixels = 13;
    bool fontBold = false;
    bool statusBold = false;
    bool showsTooltips = false;
    QString panelTooltip{};
    QString windowTooltip{};
    QString attemptsSuffix = QStringLiteral("/");
    QString reviewPrefix{}; // before the solution text in the review's correct answer
    HideExtra hideExtra = HideExtra::None;
    QString initialAnswer{};
};

// The window of problem p, from its registry row; any p outside the registry gets problem 8's.
const WindowTraits& windowTraits(int p);

// The font every paint of the window's figure starts with.
Font paintBoxFont(const WindowTraits& traits, const QColor& windowText);

// The figure panel's size; the figure box has the same size.
inline QSize panelSize(const WindowTraits& traits)
{
    return QSize(800 - traits.dw, traits.height - traits.dh);
}

} // namespace mech
