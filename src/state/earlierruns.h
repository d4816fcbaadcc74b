// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace mech {

// The files one start of the exam leaves in its folder: its log, its record and the statement
// files of its five slots. The last start's are log.txt, run.ini and text1.rtf ... text5.rtf;
// a new start moves them aside under number 1 (log.1.txt, run.1.ini, text1.1.rtf ...), the
// earlier ones one number up, so each attempt keeps its own files side by side.

// How many earlier starts are kept beside the last one.
inline constexpr int kEarlierLogsKept = 20;

// The names of start n's files: 0 for the last start, 1 ... kEarlierLogsKept for the
// earlier ones. The log comes first, then the record, then the statement files by slot.
QStringList startFileNames(int n);

// Moves the last start's files aside before a new start makes its own. The files of one start
// move as one group, and a number whose names hold anything but regular files (a folder, a
// pipe, a device, a link) under any of them is stepped over whole, its entries untouched.
// Only the numbers up to the first free one move; with every number taken the oldest group is
// dropped.
//
// Nothing is written over and nothing removed before every move has been made: the oldest
// group is first moved to hidden names, each move goes to a name nothing holds, and the hidden
// files are removed last. When a move fails, those made are taken back and the result is
// false with the reason in *error: every file keeps its name and its bytes.
//
// A last start that left no regular file has nothing to move: true.
bool keepEarlierStarts(QString* error);

} // namespace mech
