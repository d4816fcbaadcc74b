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
    std::array<quint8, kParamColumns + 1> ranges{};
    // The columns the problem reads; the others never change its content.
    QList<int> columns{};
    // Makes the problem over a parameter row.
    std::unique_ptr<Problem> (*make)(const ParamRow&) = nullptr;
    // Reads a statement of the problem backwards into the rows that give it.
    void (*narrow)(const StatementNumbers&, ParamNarrowing&) = nullptr;
    // The first draw protocol that draws the problem (see drawVariant): a problem added to the
    // exam comes with a new protocol, so runs drawn before it are drawn again without it.
    int drawnSince = 1;
};

// How many problems the registry holds, numbered 1 .. problemCount(). Every array, loop and
// list over problems takes its size from here.
int problemCount();

// True for 1 .. problemCount().
inline bool isProblem(int p)
{
    return p >= 1 && p <= problemCount();
}

// The row of problem p; any p outside the registry gets problem 8's, as a window opened for
// an unknown number shows problem 8.
const ProblemEntry& problemEntry(int p);

// The problem numbered p over a parameter row; nullptr outside the registry.
std::unique_ptr<Problem> makeProblem(int p, const ParamRow& params);

// The slot that shows problem p; 0 outside the registry.
int slotOfProblem(int p);
// The problems of slot k, the lower number first: the variant draw's alternatives in its
// order. Every problem the registry holds, or only those the given draw protocol draws.
QList<int> slotAlternatives(int k);
QList<int> slotAlternatives(int k, int drawProtocol);

// The newest draw protocol the registry knows: kDrawProtocol, or higher where a row is drawn
// only since a later one. The review redraws runs of protocols 1 .. this one.
int newestDrawProtocol();
inline bool isKnownDrawProtocol(int protocol)
{
    return protocol >= 1 && protocol <= newestDrawProtocol();
}

// For tests: adds a row after the last (its window's problem number set to the new number)
// and gives that number; removeAddedProblems takes every added row away again. Whatever sizes
// itself by problemCount() must be made after the row is added.
int addProblemForTest(ProblemEntry entry);
void removeAddedProblems();

// The parameter columns problem p reads.
QList<int> readColumns(int p);
// How many combinations of the columns it reads problem p has.
quint64 combinationCount(int p);
// Calls f with every combination of the columns problem p reads (the others 1), column 1
// changing slowest. The row passed is the same object each time.
void forEachCombination(int p, const std::function<void(const ParamRow&)>& f);

} // namespace mech
