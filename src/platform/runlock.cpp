// SPDX-License-Identifier: GPL-3.0-or-later
#include "runlock.h"

#include "platform/regularfile.h"
#include "platform/runfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace mech {

namespace {

// A run writes its process number into the lock file at once after creating it; a lock file
// without one that is older than this was left by a run killed in between.
constexpr qint64 kUnreadableLockAge = 10 * 1000;

qint64 lockAgeMs(const QString& path)
{
    return QFileInfo(path).lastModified().msecsTo(QDateTime::currentDateTime());
}

// Whether the run that wrote the lock file at this path is known to be over: its process is
// gone from this computer, a lock file that never got its process number is old enough that
// its run was killed before writing it, or a lock from another computer is older than
// longestRunSeconds (when that is not 0).
bool ownerGone(const QLockFile& lock, const QString& path, qint64 longestRunSeconds)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return lockAgeMs(path) > kUnreadableLockAge;
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return longestRunSeconds > 0 && lockAgeMs(path) > longestRunSeconds * 1000;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

RunLock::RunLock(qint64 longestRunSeconds) : RunLock(runLockName(), longestRunSeconds) {}

RunLock::RunLock(const QString& path, qint64 longestRunSeconds)
    : m_path(path), m_longestRunSeconds(longestRunSeconds), m_lock(path)
{
    // A run lasts longer than any fixed age: the lock is stale only when its process is gone.
    m_lock.setStaleLockTime(0);
}

RunLock::State RunLock::acquire()
{
    m_reason.clear();
    m_owner = Owner();
    // The lock is read to find its owner: a pipe or a link under its name would be waited on
    // or followed. Such a thing is not a lock of ours and is removed.
    removeSpecialEntry(m_path);
    if (entryKind(m_path) == EntryKind::Folder) {
        m_reason = fileErrorReason(EISDIR);
        return State::Unavailable;
    }
    if (m_lock.tryLock(0))
        return State::Held;
    if (m_lock.error() != QLockFile::LockFailedError)
        return unavailable();
    // QLockFile takes over a lock whose process is gone only when it can write a second lock
    // file for the takeover, which a full disk refuses; the lock of a killed run must not
    // keep the exam from starting then either. The same holds for a lock without a process
    // number, left by a run killed between creating and writing it, and for a lock from
    // another computer older than any run.
    if (!ownerGone(m_lock, m_path, m_longestRunSeconds)) {
        qint64 pid = 0;
        QString application;
        m_lock.getLockInfo(&pid, &m_owner.host, &application);
        m_owner.otherHost = !m_owner.host.isEmpty() && m_owner.host != QSysInfo::machineHostName();
        m_owner.started = QFileInfo(m_path).lastModified();
        return State::Busy;
    }
    ::unlink(QFile::encodeName(m_path).constData());
    return m_lock.tryLock(0) ? State::Held : unavailable();
}

RunLock::State RunLock::unavailable()
{
    // QLockFile does not say why the file could not be made: the folder is asked.
    const QString folder = QFileInfo(m_path).absolutePath();
    const QByteArray name = QFile::encodeName(folder);
    struct statvfs fs;
    if (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0)
        m_reason = fileErrorReason(errno == ENOENT ? ENOTDIR : errno);
    else if (::statvfs(name.constData(), &fs) == 0 && fs.f_bavail == 0)
        m_reason = fileErrorReason(ENOSPC);
    else if (entryKind(m_path) == EntryKind::Folder)
        m_reason = fileErrorReason(EISDIR);
    else
        m_reason = QStringLiteral("файл блокировки не удалось создать");
    return State::Unavailable;
}

bool RunLock::heldByLiveRun(const QString& path)
{
    // Only a regular file is read: a pipe under the name would be waited on.
    if (entryKind(path) != EntryKind::Regular)
        return false;
    const QLockFile lock(path);
    return !ownerGone(lock, path, 0);
}

} // namespace mech
