// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "problems/narrowing.h"
#include "problems/problem.h"
#include "problems/windowtraits.h"
#include "state/params.h"

#include <QList>

#include <array>
#include <functional>
#include <memory>

namespace mech {

// Everything the programs know of one problem, in one row of the registry (registry.cpp).
struct ProblemEntry
{
    // Its number, slot, caption and its window's geometry and texts.
    WindowTraits window;
    // Column c of a parameter row takes the values 1 to ranges[c] (entry 0 unused). Columns the
    // problem does not read still have a range: the variant draw draws them all.
    std::array<quint8, 10> ranges{};
    // The columns the problem reads; the others never change its content.
    QList<int> columns{};
    // Makes the problem over a parameter row.
    std::unique_ptr<Problem> (*make)(const ParamRow&) = nullptr;
    // Reads a statement of the problem backwards into the rows that give it.
    void (*narrow)(const StatementNumbers&, ParamNarrowing&) = nullptr;
};

// True for 1 .. kProblemCount.
inline bool isProblem(int p)
{
    return p >= 1 && p <= kProblemCount;
}

// The row of problem p; any p outside the registry gets problem 8's, as a window opened for
// an unknown number shows problem 8.
const ProblemEntry& problemEntry(int p);

// The problem numbered p over a parameter row; nullptr outside the registry.
std::unique_ptr<Problem> makeProblem(int p, const ParamRow& params);

// The slot that shows problem p; 0 outside the registry.
int slotOfProblem(int p);
// The two problems of slot k, the lower number first: the variant draw's first and second
// alternative.
std::array<int, 2> slotAlternatives(int k);

// The parameter columns problem p reads.
QList<int> readColumns(int p);
// How many combinations of the columns it reads problem p has.
quint64 combinationCount(int p);
// Calls f with every combination of the columns problem p reads (the others 1), column 1
// changing slowest. The row passed is the same object each time.
void forEachCombination(int p, const std::function<void(const ParamRow&)>& f);

} // namespace mech
