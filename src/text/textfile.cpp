// SPDX-License-Identifier: GPL-3.0-or-later
#include "textfile.h"

#include "text/cp1251.h"

#include <QFile>

#include <cerrno>
#include <utility>

namespace mech {

// Turns text into Windows Cyrillic bytes and gets them into files, either line by line through a
// replaceable sink or as one whole rewrite. A line written through the class is encoded first,
// joins a queue in memory and leaves it once the sink has accepted it, so after a failure later
// calls retry from the oldest line. Opening a file empties that queue, and closing tries it one
// last time.
QByteArray TextFileWriter::encode(const QString& text, QString* unwritable)
{
    return encodeCp1251(text, unwritable);
}

QByteArray encodeLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += TextFileWriter::encode(line) + "\r\n";
    return bytes;
}

TextFileWriter::TextFileWriter() : m_sink(std::make_unique<RegularFile>()) {}

// The old sink is closed directly, without a last try at the queue; lines still kept stay in
// memory.
void TextFileWriter::setSink(std::unique_ptr<FileSink> sink)
{
    m_sink->close();
    m_sink = std::move(sink);
}

bool TextFileWriter::create(const QString& path)
{
    m_pending.clear();
    m_error.clear();
    m_failureReported = false;
    if (m_sink->create(path))
        return true;
    m_error = m_sink->errorString();
    return false;
}

bool TextFileWriter::openForAppend(const QString& path)
{
    m_pending.clear();
    m_error.clear();
    m_failureReported = false;
    if (m_sink->openForAppend(path))
        return true;
    m_error = m_sink->errorString();
    return false;
}

bool TextFileWriter::writeLine(const QString& line)
{
    if (!m_sink->isOpen()) {
        // The line is refused before it is queued, so it does not count as pending.
        m_error = fileErrorReason(EBADF);
        return false;
    }
    QString unwritable;
    // Queued behind any earlier failures, which keeps the file in the order of the calls.
    m_pending.append(encode(line, &unwritable) + "\r\n");
    for (qsizetype i = 0; i < unwritable.size(); ++i) {
        // A character outside the basic plane takes two UTF-16 units and must be compared and
        // stored as a pair: with one at index 0, length is 2, i becomes 1 and the loop goes on at
        // 2.
        const qsizetype length = unwritable[i].isHighSurrogate() ? 2 : 1;
        const QString character = unwritable.mid(i, length);
        if (!m_named.contains(character) && !m_unwritable.contains(character))
            m_unwritable += character;
        i += length - 1;
    }
    return writePending();
}

bool TextFileWriter::writePending()
{
    while (!m_pending.isEmpty()) {
        if (!m_sink->append(m_pending.constFirst())) {
            m_error = m_sink->errorString();
            return false;
        }
        // Removed only after the append succeeded; a retry sends the whole line again, so a failed
        // append must leave no part of it behind.
        m_pending.removeFirst();
    }
    // Reached only with an empty queue: the next failure counts as a new one to report.
    m_failureReported = false;
    return true;
}

bool TextFileWriter::sync()
{
    if (!m_sink->isOpen())
        return true;
    if (!writePending())
        return false;
    if (m_sink->sync())
        return true;
    m_error = m_sink->errorString();
    return false;
}

bool TextFileWriter::close()
{
    if (!m_sink->isOpen())
        return true;
    // The result is taken before the queue is cleared, since the clearing would hide the loss.
    const bool written = writePending();
    m_sink->close();
    m_pending.clear();
    return written;
}

bool TextFileWriter::takeFailureToReport()
{
    if (m_pending.isEmpty() || m_failureReported)
        return false;
    m_failureReported = true;
    return true;
}

QString TextFileWriter::takeUnwritableCharacters()
{
    // Remembered so that writeLine does not collect these characters again.
    m_named += m_unwritable;
    return std::exchange(m_unwritable, QString());
}

bool writeFileBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    RegularFile file;
    bool opened = file.openForRewrite(path);
    // A file of ours left read-only (by an earlier run's owner, a copy) is replaced by a new
    // one, as a link is: the folder decides what the run may write, and a stale file must not
    // stand for this run's content.
    if (!opened && (file.error() == EACCES || file.error() == EPERM) &&
        entryKind(path) == EntryKind::Regular && QFile::remove(path))
        opened = file.openForRewrite(path);
    const bool ok = opened && file.rewrite(bytes);
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

} // namespace mech
