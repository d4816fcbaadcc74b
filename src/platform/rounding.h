// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <cmath>

namespace mech {

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -0.5 -> 0): the rounding of every real
// quantity the program turns into a whole number.
inline qint32 roundHalfEven(double x)
{
    return static_cast<qint32>(std::nearbyint(x));
}

} // namespace mech
