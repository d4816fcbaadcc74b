// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "review/runreview.h"
#include "review/witness.h"
#include "state/runinfo.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// One start of the exam scored: its log read, its draw matched, its answers scored as the exam
// scores them, its times and record checked; or scored from what the journal witnessed.
namespace mech::review {

// files (a missing one is an empty optional; only the last attempt has them) and its record
// (none: the usual 40 minutes, the draw found from the start time alone). A record whose start
// time, variant or seed is not the log's and the draw's is flagged; one that agrees names the
// seed among draws that fit equally well.
AttemptReview reviewAttempt(const QString& fileName, const std::optional<QByteArray>& logBytes,
                            const PerSlot<std::optional<QByteArray>>& statements,
                            const std::optional<RunInfo>& record = std::nullopt);

// Checks an attempt against the run the journal witnessed: each difference is flagged, and the
// points are the witnessed answers' on the variant of the witnessed seed. A try-out run is not
// graded.
void checkAgainstWitness(AttemptReview& attempt, const WitnessedRun& witness);

// A run the journal witnessed and no folder holds, graded from the journal alone.
RunReview journalOnlyRun(const WitnessedRun& witness);

// The key a witnessed run is known by among the journals' runs (its id, account and computer).
QString witnessKey(const WitnessedRun& witness);

} // namespace mech::review
