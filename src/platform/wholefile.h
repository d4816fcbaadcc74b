// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QSaveFile>
#include <QString>

#include <functional>

namespace mech {

// An output file written under a temporary name beside it (QSaveFile) and given its name only
// when every byte is in, so an existing file is replaced whole or left as it was. QSaveFile
// alone lets two faults of a full disk through: a write the disk takes only in part is no error
// to it, and a buffer that cannot be flushed at the commit goes unnoticed; it would name a cut
// file. Here every write must be taken whole, and the file's size is checked before it is
// named. The reasons are in English, for the teacher's tools' terminal.
class WholeFile : public QIODevice
{
public:
    explicit WholeFile(const QString& path) : m_file(path) {}

    // Opens the temporary file. False, with errorString(), when the folder takes none.
    bool begin();
    // Names the file when all that was written is in it. Otherwise, or when the naming fails,
    // the temporary file goes, the file of that name stays as it was and errorString() says
    // why. A WholeFile dropped without its commit leaves no file either.
    bool commit();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override;

private:
    void fail();

    QSaveFile m_file;
    qint64 m_written = 0;
    bool m_failed = false;
};

// Writes the file at path whole: write gives it its bytes and says whether it could give them
// all. False, with the reason in *reason, when the file was not named.
bool writeWhole(const QString& path, const std::function<bool(QIODevice&)>& write, QString* reason);

} // namespace mech
