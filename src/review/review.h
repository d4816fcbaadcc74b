// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/outputfiles.h"
#include "review/identify.h"
#include "review/runlog.h"
#include "review/witness.h"
#include "state/runinfo.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace mech::review {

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

// How runs are reviewed: the attempt counted, the day before which attempts are only listed, and
// the journal's witnessed runs to check each attempt against (none: the files alone).
struct ReviewOptions
{
    AttemptChoice choice = AttemptChoice::First;
    std::optional<QDate> since;
    const QList<WitnessedRun>* witness = nullptr;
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

// The run in the folder: reads its log.txt, its earlier logs and its statement files, reviews
// every attempt against its own redrawn variant and counts the one the choice names.
RunReview reviewRun(const QString& folder, AttemptChoice choice = AttemptChoice::First);
RunReview reviewRun(const QString& folder, const ReviewOptions& options);
// One attempt from the bytes of its log (nullopt: the log cannot be read) and of the statement
// files (a missing one is an empty optional; only the last attempt has them) and its record
// (none: the usual 40 minutes, the draw found from the start time alone). A record whose start
// time, variant or seed is not the log's and the draw's is flagged; one that agrees names the
// seed among draws that fit equally well.
AttemptReview reviewAttempt(const QString& fileName, const std::optional<QByteArray>& logBytes,
                            const PerSlot<std::optional<QByteArray>>& statements,
                            const std::optional<RunInfo>& record = std::nullopt);

// A folder found to be reviewed. One that cannot be read, or whose name is not UTF-8 (it cannot
// be opened by name then), is still listed, with the reason, so no student drops out unseen.
struct RunFolder
{
    QString path;
    QString shown; // as the terminal shows it
    QString name;  // relative to the PATH, a trailing folder name all runs share dropped
    QString group; // the PATH
    enum class Trouble
    {
        None,
        Unreadable, // the folder cannot be read
        BadName,    // its name is not UTF-8
    };
    Trouble trouble = Trouble::None;
    QString reason;
};

// The run folders a PATH names: the folder itself when it holds a log, otherwise every folder
// below it (at any depth) that holds run files, and every subfolder of PATH itself that leads
// to none (a student without a log), in natural order (s1, s2, s10). Folders that cannot be
// read or whose names are not UTF-8 are listed too. A folder reached twice (through a link)
// is listed once. Empty when the PATH holds nothing at all.
QList<RunFolder> runFolders(const QString& path);

// The folders of several PATHs, each PATH a group; a folder named twice is listed once.
QList<RunFolder> runFolders(const QStringList& paths);

// The run in a folder found by runFolders: one that could not be read is a run with its flag
// and nothing else.
RunReview reviewFolder(const RunFolder& folder, AttemptChoice choice = AttemptChoice::First);
RunReview reviewFolder(const RunFolder& folder, const ReviewOptions& options);

// Checks an attempt against the run the journal witnessed: each difference is flagged, and the
// points are the witnessed answers' on the variant of the witnessed seed. A try-out run is not
// graded.
void checkAgainstWitness(AttemptReview& attempt, const WitnessedRun& witness);

// A run the journal witnessed and no folder holds, graded from the journal alone.
RunReview journalOnlyRun(const WitnessedRun& witness);

// The key a witnessed run is known by among the journals' runs (its id, account and computer).
QString witnessKey(const WitnessedRun& witness);

// Flags runs of a class that are one run twice: the same variant and start time, or the same
// log bytes, in two folders.
void flagCopies(QList<RunReview>& runs);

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
