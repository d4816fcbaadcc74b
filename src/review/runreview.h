// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/outputfiles.h"
#include "review/identify.h"
#include "review/runlog.h"
#include "review/witness.h"
#include "state/runinfo.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <array>
#include <optional>

// What the review makes of runs: an attempt's slots, answers and points, a run's attempts and
// the one counted. The rooms that fill them have headers of their own (review.h gathers them).
namespace mech::review {

// A statement file longer than this is no statement of the exam's (they are a few hundred
// bytes) and is not read further.
inline constexpr qsizetype kMaxStatementBytes = 64 * 1024;

// One accepted answer of a slot, judged.
struct GivenAnswer
{
    LogAnswer line;
    std::optional<qint32> value; // nullopt: a text the exam could not have accepted
    std::optional<bool> right;   // nullopt: the correct answer is unknown
};

struct SlotReview
{
    int slot = 0;
    int problem = 0;               // 0: cannot be told
    bool statementPresent = false; // textK.rtf was there (the last attempt's alone)
    // The slot's row as the run's own draw gave it; empty when the draw was not found.
    std::optional<ParamRow> drawnRow;
    QList<RowOutcome> rows;        // the rows the slot may have had (the drawn one first)
    std::optional<qint32> correct; // the correct answer
    QString solution;              // the worked correct answer, when known
    QList<GivenAnswer> answers;
    int attempts = 0;
    std::optional<qint32> points; // nullopt: answered, but the correct answer is unknown
    bool answeredRight() const;
};

// One start of the exam in the folder: log.txt, or an earlier log.N.txt.
struct AttemptReview
{
    QString fileName;
    bool read = false;   // its log could be read
    bool scored = false; // its points were worked out (the log is text of the exam)
    RunLog log;
    PerSlot<SlotReview> slots{};
    std::optional<qint32> total;
    QList<Flag> flags; // the log's and the review's
    // The draw was found again from the start time: the rows are the run's own.
    bool drawFound = false;
    quint32 seed = 0;               // the seed of the draw found
    std::optional<qint64> modified; // the log's modification time, seconds since the epoch
    QByteArray digest;              // of the log's bytes, to find the same log elsewhere
    // The start's record beside its log (run.ini, run.N.ini), when it could be read: who sat
    // it, on which day, the seed and the minutes. Its seed is checked against the draw found.
    std::optional<RunInfo> record;
    // The witnessed run it was matched to (its id); empty when no journal was given or none
    // fits.
    QString witnessRun;
    bool older = false; // started before the day the review was asked from
};

// An earlier start's log beside log.txt ("log.1.txt" is the newest).
struct EarlierLog
{
    QString fileName;
    RunLog log;
};

// Which attempt of a folder its row counts.
enum class AttemptChoice
{
    First, // the earliest: a restart cannot buy a better variant
    Last,  // log.txt
    Best,  // the highest known total
};

class ReviewedContents;

// How runs are reviewed: the attempt counted, the day before which attempts are only listed, the
// journal's witnessed runs to check each attempt against (none: the files alone), and the
// reviews already made of a class (none: every folder reviewed on its own).
struct ReviewOptions
{
    AttemptChoice choice = AttemptChoice::First;
    std::optional<QDate> since;
    const QList<WitnessedRun>* witness = nullptr;
    ReviewedContents* reviewed = nullptr;
};

struct RunReview
{
    QString folder;
    QString shownFolder; // the folder as the terminal shows it (control characters escaped)
    QString name;        // relative to the PATH it was found under
    QString group;       // the PATH it was found under, as given
    bool read = false;   // the counted attempt's log could be read
    // Every attempt, the earliest first; log.txt's is the last.
    QList<AttemptReview> attempts;
    int counted = -1; // the attempt the row counts
    // The counted attempt's, for the reports.
    RunLog log;
    PerSlot<SlotReview> slots{};
    std::optional<qint32> total;
    QList<Flag> flags;         // the folder's and the counted attempt's
    QList<EarlierLog> earlier; // the attempts other than log.txt, the newest first
    bool drawRecovered = false;
    std::optional<qint64> modified; // the counted log's modification time
    std::optional<RunInfo> record;  // the counted start's record
    // Every file read for the run: no output may be written over one of them.
    QList<FileIdentity> readFiles;
    bool hasFlag(FlagCode code) const;
};

// The reviews of a class by the content of their folders' files: a folder that holds another's
// run files byte for byte (a copied folder) takes that review, sharing its data, instead of a
// second one, so the memory of a class grows with its distinct runs, not with its copies.
// Shared by the threads that review a class.
class ReviewedContents
{
public:
    std::optional<RunReview> find(const QByteArray& key) const;
    void insert(const QByteArray& key, const RunReview& review);

private:
    mutable QMutex m_mutex;
    QHash<QByteArray, RunReview> m_reviews;
};

// Adds a flag of the kind to the list; a kind already there takes the detail into its own, so
// a list holds one flag per kind.
void addFlag(QList<Flag>& flags, FlagCode code, const QString& detail);

} // namespace mech::review
