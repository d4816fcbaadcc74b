// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <array>

namespace mech {

// How many problems there are, numbered 1 to kProblemCount (the registry has a row for each).
inline constexpr int kProblemCount = 10;
// How many slots a variant has, numbered 1 to kSlotCount; each shows one of two problems.
inline constexpr int kSlotCount = 5;

// The nine parameter indices of one problem, columns 1 to 9 (entry 0 is unused).
using ParamRow = std::array<quint8, 10>;

// A row with every index 1 (the worked example of most problems).
inline ParamRow firstParams()
{
    ParamRow row{};
    for (int c = 1; c <= 9; ++c)
        row[c] = 1;
    return row;
}

} // namespace mech
