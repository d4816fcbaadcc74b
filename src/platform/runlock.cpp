// SPDX-License-Identifier: GPL-3.0-or-later
#include "runlock.h"

#include "platform/regularfile.h"
#include "platform/runfiles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace mech {

namespace {

// A run writes its process number into the lock file at once after creating it; a lock file
// without one that is older than this was left by a run killed in between.
constexpr qint64 kUnreadableLockAge = 10 * 1000;

// Whether the run that wrote the lock file at this path is known to be over: its process is
// gone from this computer, or a lock file that never got its process number is old enough
// that its run was killed before writing it.
bool ownerGone(const QLockFile& lock, const QString& path)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application)) {
        const qint64 age = QFileInfo(path).lastModified().msecsTo(QDateTime::currentDateTime());
        return age > kUnreadableLockAge;
    }
    return (host.isEmpty() || host == QSysInfo::machineHostName()) && ::kill(pid_t(pid), 0) != 0 &&
           errno == ESRCH;
}

} // namespace

RunLock::RunLock() : RunLock(runLockName()) {}

RunLock::RunLock(const QString& path) : m_path(path), m_lock(path)
{
    // A run lasts longer than any fixed age: the lock is stale only when its process is gone.
    m_lock.setStaleLockTime(0);
}

RunLock::State RunLock::acquire()
{
    // The lock is read to find its owner: a pipe or a link under its name would be waited on
    // or followed. Such a thing is not a lock of ours and is removed.
    removeSpecialEntry(m_path);
    if (entryKind(m_path) == EntryKind::Folder)
        return State::Unavailable;
    if (m_lock.tryLock(0))
        return State::Held;
    if (m_lock.error() != QLockFile::LockFailedError)
        return State::Unavailable;
    // QLockFile takes over a lock whose process is gone only when it can write a second lock
    // file for the takeover, which a full disk refuses; the lock of a killed run must not
    // keep the exam from starting then either. The same holds for a lock without a process
    // number, left by a run killed between creating and writing it.
    if (!ownerGone(m_lock, m_path))
        return State::Busy;
    ::unlink(QFile::encodeName(m_path).constData());
    return m_lock.tryLock(0) ? State::Held : State::Unavailable;
}

bool RunLock::heldByLiveRun(const QString& path)
{
    // Only a regular file is read: a pipe under the name would be waited on.
    if (entryKind(path) != EntryKind::Regular)
        return false;
    const QLockFile lock(path);
    return !ownerGone(lock, path);
}

} // namespace mech
