// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "review/review.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace mech::review {

// What the teacher's reports add to a run's points: the mark, the time the run took and how it
// ended, the groups it belongs to, and a name that tells it from every other run of the class.

// The most a run can score: every slot's problem answered right at the first try.
int maxTotal();

// The teacher's scale of marks 5, 4, 3 (and 2 below): the least total for each, in points.
struct MarkScale
{
    std::array<double, 3> least{}; // for 5, 4 and 3
};

// "22,17,12" in points, "85%,70%,50%" as shares of maxTotal(), or both mixed: the least totals
// for 5, 4 and 3, from the highest down, none above the maximum. Nothing, with the reason in
// Russian in *error, otherwise.
std::optional<MarkScale> parseMarkScale(const QString& text, QString* error = nullptr);

// The mark 2 to 5 of a total on the scale.
int markOf(qint32 total, const MarkScale& scale);
// The run's mark; nothing without a known total.
std::optional<int> markOf(const RunReview& run, const MarkScale& scale);

// How many runs got each mark (index 2 to 5), and how many have none (index 0).
std::array<int, 6> markCounts(const QList<RunReview>& runs, const MarkScale& scale);

// How a run ended, as far as its log and record tell.
enum class Ending
{
    Unknown, // nothing read, or the exam still runs
    Early,   // closed before the time was up, after the finish was allowed
    TimeUp,  // closed at or after the deadline
    Closed,  // closed before an early finish was allowed: the window was shut
    Cut,     // no closing lines: the computer or the program stopped
};
// "early", "time-up", "closed", "cut" as the CSV writes it; empty for Unknown.
QString endingCode(Ending ending);
// The same in Russian words for the pages and the spreadsheet.
QString endingWords(Ending ending);

// The time facts of a run's counted start.
struct RunTiming
{
    std::optional<int> minutesAllowed; // from the run's record
    std::optional<int> secondsTaken;   // from the log's start to its end
    bool continued = false;            // a cut run taken up again by the next start
    Ending ending = Ending::Unknown;
};
RunTiming runTiming(const RunReview& run);

// A folder level above runs: the PATH itself, and every folder between it and a run.
struct RunGroup
{
    QString path;       // the PATH as given, and below it the folders' names joined by "/"
    int depth = 0;      // 0: the PATH
    QList<int> members; // indices of the runs in it, in the runs' order
};
// Every group of the class, each listed after the last of its runs would be read, innermost
// first where two end at the same run: the order of subtotals in a grade sheet.
QList<RunGroup> runGroups(const QList<RunReview>& runs);
// The groups of one run, from the PATH down to its own folder's parent.
QStringList groupsOf(const RunReview& run);

// The names of the runs as the reports show them: the path below its PATH, and where another
// run of the class has the same, the group beside it, so no two rows read alike.
QStringList shownRunNames(const QList<RunReview>& runs);

// What the copy flags of a run say: the folders holding the same run.
QString copyNote(const RunReview& run);

// The class's groups of copies, one note each, in the order of their first runs.
QStringList copyGroupNotes(const QList<RunReview>& runs);

// A text cell a spreadsheet would take as a formula (=, +, -, @, or a tab or line break in
// front) made inert with a leading apostrophe, as spreadsheets themselves mark text.
QString inertCellText(const QString& text);

} // namespace mech::review
