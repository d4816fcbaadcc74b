// SPDX-License-Identifier: GPL-3.0-or-later
#include "programicon.h"

#include <QFile>

namespace mech {

// Each size is looked up by itself, as in :/icons/mechanics-test-16.png, so a missing one leaves
// the others in place.
QIcon programIcon(const QString& name)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        const QString path = QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size);
        if (QFile::exists(path))
            icon.addFile(path, QSize(size, size));
    }
    return icon;
}

} // namespace mech
