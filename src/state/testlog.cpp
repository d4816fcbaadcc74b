// SPDX-License-Identifier: GPL-3.0-or-later
#include "testlog.h"

#include "platform/regularfile.h"
#include "state/runrecord.h"

#include <utility>

namespace mech {

bool openTestLog(RunRecord& record, const QString& time)
{
    record.answerSerial = 0;
    record.startTime = time;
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
    // The line reaches the disk before the student is told the answer was taken: a power cut
    // after that loses nothing.
    return record.log.writeLine(answerLine(record.answerSerial, time, label, text)) &&
           record.log.sync();
}

bool continueTestLog(RunRecord& record, const QString& time)
{
    if (!record.log.openForAppend(testLogName()))
        return false;
    return record.log.writeLine(continuedLine(time)) && record.log.sync();
}

bool closeCutTestLog(RunRecord& record, const QString& deadline)
{
    if (!record.log.openForAppend(testLogName()))
        return false;
    return closeTestLog(record, deadline);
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
    for (int k = 1; k <= kSlotCount; ++k)
        log.writeLine(solutionLine(k, record.slotSolution[k]));
    log.sync();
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
