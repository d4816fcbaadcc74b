// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "review/runreview.h"

#include <QList>

// Runs of a class that are one run in several folders.
namespace mech::review {

// Flags runs of a class that are one run twice: the same variant and start time, or the same
// log bytes, in two or more folders. Each group's runs get one note, the same on each: what
// they share, how many folders, and the first kCopiesNamed of them.
void flagCopies(QList<RunReview>& runs);
inline constexpr int kCopiesNamed = 5;

} // namespace mech::review
