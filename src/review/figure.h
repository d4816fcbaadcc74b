// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "problems/figurepaint.h" // the page paints the slot's figure with it
#include "review/review.h"
#include "state/params.h"

#include <optional>

namespace mech::review {

// What a run page draws for a slot: the problem and the run's own row (from the redrawn
// variant), or, without the draw, the one row the statement allows. Nothing when neither is
// known.
struct FigureSource
{
    int problem = 0;
    ParamRow row{};
};
std::optional<FigureSource> slotFigure(const SlotReview& slot);

} // namespace mech::review
