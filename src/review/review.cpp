// SPDX-License-Identifier: GPL-3.0-or-later
#include "review.h"

#include "platform/inputfiles.h"
#include "platform/regularfile.h"
#include "platform/runfiles.h"
#include "platform/runlock.h"
#include "platform/strtoint.h"
#include "problems/evaluation.h"
#include "problems/registry.h"
#include "problems/variant.h"
#include "state/logformat.h"
#include "state/runrecord.h"
#include "state/scoring.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace mech::review {

namespace {

constexpr qsizetype kMaxStatementBytes = 64 * 1024;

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

// The answer a solution text ends with: " S = 12", "\r I= 1+(2)+(3)= 6", " T=4+8=12".
std::optional<qint32> answerOfSolution(const QString& solution)
{
    static const QRegularExpression lastNumber(QStringLiteral("(-?\\d{1,10})\\s*$"));
    const QRegularExpressionMatch m = lastNumber.match(solution);
    if (!m.hasMatch())
        return std::nullopt;
    return textToInt(m.captured(1));
}

// The problem whose solution text this is, when the slot tells it apart by the text alone
// (slot 5's two truss problems both write " S = ").
int problemOfSolution(int slot, const QString& solution)
{
    struct Prefix
    {
        int problem;
        const char16_t* text;
    };
    static const Prefix prefixes[] = {
        {1, u"\r I= "}, {2, u" M= "}, {3, u" omega= "}, {4, u" a = "},
        {5, u" v = "},  {9, u"V = "}, {7, u" Q = "},    {10, u" T="},
    };
    for (const Prefix& p : prefixes) {
        if (solution.startsWith(QString::fromUtf16(p.text)) && slotOfProblem(p.problem) == slot)
            return p.problem;
    }
    return 0;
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

// The time of day a log writes ("9:05:07", "09:05:07 PM") in seconds since midnight.
std::optional<int> secondsOfDay(const QString& time)
{
    static const QRegularExpression re(QStringLiteral("(\\d{1,2}):(\\d{2}):(\\d{2})"));
    const QRegularExpressionMatch m = re.match(time);
    if (!m.hasMatch())
        return std::nullopt;
    int h = m.captured(1).toInt();
    const bool pm = time.contains(QStringLiteral("PM"), Qt::CaseInsensitive);
    const bool am = time.contains(QStringLiteral("AM"), Qt::CaseInsensitive);
    if (pm && h < 12)
        h += 12;
    if (am && h == 12)
        h = 0;
    const int seconds = h * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt();
    return seconds < 24 * 3600 ? std::optional<int>(seconds) : std::nullopt;
}

// True when a slot was answered, its statement leaves several rows with different answers and
// no closing solution tells which.
bool needsTheDraw(const RunReview& run)
{
    for (int k = 1; k <= 5; ++k) {
        const SlotReview& s = run.slots[k];
        const std::optional<QString>& closing = run.log.solutions[k];
        if (s.rows.size() < 2 || (closing && !isUnanswered(*closing)))
            continue;
        const bool answered = std::any_of(run.log.answers.begin(), run.log.answers.end(),
                                          [k](const LogAnswer& a) { return a.slot == k; });
        const qint32 first = s.rows.first().answer;
        const bool differ = std::any_of(s.rows.begin(), s.rows.end(),
                                        [first](const RowOutcome& r) { return r.answer != first; });
        if (answered && differ)
            return true;
    }
    return false;
}

// The exam seeds its generator with the milliseconds since midnight just before it writes the
// start time into the log, so the seed lies within the second before the end of that second.
// Drawing the variant again from each seed there and keeping the draws that give the log's
// variant number and the rows the statements allow finds the very rows of the run, where the
// statements alone leave several. Nothing changes unless every such draw agrees.
void recoverTheDraw(RunReview& run)
{
    const std::optional<int> start = secondsOfDay(run.log.start);
    if (!run.log.variant || !start)
        return;
    const qint64 last = qint64(*start) * 1000 + 999;
    const qint64 first = std::max<qint64>(0, qint64(*start) * 1000 - 1000);

    // Each draw goes into a record of the review's own.
    RunRecord record;
    std::optional<std::array<std::pair<int, ParamRow>, 6>> found;
    bool agree = true;
    for (qint64 seed = first; seed <= last && agree; ++seed) {
        SeededRandom random(static_cast<quint32>(seed));
        drawVariant(record, random);
        if (record.variantNumber != *run.log.variant)
            continue;
        std::array<std::pair<int, ParamRow>, 6> drawn{};
        bool fits = true;
        for (int k = 1; k <= 5 && fits; ++k) {
            const SlotReview& s = run.slots[k];
            const int p = record.slotProblem[k];
            drawn[k] = {p, normaliseRow(p, record.variantParams[p])};
            if (s.problem != 0 && s.problem != p)
                fits = false;
            else if (s.statementPresent &&
                     std::none_of(s.rows.begin(), s.rows.end(),
                                  [&](const RowOutcome& r) { return r.row == drawn[k].second; }))
                fits = false;
        }
        if (!fits)
            continue;
        if (found && *found != drawn)
            agree = false;
        found = drawn;
    }
    if (!found || !agree)
        return;
    for (int k = 1; k <= 5; ++k) {
        SlotReview& s = run.slots[k];
        const auto& [p, row] = (*found)[k];
        s.problem = p;
        QList<RowOutcome> kept;
        for (const RowOutcome& r : s.rows) {
            if (r.row == row)
                kept.append(r);
        }
        if (!s.statementPresent) {
            // A slot never opened: what its window would have shown.
            ProblemEvaluator evaluator(p);
            evaluator.evaluate(row);
            kept.append(RowOutcome{row, evaluator.answer(), evaluator.solution()});
        }
        s.rows = kept;
    }
    run.drawRecovered = true;
}

void scoreSlot(SlotReview& s, const RunLog& log, QList<Flag>& flags)
{
    const int k = s.slot;
    const QString where = QStringLiteral("задача %1").arg(k);
    for (const LogAnswer& line : log.answers) {
        if (line.slot == k)
            s.answers.append(GivenAnswer{line, std::nullopt, std::nullopt});
    }

    // The correct answer: the closing solution when there is one, else the one answer all
    // identified rows share.
    const std::optional<QString>& closing = log.solutions[k];
    const bool hasSolution = closing && !isUnanswered(*closing);
    if (closing && !hasSolution && !s.answers.isEmpty())
        addFlag(flags, FlagCode::Mismatch, where + QStringLiteral(": ответы есть, решения нет"));
    if (hasSolution && s.answers.isEmpty())
        addFlag(flags, FlagCode::Mismatch, where + QStringLiteral(": решение без ответов"));
    if (!s.statementPresent && !s.answers.isEmpty())
        addFlag(flags, FlagCode::Mismatch, where + QStringLiteral(": нет файла условия"));

    if (hasSolution) {
        QList<RowOutcome> matching;
        for (const RowOutcome& r : s.rows) {
            if (r.solution == *closing)
                matching.append(r);
        }
        if (!matching.isEmpty()) {
            s.rows = matching;
            s.correct = matching.first().answer;
            s.solution = *closing;
        } else {
            if (!s.rows.isEmpty()) {
                addFlag(flags, FlagCode::Mismatch,
                        where + QStringLiteral(": решение в журнале не даёт ни одна строка "
                                               "параметров условия"));
            }
            s.correct = answerOfSolution(*closing);
            s.solution = *closing;
        }
        if (s.problem == 0)
            s.problem = problemOfSolution(k, *closing);
    } else if (!s.rows.isEmpty()) {
        const qint32 first = s.rows.first().answer;
        const bool shared = std::all_of(s.rows.begin(), s.rows.end(),
                                        [first](const RowOutcome& r) { return r.answer == first; });
        if (shared) {
            s.correct = first;
            s.solution = s.rows.first().solution;
        }
    }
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

} // namespace

bool SlotReview::answeredRight() const
{
    return std::any_of(answers.begin(), answers.end(),
                       [](const GivenAnswer& a) { return a.right.value_or(false); });
}

RunReview reviewRunData(const QString& folder, QByteArrayView logBytes,
                        const std::array<std::optional<QByteArray>, 6>& statements)
{
    RunReview run;
    run.folder = folder;
    run.read = true;
    run.log = parseRunLog(logBytes);
    run.flags = run.log.flags;
    for (int k = 1; k <= 5; ++k) {
        SlotReview& s = run.slots[k];
        s.slot = k;
        if (statements[k]) {
            s.statementPresent = true;
            const SlotIdentity identity = statements[k]->size() > kMaxStatementBytes
                                              ? SlotIdentity{}
                                              : identifyStatement(k, *statements[k]);
            s.problem = identity.problem;
            s.rows = identity.rows;
            if (identity.problem == 0)
                addFlag(run.flags, FlagCode::UnknownStatement, QStringLiteral("задача %1").arg(k));
        }
    }
    if (needsTheDraw(run))
        recoverTheDraw(run);
    for (int k = 1; k <= 5; ++k)
        scoreSlot(run.slots[k], run.log, run.flags);
    qint32 total = 0;
    bool known = true;
    for (int k = 1; k <= 5; ++k) {
        if (run.slots[k].points)
            total += *run.slots[k].points;
        else
            known = false;
    }
    if (known)
        run.total = total;
    return run;
}

RunReview reviewRun(const QString& folder)
{
    const QDir dir(folder);
    QList<FileIdentity> reads;
    if (const std::optional<FileIdentity> lock = fileIdentity(dir.filePath(runLockName())))
        reads.append(*lock);
    // A run still going is not read at all: its answers, and the correct ones the statements
    // give away, would be shown to whoever asks while the student can still change them.
    if (RunLock::heldByLiveRun(dir.filePath(runLockName()))) {
        RunReview run;
        run.folder = folder;
        run.read = true;
        for (int k = 1; k <= 5; ++k)
            run.slots[k].slot = k;
        run.flags.append(Flag{FlagCode::Running, {}});
        run.shownFolder = shownName(folder);
        run.readFiles = reads;
        return run;
    }
    QString logReason;
    const std::optional<QByteArray> logBytes =
        readStart(dir.filePath(testLogName()), kMaxLogBytes + 1, reads, &logReason);
    std::array<std::optional<QByteArray>, 6> statements;
    for (int k = 1; k <= 5; ++k) {
        statements[k] =
            readStart(dir.filePath(statementFileName(k)), kMaxStatementBytes + 1, reads);
    }
    RunReview run = reviewRunData(folder, logBytes.value_or(QByteArray()), statements);
    run.shownFolder = shownName(folder);
    if (!logBytes) {
        run.read = false;
        run.flags.prepend(
            Flag{FlagCode::Unreadable, testLogName() + QStringLiteral(": ") + logReason});
    }

    // Earlier starts, newest first: log.1.txt, log.2.txt, ...
    QList<std::pair<int, QString>> names;
    for (const QString& name : dir.entryList(QDir::Files)) {
        if (const std::optional<int> n = earlierLogNumber(name))
            names.append({*n, name});
    }
    std::sort(names.begin(), names.end());
    for (const auto& [n, name] : names) {
        const std::optional<QByteArray> bytes =
            readStart(dir.filePath(name), kMaxLogBytes + 1, reads);
        run.earlier.append(EarlierLog{name, parseRunLog(bytes.value_or(QByteArray()))});
    }
    if (!run.earlier.isEmpty()) {
        addFlag(run.flags, FlagCode::Restarted,
                QStringLiteral("%1 раз(а): %2")
                    .arg(run.earlier.size())
                    .arg(names.size() == 1
                             ? names.first().second
                             : names.first().second + QStringLiteral(" … ") + names.last().second));
    }
    run.readFiles = reads;
    return run;
}

QList<RunFolder> runFolders(const QString& path)
{
    const QDir dir(path);
    if (!dir.exists())
        return {};
    const auto found = [](const QString& folder, const QString& shown) {
        return RunFolder{folder, shown, RunFolder::Trouble::None, {}};
    };
    if (entryKind(dir.filePath(testLogName())) != EntryKind::Missing)
        return {found(dir.path(), shownName(dir.path()))};
    QList<FolderEntry> entries;
    QString reason;
    if (!listFolder(path, &entries, &reason))
        return {
            RunFolder{dir.path(), shownName(dir.path()), RunFolder::Trouble::Unreadable, reason}};
    QList<RunFolder> runs;
    for (const FolderEntry& e : std::as_const(entries)) {
        if (!e.folder)
            continue;
        if (!isValidName(e.name)) {
            const QString shown = shownName(dir.path()) + u'/' + shownName(e.name);
            runs.append(RunFolder{QString(), shown, RunFolder::Trouble::BadName,
                                  QStringLiteral("имя папки не в UTF-8")});
            continue;
        }
        const QString sub = dir.filePath(QString::fromUtf8(e.name));
        QList<FolderEntry> inside;
        if (!listFolder(sub, &inside, &reason)) {
            runs.append(RunFolder{sub, shownName(sub), RunFolder::Trouble::Unreadable, reason});
            continue;
        }
        if (entryKind(QDir(sub).filePath(testLogName())) != EntryKind::Missing)
            runs.append(found(sub, shownName(sub)));
    }
    QCollator order;
    order.setNumericMode(true);
    std::stable_sort(runs.begin(), runs.end(), [&order](const RunFolder& a, const RunFolder& b) {
        return order.compare(a.shown, b.shown) < 0;
    });
    return runs;
}

RunReview reviewFolder(const RunFolder& folder)
{
    if (folder.trouble == RunFolder::Trouble::None)
        return reviewRun(folder.path);
    RunReview run;
    run.folder = folder.path;
    run.shownFolder = folder.shown;
    for (int k = 1; k <= 5; ++k)
        run.slots[k].slot = k;
    if (folder.trouble == RunFolder::Trouble::BadName)
        run.flags.append(Flag{FlagCode::BadName, {}});
    else
        run.flags.append(
            Flag{FlagCode::Unreadable, QStringLiteral("папка не читается: %1").arg(folder.reason)});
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
