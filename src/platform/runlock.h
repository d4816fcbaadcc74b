// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QString>

namespace mech {

// One run of the exam per working folder: a lock file beside log.txt, held from the start to
// the end of the run. A lock left by a run that was killed on this computer names a process
// that is gone, and the next start takes it over. A lock written on another computer (homes on
// a network share) names a process that cannot be asked from here: it is taken over once it is
// older than the longest run can last.
class RunLock
{
public:
    enum class State
    {
        Held,       // this run holds the folder
        Busy,       // another run of the exam in this folder holds it (see owner())
        Unavailable // the folder takes no lock file (see unavailableReason())
    };

    // Who holds a busy folder, as the lock file says.
    struct Owner
    {
        QString host;      // empty when the lock names no computer
        QDateTime started; // when the lock was written
        bool otherHost = false;
    };

    // The lock file runLockName() in the working folder. A lock from another computer older
    // than longestRunSeconds is taken over; 0 never takes one over.
    explicit RunLock(qint64 longestRunSeconds = 0);
    explicit RunLock(const QString& path, qint64 longestRunSeconds = 0);

    // Takes the lock without waiting.
    State acquire();
    void release() { m_lock.unlock(); }

    // After Busy: the run that holds the folder.
    const Owner& owner() const { return m_owner; }
    // After Unavailable: why the lock file cannot be made, in words the student reads.
    const QString& unavailableReason() const { return m_reason; }
    qint64 takeoverSeconds() const { return m_longestRunSeconds; }

    // True when the lock file at this path belongs to a run that may still be going: its
    // process lives, it names another computer (whose processes cannot be asked from here),
    // or it is too new to name its process yet. Reads the lock and changes nothing, so the
    // review can ask it of a folder it must not write into.
    static bool heldByLiveRun(const QString& path);

private:
    State unavailable();

    QString m_path;
    qint64 m_longestRunSeconds = 0;
    QLockFile m_lock;
    Owner m_owner;
    QString m_reason;
};

} // namespace mech
