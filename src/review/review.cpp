// SPDX-License-Identifier: GPL-3.0-or-later
#include "review.h"

#include "platform/inputfiles.h"
#include "platform/regularfile.h"
#include "platform/runfiles.h"
#include "platform/runlock.h"
#include "platform/strtoint.h"
#include "platform/textfile.h"
#include "problems/evaluation.h"
#include "problems/registry.h"
#include "review/redraw.h"
#include "state/logformat.h"
#include "state/runinfo.h"
#include "state/scoring.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace mech::review {

namespace {

constexpr qsizetype kMaxStatementBytes = 64 * 1024;
// A run lasts 40 minutes unless its record beside the log says otherwise; answers logged later
// than that and this margin after the start, when the log has no end, were not typed into that
// run (the margin takes a clock set during the run).
constexpr int kRunMinutes = 40;
constexpr int kTimeMarginSeconds = 5 * 60;
// Class folders are looked into this deep for run folders (/home/<account>/mechanics-test is
// two).
constexpr int kMaxDepth = 6;

void addFlag(QList<Flag>& flags, FlagCode code, const QString& detail)
{
    for (Flag& f : flags) {
        if (f.code == code) {
            // One flag per kind; further slots join its detail.
            if (!detail.isEmpty() && !f.detail.contains(detail))
                f.detail += (f.detail.isEmpty() ? QString() : QStringLiteral("; ")) + detail;
            return;
        }
    }
    flags.append(Flag{code, detail});
}

// The start of a regular file (never a pipe or device, which could keep the review waiting),
// its identity noted in reads.
std::optional<QByteArray> readStart(const QString& path, qsizetype limit,
                                    QList<FileIdentity>& reads, QString* reason = nullptr)
{
    QByteArray bytes;
    FileIdentity identity;
    if (!readRegularStart(path, limit, &bytes, &identity, reason))
        return std::nullopt;
    reads.append(identity);
    return bytes;
}

// What the exam computes for one problem and row: answer, solution and the statement file's
// bytes. Rows repeat across a class (and across the candidate draws of one run), so each is
// worked out once per process.
struct RowFacts
{
    qint32 answer = 0;
    QString solution;
    QByteArray statement;
};

RowFacts factsOf(int p, const ParamRow& row)
{
    // Shared by the threads that review runs; a copy goes out (its texts are shared, not
    // copied).
    static QMutex mutex;
    static QHash<QByteArray, RowFacts> cache;
    QByteArray key(reinterpret_cast<const char*>(row.data()), qsizetype(row.size()));
    key.append(char(p));
    {
        const QMutexLocker lock(&mutex);
        const auto found = cache.constFind(key);
        if (found != cache.constEnd())
            return *found;
    }
    ProblemEvaluator evaluator(p);
    evaluator.evaluate(row);
    RowFacts facts{evaluator.answer(), evaluator.solution(),
                   TextFileWriter::encode(joinStatement(evaluator.statementLines()))};
    const QMutexLocker lock(&mutex);
    if (cache.size() > 50000)
        cache.clear();
    cache.insert(key, facts);
    return facts;
}

// What speaks for a draw: the statement files present (read back into the rows that give
// exactly their bytes) and the closing solutions of answered slots.
struct Evidence
{
    std::array<std::optional<SlotIdentity>, 6> statements{};
    std::array<std::optional<QString>, 6> solutions{};
    int items() const
    {
        int n = 0;
        for (int k = 1; k <= 5; ++k)
            n += int(statements[k].has_value()) + int(solutions[k].has_value());
        return n;
    }
};

bool statementFits(const SlotIdentity& identity, int p, const ParamRow& row)
{
    if (identity.problem != p)
        return false;
    const ParamRow normal = normaliseRow(p, row);
    return std::any_of(identity.rows.begin(), identity.rows.end(),
                       [&normal](const RowOutcome& r) { return r.row == normal; });
}

bool solutionFits(const QString& solution, int p, const ParamRow& row)
{
    return factsOf(p, row).solution == solution;
}

// How many evidence items the draw agrees with; statements first, as they are cheap to check.
int agreement(const Draw& draw, const Evidence& evidence, bool statementsOnly = false)
{
    int n = 0;
    for (int k = 1; k <= 5; ++k) {
        if (evidence.statements[k] &&
            statementFits(*evidence.statements[k], draw.problem[k], draw.row[k]))
            ++n;
        if (!statementsOnly && evidence.solutions[k] &&
            solutionFits(*evidence.solutions[k], draw.problem[k], draw.row[k]))
            ++n;
    }
    return n;
}

bool sameRows(const Draw& a, const Draw& b)
{
    for (int k = 1; k <= 5; ++k) {
        if (a.problem[k] != b.problem[k] ||
            normaliseRow(a.problem[k], a.row[k]) != normaliseRow(b.problem[k], b.row[k]))
            return false;
    }
    return true;
}

// The draws that fit the attempt best: those of the logged variant number at the logged start
// that agree with the most evidence. When none agrees with all of it, every seed of the start
// time is drawn in full: a draw of another variant number that agrees with all of it means the
// number was changed.
QList<Draw> bestDraws(int variant, SeedWindow window, const Evidence& evidence)
{
    const int items = evidence.items();
    // The seed lies just before the logged time, so the window is searched from its end.
    // Three statement files that a draw of the logged number gives are evidence enough that no
    // other seed gives the same (the chance is below one in a million): the search stops
    // there. With less, the whole window is searched, so that two draws that fit are both seen.
    int statementsPresent = 0;
    for (int k = 1; k <= 5; ++k)
        statementsPresent += int(evidence.statements[k].has_value());
    const QList<Draw> ofVariant = drawsOfVariant(window, variant, [&](const Draw& d) {
        return statementsPresent >= 3 && agreement(d, evidence) == items;
    });
    int best = -1;
    QList<Draw> kept;
    for (const Draw& d : ofVariant) {
        const int n = agreement(d, evidence);
        if (n > best) {
            best = n;
            kept.clear();
        }
        if (n == best)
            kept.append(d);
    }
    if (best == items || items == 0)
        return kept;
    QList<Draw> full;
    for (quint64 seed = window.first; seed <= window.last; ++seed) {
        const Draw d = drawOfSeed(quint32(seed));
        if (d.variant != variant &&
            agreement(d, evidence, true) == items -
                                                [&evidence] {
                                                    int n = 0;
                                                    for (int k = 1; k <= 5; ++k)
                                                        n += int(evidence.solutions[k].has_value());
                                                    return n;
                                                }() &&
            agreement(d, evidence) == items)
            full.append(d);
    }
    if (!full.isEmpty())
        return full;
    // Nothing agrees with everything: a draw that agrees with nothing is no better than none.
    return best > 0 ? kept : QList<Draw>{};
}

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
    // Scored as the exam scores; a slot whose problem cannot be told gets problem 1's marks,
    // the same as every other problem's.
    const int scoredAs = s.problem >= 1 && s.problem <= 10 ? s.problem : 1;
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
        score = scoreAnswer(score, scoredAs, *a.right);
    }
    if (s.correct || s.attempts == 0)
        s.points = score.points();
}

// The slot from the draws that fit: the correct answer is the drawn row's whenever all fitting
// draws agree on it, never the log's solution line.
void takeDraws(AttemptReview& attempt, const QList<Draw>& draws, const Evidence& evidence)
{
    for (int k = 1; k <= 5; ++k) {
        SlotReview& s = attempt.slots[k];
        const Draw& first = draws.first();
        const int p = first.problem[k];
        const RowFacts facts = factsOf(p, first.row[k]);
        const bool agree = std::all_of(draws.begin(), draws.end(), [&](const Draw& d) {
            return d.problem[k] == p && factsOf(p, d.row[k]).answer == facts.answer;
        });
        s.problem = p;
        s.rows.clear();
        for (const Draw& d : draws) {
            const ParamRow normal = normaliseRow(d.problem[k], d.row[k]);
            if (d.problem[k] == p &&
                std::none_of(s.rows.begin(), s.rows.end(),
                             [&](const RowOutcome& r) { return r.row == normal; }))
                s.rows.append(
                    RowOutcome{normal, factsOf(p, d.row[k]).answer, factsOf(p, d.row[k]).solution});
        }
        if (draws.size() == 1 || std::all_of(draws.begin(), draws.end(),
                                             [&](const Draw& d) { return sameRows(d, first); }))
            s.drawnRow = first.row[k];
        if (agree) {
            s.correct = facts.answer;
            s.solution = facts.solution;
        }
        const QString where = QStringLiteral("задача %1").arg(k);
        if (evidence.statements[k] && !statementFits(*evidence.statements[k], p, first.row[k]))
            addFlag(attempt.flags, FlagCode::StatementMismatch, where);
        if (evidence.solutions[k] && !solutionFits(*evidence.solutions[k], p, first.row[k]))
            addFlag(attempt.flags, FlagCode::SolutionMismatch, where);
    }
}

// Without the draw, what the statements alone tell: the rows that give each file's bytes, and
// their answer where they all share one.
void takeStatements(AttemptReview& attempt, const Evidence& evidence)
{
    for (int k = 1; k <= 5; ++k) {
        SlotReview& s = attempt.slots[k];
        if (!evidence.statements[k])
            continue;
        s.problem = evidence.statements[k]->problem;
        s.rows = evidence.statements[k]->rows;
        if (s.rows.isEmpty())
            continue;
        const qint32 first = s.rows.first().answer;
        if (std::all_of(s.rows.begin(), s.rows.end(),
                        [first](const RowOutcome& r) { return r.answer == first; })) {
            s.correct = first;
            s.solution = s.rows.first().solution;
        }
    }
}

// The slots scored on one draw with the given answers, the total where every slot's is known.
void scoreOnDraw(AttemptReview& attempt, const Draw& draw, const RunLog& answers)
{
    for (int k = 1; k <= 5; ++k) {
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
    for (int k = 1; k <= 5; ++k) {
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

} // namespace

bool SlotReview::answeredRight() const
{
    return std::any_of(answers.begin(), answers.end(),
                       [](const GivenAnswer& a) { return a.right.value_or(false); });
}

bool RunReview::hasFlag(FlagCode code) const
{
    return std::any_of(flags.begin(), flags.end(),
                       [code](const Flag& f) { return f.code == code; });
}

AttemptReview reviewAttempt(const QString& fileName, const std::optional<QByteArray>& logBytes,
                            const std::array<std::optional<QByteArray>, 6>& statements,
                            const std::optional<RunInfo>& record)
{
    AttemptReview attempt;
    attempt.fileName = fileName;
    attempt.record = record;
    for (int k = 1; k <= 5; ++k)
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

    Evidence evidence;
    for (int k = 1; k <= 5; ++k) {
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
    const std::optional<int> start = secondsOfDay(attempt.log.start);
    QString recordTrouble = record ? recordDisagreement(*record, attempt.log, start) : QString();
    QList<Draw> draws;
    // A record that agrees with the log names the seed: its draw is taken when it agrees with
    // every statement file and closing solution, and the search over the start second is
    // spared.
    if (record && recordTrouble.isEmpty() && attempt.log.variant && start) {
        const Draw own = drawOfSeed(record->seed);
        if (agreement(own, evidence) == evidence.items())
            draws = {own};
    }
    if (draws.isEmpty() && attempt.log.variant && start) {
        draws = bestDraws(*attempt.log.variant, seedWindow(*start), evidence);
        if (record && recordTrouble.isEmpty() && !draws.isEmpty()) {
            const auto own = std::find_if(draws.begin(), draws.end(), [&record](const Draw& d) {
                return d.seed == record->seed;
            });
            if (own != draws.end())
                draws = {*own};
            else
                recordTrouble =
                    QStringLiteral("зерно %1 даёт не те условия и решения, что найдены (зерно %2)")
                        .arg(record->seed)
                        .arg(draws.first().seed);
        }
    }
    if (!recordTrouble.isEmpty())
        addFlag(attempt.flags, FlagCode::RecordMismatch, recordTrouble);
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
        if (attempt.log.variant && start && evidence.items() > 0)
            addFlag(attempt.flags, FlagCode::VariantMismatch,
                    QStringLiteral("ни один розыгрыш в %1 не даёт этих условий и решений")
                        .arg(attempt.log.start));
        takeStatements(attempt, evidence);
    }
    for (int k = 1; k <= 5; ++k) {
        SlotReview& s = attempt.slots[k];
        const bool answered = std::any_of(attempt.log.answers.begin(), attempt.log.answers.end(),
                                          [k](const LogAnswer& a) { return a.slot == k; });
        // Only the last attempt has statement files: an answered slot there without one lost it.
        const bool hasStatements = std::any_of(statements.begin() + 1, statements.end(),
                                               [](const auto& b) { return b.has_value(); });
        if (hasStatements && answered && !s.statementPresent)
            addFlag(attempt.flags, FlagCode::Mismatch,
                    QStringLiteral("задача %1: нет файла условия").arg(k));
        scoreSlot(s, attempt.log, attempt.flags);
    }
    qint32 total = 0;
    bool known = true;
    for (int k = 1; k <= 5; ++k) {
        if (attempt.slots[k].points)
            total += *attempt.slots[k].points;
        else
            known = false;
    }
    if (known)
        attempt.total = total;
    return attempt;
}

namespace {

// Each attempt's log, the earliest first: log.N.txt from the highest N down, then log.txt.
QList<std::pair<int, QString>> attemptLogNames(const QDir& dir)
{
    QList<std::pair<int, QString>> names;
    QList<FolderEntry> entries;
    if (!listFolder(dir.path(), &entries, nullptr))
        return names;
    // A folder at a log's name is listed too: it is read, fails, and says why.
    for (const FolderEntry& e : std::as_const(entries)) {
        if (!isValidName(e.name))
            continue;
        const QString name = QString::fromUtf8(e.name);
        if (name == testLogName())
            names.append({0, name});
        else if (const std::optional<int> n = earlierLogNumber(name))
            names.append({*n, name});
    }
    std::sort(names.begin(), names.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    return names;
}

// The attempt the choice names among those started on or after the --since day; when every
// one started before it, the last (listed, not graded).
int chooseAttempt(const QList<AttemptReview>& attempts, AttemptChoice choice)
{
    if (attempts.isEmpty())
        return -1;
    int first = 0;
    while (first < attempts.size() && attempts[first].older)
        ++first;
    if (first == attempts.size())
        return int(attempts.size()) - 1;
    switch (choice) {
    case AttemptChoice::First:
        return first;
    case AttemptChoice::Last:
        return int(attempts.size()) - 1;
    case AttemptChoice::Best: {
        int best = first;
        for (int i = first + 1; i < attempts.size(); ++i) {
            if (!attempts[i].older && attempts[i].total &&
                (!attempts[best].total || *attempts[i].total > *attempts[best].total))
                best = i;
        }
        return best;
    }
    }
    return first;
}

} // namespace

RunReview reviewRun(const QString& folder, AttemptChoice choice)
{
    return reviewRun(folder, ReviewOptions{choice, std::nullopt, nullptr});
}

RunReview reviewRun(const QString& folder, const ReviewOptions& options)
{
    const QDir dir(folder);
    RunReview run;
    run.folder = folder;
    run.shownFolder = shownName(folder);
    for (int k = 1; k <= 5; ++k)
        run.slots[k].slot = k;
    if (const std::optional<FileIdentity> lock = fileIdentity(dir.filePath(runLockName())))
        run.readFiles.append(*lock);
    // A run still going is not read at all: its answers, and the correct ones the statements
    // give away, would be shown to whoever asks while the student can still change them.
    if (RunLock::heldByLiveRun(dir.filePath(runLockName()))) {
        run.read = true;
        run.flags.append(Flag{FlagCode::Running, {}});
        return run;
    }

    const QList<std::pair<int, QString>> names = attemptLogNames(dir);
    const bool hasLog = !names.isEmpty() && names.last().first == 0;
    // A file at one of the run's names that is there and cannot be read (a pipe, a device, a
    // folder, no permission) is told with its reason; a missing one is no trouble.
    QList<Flag> fileTroubles;
    const auto troubleAt = [&dir, &fileTroubles](const QString& name, const QString& reason) {
        const QFileInfo info(dir.filePath(name));
        if (!reason.isEmpty() && (info.exists() || info.isSymLink()))
            addFlag(fileTroubles, FlagCode::FileTrouble, name + QStringLiteral(": ") + reason);
    };
    for (const auto& [n, name] : names) {
        QString reason;
        const QString path = dir.filePath(name);
        const std::optional<QByteArray> bytes =
            readStart(path, kMaxLogBytes + 1, run.readFiles, &reason);
        // The start's record beside its log, when there is one (a record that cannot be read
        // leaves the usual 40 minutes and the draw found from the start time alone).
        const QString recordName = n == 0 ? runRecordFileName() : earlierRunRecordFileName(n);
        QString recordError;
        const std::optional<RunInfo> info =
            readRunRecordFile(dir.filePath(recordName), &recordError);
        if (info) {
            if (const std::optional<FileIdentity> id = fileIdentity(dir.filePath(recordName)))
                run.readFiles.append(*id);
        } else {
            troubleAt(recordName,
                      recordError.isEmpty() ? QStringLiteral("запись повреждена") : recordError);
        }
        // Each start's own statement files: the last start's textK.rtf, an earlier start's
        // moved aside with its log as textK.N.rtf. A folder of an exam that moved none keeps
        // them for the last start alone.
        std::array<std::optional<QByteArray>, 6> statements;
        for (int k = 1; k <= 5; ++k) {
            const QString statementName =
                n == 0 ? statementFileName(k) : earlierStatementFileName(k, n);
            QString statementError;
            statements[k] = readStart(dir.filePath(statementName), kMaxStatementBytes + 1,
                                      run.readFiles, &statementError);
            if (!statements[k])
                troubleAt(statementName, statementError);
        }
        AttemptReview attempt = reviewAttempt(name, bytes, statements, info);
        if (!bytes)
            attempt.flags.first().detail = name + QStringLiteral(": ") + reason;
        attempt.modified = modificationTime(path);
        if (options.witness && attempt.read) {
            if (const WitnessedRun* w =
                    witnessOfAttempt(*options.witness, attempt.log, attempt.record))
                checkAgainstWitness(attempt, *w);
            else if (!attempt.log.answers.isEmpty()) {
                addFlag(attempt.flags, FlagCode::NoWitness, name);
                attempt.total.reset();
            }
        }
        if (options.since) {
            const QDate day = attempt.record ? attempt.record->started.date()
                              : attempt.modified
                                  ? QDateTime::fromSecsSinceEpoch(*attempt.modified).date()
                                  : QDate();
            attempt.older = day.isValid() && day < *options.since;
        }
        run.attempts.append(attempt);
        if (n > 0)
            run.earlier.prepend(EarlierLog{name, attempt.log});
    }
    for (const Flag& f : std::as_const(fileTroubles))
        addFlag(run.flags, f.code, f.detail);

    if (!hasLog) {
        run.flags.append(
            Flag{FlagCode::NoLog,
                 names.isEmpty() ? QStringLiteral("журналов нет")
                                 : QStringLiteral("только прежние: %1").arg(names.first().second)});
    }
    run.counted = chooseAttempt(run.attempts, options.choice);
    QStringList older;
    for (const AttemptReview& a : std::as_const(run.attempts)) {
        if (a.older)
            older << a.fileName;
    }
    if (!older.isEmpty())
        addFlag(run.flags, FlagCode::Older,
                QStringLiteral("до %1: %2")
                    .arg(options.since->toString(QStringLiteral("dd.MM.yyyy")),
                         older.join(QStringLiteral(", "))));
    if (run.counted >= 0) {
        const AttemptReview& a = run.attempts[run.counted];
        run.read = a.read;
        run.log = a.log;
        run.slots = a.slots;
        run.total = hasLog && a.scored && !a.older ? a.total : std::nullopt;
        run.drawRecovered = a.drawFound;
        run.modified = a.modified;
        run.record = a.record;
        for (const Flag& f : a.flags)
            addFlag(run.flags, f.code, f.detail);
    }
    if (run.attempts.size() > 1) {
        addFlag(run.flags, FlagCode::Restarted,
                QStringLiteral("запусков %1, засчитан %2")
                    .arg(run.attempts.size())
                    .arg(run.attempts[run.counted].fileName));
    }
    return run;
}

namespace {

// The folder holds what a run leaves: a log, an earlier log or a statement file.
bool holdsRunFiles(const QList<FolderEntry>& entries)
{
    return std::any_of(entries.begin(), entries.end(), [](const FolderEntry& e) {
        const QString name = QString::fromUtf8(e.name);
        // Anything at the log's name marks a run, a folder too: it is told as unreadable,
        // never taken for a student's folder without a log.
        if (name == testLogName())
            return true;
        if (e.folder)
            return false;
        if (earlierLogNumber(name) || name == runRecordFileName())
            return true;
        for (int k = 1; k <= 5; ++k) {
            if (name == statementFileName(k))
                return true;
        }
        return false;
    });
}

// Names in the order people read them: runs of digits by their value (s1, s2, s10), the rest
// letter by letter, case aside. QCollator's numeric mode needs ICU's collation of the locale,
// which the C locale of a server does not give.
bool naturalLess(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ie = i;
            qsizetype je = j;
            while (ie < a.size() && a[ie].isDigit())
                ++ie;
            while (je < b.size() && b[je].isDigit())
                ++je;
            // Leading zeros aside, the longer run is the larger number.
            QStringView da = QStringView(a).sliced(i, ie - i);
            QStringView db = QStringView(b).sliced(j, je - j);
            while (da.size() > 1 && da.front() == u'0')
                da = da.sliced(1);
            while (db.size() > 1 && db.front() == u'0')
                db = db.sliced(1);
            if (da.size() != db.size())
                return da.size() < db.size();
            if (const int c = da.compare(db); c != 0)
                return c < 0;
            i = ie;
            j = je;
            continue;
        }
        const QChar ca = a[i].toCaseFolded();
        const QChar cb = b[j].toCaseFolded();
        if (ca != cb)
            return ca < cb;
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j))
        return a.size() - i < b.size() - j;
    return a < b;
}

struct Walk
{
    QString root;
    QList<RunFolder> found;
    QSet<QPair<quint64, quint64>> seen;
};

// Looks for run folders below folder; true when it found any (or listed one it could not read).
bool walk(Walk& w, const QString& folder, const QString& relative, int depth)
{
    QList<FolderEntry> entries;
    QString reason;
    if (!listFolder(folder, &entries, &reason)) {
        w.found.append(RunFolder{folder, shownName(folder), relative, w.root,
                                 RunFolder::Trouble::Unreadable, reason});
        return true;
    }
    if (holdsRunFiles(entries)) {
        w.found.append(
            RunFolder{folder, shownName(folder), relative, w.root, RunFolder::Trouble::None, {}});
        return true;
    }
    if (depth >= kMaxDepth)
        return false;
    bool any = false;
    for (const FolderEntry& e : std::as_const(entries)) {
        // Hidden folders (caches, settings) hold no runs.
        if (!e.folder || e.name.startsWith('.'))
            continue;
        const QString childRelative = relative.isEmpty() ? QString() : relative + u'/';
        if (!isValidName(e.name)) {
            w.found.append(RunFolder{QString(), shownName(folder) + u'/' + shownName(e.name),
                                     childRelative + shownName(e.name), w.root,
                                     RunFolder::Trouble::BadName,
                                     QStringLiteral("имя папки не в UTF-8")});
            any = true;
            continue;
        }
        const QString child = QDir(folder).filePath(QString::fromUtf8(e.name));
        // A linked folder is named as a link with its target's name: the run it leads to is
        // the target's, whose own name may be another student's.
        QString name = QString::fromUtf8(e.name);
        if (const QFileInfo info(child); info.isSymLink())
            name += QStringLiteral(" (ссылка на %1)")
                        .arg(shownName(QFileInfo(info.symLinkTarget()).fileName()));
        // A folder reached twice (a link to it, the same PATH given twice) is one run.
        if (const std::optional<FileIdentity> id = fileIdentity(child)) {
            const QPair<quint64, quint64> key{id->device, id->inode};
            if (w.seen.contains(key))
                continue;
            w.seen.insert(key);
        }
        const qsizetype before = w.found.size();
        const bool inside = walk(w, child, childRelative + name, depth + 1);
        any = inside || any;
        // A student's folder of the class folder itself with no run anywhere inside: listed,
        // so an absent log is seen, never a silent gap.
        if (!inside && depth == 0) {
            w.found.insert(before, RunFolder{child,
                                             shownName(child),
                                             childRelative + name,
                                             w.root,
                                             RunFolder::Trouble::None,
                                             {}});
            any = true;
        }
    }
    return any;
}

} // namespace

QList<RunFolder> runFolders(const QString& path)
{
    Walk w;
    w.root = path;
    if (const std::optional<FileIdentity> id = fileIdentity(path))
        w.seen.insert({id->device, id->inode});
    walk(w, QDir(path).path(), QString(), 0);
    QList<RunFolder>& runs = w.found;
    // The folder itself is the run: it is named by its own name.
    for (RunFolder& r : runs) {
        if (r.name.isEmpty())
            r.name = QFileInfo(QDir(path).absolutePath()).fileName();
    }
    // A trailing folder name that every run below a subfolder shares ("mechanics-test" of
    // /home/<account>/mechanics-test) tells no run apart. Folders listed without a run (an
    // account that never sat the exam) do not keep it.
    const auto nested = [](const RunFolder& r) { return r.name.contains(u'/'); };
    if (std::count_if(runs.begin(), runs.end(), nested) > 1) {
        const auto first = std::find_if(runs.begin(), runs.end(), nested);
        const QString last = first->name.section(u'/', -1);
        const bool shared = std::all_of(runs.begin(), runs.end(), [&](const RunFolder& r) {
            return !nested(r) || r.name.section(u'/', -1) == last;
        });
        if (shared) {
            for (RunFolder& r : runs) {
                if (nested(r))
                    r.name = r.name.section(u'/', 0, -2);
            }
        }
    }
    std::stable_sort(runs.begin(), runs.end(), [](const RunFolder& a, const RunFolder& b) {
        return naturalLess(a.name, b.name);
    });
    return runs;
}

QList<RunFolder> runFolders(const QStringList& paths)
{
    QList<RunFolder> all;
    QSet<QPair<quint64, quint64>> seen;
    for (const QString& path : paths) {
        for (RunFolder& r : runFolders(path)) {
            if (!r.path.isEmpty()) {
                if (const std::optional<FileIdentity> id = fileIdentity(r.path)) {
                    const QPair<quint64, quint64> key{id->device, id->inode};
                    if (seen.contains(key))
                        continue;
                    seen.insert(key);
                }
            }
            all.append(r);
        }
    }
    return all;
}

RunReview reviewFolder(const RunFolder& folder, AttemptChoice choice)
{
    return reviewFolder(folder, ReviewOptions{choice, std::nullopt, nullptr});
}

RunReview reviewFolder(const RunFolder& folder, const ReviewOptions& options)
{
    RunReview run;
    if (folder.trouble == RunFolder::Trouble::None) {
        run = reviewRun(folder.path, options);
    } else {
        run.folder = folder.path;
        for (int k = 1; k <= 5; ++k)
            run.slots[k].slot = k;
        if (folder.trouble == RunFolder::Trouble::BadName)
            run.flags.append(Flag{FlagCode::BadName, {}});
        else
            run.flags.append(Flag{FlagCode::Unreadable,
                                  QStringLiteral("папка не читается: %1").arg(folder.reason)});
    }
    run.shownFolder = folder.shown;
    run.name = folder.name;
    run.group = folder.group;
    return run;
}

void flagCopies(QList<RunReview>& runs)
{
    QHash<QByteArray, QList<int>> byLog;
    QHash<QString, QList<int>> byStart;
    for (int i = 0; i < runs.size(); ++i) {
        const RunReview& r = runs[i];
        if (r.counted < 0 || !r.read)
            continue;
        const AttemptReview& a = r.attempts[r.counted];
        // A run graded from the journal alone has no log bytes to compare.
        if (!a.digest.isEmpty())
            byLog[a.digest].append(i);
        // Two students may start in the same second and draw the same number (one pair in
        // about ninety): the seeds found tell them apart, so only one seed, or a draw not
        // found, makes the same variant and start a copy.
        if (a.log.variant && !a.log.start.isEmpty())
            byStart[QString::number(*a.log.variant) + u' ' + a.log.start + u' ' +
                    (a.drawFound ? QString::number(a.seed) : QStringLiteral("?"))]
                .append(i);
    }
    const auto mark = [&runs](const QList<int>& same, const QString& what) {
        if (same.size() < 2)
            return;
        for (int i : same) {
            QStringList others;
            for (int j : same) {
                if (j != i)
                    others << runs[j].name;
            }
            addFlag(runs[i].flags, FlagCode::Copy, what + others.join(QStringLiteral(", ")));
        }
    };
    for (const QList<int>& same : std::as_const(byLog))
        mark(same, QStringLiteral("тот же журнал, что в "));
    for (const QList<int>& same : std::as_const(byStart))
        mark(same, QStringLiteral("тот же вариант и время начала, что в "));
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
    scoreOnDraw(attempt, drawOfSeed(witness.seed), witnessed);
    attempt.scored = true;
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
    record.minutes = witness.minutes;
    record.account = witness.account;
    record.fullName = witness.fullName;
    record.host = witness.hostname;
    attempt.record = record;
    for (int k = 1; k <= 5; ++k)
        attempt.slots[k].slot = k;
    scoreOnDraw(attempt, drawOfSeed(witness.seed), attempt.log);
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

std::optional<double> correlation(const QList<std::pair<double, double>>& pairs)
{
    const qsizetype n = pairs.size();
    if (n < kMinRunsForDiscrimination)
        return std::nullopt;
    double mx = 0, my = 0;
    for (const auto& [x, y] : pairs) {
        mx += x;
        my += y;
    }
    mx /= n;
    my /= n;
    double sxy = 0, sxx = 0, syy = 0;
    for (const auto& [x, y] : pairs) {
        sxy += (x - mx) * (y - my);
        sxx += (x - mx) * (x - mx);
        syy += (y - my) * (y - my);
    }
    if (sxx <= 0 || syy <= 0)
        return std::nullopt;
    return sxy / std::sqrt(sxx * syy);
}

ClassStats classStats(const QList<RunReview>& runs)
{
    ClassStats stats;
    stats.runs = static_cast<int>(runs.size());
    QList<qint32> totals;
    for (const RunReview& run : runs) {
        if (run.total)
            totals.append(*run.total);
    }
    std::sort(totals.begin(), totals.end());
    stats.scored = static_cast<int>(totals.size());
    if (!totals.isEmpty()) {
        double sum = 0;
        for (qint32 t : totals)
            sum += t;
        stats.mean = sum / totals.size();
        const qsizetype mid = totals.size() / 2;
        stats.median = totals.size() % 2 ? totals[mid] : (totals[mid - 1] + totals[mid]) / 2.0;
        stats.lowest = totals.first();
        stats.highest = totals.last();
    }

    for (int p = 1; p <= 10; ++p) {
        ProblemStats& ps = stats.problems[p];
        ps.problem = p;
        const int k = slotOfProblem(p);
        int right = 0;
        int attempts = 0;
        int pointsRuns = 0;
        double points = 0;
        QList<std::pair<double, double>> pairs;
        for (const RunReview& run : runs) {
            const SlotReview& s = run.slots[k];
            // The runs that opened it: an unopened slot's problem is known only where the
            // variant was drawn again, so counting those would weigh runs unevenly.
            if (s.problem != p || (!s.statementPresent && s.answers.isEmpty()))
                continue;
            ++ps.runs;
            attempts += s.attempts;
            right += s.answeredRight() ? 1 : 0;
            if (s.points) {
                ++pointsRuns;
                points += *s.points;
            }
            // Its points against the total of the other four slots.
            if (s.points && run.total)
                pairs.append({double(*s.points), double(*run.total - *s.points)});
        }
        if (ps.runs > 0) {
            ps.rightShare = double(right) / ps.runs;
            ps.meanAttempts = double(attempts) / ps.runs;
        }
        if (pointsRuns > 0)
            ps.meanPoints = points / pointsRuns;
        ps.discrimination = correlation(pairs);
    }
    return stats;
}

} // namespace mech::review
