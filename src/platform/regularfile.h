// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace mech {

// The program's files in the working folder are plain regular files. Whatever else may lie
// under their names (a symbolic link to another file, a named pipe, a device, a folder) is
// never written through, opened for reading nor waited on: a link is replaced by a new regular
// file, its target left as it was; anything else is refused with an error.

// What lies under a name, without following a link.
enum class EntryKind
{
    Missing,
    Regular,
    Link,
    Folder,
    Other // pipe, device, socket
};
EntryKind entryKind(const QString& path);

// The error number given for an entry that is neither missing nor a regular file nor a folder.
inline constexpr int kNotRegularFile = -1000;

// Why a file operation failed, in words the student reads: the common causes in Russian, the
// system's own text for the rare rest. error is the system's error number or kNotRegularFile.
QString fileErrorReason(int error);

// Where a line-by-line text file's bytes go (the log). Tests put in one whose writes fail.
class FileSink
{
public:
    virtual ~FileSink() = default;
    // Creates the file anew, empty.
    virtual bool create(const QString& path) = 0;
    // Opens an existing file to write after its end (a run continued after a cut).
    virtual bool openForAppend(const QString& path) = 0;
    // Writes the bytes at the end of the file: all of them, or none (a write the disk cut short
    // is taken back), so the file never ends in a piece of a line.
    virtual bool append(const QByteArray& bytes) = 0;
    virtual void close() = 0;
    // Puts what was written onto the disk, so that a power cut keeps it.
    virtual bool sync() { return true; }
    virtual bool isOpen() const = 0;
    // The reason of the last failure, from fileErrorReason.
    virtual QString errorString() const = 0;
};

// A regular file written through the system's calls: each append reaches the operating system
// at once (no buffer in the program), so a killed run keeps every line written.
class RegularFile : public FileSink
{
public:
    RegularFile() = default;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile() override;

    bool create(const QString& path) override;
    bool openForAppend(const QString& path) override;
    // Opens the file for writing from its start, keeping its content until written over;
    // created when missing.
    bool openForRewrite(const QString& path);
    bool append(const QByteArray& bytes) override;
    // Writes the bytes from the start of the file and cuts the file to their length.
    bool rewrite(const QByteArray& bytes);
    void close() override;
    bool sync() override;
    bool isOpen() const override { return m_fd >= 0; }
    QString errorString() const override { return fileErrorReason(m_error); }
    int error() const { return m_error; }

private:
    bool open(const QString& path, bool truncate);
    bool fail(int error);
    int m_fd = -1;
    qint64 m_size = 0;
    int m_error = 0;
};

// Reads a whole regular file. False, with the reason, for anything else or a failed read.
bool readRegularFile(const QString& path, QByteArray* bytes, QString* error = nullptr);

// Gives the entry from a new name in the same folder, replacing what that name held. The entry
// itself moves (never a copy, never a link's target). False, with the reason, on failure.
bool renameEntry(const QString& from, const QString& to, QString* error = nullptr);

// Gives the entry a new name in the same folder only while nothing lies under that name: never
// replaces what the name holds. False, with the reason, when the name is taken or the move
// fails.
bool moveToFreeName(const QString& from, const QString& to, QString* error = nullptr);

// Removes a regular file under the name (never anything else).
bool removeRegularFile(const QString& path);

// Removes a link, pipe, socket or device node under the name (never a regular file or folder).
bool removeSpecialEntry(const QString& path);

// A write into a pipe whose reader went away fails with an error instead of ending the program.
void ignoreBrokenPipe();

} // namespace mech
