#include "runlock.h"

#include "platform/regularfile.h"

#include <QDateTime>
#include <QFileInfo>

namespace mech {

namespace {

// A run writes its process number into the lock file at once after creating it; a lock file
// without one that is older than this was left by a run killed in between.
constexpr qint64 kUnreadableLockAge = 10 * 1000;

} // namespace

RunLock::RunLock() : RunLock(defaultName()) {}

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
    qint64 pid = 0;
    QString host;
    QString application;
    const qint64 age = QFileInfo(m_path).lastModified().msecsTo(QDateTime::currentDateTime());
    if (!m_lock.getLockInfo(&pid, &host, &application) && age > kUnreadableLockAge &&
        m_lock.removeStaleLockFile() && m_lock.tryLock(0))
        return State::Held;
    return State::Busy;
}

} // namespace mech
