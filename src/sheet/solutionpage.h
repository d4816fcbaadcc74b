// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "problems/workedsolution.h"
#include "state/params.h"

class QPainter;

namespace mech::sheet {

// The worked solution of problem p for a row, as the problem's own computation gives it.
WorkedSolution workedSolutionOf(int p, const ParamRow& row);

// A handout page after a problem's page, in the same 1000 x 700 logical area: a header naming
// the problem and its row, then the worked solution step by step. A solution longer than the
// page is set smaller until it fits. A heading given replaces the one naming the row (a
// handout's solutions name the variant's problem instead).
void paintSolutionPage(QPainter& painter, int p, const ParamRow& row,
                       const WorkedSolution& solution, const QString& heading = {});

} // namespace mech::sheet
