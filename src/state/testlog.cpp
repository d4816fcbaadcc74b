#include "testlog.h"

#include "platform/regularfile.h"
#include "state/teststate.h"

namespace mech {

QString EarlierLogName(int n)
{
    return QStringLiteral("log.%1.txt").arg(n);
}

bool KeepEarlierLogs(QString* error)
{
    if (entryKind(TestLogName()) != EntryKind::Regular)
        return true;
    // Only the run of names up to the first free one moves: log.1 .. log.(free - 1) shift by
    // one, the newest first taking the free name. With every name taken the oldest is
    // replaced by the one before it.
    int free = 1;
    while (free < kEarlierLogsKept && entryKind(EarlierLogName(free)) != EntryKind::Missing)
        ++free;
    for (int n = free - 1; n >= 1; --n) {
        if (!renameEntry(EarlierLogName(n), EarlierLogName(n + 1), error))
            return false;
    }
    return renameEntry(TestLogName(), EarlierLogName(1), error);
}

bool OpenTestLog(const QString& time)
{
    TestState.AnswerSerial = 0;
    if (!TestState.TestLog.create(TestLogName()))
        return false;
    // The second line is written even when the first is kept: it joins the first in memory.
    const bool header = TestState.TestLog.writeLine(
        QStringLiteral("****** %1 *********").arg(TestState.VariantNumber));
    return TestState.TestLog.writeLine(QStringLiteral("Начало тестирования ") + time) && header;
}

bool LogAnswer(const QString& label, const QString& text, const QString& time)
{
    TestState.AnswerSerial = static_cast<quint8>(TestState.AnswerSerial + 1);
    if (!TestState.TestLog.isOpen())
        return true;
    return TestState.TestLog.writeLine(QString::number(TestState.AnswerSerial) +
                                       QStringLiteral(") ") + time + label + text);
}

bool CloseTestLog(const QString& time)
{
    if (!TestState.TestLog.isOpen())
        return true;
    // A solution text is written as it is: the carriage return that opens problem 1's
    // solution goes into the line without a line feed. Every line is queued even when an
    // earlier one fails, so a retry can still write them all.
    TextFileWriter& log = TestState.TestLog;
    log.writeLine(QStringLiteral("Конец тестирования ") + time);
    log.writeLine(QStringLiteral("Правильные ответы"));
    for (int k = 1; k <= 5; ++k)
        log.writeLine(QStringLiteral("%1)").arg(k, 3) + TestState.SlotSolution[k]);
    return RetryTestLog();
}

bool RetryTestLog()
{
    if (!TestState.TestLog.writePending())
        return false;
    TestState.TestLog.close();
    return true;
}

void AbandonTestLog()
{
    TestState.TestLog.close();
}

} // namespace mech
