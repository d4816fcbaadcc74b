#include "textfile.h"

#include <QStringList>

namespace mech {

QByteArray TextFileWriter::encode(const QString& text)
{
    QStringEncoder encoder("windows-1251");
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
    TextFileWriter writer;
    bool ok = writer.create(path);
    for (qsizetype i = 0; ok && i < lines.size(); ++i)
        ok = writer.writeLine(lines[i]);
    ok = writer.close() && ok;
    if (!ok && error)
        *error = writer.errorString();
    return ok;
}

} // namespace mech
