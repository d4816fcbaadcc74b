// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace mech {

// Optional leading blanks, an optional sign, decimal digits and nothing after them, within
// signed 32 bits; anything else gives no value.
std::optional<qint32> textToInt(const QString& text);

// "'%s' is not a valid integer value" with the text in place of %s.
QString invalidIntegerMessage(const QString& text);

} // namespace mech
