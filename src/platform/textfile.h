#pragma once

#include <QFile>
#include <QString>
#include <QStringEncoder>

namespace mech {

// A text file written in the Windows Cyrillic code page, one byte per character, each line
// ended by CR LF. Every operation reports failure to the caller; errorString() says why.
class TextFileWriter
{
public:
    TextFileWriter() = default;
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Creates the file anew, replacing any earlier content.
    bool create(const QString& path);
    // Writes the line and CR LF. With flush set the bytes go to the operating system at once.
    bool writeLine(const QString& line, bool flush = false);
    bool close();
    bool isOpen() const { return m_file.isOpen(); }
    QString errorString() const { return m_error; }

    // The bytes a text turns into.
    static QByteArray encode(const QString& text);

private:
    bool fail();
    QFile m_file;
    QString m_error;
};

// Writes the lines as the whole content of the file, replacing what it held. Returns false and
// sets error on failure.
bool writeTextFile(const QString& path, const QStringList& lines, QString* error = nullptr);

} // namespace mech
