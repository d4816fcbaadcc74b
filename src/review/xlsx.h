// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "review/report.h"
#include "review/review.h"

#include <QList>

class QIODevice;

namespace mech::review {

// The class as a spreadsheet (through libxlsxwriter): a sheet of runs, one row each, numbers as
// numbers, dates and times as the spreadsheet's own, the header row frozen, the flags in
// Russian words beside their codes, the mean, median, lowest and highest under the runs; a
// sheet of the groups (every folder level above runs) with their statistics; and a sheet of
// per-problem statistics. Text is always a text cell, never a formula. False when the workbook
// could not be made or the device did not take it.
bool writeXlsxReport(const QList<RunReview>& runs, QIODevice& device,
                     const ReportOptions& options = {});

} // namespace mech::review
