// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "review/runreview.h"

#include <QList>

#include <array>
#include <optional>
#include <utility>
#include <vector>

// The class statistics: totals over runs, and per problem how often it was opened, answered
// right and how well it tells strong runs from weak ones.
namespace mech::review {

// Class statistics over runs.
struct ProblemStats
{
    int problem = 0;
    int runs = 0;                         // runs that drew it
    double rightShare = 0;                // share of them with a right answer
    double meanAttempts = 0;              // over the runs that drew it
    double meanPoints = 0;                // over those whose points are known
    std::optional<double> discrimination; // nullopt: too few runs
};

struct ClassStats
{
    int runs = 0;
    int scored = 0; // runs whose total is known
    double mean = 0;
    double median = 0;
    int lowest = 0;
    int highest = 0;
    std::vector<ProblemStats> problems; // by problem number, every problem of the registry
};

// Fewer runs than this give no discrimination index.
inline constexpr int kMinRunsForDiscrimination = 5;

// Pearson's correlation of the pairs (x, y); nullopt for fewer than kMinRunsForDiscrimination
// pairs or when either side does not vary.
std::optional<double> correlation(const QList<std::pair<double, double>>& pairs);

ClassStats classStats(const QList<RunReview>& runs);

} // namespace mech::review
