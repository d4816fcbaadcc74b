// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/program.h"
#include "platform/runlock.h"

#include <memory>

namespace mech {

class RandomSource;

// The exam's start in the working folder. The folder's run lock comes first: with another run
// of the exam going in the same folder, or a folder that takes no lock file, the student is
// told why and nothing is made, so the folder's log and statement files stay untouched. So it
// is when anything but a regular file lies under the log's name: no run goes on without its
// log. Then the earlier start's files are kept under numbered names (earlierruns.h); when
// they cannot be, the student is told the reason and nothing more is done, so no log is ever
// written over. Otherwise the program is
// made (its main window opens the new log) and returned, not yet shown. The lock then names
// the run it keeps (its start and minutes, a cut run's own); it must be held as long as the
// program lives.
//
// A cut run in the folder (cutrun.h) is taken up instead of a new one: with time left it
// continues, finished or with its time run out its review is shown; either way the student
// is told in a box and nothing is renamed. Where the system journal the account can read
// witnessed the run, its seed, variant, start and minutes are the journal's, whatever the
// record says. A cut log that cannot be taken up (its record missing, damaged or disagreeing)
// is told in a box before the new run. A new run writes its record (runinfo.h) beside the
// log, with the seed its variant is drawn from and its id in the journal, and its start into
// the journal.
struct ExamOptions
{
    ExamOptions(quint32 seed = 0, int tryoutMinutes = 0, QString configPath = {})
        : seed(seed), tryoutMinutes(tryoutMinutes), configPath(std::move(configPath))
    {
    }
    quint32 seed = 0;
    // A teacher's try-out of this many minutes (--minutes); 0 for a graded run, whose minutes
    // come from the system's file at configPath (allowance.h; none: the default minutes).
    int tryoutMinutes = 0;
    QString configPath;
};
std::unique_ptr<ExamProgram> startExam(RunLock& lock, const ExamOptions& options);

// What the student is told when a cut run continues, and when one is closed at the start.
QString continuedMessage(int minutesLeft);
QString closedCutRunMessage(const QString& started, const QString& deadline);
QString finishedRunMessage(const QString& started, const QString& finished);
// What the student is told before a new run when a cut run's log cannot be taken up.
QString notContinuedMessage(const QString& why);

// How old a lock written on another computer by an older version (which names no run) must be
// before a start takes it over: the longest a run allowed this many minutes can last, with a
// margin for the review and the closing after the time is up. A lock that names its run is
// taken over by that run's own minutes (runlock.h).
qint64 lockTakeoverSeconds(int allowedMinutes);

// Why the log cannot be kept under its name: a folder, a link, a pipe or a device is there.
// Empty when the name holds a regular file or nothing.
QString logObstacle();

// What a second start in a busy folder says.
QString alreadyRunningMessage();

} // namespace mech
