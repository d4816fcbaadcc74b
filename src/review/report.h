// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "review/gradebook.h"
#include "review/review.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

namespace mech::review {

// "folder<TAB>total<TAB>flags in Russian words": one line per run for the terminal. An unknown
// total is "?".
QString summaryLine(const RunReview& run);
// The flags in Russian words, separated by commas.
QString flagWords(const RunReview& run);
// The date of the run (ISO 8601): its counted start's record's, or without one its counted
// log's modification date (the log holds times of day only).
QString runDate(const RunReview& run);
// Whether runDate is the record's.
bool runDateFromRecord(const RunReview& run);

// What the teacher asked of the reports beyond the runs themselves.
struct ReportOptions
{
    std::optional<MarkScale> marks; // a mark column and the marks' distribution
    QChar separator = u',';         // ';' for spreadsheets in a Russian locale
};

// The CSV (UTF-8 with a byte order mark, RFC 4180: CR LF line ends, fields quoted where
// needed, the separator the options name): a header row, then one row per run: folder,
// variant, start, end (empty if not closed), problem, attempts and points of slots 1-5 (empty
// where the run has no log to count), total, flag codes separated by blanks, then the run's
// name, its group (the PATH), date, the log counted, the number of starts, and the student's
// full name and account from the counted start's record (empty without one); after those the
// minutes allowed, the whole minutes taken, whether the run was continued (1 or 0), how it
// ended (endingCode), the innermost folder group, the copies of the run, and, with marks, the
// mark. Text cells a spreadsheet would take as formulas are made inert.
QByteArray csvReport(const QList<RunReview>& runs, const ReportOptions& options = {});

// The PDF: the class pages, then a page per run. Needs a QGuiApplication. False when the
// device did not take it. The pages are rendered in `parts` contiguous parts at once, each on
// a thread of its own, and joined in order; 0 leaves the number to the machine's cores, the
// class's size and the environment variable MECHANICS_REVIEW_PDF_THREADS (1: one thread).
bool writePdfReport(const QList<RunReview>& runs, QIODevice& device,
                    const ReportOptions& options = {}, int parts = 0);

} // namespace mech::review
