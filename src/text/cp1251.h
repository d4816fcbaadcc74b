// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>

namespace mech {

// The character each byte shows in the Windows Cyrillic code page, read from Qt's codec when
// the program is built; U+FFFD for the byte the code page leaves undefined. The files of a run
// are written and read through this one table.
const std::array<char16_t, 256>& cp1251Chars();

// The bytes a text turns into, one per character. A character the code page does not have is
// written "?" (one for the whole character, also when it takes two UTF-16 units) and, when
// unwritable is given, added to it unless it is there already.
QByteArray encodeCp1251(const QString& text, QString* unwritable = nullptr);

// True when the code page has every character of the text.
bool cp1251Writable(const QString& text);

// The text the bytes show, one character per byte (U+FFFD for the undefined byte).
QString decodeCp1251(QByteArrayView bytes);

} // namespace mech
