#include "testlog.h"

#include "state/teststate.h"

namespace mech {

namespace {

bool writeThrough(const QString& line)
{
    return TestState.TestLog.writeLine(line, true);
}

} // namespace

bool OpenTestLog(const QString& time)
{
    TestState.AnswerSerial = 0;
    if (!TestState.TestLog.create(TestLogName()))
        return false;
    return writeThrough(QStringLiteral("****** %1 *********").arg(TestState.VariantNumber)) &&
           writeThrough(QStringLiteral("Начало тестирования ") + time);
}

bool LogAnswer(const QString& label, const QString& text, const QString& time)
{
    TestState.AnswerSerial = static_cast<quint8>(TestState.AnswerSerial + 1);
    if (!TestState.TestLog.isOpen())
        return true;
    return writeThrough(QString::number(TestState.AnswerSerial) + QStringLiteral(") ") + time +
                        label + text);
}

bool CloseTestLog(const QString& time)
{
    if (!TestState.TestLog.isOpen())
        return true;
    // A solution text is written as it is: the carriage return that opens problem 1's
    // solution goes into the line without a line feed.
    bool ok = writeThrough(QStringLiteral("Конец тестирования ") + time) &&
              writeThrough(QStringLiteral("Правильные ответы"));
    for (int k = 1; ok && k <= 5; ++k)
        ok = writeThrough(QStringLiteral("%1)").arg(k, 3) + TestState.SlotSolution[k]);
    return TestState.TestLog.close() && ok;
}

} // namespace mech
