// SPDX-License-Identifier: GPL-3.0-or-later
#include "figure.h"

namespace mech::review {

// Picks the row to paint for a slot: the drawn row first, else a sole candidate; several
// candidates give nothing.
std::optional<FigureSource> slotFigure(const SlotReview& slot)
{
    if (slot.problem == 0)
        return std::nullopt;
    if (slot.drawnRow)
        return FigureSource{slot.problem, *slot.drawnRow};
    if (slot.rows.size() == 1)
        return FigureSource{slot.problem, slot.rows.first().row};
    return std::nullopt;
}

} // namespace mech::review
