// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace mech {

// Optional leading blanks, an optional sign, decimal digits and nothing after them, within
// signed 32 bits; anything else gives no value.
std::optional<qint32> textToInt(const QString& text);

// The longest text of an integer textToInt takes without blanks or leading zeros:
// "-2147483648", a sign and the ten digits of the 32-bit range.
inline constexpr int kLongestIntegerText = 11;

// "'%s' is not a valid integer value" with the text in place of %s.
QString invalidIntegerMessage(const QString& text);

} // namespace mech
