// SPDX-License-Identifier: GPL-3.0-or-later
#include "wholefile.h"

namespace mech {

// Writes a file through a temporary one, so calls must run in the order begin(), writes, commit().
// Bytes written to this device reach writeData(), which passes them to QSaveFile and counts them.
// The first failure sets m_failed, which blocks later writes and makes commit() discard the file.
bool WholeFile::begin()
{
    if (!m_file.open(QIODevice::WriteOnly)) {
        setErrorString(m_file.errorString());
        return false;
    }
    return open(QIODevice::WriteOnly);
}

bool WholeFile::commit()
{
    close();
    // If 100 bytes were counted but the file holds 60, the sizes differ and the file is not named.
    if (!m_failed && (!m_file.flush() || m_file.size() != m_written))
        fail();
    if (m_failed) {
        // After cancelWriting() the commit below discards instead of renaming.
        m_file.cancelWriting();
        m_file.commit(); // removes the temporary file
        return false;
    }
    if (!m_file.commit()) {
        setErrorString(m_file.errorString());
        return false;
    }
    return true;
}

qint64 WholeFile::writeData(const char* data, qint64 length)
{
    if (m_failed)
        return -1;
    if (m_file.write(data, length) != length) {
        fail();
        return -1;
    }
    m_written += length;
    return length;
}

void WholeFile::fail()
{
    m_failed = true;
    // A flush that fails names no reason of its own; Qt files a full disk as a resource error.
    switch (m_file.error()) {
    case QFileDevice::NoError:
        setErrorString(QStringLiteral("the disk took only part of it (no space left?)"));
        break;
    case QFileDevice::ResourceError:
        setErrorString(QStringLiteral("no space left on the device"));
        break;
    default:
        setErrorString(m_file.errorString());
        break;
    }
}

bool writeWhole(const QString& path, const std::function<bool(QIODevice&)>& write, QString* reason)
{
    WholeFile file(path);
    // The chain stops at the first false, so when write gives up, commit() is skipped and the
    // destructor drops the temporary file.
    if (file.begin() && write(file) && file.commit())
        return true;
    *reason = file.errorString();
    return false;
}

} // namespace mech
