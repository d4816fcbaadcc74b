// SPDX-License-Identifier: GPL-3.0-or-later
#include "runlock.h"

#include "platform/regularfile.h"
#include "platform/runfiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QTimeZone>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mech {

namespace {

// A run writes its lock's lines at once after creating the file; a lock file without them
// that is older than this was left by a run killed in between.
constexpr qint64 kUnreadableLockAge = 10;
// A lock file is a few lines; anything longer is not one of ours and is read no further.
constexpr qint64 kMaxLockBytes = 4096;
// No run is allowed more than 600 minutes: a lock saying its run had longer left is believed
// only that far.
constexpr qint64 kLongestRunLeft = 600 * 60;

QByteArray nativeName(const QString& path)
{
    return QFile::encodeName(path);
}

QDateTime modificationTime(const struct stat& st)
{
    return QDateTime::fromMSecsSinceEpoch(
        qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000, QTimeZone::utc());
}

QByteArray timeField(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs).toLatin1();
}

// The lock's lines as read back.
struct LockInfo
{
    bool named = false; // it has its process line
    qint64 pid = 0;
    QString host;
    QByteArray machineId;
    QByteArray bootId;
    QDateTime written;
    QDateTime started;
    int minutes = -1;

    bool namesItsRun() const { return written.isValid() && started.isValid() && minutes >= 0; }
};

LockInfo parseLock(const QByteArray& bytes)
{
    LockInfo info;
    const QList<QByteArray> lines = bytes.split('\n');
    bool ok = false;
    info.pid = lines.value(0).trimmed().toLongLong(&ok);
    info.named = ok && info.pid > 0;
    info.host = QString::fromUtf8(lines.value(2).trimmed());
    info.machineId = lines.value(3).trimmed();
    info.bootId = lines.value(4).trimmed();
    info.written =
        QDateTime::fromString(QString::fromLatin1(lines.value(5).trimmed()), Qt::ISODateWithMs);
    info.started =
        QDateTime::fromString(QString::fromLatin1(lines.value(6).trimmed()), Qt::ISODateWithMs);
    const int minutes = lines.value(7).trimmed().toInt(&ok);
    info.minutes = ok ? minutes : -1;
    return info;
}

// A lock file as found: its lines, its time in the folder's clock and which file it is.
struct FoundLock
{
    LockInfo info;
    QByteArray bytes;
    QDateTime modified;
    dev_t device = 0;
    ino_t inode = 0;
};

// Reads the lock at path without following a link or waiting on a pipe. 0, or the error.
int readLock(const QString& path, FoundLock* lock)
{
    const int fd =
        ::open(nativeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
        ::close(fd);
        return error;
    }
    QByteArray bytes(kMaxLockBytes, '\0');
    qsizetype size = 0;
    while (size < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + size, size_t(bytes.size() - size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        size += n;
    }
    ::close(fd);
    bytes.truncate(size);
    lock->bytes = bytes;
    lock->info = parseLock(bytes);
    lock->modified = modificationTime(st);
    lock->device = st.st_dev;
    lock->inode = st.st_ino;
    return 0;
}

// The time now in the clock the folder's files are dated by (a network share's server, for a
// home on one): a file made there for a moment says it. Where none can be made, this
// computer's clock.
QDateTime folderNow(const QString& lockPath)
{
    QTemporaryFile probe(QFileInfo(lockPath).absolutePath() +
                         QStringLiteral("/.mechanics-test.clock.XXXXXX"));
    struct stat st;
    if (probe.open() && ::fstat(probe.handle(), &st) == 0)
        return modificationTime(st);
    return QDateTime::currentDateTimeUtc();
}

bool sameComputer(const LockInfo& info)
{
    // A lock without a host name is an older version's, written on this computer.
    if (info.host.isEmpty())
        return true;
    return info.host == QSysInfo::machineHostName() &&
           (info.machineId.isEmpty() || info.machineId == QSysInfo::machineUniqueId());
}

// How long after its writing a lock from another computer keeps the folder: the time its run
// had left then (both times in the clock of the computer that wrote them, and no more than any
// run is allowed), and the margin; for a lock that names no run, fallback (0: for ever).
qint64 keptSeconds(const LockInfo& info, qint64 fallback)
{
    if (!info.namesItsRun())
        return fallback;
    const qint64 left = info.written.secsTo(info.started.addSecs(qint64(info.minutes) * 60));
    return qBound<qint64>(0, left, kLongestRunLeft) + qint64(kLockMarginMinutes) * 60;
}

// Whether the run that wrote the lock is known to be over. takeoverSeconds is what a lock from
// another computer that names no run is allowed. Only a start (ageCounts) ever takes a lock
// of another computer for over, and only it may make the file that reads the folder's clock;
// the review changes nothing in the folder.
bool ownerGone(const FoundLock& lock, const QString& path, qint64 takeoverSeconds, bool ageCounts)
{
    const LockInfo& info = lock.info;
    const auto now = [&] { return ageCounts ? folderNow(path) : QDateTime::currentDateTimeUtc(); };
    if (!info.named)
        return qAbs(lock.modified.secsTo(now())) > kUnreadableLockAge;
    if (sameComputer(info)) {
        // This computer started anew since: no process of that boot runs.
        if (!info.bootId.isEmpty() && info.bootId != QSysInfo::bootUniqueId())
            return true;
        return ::kill(pid_t(info.pid), 0) != 0 && errno == ESRCH;
    }
    if (!ageCounts)
        return false;
    const qint64 kept = keptSeconds(info, takeoverSeconds);
    if (kept <= 0)
        return false;
    // A lock dated ahead of the folder's clock by more than its run could last is no lock of
    // a run going on either.
    return qAbs(lock.modified.secsTo(now())) > kept;
}

} // namespace

RunLock::RunLock(qint64 longestRunSeconds) : RunLock(runLockName(), longestRunSeconds) {}

RunLock::RunLock(const QString& path, qint64 longestRunSeconds)
    : m_path(path), m_longestRunSeconds(longestRunSeconds)
{
    m_identity = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                 QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n' +
                 QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
                 QSysInfo::bootUniqueId() + '\n';
}

RunLock::~RunLock()
{
    release();
}

RunLock::State RunLock::acquire()
{
    release();
    m_reason.clear();
    m_owner = Owner();
    const QByteArray name = nativeName(m_path);
    // The lock is read to find its owner: a pipe or a link under its name would be waited on
    // or followed. Such a thing is not a lock of ours and is removed.
    removeSpecialEntry(m_path);
    // A second try follows a lock taken over.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd =
            ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            m_fd = fd;
            if (writeContent(m_identity + timeField(QDateTime::currentDateTimeUtc()) + '\n'))
                return State::Held;
            // A lock that cannot say whose it is keeps no one out: it goes.
            ::unlink(name.constData());
            ::close(m_fd);
            m_fd = -1;
            return State::Unavailable;
        }
        if (errno != EEXIST) {
            m_reason = fileErrorReason(errno == ENOENT ? ENOTDIR : errno);
            return State::Unavailable;
        }
        FoundLock lock;
        if (const int error = readLock(m_path, &lock)) {
            if (error == ENOENT)
                continue; // its run ended in between
            m_reason = fileErrorReason(error);
            return State::Unavailable;
        }
        if (!ownerGone(lock, m_path, m_longestRunSeconds, true)) {
            m_owner.host = lock.info.host;
            m_owner.otherHost = !sameComputer(lock.info);
            m_owner.started =
                (lock.info.started.isValid() ? lock.info.started : lock.modified).toLocalTime();
            m_owner.takeoverSeconds = lock.info.namesItsRun()
                                          ? qint64(lock.info.minutes + kLockMarginMinutes) * 60
                                          : m_longestRunSeconds;
            return State::Busy;
        }
        // Held here: the name is free for the next try.
        const State taken = takeOver(lock.device, lock.inode);
        if (taken != State::Held)
            return taken;
    }
    // Another start took the folder over at the same moment.
    return State::Busy;
}

RunLock::State RunLock::takeOver(dev_t device, ino_t inode)
{
    // The stale lock is first moved to a name of this process's own and removed only when it
    // proves to be the file judged: two starts taking over at once never remove the lock the
    // other has just made.
    const QString aside =
        m_path + QStringLiteral(".stale.%1").arg(QCoreApplication::applicationPid());
    const QByteArray asideName = nativeName(aside);
    if (::rename(nativeName(m_path).constData(), asideName.constData()) != 0) {
        if (errno == ENOENT)
            return State::Held; // gone in between: try to make it
        m_reason = fileErrorReason(errno);
        return State::Unavailable;
    }
    struct stat st;
    if (::lstat(asideName.constData(), &st) == 0 && st.st_dev == device && st.st_ino == inode) {
        ::unlink(asideName.constData());
        return State::Held;
    }
    moveToFreeName(aside, m_path);
    return State::Busy;
}

bool RunLock::writeContent(const QByteArray& content)
{
    if (m_fd < 0)
        return false;
    qint64 done = 0;
    while (done < content.size()) {
        const ssize_t n =
            ::pwrite(m_fd, content.constData() + done, size_t(content.size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_reason = fileErrorReason(n < 0 ? errno : ENOSPC);
            return false;
        }
        done += n;
    }
    // On a network share the lock must be seen by other computers at once.
    if (::ftruncate(m_fd, done) != 0 || (::fdatasync(m_fd) != 0 && errno != EINVAL)) {
        m_reason = fileErrorReason(errno);
        return false;
    }
    return true;
}

bool RunLock::describeRun(const QDateTime& started, int minutes)
{
    return writeContent(m_identity + timeField(QDateTime::currentDateTimeUtc()) + '\n' +
                        timeField(started) + '\n' + QByteArray::number(minutes) + '\n');
}

void RunLock::release()
{
    if (m_fd < 0)
        return;
    // Only this run's own lock file goes: never one another start has put there since.
    struct stat mine;
    struct stat there;
    const QByteArray name = nativeName(m_path);
    if (::fstat(m_fd, &mine) == 0 && ::lstat(name.constData(), &there) == 0 &&
        mine.st_dev == there.st_dev && mine.st_ino == there.st_ino)
        ::unlink(name.constData());
    ::close(m_fd);
    m_fd = -1;
}

bool RunLock::heldByLiveRun(const QString& path)
{
    // Only a regular file is read: a pipe under the name would be waited on.
    if (entryKind(path) != EntryKind::Regular)
        return false;
    FoundLock lock;
    if (readLock(path, &lock) != 0)
        return false;
    return !ownerGone(lock, path, 0, false);
}

} // namespace mech
