// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/outputfiles.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace mech {

// The teacher's tools read what runs left behind: files that may be anything by now (a pipe, a
// device, a link into another student's folder, a folder). Only regular files are read, and
// nothing is opened before it is known not to be able to wait.

// Reads at most limit bytes from the start of the regular file the name leads to. False, with
// the reason in Russian, for anything else or a failed read. The file's identity goes to
// *identity, so outputs can be kept off it.
bool readRegularStart(const QString& path, qsizetype limit, QByteArray* bytes,
                      FileIdentity* identity, QString* reason);

// The modification time of the file the name leads to, in seconds since the epoch; nothing when
// there is no such file.
std::optional<qint64> modificationTime(const QString& path);

// One entry of a folder, named by its bytes as the file system holds them.
struct FolderEntry
{
    QByteArray name;
    bool folder = false; // a folder, or a link to one
    bool link = false;
};

// The entries of a folder, "." and ".." left out. False, with the reason, when it cannot be
// read.
bool listFolder(const QString& path, QList<FolderEntry>* entries, QString* reason);

// Whether the bytes are a name Qt can open by: valid UTF-8 (the file names' encoding here).
bool isValidName(const QByteArray& name);

// A name as the terminal shows it: bytes that are not UTF-8 as \xNN, control characters (line
// breaks, tabs, escape sequences) as \n, \t, \r or \xNN, a backslash doubled, so no name can
// split a line or fake one.
QString shownName(const QByteArray& name);
QString shownName(const QString& name);

} // namespace mech
