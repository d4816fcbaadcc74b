// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace mech {

// Which file a name leads to: its device and inode. Two names of one file (a hard link, a path
// through a link) have the same identity.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file a name leads to, following links; nothing when there is none.
std::optional<FileIdentity> fileIdentity(const QString& path);

// One output of a teacher's tool (the sheet's key, PDF and pages, the review's CSV, XLSX and
// PDF). What lies under its name decides where the bytes go:
//   "-"                               standard output, as they come;
//   a new name or a regular file       a temporary file beside it, put under the name by
//                                      OutputSet::commitAll only when every output is complete,
//                                      so a failure leaves the file that was there;
//   a character device, a pipe that    written into directly (there is nothing to rename);
//   has a reader
//   a symbolic link, a folder, a block device, a socket, a pipe nobody reads, and any file the
//   run reads: refused, with the reason in Russian.
class OutputFile : public QIODevice
{
public:
    explicit OutputFile(const QString& path);
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    QString path() const { return m_path; }
    // Standard output, a device or a pipe: bytes go straight there.
    bool isDirect() const;

    // Opens where the bytes go. reads are the files the run has read: a name that leads to one
    // of them is refused. False, with errorString(), when the output cannot be written.
    bool begin(const QList<FileIdentity>& reads = {});
    // Puts every byte written into the file (or the device) and closes it; a file is not named
    // yet. False, with errorString(), when anything was not taken.
    bool finish();
    // Gives the finished temporary file its name. Nothing to do for a direct output.
    bool commit();
    // Removes the temporary file; the file of that name stays as it was.
    void discard();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override;

private:
    bool failWith(const QString& reason);
    bool failWithError(int error);
    bool flushBuffer();

    QString m_path;
    QByteArray m_tempName; // the temporary file's native name; empty for a direct output
    int m_fd = -1;
    bool m_direct = false;
    bool m_failed = false;
    bool m_finished = false;
    QByteArray m_buffer;
};

// Why an output cannot be written, judged from what lies under its name without opening
// anything: a folder, a link, a block device, a socket, a missing folder. Empty when it can be
// tried. "-" is always fine.
QString outputRefusal(const QString& path);

// The outputs of one run of a tool, all or nothing: each is written to its temporary name and
// the names are given only when every output is finished.
class OutputSet
{
public:
    OutputSet() = default;
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;
    ~OutputSet();

    // A new output of the set; the set owns it.
    OutputFile& add(const QString& path);
    // Names every finished output. False, with the reason, when any output failed or was not
    // finished: then none is named and every temporary file is removed.
    bool commitAll(QString* reason);
    void discardAll();

private:
    std::vector<std::unique_ptr<OutputFile>> m_files;
};

// The two names lead to one output: the same file, or the same new name.
bool sameOutput(const QString& a, const QString& b);

// Makes the folder, with any folder above it that is missing, as mkdir -p does. False, with
// the reason and the folder that could not be made in *error, on failure.
bool makeFolderPath(const QString& path, QString* error);

} // namespace mech
