// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "review/identify.h"
#include "review/redraw.h"
#include "review/runreview.h"
#include "state/runinfo.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace mech::review {

// What speaks for a draw: the statement files present (read back into the rows that give
// exactly their bytes) and the closing solutions of answered slots.
struct Evidence
{
    PerSlot<std::optional<SlotIdentity>> statements{};
    PerSlot<std::optional<QString>> solutions{};
    int items() const;
    int solutionItems() const;
};

// The draws that fit an attempt, and what speaks against the seed of its record.
struct DrawMatch
{
    QList<Draw> draws; // empty: none fits (or the log gives no variant or start)
    QString seedTrouble;
};

// The draws that fit the log's variant number and start second best. A record that agrees with
// the log (agreeingRecord) names the seed: its draw is taken when it agrees with every statement
// file and closing solution, and the search over the start second is spared; when its seed is
// not among the draws found, that is told.
// The draws are made with the given protocol of the draw.
DrawMatch matchDraws(const RunLog& log, const Evidence& evidence, const RunInfo* agreeingRecord,
                     int protocol);

// The slots from the draws that fit: the correct answer is the drawn row's whenever all fitting
// draws agree on it, never the log's solution line. A statement or solution the first draw does
// not give is flagged.
void takeDraws(AttemptReview& attempt, const QList<Draw>& draws, const Evidence& evidence);

// Without the draw, what the statements alone tell: the rows that give each file's bytes, and
// their answer where they all share one.
void takeStatements(AttemptReview& attempt, const Evidence& evidence);

} // namespace mech::review
