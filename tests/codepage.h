// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

namespace mech::test {

// Text in the Windows Cyrillic code page as Qt's own codec writes it: the bytes the program's
// files must hold, found independently of the table the program writes them with.
inline QByteArray cp1251(const QString& text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

} // namespace mech::test
