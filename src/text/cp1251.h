// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

namespace mech {

// The character each byte shows in the Windows Cyrillic code page, read from Qt's codec when
// the program is built; U+FFFD for the byte the code page leaves undefined. The files of a run
// are written and read through this one table.
const std::array<char16_t, 256>& cp1251Chars();

} // namespace mech
