#include "review.h"

#include "platform/strtoint.h"
#include "state/teststate.h"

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
        if (solution.startsWith(QString::fromUtf16(p.text)) && SlotOfProblem(p.problem) == slot)
            return p.problem;
    }
    return 0;
}

std::optional<QByteArray> readStart(const QString& path, qsizetype limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(limit);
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
    const bool hasSolution = closing && *closing != QStringLiteral("-");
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

    // Scoring as the exam does it: a right answer sets the full marks, each wrong one costs 1.
    qint32 score = 0;
    qint32 penalty = 0;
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
        if (*a.right)
            score = FullMarks[s.problem >= 1 && s.problem <= 10 ? s.problem : 1];
        else
            --penalty;
    }
    if (s.correct || s.attempts == 0)
        s.points = score + penalty;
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
        scoreSlot(s, run.log, run.flags);
    }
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
    const std::optional<QByteArray> logBytes =
        readStart(dir.filePath(QStringLiteral("log.txt")), kMaxLogBytes + 1);
    std::array<std::optional<QByteArray>, 6> statements;
    for (int k = 1; k <= 5; ++k) {
        statements[k] =
            readStart(dir.filePath(QStringLiteral("text%1.rtf").arg(k)), kMaxStatementBytes + 1);
    }
    RunReview run = reviewRunData(folder, logBytes.value_or(QByteArray()), statements);
    if (!logBytes) {
        run.read = false;
        run.flags.prepend(Flag{FlagCode::Unreadable, {}});
    }

    // Earlier starts, newest first: log.1.txt, log.2.txt, ...
    static const QRegularExpression earlierName(QStringLiteral("^log\\.(\\d{1,6})\\.txt$"));
    QList<std::pair<int, QString>> names;
    for (const QString& name : dir.entryList({QStringLiteral("log.*.txt")}, QDir::Files)) {
        const QRegularExpressionMatch m = earlierName.match(name);
        if (m.hasMatch())
            names.append({m.captured(1).toInt(), name});
    }
    std::sort(names.begin(), names.end());
    for (const auto& [n, name] : names) {
        const std::optional<QByteArray> bytes = readStart(dir.filePath(name), kMaxLogBytes + 1);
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
    return run;
}

QStringList runFolders(const QString& path)
{
    const QDir dir(path);
    if (!dir.exists())
        return {};
    if (dir.exists(QStringLiteral("log.txt")))
        return {dir.path()};
    QStringList runs;
    const QStringList subs =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::LocaleAware);
    for (const QString& sub : subs) {
        if (QFile::exists(dir.filePath(sub + QStringLiteral("/log.txt"))))
            runs.append(dir.filePath(sub));
    }
    return runs;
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
        const int k = SlotOfProblem(p);
        int right = 0;
        int attempts = 0;
        int pointsRuns = 0;
        double points = 0;
        QList<std::pair<double, double>> pairs;
        for (const RunReview& run : runs) {
            const SlotReview& s = run.slots[k];
            if (s.problem != p)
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
