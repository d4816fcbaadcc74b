// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/journalreader.h"
#include "review/runlog.h"
#include "state/runinfo.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace mech::review {

// One answer the exam witnessed in the system journal.
struct WitnessedAnswer
{
    int index = 0; // 1, 2, 3 ... in the order the run accepted them
    int slot = 0;
    int problem = 0;
    int serial = 0;
    QString text;
    QString time;        // the log's time text the exam gave it
    qint64 elapsed = -1; // seconds since the run's start by the run's own clock; -1: not given
    qint64 received = 0; // when the journal received it, microseconds since the epoch
    bool written = true; // false: the disk refused its log line when the exam took it
};

// A run as its entries in the journal tell it. Only the entries the exam itself wrote count
// (the journal vouches for the program, the account, the computer and the boot), and every
// entry of a run comes from the start's account and computer.
struct WitnessedRun
{
    QString run; // the run's id
    QByteArray uid;
    QString hostname; // the computer's name as the journal has it
    int variant = 0;
    quint32 seed = 0;
    int drawProtocol = 1; // 1 for a start written before the draw had a protocol number
    int minutes = 0;
    QString minutesFrom; // default, system, account, tryout
    QString folder;
    QDateTime started;
    QString zone;
    QString logStart;
    QString account;
    QString fullName;
    qint64 startReceived = 0;
    QList<WitnessedAnswer> answers; // in the order accepted
    QString finish;                 // empty: the journal holds no finish
    QString finishTime;
    qint64 finishReceived = 0;
    QStringList continued; // the log's times of each continuation
    // The zone's offset from UTC in seconds at each event whose log time the entry gives,
    // worked out from that time and the journal's own receipt time.
    QList<int> offsets;
    bool tryOut() const;
};

// The exam's runs in the journals' entries. Entries another program wrote (a student's
// `logger --journald` with fields of ours) are left out, and so are entries of a run's id
// from another account, computer or, before a continuation, boot than its start's.
QList<WitnessedRun> witnessedRuns(const QList<JournalEntry>& entries);

// The witnessed run that an attempt is: the one its record names by id, or else the one that
// started at the log's start time with its variant; the account and computer of the record
// decide between runs that started alike. Never the record's id alone: a run named by id whose
// start time and variant are not the log's is taken only when no other fits.
const WitnessedRun* witnessOfAttempt(const QList<WitnessedRun>& runs, const RunLog& log,
                                     const std::optional<RunInfo>& record);

// What differs between an attempt's files and its witness: the start, the account or the
// computer; the seed; the minutes; each answer added, removed or changed; answers after the
// finish; the time zone between the run's starts. Each a flag; empty when all agree.
QList<Flag> compareWithWitness(const WitnessedRun& witness, const RunLog& log,
                               const std::optional<RunInfo>& record);

// The answers the run counts: the witnessed ones before its finish and its deadline, as log
// answers. Answers the exam took after either are not counted.
QList<LogAnswer> countedWitnessedAnswers(const WitnessedRun& witness);

// The log a witnessed run would have left: its variant, start, counted answers and whether it
// was finished. For runs the journal has and no folder holds.
RunLog logOfWitness(const WitnessedRun& witness);

} // namespace mech::review
