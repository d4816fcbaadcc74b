// SPDX-License-Identifier: GPL-3.0-or-later
#include "runwitness.h"

#include "platform/runfiles.h"
#include "state/witnessformat.h"

namespace mech {

namespace {

using namespace witness;

QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

QByteArray number(qint64 n)
{
    return QByteArray::number(n);
}

// The last case leaves the switch for the final return, so the function has a value on every path.
// The same goes for finishMessage.
const char* finishValue(RunWitness::Finish how)
{
    switch (how) {
    case RunWitness::Finish::Early:
        return kFinishedEarly;
    case RunWitness::Finish::TimeUp:
        return kTimeUp;
    case RunWitness::Finish::Close:
        return kClosed;
    case RunWitness::Finish::CloseUnwritten:
        break;
    }
    return kClosedUnwritten;
}

QString finishMessage(RunWitness::Finish how)
{
    switch (how) {
    case RunWitness::Finish::Early:
        return QStringLiteral("Тест завершён досрочно");
    case RunWitness::Finish::TimeUp:
        return QStringLiteral("Время теста истекло");
    case RunWitness::Finish::Close:
        return QStringLiteral("Тест закончен закрытием окна");
    case RunWitness::Finish::CloseUnwritten:
        break;
    }
    return QStringLiteral("Тест закончен закрытием окна; конец протокола не записан");
}

} // namespace

// The journal is held by reference and must outlive this object. The record is its own copy: later
// changes are made to m_info and reach the disk through writeRecord or rewriteRecord.
RunWitness::RunWitness(Journal& journal, RunInfo info, std::function<qint64()> elapsedSeconds)
    : m_journal(journal), m_info(std::move(info)), m_elapsedSeconds(std::move(elapsedSeconds))
{
}

// Every event goes through here: the common fields come first, then the time when there is one,
// then the event's own fields. The run id in each entry is what findWitnessedRun later gathers the
// run by.
void RunWitness::send(const char* messageId, const char* event, const QString& message,
                      QList<JournalField> fields, const QString& time)
{
    // The elapsed seconds are asked for at each entry and held at 0 or more; witnessedElapsed
    // later uses the largest of them as a lower bound.
    QList<JournalField> entry = {
        {"MESSAGE_ID", messageId},
        {"MESSAGE", utf8(message)},
        {"PRIORITY", "6"},
        {"SYSLOG_IDENTIFIER", kIdentifier},
        {kRun, utf8(m_info.runId)},
        {kEvent, event},
        {kVersion, utf8(m_info.version)},
        {kElapsed, number(qMax<qint64>(0, m_elapsedSeconds()))},
    };
    if (!time.isEmpty())
        entry.append({kTime, utf8(time)});
    entry += fields;
    QString error;
    // A refusal after a stored reason returns too, so the first reason is kept and the record is
    // not rewritten for each entry that fails.
    if (m_journal.send(entry, &error) || !m_info.witnessTrouble.isEmpty())
        return;
    // The first refusal goes into the record; the run goes on.
    m_info.witnessTrouble = error;
    rewriteRecord();
}

// Puts into the journal the values that believeWitness can later restore, so a field added here
// takes effect on a continued run only when it is read there too. Folder, log start and variant
// also let findWitnessedRun find a run whose record has no id.
void RunWitness::start(const QString& folder)
{
    const RunInfo& i = m_info;
    send(kStartId, kStartEvent,
         QStringLiteral("Тест начат: вариант %1, минут %2, папка %3")
             .arg(i.variant)
             .arg(i.minutes)
             .arg(folder),
         {
             {kVariant, number(i.variant)},
             {kSeed, number(i.seed)},
             {kMinutes, number(i.minutes)},
             {kMinutesFrom, utf8(i.minutesFrom)},
             {kFolder, utf8(folder)},
             {kStarted, utf8(i.started.toOffsetFromUtc(i.started.offsetFromUtc())
                                 .toString(Qt::ISODateWithMs))},
             {kZone, utf8(i.zone)},
             {kLogStart, utf8(i.logStart)},
             {kAccount, utf8(i.account)},
             {kName, utf8(i.fullName)},
             {kHost, utf8(i.host)},
             {kDraw, number(i.drawProtocol)},
         },
         i.logStart);
}

// The result is remembered because rewriteRecord does nothing without it; a run taken up again
// sets the same flag through setRecordWritten.
bool RunWitness::writeRecord(QString* error)
{
    m_recordWritten = writeRunRecordFile(runRecordFileName(), m_info, error);
    return m_recordWritten;
}

void RunWitness::rewriteRecord()
{
    // A record that could not be written at the start is not made later: the run already
    // told the student it cannot be continued.
    if (m_recordWritten)
        replaceRunRecordFile(runRecordFileName(), m_info);
}

// The serial number comes from the caller, while the index is counted here from 1 for each witness
// object. The index does not wrap as the 8-bit serial does: after 255 the serial is 0 and the
// index 256.
void RunWitness::answer(int slot, int problem, const QString& text, int serial, const QString& time,
                        bool written)
{
    ++m_answerIndex;
    send(kAnswerId, kAnswerEvent,
         QStringLiteral("Ответ %1: задача %2, ответ %3").arg(serial).arg(slot).arg(text),
         {
             {kSlot, number(slot)},
             {kProblem, number(problem)},
             {kAnswer, utf8(text)},
             {kSerial, number(serial)},
             {kIndex, number(m_answerIndex)},
             {kWritten, written ? QByteArray("1") : QByteArray("0")},
         },
         time);
}

void RunWitness::continued(const QString& time)
{
    send(kContinueId, kContinueEvent, QStringLiteral("Тест продолжен после перерыва"), {}, time);
}

// Stores the finish in m_info, replaces the record, then tells the journal. Should the journal
// refuse with no earlier trouble stored, send replaces the record once more to add the reason.
void RunWitness::finish(Finish how, int points, const QString& time)
{
    // Also true when the record this object was made from already had a finish, so a finished run
    // taken up again keeps its first one.
    if (m_info.finished())
        return;
    m_info.finish = QString::fromLatin1(finishValue(how));
    m_info.finishTime = time;
    // The disk first: the record is what the next start reads where the journal is not
    // readable by the account.
    rewriteRecord();
    send(kFinishId, kFinishEvent, finishMessage(how) + QStringLiteral(", баллов %1").arg(points),
         {{kFinish, finishValue(how)}, {kPoints, number(points)}}, time);
}

// Leaves the record alone and passes no time, so the entry has no time field.
void RunWitness::end(int points)
{
    send(kEndId, kEndEvent, QStringLiteral("Программа теста закрыта, баллов %1").arg(points),
         {{kPoints, number(points)}});
}

// Expects m_info to hold the corrected values already, as believeWitness leaves them; the list
// passed in is only reported.
void RunWitness::recordDisagrees(const QStringList& fields)
{
    const QString list = fields.join(u',');
    send(kRecordId, kRecordEvent,
         QStringLiteral("Запись о тесте (run.ini) не сходится с журналом: %1").arg(list),
         {{kFields, utf8(list)}});
    // The record from now on says what the journal says.
    rewriteRecord();
}

// Changes the record only; no entry goes to the journal.
void RunWitness::markClosed()
{
    m_info.closed = true;
    rewriteRecord();
}

// Works in two steps: settle the run's id, from the record or by searching the start entries, then
// read all entries with that id and fold them into one result.
std::optional<WitnessedRun> findWitnessedRun(Journal& journal, const QString& runId,
                                             const QString& folder, const CutRunLog& log)
{
    const JournalField ours{"SYSLOG_IDENTIFIER", kIdentifier};
    // The journal daemon sets _UID itself from the sending process, so entries that other accounts
    // send under the same identifier do not match.
    const JournalField account{"_UID", accountUid()};
    QByteArray id = runId.toLatin1();
    QList<JournalEntry> entries;
    if (id.isEmpty()) {
        if (!journal.read({ours, account, {kEvent, kStartEvent}, {kFolder, utf8(folder)}},
                          &entries))
            return std::nullopt;
        for (const JournalEntry& entry : entries) {
            // Both values must match, since one folder may have seen several runs. The loop goes
            // on after a match, so the last matching entry decides.
            if (entry.value(kLogStart) == utf8(log.startTime) &&
                entry.value(kVariant) == number(log.variant))
                id = entry.value(kRun);
        }
        if (id.isEmpty())
            return std::nullopt;
    }
    if (!journal.read({ours, account, {kRun, id}}, &entries))
        return std::nullopt;
    std::optional<WitnessedRun> run;
    for (const JournalEntry& entry : entries) {
        const QByteArray event = entry.value(kEvent);
        // Entries ahead of the start are passed over, and without a start the result stays empty.
        if (!run) {
            if (event != kStartEvent)
                continue;
            run = WitnessedRun{entry, {}, {}, 0};
        }
        // The maximum is taken over every entry from the start on, the start included; a missing
        // or unreadable count reads as 0 and changes nothing.
        run->lastElapsed = qMax(run->lastElapsed, entry.value(kElapsed).toLongLong());
        // Later finish entries are ignored, as RunWitness::finish keeps only the first.
        if (event == kFinishEvent && run->finish.isEmpty()) {
            run->finish = QString::fromUtf8(entry.value(kFinish));
            run->finishTime = QString::fromUtf8(entry.value(kTime));
        }
    }
    return run;
}

// Corrects info in place, field by field. A journal value that is missing or unreadable leaves the
// record's own value and is not reported as a disagreement.
QStringList believeWitness(RunInfo& info, const WitnessedRun& run)
{
    const JournalEntry& start = run.start;
    QStringList disagree;
    const QString id = QString::fromLatin1(start.value(kRun));
    if (info.runId != id)
        disagree << QStringLiteral("run");
    info.runId = id;
    bool ok = false;
    const quint32 seed = start.value(kSeed).toUInt(&ok);
    // The conversion fails on a missing or malformed seed, and its 0 must not replace the recorded
    // one.
    if (ok && seed != info.seed) {
        disagree << QStringLiteral("seed");
        info.seed = seed;
    }
    const int variant = start.value(kVariant).toInt(&ok);
    if (ok && variant != info.variant) {
        disagree << QStringLiteral("variant");
        info.variant = variant;
    }
    const int minutes = start.value(kMinutes).toInt(&ok);
    // Zero or negative minutes would put the deadline at or before the start, so they are not
    // taken over.
    if (ok && minutes > 0 && minutes != info.minutes) {
        disagree << QStringLiteral("minutes");
        info.minutes = minutes;
    }
    const QString from = QString::fromUtf8(start.value(kMinutesFrom));
    if (!from.isEmpty() && from != info.minutesFrom) {
        // A record that has no minutesFrom is filled in silently: lacking the key is no
        // contradiction.
        if (!info.minutesFrom.isEmpty())
            disagree << QStringLiteral("minutesFrom");
        info.minutesFrom = from;
    }
    const QDateTime started =
        QDateTime::fromString(QString::fromUtf8(start.value(kStarted)), Qt::ISODateWithMs);
    // The comparison is of moments, not of text: 10:00+03:00 and 07:00Z are equal.
    if (started.isValid() && started != info.started) {
        disagree << QStringLiteral("started");
        info.started = started;
    }
    const QString logStart = QString::fromUtf8(start.value(kLogStart));
    if (!logStart.isEmpty() && logStart != info.logStart) {
        disagree << QStringLiteral("logStart");
        info.logStart = logStart;
    }
    // A finish is only ever added. One the record already has stays, even if the journal has none
    // or another.
    if (info.finish.isEmpty() && !run.finish.isEmpty()) {
        disagree << QStringLiteral("finish");
        info.finish = run.finish;
        info.finishTime = run.finishTime;
    }
    return disagree;
}

qint64 witnessedElapsed(const WitnessedRun& run, const QByteArray& bootId, quint64 monotonicUsec,
                        const QDateTime& now)
{
    qint64 elapsed = 0;
    const JournalEntry& start = run.start;
    // Monotonic readings compare only within one boot, and the order check keeps the unsigned
    // subtraction from wrapping. A start at 5000000 and a present reading of 65500000 give 60
    // seconds, the rest being cut off.
    if (!bootId.isEmpty() && start.bootId == bootId && monotonicUsec >= start.monotonicUsec)
        elapsed = qint64((monotonicUsec - start.monotonicUsec) / 1000000u);
    else if (start.realtimeUsec != 0)
        elapsed = (now.toMSecsSinceEpoch() - qint64(start.realtimeUsec / 1000u)) / 1000;
    // An entry's own count of seconds stands against a clock set back across a reboot.
    return qMax(elapsed, run.lastElapsed);
}

} // namespace mech
