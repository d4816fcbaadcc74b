// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "state/runinfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace mech {

// A run that was cut (the machine crashed, the program was killed) and can be taken up by the
// next start in its folder: its log has the header, the start and answer lines (and the lines
// of earlier continuations), every line whole, and no closing lines; its record (runinfo.h)
// names the same variant and start time.

// The log of a cut run, read back.
struct CutRunLog
{
    int variant = 0;
    QString startTime;
    struct Answer
    {
        int serial = 0; // as written, 0..255
        int slot = 0;   // 1..5
        QString text;   // as typed
    };
    QList<Answer> answers;
};

// The log's bytes as a cut run leaves them; nothing for a log that was closed, is cut inside a
// line, or holds any line a run of the exam does not write before its closing lines.
std::optional<CutRunLog> parseCutRunLog(const QByteArray& bytes);

struct CutRun
{
    RunInfo info;
    CutRunLog log;
    // Whether the run's time is not yet up.
    bool timeLeft(const QDateTime& now) const { return now < info.deadline(); }
};

// The cut run in the working folder (log.txt and run.ini), its record as it is: nothing when
// the log is no cut run's, or, with the reason in Russian in *whyNot, when the log is one but
// its record is missing or damaged. Reads regular files only and changes nothing.
std::optional<CutRun> findCutRun(QString* whyNot = nullptr);

// Why the record (as believed) does not fit the log: its variant or its start time differ;
// empty when it fits.
QString cutRunDisagreement(const CutRun& cut);

} // namespace mech
