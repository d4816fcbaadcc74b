// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/journal.h"
#include "state/cutrun.h"
#include "state/runinfo.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace mech {

// The run's witness: each event of the run in the system journal (state/witnessformat.h), and
// the run's record (run.ini) kept in step with it. A journal that refuses an entry never stops
// the run; the record then says why (its witness= key).
class RunWitness
{
public:
    enum class Finish
    {
        Early,
        TimeUp,
        Close,
        CloseUnwritten // closed, with the log's closing lines refused by the disk
    };

    // elapsedSeconds gives the run's seconds by its own clock, for each entry.
    RunWitness(Journal& journal, RunInfo info, std::function<qint64()> elapsedSeconds);

    const RunInfo& info() const { return m_info; }
    // The first refusal of the journal, in Russian; empty while it took every entry.
    const QString& trouble() const { return m_info.witnessTrouble; }
    bool finished() const { return m_info.finished(); }

    // The start (folder: the run's working folder, absolute).
    void start(const QString& folder);
    // The record written at the start, whole, with every field so far.
    bool writeRecord(QString* error);
    // The record of a run taken up again is on the disk already: later fields replace it.
    void setRecordWritten() { m_recordWritten = true; }
    // written: the answer's log line is on the disk (false: the disk refused it, and the exam
    // keeps it to write later).
    void answer(int slot, int problem, const QString& text, int serial, const QString& time,
                bool written = true);
    void continued(const QString& time);
    // The run takes no more answers: put onto the disk in the record and into the journal at
    // once. Only the first finish counts; the later ones change nothing.
    void finish(Finish how, int points, const QString& time);
    // The program leaves the finished run.
    void end(int points);
    // The record disagreed with the journal in these fields; the journal was believed.
    void recordDisagrees(const QStringList& fields);
    // The student closed the results of the finished run: the next start draws a new variant.
    void markClosed();

private:
    void send(const char* messageId, const char* event, const QString& message,
              QList<JournalField> fields, const QString& time = {});
    void rewriteRecord();

    Journal& m_journal;
    RunInfo m_info;
    std::function<qint64()> m_elapsedSeconds;
    int m_answerIndex = 0;
    bool m_recordWritten = false;
};

// What the journal the account can read holds of one run: its start, and what came after.
struct WitnessedRun
{
    JournalEntry start;
    QString finish;         // the first finish entry's MECH_FINISH; empty without one
    QString finishTime;     // its MECH_TIME
    qint64 lastElapsed = 0; // the most MECH_ELAPSED of any of its entries
};

// The run of this account the journal witnessed for a cut run: the one whose id the record
// names, or, without it there, the last start in folder whose log start and variant are the
// log's. Nothing when the journal holds none or cannot be read.
std::optional<WitnessedRun> findWitnessedRun(Journal& journal, const QString& runId,
                                             const QString& folder, const CutRunLog& log);

// Takes the run's id, seed, variant, start and minutes from the witness into info; returns
// the record's fields that said otherwise, by their keys in the record.
QStringList believeWitness(RunInfo& info, const WitnessedRun& run);

// How long the witnessed run has gone, in seconds: on the same boot by the monotonic clock
// since its start entry, which a clock set back cannot change; after a reboot by the journal's
// time of the start; never less than any entry of the run said it had gone.
qint64 witnessedElapsed(const WitnessedRun& run, const QByteArray& bootId, quint64 monotonicUsec,
                        const QDateTime& now);

} // namespace mech
