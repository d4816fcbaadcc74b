// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempt.h"

#include "platform/inputfiles.h"
#include "platform/strtoint.h"
#include "problems/registry.h"
#include "review/drawmatch.h"
#include "review/redraw.h"
#include "state/logformat.h"
#include "state/scoring.h"

#include <QCryptographicHash>

#include <algorithm>

namespace mech::review {

namespace {

// A run lasts 40 minutes unless its record beside the log says otherwise; answers logged later
// than that and this margin after the start, when the log has no end, were not typed into that
// run (the margin takes a clock set during the run).
constexpr int kRunMinutes = 40;
constexpr int kTimeMarginSeconds = 5 * 60;

// Answer times as a hand edit leaves them: going backwards, before the start, after the end
// (or, without an end, later than any run lasts).
void checkTimes(const RunLog& log, int minutes, QList<Flag>& flags)
{
    const std::optional<int> start = secondsOfDay(log.start);
    if (!start)
        return;
    // Seconds after the start, across midnight.
    const auto sinceStart = [&start](int t) {
        int d = t - *start;
        if (d < -12 * 3600)
            d += 24 * 3600;
        else if (d > 12 * 3600)
            d -= 24 * 3600;
        return d;
    };
    // A continuation's time outside the run's own time: the zone or the clock was changed
    // between the starts (the next start writes its local time).
    for (const QString& continued : log.continued) {
        const std::optional<int> t = secondsOfDay(continued);
        if (t && (sinceStart(*t) < 0 || sinceStart(*t) > minutes * 60 + kTimeMarginSeconds))
            addFlag(flags, FlagCode::ZoneChanged,
                    QStringLiteral("начат в %1, продолжен в %2").arg(log.start, continued));
    }
    const std::optional<int> endTime = log.closed ? secondsOfDay(log.end) : std::nullopt;
    const int limit = endTime ? sinceStart(*endTime) : minutes * 60 + kTimeMarginSeconds;
    int previous = 0;
    for (const LogAnswer& a : log.answers) {
        const std::optional<int> t = secondsOfDay(a.time);
        if (!t)
            continue;
        const int d = sinceStart(*t);
        QString what;
        if (d < 0)
            what = QStringLiteral("раньше начала");
        else if (d > limit)
            what = endTime ? QStringLiteral("позже конца")
                           : QStringLiteral("позже %1 минут").arg(limit / 60);
        else if (d < previous)
            what = QStringLiteral("раньше предыдущего");
        if (!what.isEmpty())
            addFlag(flags, FlagCode::TimeOrder,
                    QStringLiteral("ответ %1 в %2 — %3").arg(a.serial).arg(a.time, what));
        previous = std::max(previous, d);
    }
}

// What in the record is not the log's: its start time, its variant, a seed that the logged
// start second does not allow or that draws another variant number. Empty when it agrees.
QString recordDisagreement(const RunInfo& record, const RunLog& log, std::optional<int> start)
{
    if (!log.start.isEmpty() && record.logStart != log.start)
        return QStringLiteral("начало в записи %1, в журнале %2").arg(record.logStart, log.start);
    if (log.variant && record.variant != *log.variant)
        return QStringLiteral("вариант в записи %1, в журнале %2")
            .arg(record.variant)
            .arg(*log.variant);
    if (!start || !log.variant)
        return {};
    const SeedWindow window = seedWindow(*start);
    if (record.seed < window.first || record.seed > window.last)
        return QStringLiteral("зерно %1 не из секунды начала %2").arg(record.seed).arg(log.start);
    if (const int v = variantNumberOfSeed(record.seed); v != record.variant)
        return QStringLiteral("зерно %1 даёт вариант %2, а не %3")
            .arg(record.seed)
            .arg(v)
            .arg(record.variant);
    return {};
}

void scoreSlot(SlotReview& s, const RunLog& log, QList<Flag>& flags)
{
    const int k = s.slot;
    const QString where = QStringLiteral("задача %1").arg(k);
    for (const LogAnswer& line : log.answers) {
        if (line.slot == k)
            s.answers.append(GivenAnswer{line, std::nullopt, std::nullopt});
    }
    const std::optional<QString>& closing = log.solutions[k];
    const bool hasSolution = closing && !isUnanswered(*closing);
    if (closing && !hasSolution && !s.answers.isEmpty())
        addFlag(flags, FlagCode::Mismatch, where + QStringLiteral(": ответы есть, решения нет"));
    if (hasSolution && s.answers.isEmpty())
        addFlag(flags, FlagCode::Mismatch, where + QStringLiteral(": решение без ответов"));

    if (!s.correct && !s.answers.isEmpty()) {
        addFlag(flags, FlagCode::UnknownAnswer,
                s.rows.size() > 1 ? where + QStringLiteral(": %1 возможных строк параметров с "
                                                           "разными ответами")
                                                .arg(s.rows.size())
                                  : where);
    }
    // Scored as the exam scores: every problem gives the same full marks, so a slot whose
    // problem cannot be told is scored alike.
    SlotScore score;
    for (GivenAnswer& a : s.answers) {
        a.value = textToInt(a.line.text);
        if (!a.value) {
            addFlag(flags, FlagCode::BadAnswer,
                    where + QStringLiteral(": «%1»").arg(a.line.text.left(40)));
            continue;
        }
        ++s.attempts;
        if (!s.correct)
            continue;
        a.right = *a.value == *s.correct;
        score = scoreAnswer(score, *a.right);
    }
    if (s.correct || s.attempts == 0)
        s.points = score.points();
}

// The slots scored on one draw with the given answers, the total where every slot's is known.
void scoreOnDraw(AttemptReview& attempt, const Draw& draw, const RunLog& answers)
{
    for (int k = 1; k <= kSlotCount; ++k) {
        const bool present = attempt.slots[k].statementPresent;
        attempt.slots[k] = SlotReview{};
        attempt.slots[k].slot = k;
        attempt.slots[k].statementPresent = present;
    }
    takeDraws(attempt, {draw}, Evidence{});
    // Flags of the witnessed answers themselves (an answer the exam could not have taken) are
    // none of the student's: the journal's entries are the exam's own.
    QList<Flag> unused;
    qint32 total = 0;
    bool known = true;
    for (int k = 1; k <= kSlotCount; ++k) {
        scoreSlot(attempt.slots[k], answers, unused);
        if (attempt.slots[k].points)
            total += *attempt.slots[k].points;
        else
            known = false;
    }
    attempt.total = known ? std::optional<qint32>(total) : std::nullopt;
    attempt.drawFound = true;
    attempt.seed = draw.seed;
}

// The statement files read back into rows and the closing solutions given: what the draw must
// agree with.
Evidence gatherEvidence(AttemptReview& attempt,
                        const PerSlot<std::optional<QByteArray>>& statements)
{
    Evidence evidence;
    for (int k = 1; k <= kSlotCount; ++k) {
        SlotReview& s = attempt.slots[k];
        if (statements[k]) {
            s.statementPresent = true;
            evidence.statements[k] = statements[k]->size() > kMaxStatementBytes
                                         ? SlotIdentity{}
                                         : identifyStatement(k, *statements[k]);
            if (evidence.statements[k]->problem == 0)
                addFlag(attempt.flags, FlagCode::UnknownStatement,
                        QStringLiteral("задача %1").arg(k));
        }
        const std::optional<QString>& closing = attempt.log.solutions[k];
        if (closing && !isUnanswered(*closing))
            evidence.solutions[k] = *closing;
    }
    return evidence;
}

// The slots from the draw found, or from the statements alone when none fits; the record's and
// the variant number's disagreements flagged.
void takeMatch(AttemptReview& attempt, const Evidence& evidence)
{
    const std::optional<RunInfo>& record = attempt.record;
    const std::optional<int> start = secondsOfDay(attempt.log.start);
    QString recordTrouble = record ? recordDisagreement(*record, attempt.log, start) : QString();
    // The draw is redrawn with the protocol the record names; a run without a record was drawn
    // with the first. One this review does not know cannot be drawn again at all.
    const int protocol = record ? record->drawProtocol : 1;
    const bool drawable = isKnownDrawProtocol(protocol);
    if (!drawable)
        addFlag(attempt.flags, FlagCode::UnknownDraw, QStringLiteral("draw=%1").arg(protocol));
    const DrawMatch match =
        drawable ? matchDraws(attempt.log, evidence,
                              record && recordTrouble.isEmpty() ? &*record : nullptr, protocol)
                 : DrawMatch{};
    if (recordTrouble.isEmpty())
        recordTrouble = match.seedTrouble;
    if (!recordTrouble.isEmpty())
        addFlag(attempt.flags, FlagCode::RecordMismatch, recordTrouble);
    const QList<Draw>& draws = match.draws;
    if (!draws.isEmpty()) {
        attempt.drawFound = true;
        attempt.seed = draws.first().seed;
        if (draws.first().variant != *attempt.log.variant) {
            addFlag(attempt.flags, FlagCode::VariantMismatch,
                    QStringLiteral("в журнале %1, по времени начала и условиям — %2")
                        .arg(*attempt.log.variant)
                        .arg(draws.first().variant));
        }
        takeDraws(attempt, draws, evidence);
    } else {
        if (drawable && attempt.log.variant && start && evidence.items() > 0)
            addFlag(attempt.flags, FlagCode::VariantMismatch,
                    QStringLiteral("ни один розыгрыш в %1 не даёт этих условий и решений")
                        .arg(attempt.log.start));
        takeStatements(attempt, evidence);
    }
}

// Every slot's answers scored, and the total where every slot's points are known. Only the last
// start keeps statement files (hasStatements): an answered slot there without one lost it.
void scoreSlots(AttemptReview& attempt, bool hasStatements)
{
    qint32 total = 0;
    bool known = true;
    for (int k = 1; k <= kSlotCount; ++k) {
        SlotReview& s = attempt.slots[k];
        const bool answered = std::any_of(attempt.log.answers.begin(), attempt.log.answers.end(),
                                          [k](const LogAnswer& a) { return a.slot == k; });
        if (hasStatements && answered && !s.statementPresent)
            addFlag(attempt.flags, FlagCode::Mismatch,
                    QStringLiteral("задача %1: нет файла условия").arg(k));
        scoreSlot(s, attempt.log, attempt.flags);
        if (s.points)
            total += *s.points;
        else
            known = false;
    }
    if (known)
        attempt.total = total;
}

} // namespace

AttemptReview reviewAttempt(const QString& fileName, const std::optional<QByteArray>& logBytes,
                            const PerSlot<std::optional<QByteArray>>& statements,
                            const std::optional<RunInfo>& record)
{
    AttemptReview attempt;
    attempt.fileName = fileName;
    attempt.record = record;
    for (int k = 1; k <= kSlotCount; ++k)
        attempt.slots[k].slot = k;
    if (!logBytes) {
        attempt.flags.append(Flag{FlagCode::Unreadable, fileName});
        return attempt;
    }
    attempt.read = true;
    attempt.digest = QCryptographicHash::hash(*logBytes, QCryptographicHash::Sha1);
    attempt.log = parseRunLog(*logBytes);
    attempt.flags = attempt.log.flags;
    // A log whose own flags withhold the total (not the exam's text: a binary file) gives no
    // points: its lines cannot be trusted to be what the exam wrote.
    if (withholdsTotal(attempt.log.flags))
        return attempt;
    attempt.scored = true;
    checkTimes(attempt.log, record && record->minutes > 0 ? record->minutes : kRunMinutes,
               attempt.flags);
    const Evidence evidence = gatherEvidence(attempt, statements);
    takeMatch(attempt, evidence);
    scoreSlots(attempt, std::any_of(statements.begin() + 1, statements.end(),
                                    [](const auto& b) { return b.has_value(); }));
    if (!isKnownDrawProtocol(record ? record->drawProtocol : 1))
        attempt.total.reset();
    return attempt;
}

QString witnessKey(const WitnessedRun& witness)
{
    return witness.run + u' ' + QString::fromLatin1(witness.uid) + u' ' + witness.hostname;
}

void checkAgainstWitness(AttemptReview& attempt, const WitnessedRun& witness)
{
    attempt.witnessRun = witnessKey(witness);
    for (const Flag& f : compareWithWitness(witness, attempt.log, attempt.record))
        addFlag(attempt.flags, f.code, f.detail);
    RunLog witnessed;
    witnessed.answers = countedWitnessedAnswers(witness);
    attempt.scored = true;
    if (!isKnownDrawProtocol(witness.drawProtocol)) {
        addFlag(attempt.flags, FlagCode::UnknownDraw,
                QStringLiteral("draw=%1").arg(witness.drawProtocol));
        attempt.total.reset();
        return;
    }
    scoreOnDraw(attempt, drawOfSeed(witness.seed, witness.drawProtocol), witnessed);
    if (witness.tryOut())
        attempt.total.reset();
}

RunReview journalOnlyRun(const WitnessedRun& witness)
{
    AttemptReview attempt;
    attempt.fileName = QStringLiteral("системный журнал");
    attempt.read = true;
    attempt.scored = true;
    attempt.witnessRun = witnessKey(witness);
    attempt.log = logOfWitness(witness);
    RunInfo record;
    record.runId = witness.run;
    record.started = witness.started;
    record.zone = witness.zone;
    record.logStart = witness.logStart;
    record.variant = witness.variant;
    record.seed = witness.seed;
    record.drawProtocol = witness.drawProtocol;
    record.minutes = witness.minutes;
    record.account = witness.account;
    record.fullName = witness.fullName;
    record.host = witness.hostname;
    attempt.record = record;
    for (int k = 1; k <= kSlotCount; ++k)
        attempt.slots[k].slot = k;
    if (isKnownDrawProtocol(witness.drawProtocol))
        scoreOnDraw(attempt, drawOfSeed(witness.seed, witness.drawProtocol), attempt.log);
    else
        attempt.flags.append(
            Flag{FlagCode::UnknownDraw, QStringLiteral("draw=%1").arg(witness.drawProtocol)});
    attempt.flags.append(Flag{FlagCode::JournalOnly, witness.folder});
    for (const Flag& f : compareWithWitness(witness, attempt.log, std::nullopt))
        addFlag(attempt.flags, f.code, f.detail);
    if (witness.tryOut())
        attempt.total.reset();

    RunReview run;
    run.folder = witness.folder;
    // Named by who sat it where: the folder is the exam machine's, not one here.
    run.shownFolder = shownName(witness.account + u'@' + witness.hostname + u':' + witness.folder);
    run.name = QStringLiteral("%1@%2 %3")
                   .arg(witness.account, witness.hostname,
                        witness.started.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    run.group = QStringLiteral("системный журнал");
    run.read = true;
    run.attempts = {attempt};
    run.counted = 0;
    run.log = attempt.log;
    run.slots = attempt.slots;
    run.total = attempt.total;
    run.drawRecovered = true;
    run.record = attempt.record;
    run.flags = attempt.flags;
    return run;
}

} // namespace mech::review
