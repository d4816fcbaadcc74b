#include "textfile.h"

#include <QStringList>

namespace mech {

QByteArray TextFileWriter::encode(const QString& text)
{
    // Found by name once: the lookup costs more than encoding a statement line.
    static QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

bool TextFileWriter::fail()
{
    m_error = m_file.errorString();
    return false;
}

bool TextFileWriter::create(const QString& path)
{
    m_error.clear();
    if (m_file.isOpen())
        m_file.close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail();
    return true;
}

bool TextFileWriter::writeLine(const QString& line, bool flush)
{
    if (!m_file.isOpen()) {
        m_error = QStringLiteral("File not open");
        return false;
    }
    const QByteArray bytes = encode(line) + "\r\n";
    if (m_file.write(bytes) != bytes.size())
        return fail();
    if (flush && !m_file.flush())
        return fail();
    return true;
}

bool TextFileWriter::close()
{
    if (!m_file.isOpen())
        return true;
    const bool flushed = m_file.flush();
    m_file.close();
    if (!flushed || m_file.error() != QFileDevice::NoError)
        return fail();
    return true;
}

bool writeTextFile(const QString& path, const QStringList& lines, QString* error)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += TextFileWriter::encode(line) + "\r\n";
    // The new content is written over the old and the file then cut to its length. Emptying
    // the file first would make ext4 force the new blocks to disk on close (its guard for
    // files replaced by truncation), which costs a statement file ten times its writing.
    QFile file(path);
    bool ok = file.open(QIODevice::ReadWrite) && file.write(bytes) == bytes.size() &&
              file.resize(bytes.size()) && file.flush();
    const QString reason = file.errorString();
    file.close();
    ok = ok && file.error() == QFileDevice::NoError;
    if (!ok && error)
        *error = reason;
    return ok;
}

} // namespace mech
