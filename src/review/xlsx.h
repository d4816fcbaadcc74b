// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "review/review.h"

#include <QList>

class QIODevice;

namespace mech::review {

// The class as a spreadsheet (through libxlsxwriter): a sheet of runs, one row each, numbers as
// numbers, the header row frozen, the flags in Russian words beside their codes; and a sheet of
// per-problem statistics. False when the workbook could not be made or the device did not
// take it.
bool writeXlsxReport(const QList<RunReview>& runs, QIODevice& device);

} // namespace mech::review
