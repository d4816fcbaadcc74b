// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawmatch.h"

#include "review/rowfacts.h"
#include "state/logformat.h"

#include <algorithm>

namespace mech::review {

int Evidence::items() const
{
    int n = 0;
    for (int k = 1; k <= kSlotCount; ++k)
        n += int(statements[k].has_value()) + int(solutions[k].has_value());
    return n;
}

int Evidence::solutionItems() const
{
    int n = 0;
    for (int k = 1; k <= kSlotCount; ++k)
        n += int(solutions[k].has_value());
    return n;
}

namespace {

bool statementFits(const SlotIdentity& identity, int p, const ParamRow& row)
{
    if (identity.problem != p)
        return false;
    const ParamRow normal = normaliseRow(p, row);
    return std::any_of(identity.rows.begin(), identity.rows.end(),
                       [&normal](const RowOutcome& r) { return r.row == normal; });
}

bool solutionFits(const QString& solution, int p, const ParamRow& row)
{
    return rowFacts(p, row).solution == solution;
}

// How many evidence items the draw agrees with; statements first, as they are cheap to check.
int agreement(const Draw& draw, const Evidence& evidence, bool statementsOnly = false)
{
    int n = 0;
    for (int k = 1; k <= kSlotCount; ++k) {
        if (evidence.statements[k] &&
            statementFits(*evidence.statements[k], draw.problem[k], draw.row[k]))
            ++n;
        if (!statementsOnly && evidence.solutions[k] &&
            solutionFits(*evidence.solutions[k], draw.problem[k], draw.row[k]))
            ++n;
    }
    return n;
}

bool sameRows(const Draw& a, const Draw& b)
{
    for (int k = 1; k <= kSlotCount; ++k) {
        if (a.problem[k] != b.problem[k] ||
            normaliseRow(a.problem[k], a.row[k]) != normaliseRow(b.problem[k], b.row[k]))
            return false;
    }
    return true;
}

// The draws that fit the attempt best: those of the logged variant number at the logged start
// that agree with the most evidence. When none agrees with all of it, every seed of the start
// time is drawn in full: a draw of another variant number that agrees with all of it means the
// number was changed.
QList<Draw> bestDraws(int variant, SeedWindow window, int protocol, const Evidence& evidence)
{
    const int items = evidence.items();
    // The seed lies just before the logged time, so the window is searched from its end.
    // Three statement files that a draw of the logged number gives are evidence enough that no
    // other seed gives the same (the chance is below one in a million): the search stops
    // there. With less, the whole window is searched, so that two draws that fit are both seen.
    int statementsPresent = 0;
    for (int k = 1; k <= kSlotCount; ++k)
        statementsPresent += int(evidence.statements[k].has_value());
    const QList<Draw> ofVariant = drawsOfVariant(window, variant, protocol, [&](const Draw& d) {
        return statementsPresent >= 3 && agreement(d, evidence) == items;
    });
    int best = -1;
    QList<Draw> kept;
    for (const Draw& d : ofVariant) {
        const int n = agreement(d, evidence);
        if (n > best) {
            best = n;
            kept.clear();
        }
        if (n == best)
            kept.append(d);
    }
    if (best == items || items == 0)
        return kept;
    QList<Draw> full;
    for (quint64 seed = window.first; seed <= window.last; ++seed) {
        const Draw d = drawOfSeed(quint32(seed), protocol);
        if (d.variant != variant &&
            agreement(d, evidence, true) == items - evidence.solutionItems() &&
            agreement(d, evidence) == items)
            full.append(d);
    }
    if (!full.isEmpty())
        return full;
    // Nothing agrees with everything: a draw that agrees with nothing is no better than none.
    return best > 0 ? kept : QList<Draw>{};
}

} // namespace

DrawMatch matchDraws(const RunLog& log, const Evidence& evidence, const RunInfo* agreeingRecord,
                     int protocol)
{
    DrawMatch match;
    const std::optional<int> start = secondsOfDay(log.start);
    if (!log.variant || !start)
        return match;
    if (agreeingRecord) {
        const Draw own = drawOfSeed(agreeingRecord->seed, protocol);
        if (agreement(own, evidence) == evidence.items()) {
            match.draws = {own};
            return match;
        }
    }
    match.draws = bestDraws(*log.variant, seedWindow(*start), protocol, evidence);
    if (agreeingRecord && !match.draws.isEmpty()) {
        const auto own =
            std::find_if(match.draws.begin(), match.draws.end(), [agreeingRecord](const Draw& d) {
                return d.seed == agreeingRecord->seed;
            });
        if (own != match.draws.end())
            match.draws = {*own};
        else
            match.seedTrouble =
                QStringLiteral("зерно %1 даёт не те условия и решения, что найдены (зерно %2)")
                    .arg(agreeingRecord->seed)
                    .arg(match.draws.first().seed);
    }
    return match;
}

void takeDraws(AttemptReview& attempt, const QList<Draw>& draws, const Evidence& evidence)
{
    for (int k = 1; k <= kSlotCount; ++k) {
        SlotReview& s = attempt.slots[k];
        const Draw& first = draws.first();
        const int p = first.problem[k];
        const RowFacts facts = rowFacts(p, first.row[k]);
        const bool agree = std::all_of(draws.begin(), draws.end(), [&](const Draw& d) {
            return d.problem[k] == p && rowFacts(p, d.row[k]).answer == facts.answer;
        });
        s.problem = p;
        s.rows.clear();
        for (const Draw& d : draws) {
            const ParamRow normal = normaliseRow(d.problem[k], d.row[k]);
            if (d.problem[k] == p &&
                std::none_of(s.rows.begin(), s.rows.end(),
                             [&](const RowOutcome& r) { return r.row == normal; }))
                s.rows.append(RowOutcome{normal, rowFacts(p, d.row[k]).answer,
                                         rowFacts(p, d.row[k]).solution});
        }
        if (draws.size() == 1 || std::all_of(draws.begin(), draws.end(),
                                             [&](const Draw& d) { return sameRows(d, first); }))
            s.drawnRow = first.row[k];
        if (agree) {
            s.correct = facts.answer;
            s.solution = facts.solution;
        }
        const QString where = QStringLiteral("задача %1").arg(k);
        if (evidence.statements[k] && !statementFits(*evidence.statements[k], p, first.row[k]))
            addFlag(attempt.flags, FlagCode::StatementMismatch, where);
        if (evidence.solutions[k] && !solutionFits(*evidence.solutions[k], p, first.row[k]))
            addFlag(attempt.flags, FlagCode::SolutionMismatch, where);
    }
}

void takeStatements(AttemptReview& attempt, const Evidence& evidence)
{
    for (int k = 1; k <= kSlotCount; ++k) {
        SlotReview& s = attempt.slots[k];
        if (!evidence.statements[k])
            continue;
        s.problem = evidence.statements[k]->problem;
        s.rows = evidence.statements[k]->rows;
        if (s.rows.isEmpty())
            continue;
        const qint32 first = s.rows.first().answer;
        if (std::all_of(s.rows.begin(), s.rows.end(),
                        [first](const RowOutcome& r) { return r.answer == first; })) {
            s.correct = first;
            s.solution = s.rows.first().solution;
        }
    }
}

} // namespace mech::review
