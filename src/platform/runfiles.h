// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace mech {

// The files a run of the exam leaves in its working folder. The exam writes them and
// mechanics-review reads them back, both by these names.

// The run's log.
QString testLogName();

// "log.N.txt": the log of the N-th run before the last one.
QString earlierLogName(int n);
// N of a name earlierLogName gives (one to six digits); nothing for any other name.
std::optional<int> earlierLogNumber(const QString& name);

// The record of the run beside its log (who, where, when, the variant's seed, the minutes):
// "run.ini", and "run.N.ini" beside log.N.txt.
QString runRecordFileName();
QString earlierRunRecordFileName(int n);

// "textK.rtf": the statement file of slot k, shared by the slot's two problems.
QString statementFileName(int k);
// "textK.N.rtf": slot k's statement file of the start whose log is log.N.txt; a new start moves
// the earlier start's statement files aside with its log, so each attempt keeps its own.
QString earlierStatementFileName(int k, int n);

// The lock file that keeps a second run out of the folder (RunLock).
QString runLockName();

} // namespace mech
