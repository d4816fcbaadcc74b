// SPDX-License-Identifier: GPL-3.0-or-later
#include "classstats.h"

#include "problems/registry.h"

#include <algorithm>
#include <cmath>

namespace mech::review {

// Sums a class up in two stages: the known totals are sorted for the mean, median and extremes,
// then the runs are gone through once per problem. That second stage pairs a problem's points with
// the rest of the run's total, and the correlation of those pairs becomes its discrimination
// index. Runs without a total still count towards a problem's shares and means.
std::optional<double> correlation(const QList<std::pair<double, double>>& pairs)
{
    const qsizetype n = pairs.size();
    if (n < kMinRunsForDiscrimination)
        return std::nullopt;
    double mx = 0, my = 0;
    for (const auto& [x, y] : pairs) {
        mx += x;
        my += y;
    }
    mx /= n;
    my /= n;
    double sxy = 0, sxx = 0, syy = 0;
    for (const auto& [x, y] : pairs) {
        sxy += (x - mx) * (y - my);
        sxx += (x - mx) * (x - mx);
        syy += (y - my) * (y - my);
    }
    // Equal values on one side make its sum of squares 0, and the quotient below would divide by
    // zero.
    if (sxx <= 0 || syy <= 0)
        return std::nullopt;
    // The sums need no division by n, as it cancels out.
    return sxy / std::sqrt(sxx * syy);
}

ClassStats classStats(const QList<RunReview>& runs)
{
    ClassStats stats;
    stats.runs = static_cast<int>(runs.size());
    QList<qint32> totals;
    for (const RunReview& run : runs) {
        if (run.total)
            totals.append(*run.total);
    }
    std::sort(totals.begin(), totals.end());
    stats.scored = static_cast<int>(totals.size());
    // Without a known total the figures stay 0, and only scored tells this from real zeros.
    if (!totals.isEmpty()) {
        double sum = 0;
        for (qint32 t : totals)
            sum += t;
        stats.mean = sum / totals.size();
        const qsizetype mid = totals.size() / 2;
        // Totals 10, 14, 15, 20 give mid 2 and (14 + 15) / 2.0 = 14.5.
        stats.median = totals.size() % 2 ? totals[mid] : (totals[mid - 1] + totals[mid]) / 2.0;
        stats.lowest = totals.first();
        stats.highest = totals.last();
    }

    // One entry more than there are problems, so that the problem number is the index; entry 0
    // stays at its defaults.
    stats.problems.resize(std::size_t(problemCount()) + 1);
    for (int p = 1; p <= problemCount(); ++p) {
        ProblemStats& ps = stats.problems[p];
        ps.problem = p;
        const int k = slotOfProblem(p);
        int right = 0;
        int attempts = 0;
        int pointsRuns = 0;
        double points = 0;
        QList<std::pair<double, double>> pairs;
        for (const RunReview& run : runs) {
            const SlotReview& s = run.slots[k];
            // The runs that opened it: an unopened slot's problem is known only where the
            // variant was drawn again, so counting those would weigh runs unevenly.
            if (s.problem != p || (!s.statementPresent && s.answers.isEmpty()))
                continue;
            ++ps.runs;
            attempts += s.attempts;
            right += s.answeredRight() ? 1 : 0;
            // Unknown points are left out of the mean, not taken as 0, hence the separate count.
            if (s.points) {
                ++pointsRuns;
                points += *s.points;
            }
            // Its points against the total of the other four slots.
            if (s.points && run.total)
                pairs.append({double(*s.points), double(*run.total - *s.points)});
        }
        if (ps.runs > 0) {
            ps.rightShare = double(right) / ps.runs;
            ps.meanAttempts = double(attempts) / ps.runs;
        }
        if (pointsRuns > 0)
            ps.meanPoints = points / pointsRuns;
        // Pairs can be fewer than ps.runs, so a problem opened often enough may still get no
        // index.
        ps.discrimination = correlation(pairs);
    }
    return stats;
}

} // namespace mech::review
