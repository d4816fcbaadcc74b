// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/outputfiles.h"
#include "review/identify.h"
#include "review/runlog.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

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
    bool statementPresent = false; // textK.rtf was there
    QList<RowOutcome> rows;        // the parameter rows that give the statement
    std::optional<qint32> correct; // the correct answer
    QString solution;              // the worked correct answer, when known
    QList<GivenAnswer> answers;
    int attempts = 0;
    std::optional<qint32> points; // nullopt: answered, but the correct answer is unknown
    bool answeredRight() const;
};

// An earlier start's log beside log.txt ("log.1.txt" is the newest).
struct EarlierLog
{
    QString fileName;
    RunLog log;
};

struct RunReview
{
    QString folder;
    QString shownFolder; // the folder as the terminal shows it (control characters escaped)
    bool read = false;   // log.txt could be read
    RunLog log;
    QList<EarlierLog> earlier;
    std::array<SlotReview, 6> slots{}; // 1..5
    std::optional<qint32> total;
    QList<Flag> flags; // the log's and the review's
    // The run's rows were found by drawing its variant again from the seeds its start time
    // allows (done only where the statements leave an answered slot's answer open).
    bool drawRecovered = false;
    // Every file read for the run: no output may be written over one of them.
    QList<FileIdentity> readFiles;
};

// The run in the folder: reads its log.txt, its earlier logs and its statement files.
RunReview reviewRun(const QString& folder);
// The same from the bytes of the files (a missing statement is an empty optional).
RunReview reviewRunData(const QString& folder, QByteArrayView logBytes,
                        const std::array<std::optional<QByteArray>, 6>& statements);

// A folder found to be reviewed. One that cannot be read, or whose name is not UTF-8 (it cannot
// be opened by name then), is still listed, with the reason, so no student drops out unseen.
struct RunFolder
{
    QString path;
    QString shown; // as the terminal shows it
    enum class Trouble
    {
        None,
        Unreadable, // the folder cannot be read
        BadName,    // its name is not UTF-8
    };
    Trouble trouble = Trouble::None;
    QString reason;
};

// The run folders a PATH names: the folder itself when it holds log.txt, otherwise its
// subfolders that hold log.txt, and those that cannot be looked into, in name order. Empty
// when there are none.
QList<RunFolder> runFolders(const QString& path);

// The run in a folder found by runFolders: one that could not be read is a run with its flag
// and nothing else.
RunReview reviewFolder(const RunFolder& folder);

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
    std::array<ProblemStats, 11> problems{}; // 1..10
};

// Fewer runs than this give no discrimination index.
inline constexpr int kMinRunsForDiscrimination = 5;

// Pearson's correlation of the pairs (x, y); nullopt for fewer than kMinRunsForDiscrimination
// pairs or when either side does not vary.
std::optional<double> correlation(const QList<std::pair<double, double>>& pairs);

ClassStats classStats(const QList<RunReview>& runs);

} // namespace mech::review
