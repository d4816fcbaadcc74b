// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace mech {

// The folder the desktop menu's exam works in: mechanics-test in the user's home folder, so
// that each account keeps its runs in one place that is easy to find and to collect.
QString homeExamFolder();

// Makes the folder if it is missing and makes it the working folder. When something is in the
// way the student is told in a box what it is, and false is returned: the exam does not
// start, and nothing is written anywhere.
bool enterExamFolder(const QString& path);

} // namespace mech
