// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The review of run folders: a folder's every start read and reviewed, one counted. Its rooms:
// the folder walk (folders.h), matching an attempt to its draw (drawmatch.h, over the one cache
// of rows worked out, rowfacts.h), scoring with the time and record checks (attempt.h), copies
// across a class (copies.h) and the class statistics (classstats.h).
#include "review/attempt.h"
#include "review/classstats.h"
#include "review/copies.h"
#include "review/folders.h"
#include "review/runreview.h"

#include <QString>

namespace mech::review {

// The run in the folder: reads its log.txt, its earlier logs and its statement files, reviews
// every attempt against its own redrawn variant and counts the one the choice names.
RunReview reviewRun(const QString& folder, AttemptChoice choice = AttemptChoice::First);
RunReview reviewRun(const QString& folder, const ReviewOptions& options);
// One attempt from the bytes of its log (nullopt: the log cannot be read) and of the statement

// The run in a folder found by runFolders: one that could not be read is a run with its flag
// and nothing else.
RunReview reviewFolder(const RunFolder& folder, AttemptChoice choice = AttemptChoice::First);
RunReview reviewFolder(const RunFolder& folder, const ReviewOptions& options);

} // namespace mech::review
