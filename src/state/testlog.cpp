// SPDX-License-Identifier: GPL-3.0-or-later
#include "testlog.h"

#include "platform/regularfile.h"
#include "state/runrecord.h"

#include <QList>
#include <QStringList>

#include <utility>

namespace mech {

bool keepEarlierLogs(QString* error)
{
    if (entryKind(testLogName()) != EntryKind::Regular)
        return true;
    // The names a log can move to: log.1 .. log.20, stepping over any that holds a folder, a
    // pipe or anything else that is not a log (a rename onto it would fail, or move it along).
    QList<int> names;
    for (int n = 1; n <= kEarlierLogsKept; ++n) {
        const EntryKind kind = entryKind(earlierLogName(n));
        if (kind == EntryKind::Regular || kind == EntryKind::Missing)
            names << n;
    }
    if (names.isEmpty()) {
        if (error)
            *error = QStringLiteral("все имена от \"%1\" до \"%2\" заняты не файлами")
                         .arg(earlierLogName(1), earlierLogName(kEarlierLogsKept));
        return false;
    }
    // Only the run of names up to the first free one moves, the newest first taking the free
    // name; with every name taken the oldest is replaced by the one before it.
    qsizetype free = 0;
    while (free + 1 < names.size() && entryKind(earlierLogName(names[free])) != EntryKind::Missing)
        ++free;
    // Each log takes its record along (run.ini to run.1.ini beside log.1.txt ...). A log
    // without a record leaves none beside it at its new name: an older run's record there is
    // removed once everything has moved.
    QList<std::pair<QString, QString>> moves;
    QStringList staleRecords;
    const auto move = [&](const QString& log, const QString& record, int to) {
        if (entryKind(record) == EntryKind::Regular &&
            entryKind(earlierRunRecordFileName(to)) != EntryKind::Folder)
            moves.append({record, earlierRunRecordFileName(to)});
        else
            staleRecords << earlierRunRecordFileName(to);
        moves.append({log, earlierLogName(to)});
    };
    for (qsizetype i = free; i >= 1; --i)
        move(earlierLogName(names[i - 1]), earlierRunRecordFileName(names[i - 1]), names[i]);
    move(testLogName(), runRecordFileName(), names[0]);
    // All or nothing: when a rename fails, those done are taken back, so log.txt stays where
    // it is with every earlier log beside it.
    for (qsizetype done = 0; done < moves.size(); ++done) {
        if (renameEntry(moves[done].first, moves[done].second, error))
            continue;
        for (qsizetype back = done - 1; back >= 0; --back)
            renameEntry(moves[back].second, moves[back].first);
        return false;
    }
    for (const QString& stale : staleRecords)
        removeRegularFile(stale);
    return true;
}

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
    for (int k = 1; k <= 5; ++k)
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
