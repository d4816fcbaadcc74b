// SPDX-License-Identifier: GPL-3.0-or-later
#include "inputfiles.h"

#include "platform/regularfile.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mech {

// Reads at most limit bytes from the start of a regular file. The caller's bytes are assigned only
// on success, but identity is filled as soon as the file is open, even if reading then fails.
bool readRegularStart(const QString& path, qsizetype limit, QByteArray* bytes,
                      FileIdentity* identity, QString* reason)
{
    const auto failed = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    const QByteArray name = QFile::encodeName(path);
    // Looked at first: opening a tape or a terminal can do something by itself.
    struct stat st;
    if (::stat(name.constData(), &st) != 0)
        return failed(fileErrorReason(errno));
    if (!S_ISREG(st.st_mode))
        return failed(fileErrorReason(S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile));
    // Something else may take the name in between: opened without waiting, looked at again.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failed(fileErrorReason(errno));
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return failed(fileErrorReason(kNotRegularFile));
    }
    // Taken from the open descriptor, so it names the file being read even if the path is given to
    // another one meanwhile.
    if (identity)
        *identity = FileIdentity{quint64(st.st_dev), quint64(st.st_ino)};
    QByteArray data;
    // The size only saves reallocations; the loop itself goes on to the end of the file or the
    // limit.
    data.reserve(qsizetype(qMin<qint64>(st.st_size, limit)));
    char buffer[16384];
    int error = 0;
    while (data.size() < limit) {
        // Each read asks for no more than is left: with a limit of 20000, a full first read of
        // 16384 leaves at most 3616 for the next.
        const ssize_t n = ::read(
            fd, buffer, size_t(qMin<qsizetype>(qsizetype(sizeof buffer), limit - data.size())));
        if (n > 0) {
            data.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes mean the end of the file, not an error. errno is kept here because close may
        // change it.
        error = n < 0 ? errno : 0;
        break;
    }
    ::close(fd);
    if (error != 0)
        return failed(fileErrorReason(error));
    *bytes = data;
    return true;
}

std::optional<qint64> modificationTime(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return qint64(st.st_mtime);
}

bool listFolder(const QString& path, QList<FolderEntry>* entries, QString* reason)
{
    const QByteArray name = QFile::encodeName(path);
    // O_DIRECTORY makes the open fail on anything but a folder. Once fdopendir succeeds the
    // descriptor belongs to dir and closedir closes it; only when it fails is it closed by hand.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        if (reason)
            *reason = fileErrorReason(error);
        return false;
    }
    // Cleared only once the folder is open, so a failed open leaves the caller's list alone; an
    // error during the listing leaves the entries read so far.
    entries->clear();
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // must be zero before each call.
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray entry(e->d_name);
        if (entry == "." || entry == "..")
            continue;
        FolderEntry item;
        item.name = entry;
        struct stat st;
        // The entry itself is looked at first, then what a link leads to: a link to a folder gets
        // both marks, a dangling link only the first. An entry that cannot be examined is still
        // listed by name.
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            item.link = S_ISLNK(st.st_mode);
            item.folder = S_ISDIR(st.st_mode);
            if (item.link && ::fstatat(fd, e->d_name, &st, 0) == 0)
                item.folder = S_ISDIR(st.st_mode);
        }
        entries->append(item);
        // A failed fstatat above may have set errno, which would pass for a readdir error.
        errno = 0;
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0) {
        if (reason)
            *reason = fileErrorReason(error);
        return false;
    }
    return true;
}

bool isValidName(const QByteArray& name)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works when its result is turned into a QString, so this must come before
    // hasError. Being stateless, it also counts a sequence cut off at the end as an error.
    const QString text = utf8.decode(name);
    return !utf8.hasError();
}

namespace {

void appendEscaped(QString& out, char32_t c)
{
    switch (c) {
    case U'\n':
        out += QStringLiteral("\\n");
        return;
    case U'\t':
        out += QStringLiteral("\\t");
        return;
    case U'\r':
        out += QStringLiteral("\\r");
        return;
    case U'\\':
        // Doubled, so that a backslash followed by n in a name is not shown like a line break.
        out += QStringLiteral("\\\\");
        return;
    default:
        break;
    }
    // C0, DEL, C1 and the Unicode line breaks; every other character as it is.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029) {
        // Two hexadecimal digits up to U+00FF and four above: U+0085 becomes \x85, U+2028 becomes
        // \x2028.
        out += QStringLiteral("\\x%1").arg(uint(c), c > 0xFF ? 4 : 2, 16, QLatin1Char('0'));
        return;
    }
    out += QString::fromUcs4(&c, 1);
}

// The length of the UTF-8 sequence a lead byte begins; 0 for a byte no sequence begins with.
int sequenceLength(unsigned char b)
{
    if (b < 0x80)
        return 1;
    // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4 is 14, so
    // three; 0xF0 >> 3 is 30, so four. Continuation bytes 0x80 to 0xBF fall through to 0.
    if ((b >> 5) == 6)
        return 2;
    if ((b >> 4) == 14)
        return 3;
    if ((b >> 3) == 30)
        return 4;
    return 0;
}

} // namespace

QString shownName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    // toUcs4 joins surrogate pairs, so a character above U+FFFF is handled as one.
    for (const char32_t c : name.toUcs4())
        appendEscaped(out, c);
    return out;
}

QString shownName(const QByteArray& name)
{
    QString out;
    qsizetype i = 0;
    while (i < name.size()) {
        const auto b = static_cast<unsigned char>(name[i]);
        const int length = sequenceLength(b);
        // The length test keeps sliced within the name when a sequence is cut off at its end.
        if (length > 0 && i + length <= name.size()) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString text = utf8.decode(QByteArrayView(name).sliced(i, length));
            if (!utf8.hasError()) {
                for (const char32_t c : text.toUcs4())
                    appendEscaped(out, c);
                i += length;
                continue;
            }
        }
        // Only this one byte is escaped and the next is tried afresh: the bytes C3 28 are shown as
        // \xc3 and then an opening parenthesis.
        out += QStringLiteral("\\x%1").arg(uint(b), 2, 16, QLatin1Char('0'));
        ++i;
    }
    return out;
}

} // namespace mech
