// SPDX-License-Identifier: GPL-3.0-or-later
#include "outputfiles.h"

#include "platform/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mech {

namespace {

// Bytes gather up to this before they go to the system: QPdfWriter writes in small pieces.
constexpr qsizetype kBufferBytes = 1 << 16;

// Only the exact name "-" counts; "./-" is an ordinary file of that name.
bool isStandardOutput(const QString& path)
{
    return path == QLatin1String("-");
}

QByteArray nativeName(const QString& path)
{
    return QFile::encodeName(path);
}

// A bare name such as "key.pdf" gives the current folder, so a new file's parent can be checked
// without a special case.
QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace

// Nothing is returned on any stat failure, a link that leads nowhere included, not only for a
// missing name.
std::optional<FileIdentity> fileIdentity(const QString& path)
{
    struct stat st;
    if (::stat(nativeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}

QString outputRefusal(const QString& path)
{
    if (isStandardOutput(path))
        return {};
    if (path.isEmpty())
        return QStringLiteral("имя файла пусто");
    struct stat st;
    // lstat looks at the last part of the name itself, so a link there is seen as a link; links
    // among the folders above it are followed.
    if (::lstat(nativeName(path).constData(), &st) != 0) {
        // Only ENOENT can mean a new name. Other errors, such as a closed folder on the way, would
        // stop the write too and are told as they are.
        if (errno != ENOENT)
            return fileErrorReason(errno);
        // A new name: its folder must be there.
        struct stat folder;
        const QByteArray parent = nativeName(folderOf(path));
        if (::stat(parent.constData(), &folder) != 0)
            return QStringLiteral("папки %1 нет").arg(folderOf(path));
        if (!S_ISDIR(folder.st_mode))
            return QStringLiteral("%1 не папка").arg(folderOf(path));
        return {};
    }
    if (S_ISREG(st.st_mode) || S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("это папка, а нужно имя файла");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("это символическая ссылка; запись через ссылку не делается, "
                              "укажите сам файл");
    if (S_ISBLK(st.st_mode))
        return QStringLiteral("это блочное устройство (диск); на него отчёт не пишется");
    return QStringLiteral("это не обычный файл (сокет)");
}

bool sameOutput(const QString& a, const QString& b)
{
    // Settled before any file is looked up, so "-" is never compared with a file that happens to
    // be called "-".
    if (isStandardOutput(a) || isStandardOutput(b))
        return isStandardOutput(a) && isStandardOutput(b);
    const std::optional<FileIdentity> ia = fileIdentity(a);
    const std::optional<FileIdentity> ib = fileIdentity(b);
    // When both exist, the identity decides, so two hard links are one output. Otherwise the
    // absolute names are compared: with /tmp as the current folder, "a.pdf" and "/tmp/a.pdf" are
    // the same new file.
    if (ia && ib)
        return *ia == *ib;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// Nothing is touched until begin() runs. The order is begin(), writes, finish(), commit(): begin()
// picks the descriptor, writes gather in m_buffer, finish() empties it and closes, commit()
// renames. discard() may come at any point and ends the output. m_tempName is set only while a
// temporary file waits for its name, and that is what discard() goes by.
OutputFile::OutputFile(const QString& path) : m_path(path) {}

OutputFile::~OutputFile()
{
    // An output never committed takes its temporary file with it; after a commit m_tempName is
    // empty, so the named file stays.
    discard();
}

bool OutputFile::isDirect() const
{
    return m_direct;
}

// The failure sticks: once m_failed is set, writes are refused and neither finish() nor commit()
// can succeed. Returns false so that callers can return it directly.
bool OutputFile::failWith(const QString& reason)
{
    m_failed = true;
    setErrorString(reason);
    return false;
}

bool OutputFile::failWithError(int error)
{
    return failWith(fileErrorReason(error));
}

bool OutputFile::begin(const QList<FileIdentity>& reads)
{
    if (isStandardOutput(m_path)) {
        // A copy of the descriptor, so the close in finish() or discard() leaves the process's own
        // standard output open.
        m_fd = ::dup(STDOUT_FILENO);
        if (m_fd < 0)
            return failWith(QStringLiteral("стандартный вывод закрыт"));
        m_direct = true;
        ignoreBrokenPipe();
        return open(QIODevice::WriteOnly);
    }
    const QString refusal = outputRefusal(m_path);
    if (!refusal.isEmpty())
        return failWith(refusal);
    const QByteArray name = nativeName(m_path);
    struct stat st;
    const bool exists = ::lstat(name.constData(), &st) == 0;
    // Compared by device and inode, so an input reached through another hard link is caught as
    // well.
    if (exists && reads.contains(FileIdentity{quint64(st.st_dev), quint64(st.st_ino)}))
        return failWith(QStringLiteral("это один из файлов, которые читает программа; "
                                       "отчёт поверх него не пишется"));

    if (exists && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        // Opened without waiting: a pipe nobody reads answers at once instead of hanging.
        const int fd =
            ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        // With O_NONBLOCK, opening a pipe for writing fails with ENXIO when it has no reader.
        if (fd < 0) {
            return failWith(errno == ENXIO
                                ? QStringLiteral("это канал, из которого никто не читает")
                                : fileErrorReason(errno));
        }
        // The name may have changed between lstat and open, so the opened file itself is checked:
        // a regular file here would be overwritten in place, without the temporary copy.
        struct stat opened;
        if (::fstat(fd, &opened) != 0 || S_ISREG(opened.st_mode) || S_ISDIR(opened.st_mode)) {
            ::close(fd);
            return failWith(QStringLiteral("файл подменили во время записи"));
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        // The descriptor waits again from here on; otherwise a full pipe would answer EAGAIN,
        // which flushBuffer() counts as a failure.
        m_fd = fd;
        m_direct = true;
        ignoreBrokenPipe();
        return open(QIODevice::WriteOnly);
    }

    // A regular file or a new name: a temporary file in the same folder, so the rename is one
    // step of the file system. An existing file's permissions carry over.
    const mode_t mode = exists ? (st.st_mode & 07777) : 0666;
    const QFileInfo info(m_path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For "key.pdf" and the number 4217 this is ".key.pdf.004217.part". O_EXCL never opens a
        // name already taken, so a clash only leads to another number; any other error ends the
        // search.
        const QString temp = info.absoluteDir().filePath(
            QStringLiteral(".%1.%2.part")
                .arg(info.fileName())
                .arg(QRandomGenerator::global()->generate() % 1000000, 6, 10, QLatin1Char('0')));
        const QByteArray tempName = nativeName(temp);
        const int fd = ::open(tempName.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return failWithError(errno);
        }
        // open() trims the mode by the umask: 0664 under umask 022 would come out as 0644. An
        // existing file's bits are therefore set again, while a new file keeps the trimmed ones.
        if (exists)
            ::fchmod(fd, mode);
        m_fd = fd;
        m_tempName = tempName;
        return open(QIODevice::WriteOnly);
    }
    return failWithError(EEXIST);
}

// A returned length means the bytes are in the buffer, not yet in the file; a write error may show
// only at a later write or in finish().
qint64 OutputFile::writeData(const char* data, qint64 length)
{
    if (m_failed || m_fd < 0)
        return -1;
    m_buffer.append(data, length);
    if (m_buffer.size() >= kBufferBytes && !flushBuffer())
        return -1;
    return length;
}

bool OutputFile::flushBuffer()
{
    qsizetype done = 0;
    while (done < m_buffer.size()) {
        const ssize_t n =
            ::write(m_fd, m_buffer.constData() + done, size_t(m_buffer.size() - done));
        // The system may take less than asked: if 40000 of 65536 bytes go, the next round starts
        // at 40000 with 25536 left.
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing is reported as a full disk, so the loop cannot spin on it.
        m_buffer.clear();
        return failWithError(n < 0 ? errno : ENOSPC);
    }
    m_buffer.clear();
    return true;
}

bool OutputFile::finish()
{
    // A repeated call changes nothing and repeats the outcome.
    if (m_finished)
        return !m_failed;
    m_finished = true;
    if (isOpen())
        close();
    if (m_fd < 0)
        return failWith(errorString().isEmpty() ? QStringLiteral("файл не открыт") : errorString());
    bool ok = !m_failed && flushBuffer();
    // A file is on the disk before it takes the name, so a crash leaves the old one or the new
    // one, never an empty one.
    if (ok && !m_direct && ::fsync(m_fd) != 0)
        ok = failWithError(errno);
    // close() stands first in the condition so that it runs even after a failure; ok then keeps
    // the first error from being replaced.
    if (::close(m_fd) != 0 && ok)
        ok = failWithError(errno);
    m_fd = -1;
    m_buffer = QByteArray();
    return ok;
}

bool OutputFile::commit()
{
    if (!m_finished || m_failed)
        return false;
    if (m_direct || m_tempName.isEmpty())
        return true;
    // What lies under the name is looked at again: a folder or link put there meanwhile is not
    // replaced.
    const QString refusal = outputRefusal(m_path);
    if (!refusal.isEmpty())
        return failWith(refusal);
    // Both names are in one folder, so the rename replaces the old file in one step. If it fails,
    // m_tempName stays set and discard() can still remove the file.
    if (::rename(m_tempName.constData(), nativeName(m_path).constData()) != 0)
        return failWithError(errno);
    m_tempName.clear();
    return true;
}

// Bytes still in the buffer are dropped. Resetting the descriptor and the name makes a second call
// harmless; what a direct output has already sent cannot be taken back.
void OutputFile::discard()
{
    if (isOpen())
        close();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempName.isEmpty()) {
        ::unlink(m_tempName.constData());
        m_tempName.clear();
    }
}

OutputSet::~OutputSet()
{
    discardAll();
}

// The reference survives later add() calls, because the vector moves only the pointers, but it
// dies with commitAll() or discardAll().
OutputFile& OutputSet::add(const QString& path)
{
    m_files.push_back(std::make_unique<OutputFile>(path));
    return *m_files.back();
}

bool OutputSet::commitAll(QString* reason)
{
    // Every file is finished before any is named: if the third of three cannot be written out, the
    // first two names have not been touched.
    for (const auto& file : m_files) {
        if (!file->finish()) {
            if (reason)
                *reason = QStringLiteral("%1: %2").arg(file->path(), file->errorString());
            // Destroys the files, so the reason has to be copied out before this.
            discardAll();
            return false;
        }
    }
    for (const auto& file : m_files) {
        if (!file->commit()) {
            if (reason)
                *reason = QStringLiteral("%1: %2").arg(file->path(), file->errorString());
            discardAll();
            return false;
        }
    }
    m_files.clear();
    return true;
}

void OutputSet::discardAll()
{
    for (const auto& file : m_files)
        file->discard();
    m_files.clear();
}

bool makeFolderPath(const QString& path, QString* error)
{
    // Each missing folder from the top down, so the one that fails is named with its reason.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString made;
    for (const QString& part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // "/srv/exam/out" is tried as "/srv", "/srv/exam" and "/srv/exam/out".
        made += QLatin1Char('/') + part;
        const QByteArray name = nativeName(made);
        // mkdir is tried without looking first, so a folder that another process makes meanwhile
        // is no error. EEXIST does not say what is there, hence the stat, which also accepts a
        // link to a folder.
        if (::mkdir(name.constData(), 0777) == 0 || errno == EEXIST) {
            struct stat st;
            if (::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode))
                continue;
            if (error)
                *error = QStringLiteral("%1: %2").arg(made, QStringLiteral("это не папка"));
            return false;
        }
        if (error)
            *error = QStringLiteral("%1: %2").arg(made, fileErrorReason(errno));
        return false;
    }
    return true;
}

} // namespace mech
