// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/regularfile.h"

#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <memory>

namespace mech {

// A text file written line by line in the Windows Cyrillic code page, one byte per character,
// each line ended by CR LF, as a regular file in its folder (see regularfile.h).
//
// A line goes to the file whole or not at all. A line the file cannot take (the disk is full)
// is kept in memory with every later one, and they are written, in order, by the next write
// that succeeds; the file never ends in a piece of a line.
class TextFileWriter
{
public:
    TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Creates the file anew, replacing any earlier content; lines still kept from an earlier
    // file are dropped.
    bool create(const QString& path);
    // Opens an existing file to write lines after its end.
    bool openForAppend(const QString& path);
    // Writes the lines kept so far and then this one with CR LF. False while any is kept.
    bool writeLine(const QString& line);
    // Writes the lines kept so far. False while any is kept.
    bool writePending();
    // Writes the lines kept so far and puts the file's content onto the disk. False while any
    // line is kept or the disk refused.
    bool sync();
    // Closes the file after a last try at the kept lines; those it could not write are lost.
    bool close();
    bool isOpen() const { return m_sink->isOpen(); }
    // Lines kept in memory because the file could not take them.
    int pendingLines() const { return int(m_pending.size()); }
    // Why the last write failed, in words the student reads.
    QString errorString() const { return m_error; }

    // True once for each spell of failed writes (a spell ends when every kept line is
    // written): the caller then reports the failure, and not again on every line.
    bool takeFailureToReport();
    // The characters the code page could not write (each written as "?") that no earlier
    // call returned: each is named once in the file's life.
    QString takeUnwritableCharacters();

    // Where the bytes go; a test puts in a sink whose writes fail.
    void setSink(std::unique_ptr<FileSink> sink);

    // The bytes a text turns into. A character the code page does not have is written "?"
    // and, when unwritable is given, added to it.
    static QByteArray encode(const QString& text, QString* unwritable = nullptr);

private:
    std::unique_ptr<FileSink> m_sink;
    QByteArrayList m_pending;
    QString m_error;
    QString m_unwritable; // not yet named
    QString m_named;
    bool m_failureReported = false;
};

// The bytes of a text file made of these lines, each ended by CR LF.
QByteArray encodeLines(const QStringList& lines);

// Writes the bytes as the whole content of a regular file, replacing what it held (a file
// that may not be written is replaced by a new one where the folder allows it). Returns
// false and sets error (the reason, in Russian) on failure.
bool writeFileBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// The same with the lines of a text file.
inline bool writeTextFile(const QString& path, const QStringList& lines, QString* error = nullptr)
{
    return writeFileBytes(path, encodeLines(lines), error);
}

} // namespace mech
