// SPDX-License-Identifier: GPL-3.0-or-later
#include "regularfile.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mech {

namespace {

QByteArray nativeName(const QString& path)
{
    return QFile::encodeName(path);
}

EntryKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::Regular;
    if (S_ISLNK(mode))
        return EntryKind::Link;
    if (S_ISDIR(mode))
        return EntryKind::Folder;
    return EntryKind::Other;
}

// The error number that tells why an entry of this kind cannot be opened as a file.
int refusalOf(EntryKind kind)
{
    return kind == EntryKind::Folder ? EISDIR : kNotRegularFile;
}

// Opens a regular file without following a link at its name and without waiting on a pipe or
// device (O_NONBLOCK makes opening one return at once; fstat then refuses it). Returns the
// descriptor, or -1 with the error number in *error.
int openRegular(const QByteArray& name, int flags, struct stat* st, int* error)
{
    // A run's files hold the right answers once the run is closed: only their owner reads
    // them, also where the folder is open to other accounts.
    const int fd = ::open(name.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A pipe without a reader answers a non-blocking open for writing with ENXIO.
        *error = errno == ENXIO ? kNotRegularFile : errno;
        return -1;
    }
    if (::fstat(fd, st) != 0) {
        *error = errno;
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st->st_mode)) {
        *error = refusalOf(kindOf(st->st_mode));
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

EntryKind entryKind(const QString& path)
{
    struct stat st;
    if (::lstat(nativeName(path).constData(), &st) != 0)
        return EntryKind::Missing;
    return kindOf(st.st_mode);
}

QString fileErrorReason(int error)
{
    switch (error) {
    case 0:
        return QString();
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("на диске нет свободного места");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав доступа");
    case EROFS:
        return QStringLiteral("файловая система доступна только для чтения");
    case EISDIR:
        return QStringLiteral("на месте файла находится папка");
    case ENOENT:
        return QStringLiteral("файл или папка не найдены");
    case ENOTDIR:
        return QStringLiteral("папка не найдена");
    case ELOOP:
        return QStringLiteral("на месте файла находится символическая ссылка");
    case kNotRegularFile:
    case ENXIO:
        return QStringLiteral("на месте файла находится не обычный файл (канал или устройство)");
    case EFBIG:
        return QStringLiteral("файл слишком велик");
    case EBADF:
        return QStringLiteral("файл не открыт");
    case EEXIST:
        return QStringLiteral("имя уже занято");
    default:
        return qt_error_string(error);
    }
}

RegularFile::~RegularFile()
{
    close();
}

bool RegularFile::fail(int error)
{
    m_error = error;
    return false;
}

bool RegularFile::open(const QString& path, bool truncate)
{
    close();
    m_error = 0;
    const QByteArray name = nativeName(path);
    // A link under the name is replaced, never written through; anything but a regular file
    // is refused before it is opened, so a device is never touched.
    struct stat st;
    if (::lstat(name.constData(), &st) == 0) {
        const EntryKind kind = kindOf(st.st_mode);
        if (kind == EntryKind::Link) {
            if (::unlink(name.constData()) != 0)
                return fail(errno);
        } else if (kind != EntryKind::Regular) {
            return fail(refusalOf(kind));
        }
    } else if (errno != ENOENT) {
        return fail(errno);
    }
    int error = 0;
    const int fd = openRegular(name, O_WRONLY | O_CREAT, &st, &error);
    if (fd < 0)
        return fail(error);
    // A file of ours that an earlier version left readable to others is closed to them when
    // the run writes it again; a file of another owner keeps its mode.
    if ((st.st_mode & 077) != 0 && st.st_uid == ::geteuid())
        ::fchmod(fd, st.st_mode & 07700);
    if (truncate && st.st_size > 0 && ::ftruncate(fd, 0) != 0) {
        error = errno;
        ::close(fd);
        return fail(error);
    }
    m_fd = fd;
    m_size = truncate ? 0 : st.st_size;
    return true;
}

bool RegularFile::create(const QString& path)
{
    return open(path, true);
}

bool RegularFile::openForAppend(const QString& path)
{
    if (entryKind(path) != EntryKind::Regular)
        return fail(ENOENT);
    return open(path, false);
}

bool RegularFile::openForRewrite(const QString& path)
{
    return open(path, false);
}

bool RegularFile::append(const QByteArray& bytes)
{
    if (m_fd < 0)
        return fail(EBADF);
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(m_fd, bytes.constData() + done, size_t(bytes.size() - done), m_size + done);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        const int error = n < 0 ? errno : ENOSPC;
        // Take back the part that went in: the file keeps only whole lines.
        if (done > 0 && ::ftruncate(m_fd, m_size) != 0)
            m_size += done; // cannot happen on a regular file; keep the count true if it does
        return fail(error);
    }
    m_size += done;
    return true;
}

bool RegularFile::rewrite(const QByteArray& bytes)
{
    if (m_fd < 0)
        return fail(EBADF);
    m_size = 0;
    // Written over the old content and then cut to length: emptying the file first would
    // make ext4 force the new blocks to disk on close (its guard for files replaced by
    // truncation), which costs a statement file ten times its writing.
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(m_fd, bytes.constData() + done, size_t(bytes.size() - done), done);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return fail(n < 0 ? errno : ENOSPC);
    }
    if (::ftruncate(m_fd, done) != 0)
        return fail(errno);
    m_size = done;
    return true;
}

bool RegularFile::sync()
{
    if (m_fd < 0)
        return fail(EBADF);
    // The data and the size; the file's times may wait.
    if (::fdatasync(m_fd) != 0 && errno != EINVAL)
        return fail(errno);
    return true;
}

void RegularFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
}

bool readRegularFile(const QString& path, QByteArray* bytes, QString* error)
{
    const auto failed = [error](int number) {
        if (error)
            *error = fileErrorReason(number);
        return false;
    };
    struct stat st;
    int number = 0;
    const int fd = openRegular(nativeName(path), O_RDONLY, &st, &number);
    if (fd < 0)
        return failed(number);
    QByteArray data;
    data.reserve(qsizetype(st.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            data.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        number = n < 0 ? errno : 0;
        break;
    }
    ::close(fd);
    if (number != 0)
        return failed(number);
    *bytes = data;
    return true;
}

bool renameEntry(const QString& from, const QString& to, QString* error)
{
    if (::rename(nativeName(from).constData(), nativeName(to).constData()) == 0)
        return true;
    if (error)
        *error = fileErrorReason(errno);
    return false;
}

bool moveToFreeName(const QString& from, const QString& to, QString* error)
{
    const QByteArray source = nativeName(from);
    const QByteArray target = nativeName(to);
    int number = 0;
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return true;
    number = errno;
    // A file system that cannot refuse to replace in the same call (some network shares):
    // the name is looked at first. The folder's run lock keeps other runs of the exam from
    // taking the name in between.
    if (number == EINVAL || number == ENOSYS) {
        struct stat st;
        if (::lstat(target.constData(), &st) == 0)
            number = EEXIST;
        else if (::rename(source.constData(), target.constData()) == 0)
            return true;
        else
            number = errno;
    }
    if (error)
        *error = fileErrorReason(number);
    return false;
}

bool removeRegularFile(const QString& path)
{
    return entryKind(path) == EntryKind::Regular && ::unlink(nativeName(path).constData()) == 0;
}

bool removeSpecialEntry(const QString& path)
{
    const EntryKind kind = entryKind(path);
    if (kind != EntryKind::Link && kind != EntryKind::Other)
        return false;
    return ::unlink(nativeName(path).constData()) == 0;
}

void ignoreBrokenPipe()
{
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace mech
