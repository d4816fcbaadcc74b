// SPDX-License-Identifier: GPL-3.0-or-later
#include "witness.h"

#include "platform/strtoint.h"
#include "review/redraw.h"
#include "state/witnessformat.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mech::review {

namespace {

// Where Debian's package and an administrator's own build install the exam. A copy a student
// built or copied into their home would write entries of the same form, and the journal names
// its real path in _EXE: only the installed program is believed.
constexpr const char* kExamPrograms[] = {"/usr/bin/mechanics-test",
                                         "/usr/local/bin/mechanics-test"};

// The journal receives an entry a moment after the exam's clock read the time; an answer
// received later than this after the deadline was not taken within the run's minutes.
constexpr qint64 kDeliverySeconds = 60;

bool writtenByExam(const JournalEntry& e)
{
    if (e.value("_COMM") != witness::kIdentifier)
        return false;
    const QByteArray exe = e.value("_EXE");
    return std::any_of(std::begin(kExamPrograms), std::end(kExamPrograms),
                       [&exe](const char* p) { return exe == p; });
}

QString text(const JournalEntry& e, const char* field)
{
    return QString::fromUtf8(e.value(field));
}

int number(const JournalEntry& e, const char* field, int fallback = 0)
{
    bool ok = false;
    const int n = e.value(field).toInt(&ok);
    return ok ? n : fallback;
}

// The zone's offset at an event: the log's local time of it against the journal's UTC receipt
// time, to the quarter hour (every zone's offset is a multiple of it).
std::optional<int> offsetAt(const QString& localTime, qint64 receivedUsec)
{
    const std::optional<int> local = secondsOfDay(localTime);
    if (!local || receivedUsec <= 0)
        return std::nullopt;
    const int utc = int((receivedUsec / 1000000) % 86400);
    int d = *local - utc;
    if (d <= -12 * 3600)
        d += 86400;
    else if (d > 14 * 3600)
        d -= 86400;
    return int(std::lround(d / 900.0)) * 900;
}

void addFlag(QList<Flag>& flags, FlagCode code, const QString& detail)
{
    for (Flag& f : flags) {
        if (f.code == code) {
            f.detail += QStringLiteral("; ") + detail;
            return;
        }
    }
    flags.append(Flag{code, detail});
}

QString answerText(int slot, const QString& answer, const QString& time)
{
    return QStringLiteral("задача %1 «%2» в %3").arg(slot).arg(answer.left(40), time);
}

// The longest common run of (slot, text) pairs of the two answer lists, as index pairs.
QList<std::pair<int, int>> commonAnswers(const QList<LogAnswer>& log,
                                         const QList<LogAnswer>& witnessed)
{
    const qsizetype n = log.size();
    const qsizetype m = witnessed.size();
    QList<QList<int>> lcs(n + 1, QList<int>(m + 1, 0));
    const auto same = [&](qsizetype i, qsizetype j) {
        return log[i].slot == witnessed[j].slot && log[i].text == witnessed[j].text;
    };
    for (qsizetype i = n - 1; i >= 0; --i) {
        for (qsizetype j = m - 1; j >= 0; --j)
            lcs[i][j] = same(i, j) ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    }
    QList<std::pair<int, int>> pairs;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < n && j < m) {
        if (same(i, j)) {
            pairs.append({int(i), int(j)});
            ++i;
            ++j;
        } else if (lcs[i + 1][j] >= lcs[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return pairs;
}

// Answers the log and the witness disagree on: between two answers both hold, as many as both
// sides have there are changed, the log's others added, the witness's others removed. An
// answer whose log line the disk refused (unwritten) is told as that, not as removed, and
// when the log holds it, as written later.
void compareAnswers(const QList<LogAnswer>& log, const QList<LogAnswer>& witnessed,
                    const QList<bool>& unwritten, QList<Flag>& flags)
{
    // Answers are few (a run takes some dozens): the quadratic table stays small, and a log
    // too long to be a run's is compared by its first answers alone.
    constexpr qsizetype kMaxCompared = 2000;
    const QList<LogAnswer> logged = log.mid(0, kMaxCompared);
    QList<std::pair<int, int>> pairs = commonAnswers(logged, witnessed);
    pairs.append({int(logged.size()), int(witnessed.size())});
    int i = 0;
    int j = 0;
    for (const auto& [li, wj] : std::as_const(pairs)) {
        while (i < li && j < wj) {
            addFlag(flags, FlagCode::AnswerChanged,
                    answerText(witnessed[j].slot, witnessed[j].text, witnessed[j].time) +
                        QStringLiteral(" → ") +
                        answerText(logged[i].slot, logged[i].text, logged[i].time));
            ++i;
            ++j;
        }
        for (; i < li; ++i)
            addFlag(flags, FlagCode::AnswerAdded,
                    answerText(logged[i].slot, logged[i].text, logged[i].time));
        for (; j < wj; ++j) {
            const QString answer =
                answerText(witnessed[j].slot, witnessed[j].text, witnessed[j].time);
            if (unwritten.value(j))
                addFlag(flags, FlagCode::DiskRefused, answer + QStringLiteral(": не записан"));
            else
                addFlag(flags, FlagCode::AnswerRemoved, answer);
        }
        if (wj < witnessed.size() && unwritten.value(wj))
            addFlag(flags, FlagCode::DiskRefused,
                    answerText(witnessed[wj].slot, witnessed[wj].text, witnessed[wj].time) +
                        QStringLiteral(": записан позже"));
        if (li < logged.size() && logged[li].time != witnessed[wj].time)
            addFlag(flags, FlagCode::AnswerChanged,
                    QStringLiteral("задача %1 «%2»: время %3, в системном журнале %4")
                        .arg(logged[li].slot)
                        .arg(logged[li].text.left(40), logged[li].time, witnessed[wj].time));
        i = li + 1;
        j = wj + 1;
    }
}

} // namespace

bool WitnessedRun::tryOut() const
{
    return minutesFrom == QLatin1String("tryout");
}

namespace {

// The run a start entry names, with what the start says of it.
WitnessedRun startedRun(const JournalEntry& e, const QString& run, const QByteArray& uid,
                        const QString& host)
{
    WitnessedRun w;
    w.run = run;
    w.uid = uid;
    w.hostname = host;
    w.variant = number(e, witness::kVariant);
    w.seed = quint32(e.value(witness::kSeed).toULong());
    // A start without the field was written before the draw had a number: the first.
    if (!e.value(witness::kDraw).isEmpty())
        w.drawProtocol = number(e, witness::kDraw);
    w.minutes = number(e, witness::kMinutes);
    w.minutesFrom = text(e, witness::kMinutesFrom);
    w.folder = text(e, witness::kFolder);
    w.started = QDateTime::fromString(text(e, witness::kStarted), Qt::ISODateWithMs);
    w.zone = text(e, witness::kZone);
    w.logStart = text(e, witness::kLogStart);
    w.account = text(e, witness::kAccount);
    w.fullName = text(e, witness::kName);
    w.startReceived = qint64(e.realtimeUsec);
    if (const std::optional<int> offset = offsetAt(w.logStart, qint64(e.realtimeUsec)))
        w.offsets.append(*offset);
    return w;
}

WitnessedAnswer witnessedAnswer(const JournalEntry& e, const QString& time)
{
    WitnessedAnswer a;
    a.index = number(e, witness::kIndex);
    a.slot = number(e, witness::kSlot);
    a.problem = number(e, witness::kProblem);
    a.serial = number(e, witness::kSerial);
    a.text = text(e, witness::kAnswer);
    a.time = time;
    a.elapsed = number(e, witness::kElapsed, -1);
    a.received = qint64(e.realtimeUsec);
    a.written = number(e, witness::kWritten, 1) != 0;
    return a;
}

} // namespace

QList<WitnessedRun> witnessedRuns(const QList<JournalEntry>& entries)
{
    QList<WitnessedRun> runs;
    // A run is its id on one account of one computer: the same id elsewhere is another run
    // (a copied folder started again) or a forgery.
    QHash<QString, qsizetype> byKey;
    QHash<qsizetype, QByteArray> bootOf;
    QSet<QString> seenEntries;
    for (const JournalEntry& e : entries) {
        if (!writtenByExam(e))
            continue;
        const QString run = text(e, witness::kRun);
        const QByteArray uid = e.value("_UID");
        const QString host = text(e, "_HOSTNAME");
        const QByteArray boot = e.value("_BOOT_ID");
        const QByteArray event = e.value(witness::kEvent);
        if (run.isEmpty() || uid.isEmpty())
            continue;
        // The same entry read from two journals (a machine's own and the collector's copy).
        const QString entryKey =
            QString::fromLatin1(boot + ' ' + QByteArray::number(e.monotonicUsec) + ' ' +
                                e.value(witness::kEvent) + ' ') +
            run + u' ' + text(e, witness::kIndex);
        if (seenEntries.contains(entryKey))
            continue;
        seenEntries.insert(entryKey);
        const QString key = run + u' ' + QString::fromLatin1(uid) + u' ' + host;
        if (event == witness::kStartEvent) {
            if (byKey.contains(key))
                continue; // one start per run: a second is none of the exam's
            WitnessedRun w = startedRun(e, run, uid, host);
            byKey.insert(key, runs.size());
            bootOf.insert(runs.size(), boot);
            runs.append(w);
            continue;
        }
        const auto found = byKey.constFind(key);
        if (found == byKey.constEnd())
            continue;
        WitnessedRun& w = runs[*found];
        // Within one boot, or a later one the run was taken up again in.
        if (event == witness::kContinueEvent)
            bootOf[*found] = boot;
        else if (boot != bootOf.value(*found))
            continue;
        const QString time = text(e, witness::kTime);
        if (event == witness::kAnswerEvent) {
            const WitnessedAnswer a = witnessedAnswer(e, time);
            // An index seen already is the same answer twice: the first is kept.
            if (std::any_of(w.answers.begin(), w.answers.end(),
                            [&a](const WitnessedAnswer& b) { return b.index == a.index; }))
                continue;
            w.answers.append(a);
        } else if (event == witness::kContinueEvent) {
            w.continued.append(time);
        } else if (event == witness::kFinishEvent) {
            if (!w.finish.isEmpty())
                continue;
            w.finish = text(e, witness::kFinish);
            w.finishTime = time;
            w.finishReceived = qint64(e.realtimeUsec);
        } else {
            continue;
        }
        if (const std::optional<int> offset = offsetAt(time, qint64(e.realtimeUsec));
            offset && !w.offsets.contains(*offset))
            w.offsets.append(*offset);
    }
    for (WitnessedRun& w : runs) {
        std::stable_sort(
            w.answers.begin(), w.answers.end(),
            [](const WitnessedAnswer& a, const WitnessedAnswer& b) { return a.index < b.index; });
    }
    return runs;
}

const WitnessedRun* witnessOfAttempt(const QList<WitnessedRun>& runs, const RunLog& log,
                                     const std::optional<RunInfo>& record)
{
    const auto startsAlike = [&log](const WitnessedRun& w) {
        return !log.start.isEmpty() && w.logStart == log.start && log.variant &&
               w.variant == *log.variant;
    };
    const auto sameOwner = [&record](const WitnessedRun& w) {
        return record && w.account == record->account && w.hostname == record->host;
    };
    const WitnessedRun* named = nullptr;
    const WitnessedRun* alike = nullptr;
    for (const WitnessedRun& w : runs) {
        if (record && !record->runId.isEmpty() && w.run == record->runId) {
            if (startsAlike(w) || sameOwner(w))
                return &w;
            named = &w;
        }
        if (startsAlike(w) && (!alike || (sameOwner(w) && !sameOwner(*alike))))
            alike = &w;
    }
    return alike ? alike : named;
}

namespace {

// Taken before the run's finish and deadline: the exam would have refused it otherwise.
bool counted(const WitnessedRun& witness, const WitnessedAnswer& a)
{
    const qint64 deadline =
        witness.startReceived + (qint64(witness.minutes) * 60 + kDeliverySeconds) * 1000000;
    if (!witness.finish.isEmpty() && a.received > witness.finishReceived)
        return false;
    return witness.minutes <= 0 || a.received <= deadline;
}

} // namespace

QList<LogAnswer> countedWitnessedAnswers(const WitnessedRun& witness)
{
    QList<LogAnswer> answers;
    for (const WitnessedAnswer& a : witness.answers) {
        if (counted(witness, a))
            answers.append(LogAnswer{a.serial, a.time, a.slot, a.text});
    }
    return answers;
}

QList<Flag> compareWithWitness(const WitnessedRun& witness, const RunLog& log,
                               const std::optional<RunInfo>& record)
{
    QList<Flag> flags;
    if (witness.tryOut())
        addFlag(flags, FlagCode::TryOut, QStringLiteral("%1 мин").arg(witness.minutes));
    if (!log.start.isEmpty() && log.start != witness.logStart)
        addFlag(flags, FlagCode::WitnessStart,
                QStringLiteral("начало в журнале теста %1, в системном журнале %2")
                    .arg(log.start, witness.logStart));
    if (record) {
        if (!record->account.isEmpty() && record->account != witness.account)
            addFlag(flags, FlagCode::WitnessStart,
                    QStringLiteral("учётная запись в записи %1, в системном журнале %2")
                        .arg(record->account, witness.account));
        if (!record->host.isEmpty() && record->host != witness.hostname)
            addFlag(flags, FlagCode::WitnessStart,
                    QStringLiteral("компьютер в записи %1, в системном журнале %2")
                        .arg(record->host, witness.hostname));
        if (record->seed != witness.seed)
            addFlag(flags, FlagCode::SeedChanged,
                    QStringLiteral("зерно в записи %1, в системном журнале %2")
                        .arg(record->seed)
                        .arg(witness.seed));
        if (record->minutes != witness.minutes)
            addFlag(flags, FlagCode::MinutesChanged,
                    QStringLiteral("в записи %1 мин, в системном журнале %2 мин")
                        .arg(record->minutes)
                        .arg(witness.minutes));
    }
    if (log.variant && *log.variant != witness.variant)
        addFlag(flags, FlagCode::SeedChanged,
                QStringLiteral("вариант в журнале теста %1, в системном журнале %2")
                    .arg(*log.variant)
                    .arg(witness.variant));

    for (const WitnessedAnswer& a : witness.answers) {
        if (!counted(witness, a))
            addFlag(flags, FlagCode::AfterFinish, answerText(a.slot, a.text, a.time));
    }
    QList<bool> unwritten;
    for (const WitnessedAnswer& a : witness.answers) {
        if (counted(witness, a))
            unwritten.append(!a.written);
    }
    compareAnswers(log.answers, countedWitnessedAnswers(witness), unwritten, flags);
    if (witness.offsets.size() > 1) {
        QStringList offsets;
        for (int o : witness.offsets)
            offsets << QStringLiteral("UTC%1%2:%3")
                           .arg(o < 0 ? u'−' : u'+')
                           .arg(std::abs(o) / 3600, 2, 10, QLatin1Char('0'))
                           .arg(std::abs(o) % 3600 / 60, 2, 10, QLatin1Char('0'));
        addFlag(flags, FlagCode::ZoneChanged, offsets.join(QStringLiteral(", затем ")));
    }
    return flags;
}

RunLog logOfWitness(const WitnessedRun& witness)
{
    RunLog log;
    log.variant = witness.variant;
    log.start = witness.logStart;
    log.answers = countedWitnessedAnswers(witness);
    log.continued = witness.continued;
    log.closed = !witness.finish.isEmpty();
    log.end = witness.finishTime;
    return log;
}

} // namespace mech::review
