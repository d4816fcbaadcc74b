// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <array>

namespace mech {

// How many slots a variant has, numbered 1 to kSlotCount: the main window's buttons, the
// statement files and the log's solution lines. Each shows one of the problems the registry
// puts in that slot; how many problems there are the registry says (problemCount()).
inline constexpr int kSlotCount = 5;

// One entry per slot, indexed by slot number (entry 0 unused).
template <typename T> using PerSlot = std::array<T, kSlotCount + 1>;

// How many parameter columns a row has, numbered 1 to kParamColumns.
inline constexpr int kParamColumns = 9;

// The variant draw's protocol, the one the exam draws with: how a seed becomes a variant. The
// record and the system journal name it, and the review draws a run again with the protocol
// the run names. Whatever changes the variant a seed gives needs a new number (see DESIGN.md).
inline constexpr int kDrawProtocol = 1;

// The parameter indices of one problem, columns 1 to kParamColumns (entry 0 is unused).
using ParamRow = std::array<quint8, kParamColumns + 1>;

// A row with every index 1 (the worked example of most problems).
inline ParamRow firstParams()
{
    ParamRow row{};
    for (int c = 1; c <= kParamColumns; ++c)
        row[c] = 1;
    return row;
}

} // namespace mech
