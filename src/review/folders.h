// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The folder walk: which folders under the PATHs a teacher gives are runs to review.
namespace mech::review {

// A folder found to be reviewed. One that cannot be read, or whose name is not UTF-8 (it cannot
// be opened by name then), is still listed, with the reason, so no student drops out unseen.
struct RunFolder
{
    QString path;
    QString shown; // as the terminal shows it
    QString name;  // relative to the PATH, a trailing folder name all runs share dropped
    QString group; // the PATH
    enum class Trouble
    {
        None,
        Unreadable, // the folder cannot be read
        BadName,    // its name is not UTF-8
    };
    Trouble trouble = Trouble::None;
    QString reason;
};

// The run folders a PATH names: the folder itself when it holds a log, otherwise every folder
// below it (at any depth) that holds run files, and every subfolder of PATH itself that leads
// to none (a student without a log), in natural order (s1, s2, s10). Folders that cannot be
// read or whose names are not UTF-8 are listed too. A folder reached twice (through a link)
// is listed once. Empty when the PATH holds nothing at all.
QList<RunFolder> runFolders(const QString& path);

// The folders of several PATHs, each PATH a group; a folder named twice is listed once.
QList<RunFolder> runFolders(const QStringList& paths);

} // namespace mech::review
