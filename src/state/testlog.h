// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/runfiles.h"
#include "state/logformat.h"

#include <QString>

namespace mech {

struct RunRecord;

// The run's log, testLogName() in the working directory (RunRecord::log), in the Windows
// Cyrillic code page with CR LF line ends; its lines are built by state/logformat.h. Every line
// goes through to the file as it is written, so a run that is killed keeps every answer logged
// so far. The caller passes the time of day in the system's long time format.
//
// Each operation returns false when the file could not be created or a line could not be
// written; the log's errorString() says why. A line the file could not take is kept
// in memory and written, in order, before the next one (see TextFileWriter). Without an open
// log (creation failed) logAnswer and closeTestLog write nothing and succeed; the exam's start
// refuses such a run (startup.h).

// Creates the log anew, sets answerSerial to 0 and startTime to time and writes the header
// (headerLine with the variant number) and the start (startLine).
bool openTestLog(RunRecord& record, const QString& time);

// Advances answerSerial (255 wraps to 0) and writes answerLine: "<serial>) <time><label><text>",
// where the exam's label is logLabel(slot). The line is on the disk when this returns.
bool logAnswer(RunRecord& record, const QString& label, const QString& text, const QString& time);

// Opens the log of a cut run (see cutrun.h) to go on after its last line and writes
// continuedLine with the time of the continuation; answerSerial must be set to the last
// answer's.
bool continueTestLog(RunRecord& record, const QString& time);
// Opens the log of a cut run whose time ran out and writes its closing lines (closeTestLog)
// with the time of its deadline.
bool closeCutTestLog(RunRecord& record, const QString& deadline);

// Writes endLine, solutionsHeading and one solutionLine per slot, then closes the file. When
// some lines could not be written the file stays open with them kept: retryTestLog tries
// again, abandonTestLog gives them up.
bool closeTestLog(RunRecord& record, const QString& time);
// Writes the kept lines and, when all are written, closes the file.
bool retryTestLog(RunRecord& record);
// Closes the file, giving up the lines it could not take.
void abandonTestLog(RunRecord& record);

} // namespace mech
