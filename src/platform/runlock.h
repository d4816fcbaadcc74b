// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QString>

namespace mech {

// One run of the exam per working folder: a lock file beside log.txt, held from the start to
// the end of the run. It never outlives its process: a lock left by a run that was killed
// names a process that is gone, and the next start takes it over.
class RunLock
{
public:
    enum class State
    {
        Held,       // this run holds the folder
        Busy,       // another run of the exam in this folder holds it
        Unavailable // the folder takes no lock file (read-only, a folder in the way ...)
    };

    // The lock file runLockName() in the working folder.
    RunLock();
    explicit RunLock(const QString& path);

    // Takes the lock without waiting.
    State acquire();
    void release() { m_lock.unlock(); }

    // True when the lock file at this path belongs to a run that may still be going: its
    // process lives, it names another computer (whose processes cannot be asked from here),
    // or it is too new to name its process yet. Reads the lock and changes nothing, so the
    // review can ask it of a folder it must not write into.
    static bool heldByLiveRun(const QString& path);

private:
    QString m_path;
    QLockFile m_lock;
};

} // namespace mech
