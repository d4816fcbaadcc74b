// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

namespace mech {

// The icon compiled into the program, in every size it holds: "mechanics-test" (the exam) or
// "mechanics-practice". A name it does not hold gives an empty icon.
QIcon programIcon(const QString& name);

} // namespace mech
