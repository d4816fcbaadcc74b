// SPDX-License-Identifier: GPL-3.0-or-later
#include "testlog.h"

#include "platform/regularfile.h"
#include "state/runrecord.h"

namespace mech {

bool keepEarlierLogs(QString* error)
{
    if (entryKind(testLogName()) != EntryKind::Regular)
        return true;
    // Only the run of names up to the first free one moves: log.1 .. log.(free - 1) shift by
    // one, the newest first taking the free name. With every name taken the oldest is
    // replaced by the one before it.
    int free = 1;
    while (free < kEarlierLogsKept && entryKind(earlierLogName(free)) != EntryKind::Missing)
        ++free;
    for (int n = free - 1; n >= 1; --n) {
        if (!renameEntry(earlierLogName(n), earlierLogName(n + 1), error))
            return false;
    }
    return renameEntry(testLogName(), earlierLogName(1), error);
}

bool openTestLog(RunRecord& record, const QString& time)
{
    record.answerSerial = 0;
    if (!record.log.create(testLogName()))
        return false;
    // The second line is written even when the first is kept: it joins the first in memory.
    const bool header = record.log.writeLine(headerLine(record.variantNumber));
    return record.log.writeLine(startLine(time)) && header;
}

bool logAnswer(RunRecord& record, const QString& label, const QString& text, const QString& time)
{
    record.answerSerial = static_cast<quint8>(record.answerSerial + 1);
    if (!record.log.isOpen())
        return true;
    return record.log.writeLine(answerLine(record.answerSerial, time, label, text));
}

bool closeTestLog(RunRecord& record, const QString& time)
{
    if (!record.log.isOpen())
        return true;
    // A solution text is written as it is: the carriage return that opens problem 1's
    // solution goes into the line without a line feed. Every line is queued even when an
    // earlier one fails, so a retry can still write them all.
    TextFileWriter& log = record.log;
    log.writeLine(endLine(time));
    log.writeLine(solutionsHeading());
    for (int k = 1; k <= 5; ++k)
        log.writeLine(solutionLine(k, record.slotSolution[k]));
    return retryTestLog(record);
}

bool retryTestLog(RunRecord& record)
{
    if (!record.log.writePending())
        return false;
    record.log.close();
    return true;
}

void abandonTestLog(RunRecord& record)
{
    record.log.close();
}

} // namespace mech
