// SPDX-License-Identifier: GPL-3.0-or-later
#include "gradebook.h"

#include "problems/registry.h"
#include "review/redraw.h"
#include "state/countdown.h"
#include "state/scoring.h"
#include "state/witnessformat.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace mech::review {

// Turns reviewed runs into what the reports print beside the points: marks, timing, folder groups,
// row names and copy notes. Thresholds travel from text through parseMarkScale into a MarkScale,
// which markOf applies to one total and markCounts to a whole class. The functions keep no state
// between calls and leave the runs unchanged. Results of runGroups and shownRunNames refer to runs
// by position, so they hold only for the same list in the same order. The copy notes come from
// Copy flags already on the runs, so flagCopies has to run first.
int maxTotal()
{
    // Every problem gives the same full marks, whichever alternative a slot shows.
    return kSlotCount * kFullMarks;
}

// On success *error is left untouched, so callers test the returned optional and not the text.
std::optional<MarkScale> parseMarkScale(const QString& text, QString* error)
{
    const auto refuse = [error](const QString& why) -> std::optional<MarkScale> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QStringList parts = text.split(u',');
    if (parts.size() != 3)
        return refuse(QStringLiteral("нужны три порога через запятую — для 5, 4 и 3, например "
                                     "22,17,12 или 85%,70%,50%"));
    // The decimal sign is a point because the comma already separates the thresholds. No sign is
    // accepted, so a threshold cannot be negative.
    static const QRegularExpression number(QStringLiteral("^(\\d{1,3}(?:[.]\\d{1,2})?)(%?)$"));
    MarkScale scale;
    const int most = maxTotal();
    for (int i = 0; i < 3; ++i) {
        const QString part = parts[i].trimmed();
        const QRegularExpressionMatch m = number.match(part);
        if (!m.hasMatch())
            return refuse(
                QStringLiteral("порог «%1» — не число баллов и не доля в процентах").arg(part));
        const double value = m.captured(1).toDouble();
        const bool share = !m.captured(2).isEmpty();
        if ((share && value > 100) || (!share && value > most))
            return refuse(
                QStringLiteral("порог «%1» выше наибольшей суммы (%2 баллов)").arg(part).arg(most));
        // Shares are stored unrounded: with a maximum of 25, 70% becomes 17.5, which 17 points
        // miss and 18 reach.
        scale.least[size_t(i)] = share ? value * most / 100.0 : value;
    }
    // Compared after conversion to points, so mixed forms are ordered correctly. Equal neighbours
    // pass: with 20,20,12 nobody gets a 4, since markOf tries the threshold for 5 first.
    if (scale.least[0] < scale.least[1] || scale.least[1] < scale.least[2])
        return refuse(QStringLiteral("пороги идут от 5 к 3 и не растут: «%1»").arg(text));
    return scale;
}

int markOf(qint32 total, const MarkScale& scale)
{
    // A share of the maximum may fall between whole points: 85% of 25 is 21.25, so 21 is
    // below it. The slack only absorbs the rounding of the product.
    constexpr double slack = 1e-9;
    // Highest threshold first, and the first one reached decides. On 22,17,12 a total of 17 misses
    // 22, meets 17 at i = 1 and gives 5 - 1 = 4; a total of 11 meets none and gets 2.
    for (int i = 0; i < 3; ++i) {
        if (total + slack >= scale.least[size_t(i)])
            return 5 - i;
    }
    return 2;
}

std::optional<int> markOf(const RunReview& run, const MarkScale& scale)
{
    if (!run.total)
        return std::nullopt;
    return markOf(*run.total, scale);
}

std::array<int, 6> markCounts(const QList<RunReview>& runs, const MarkScale& scale)
{
    std::array<int, 6> counts{};
    // markOf yields 2 to 5, which leaves index 0 free for runs without a total; index 1 stays
    // zero.
    for (const RunReview& run : runs)
        ++counts[size_t(markOf(run, scale).value_or(0))];
    return counts;
}

QString endingCode(Ending ending)
{
    switch (ending) {
    case Ending::Unknown:
        return {};
    case Ending::Early:
        return QStringLiteral("early");
    case Ending::TimeUp:
        return QStringLiteral("time-up");
    case Ending::Closed:
        return QStringLiteral("closed");
    case Ending::Cut:
        return QStringLiteral("cut");
    }
    return {};
}

QString endingWords(Ending ending)
{
    switch (ending) {
    case Ending::Unknown:
        return {};
    case Ending::Early:
        return QStringLiteral("закончен досрочно");
    case Ending::TimeUp:
        return QStringLiteral("время вышло");
    case Ending::Closed:
        return QStringLiteral("окно закрыто до срока");
    case Ending::Cut:
        return QStringLiteral("оборван");
    }
    return {};
}

RunTiming runTiming(const RunReview& run)
{
    RunTiming timing;
    if (run.record && run.record->minutes > 0)
        timing.minutesAllowed = run.record->minutes;
    // The allowance from the record survives this return, while the ending stays Unknown.
    if (!run.read || run.hasFlag(FlagCode::Running))
        return timing;
    timing.continued = !run.log.continued.isEmpty();
    const std::optional<int> start = secondsOfDay(run.log.start);
    // The end time counts only in a closed log, so a cut run gets no duration.
    const std::optional<int> end = run.log.closed ? secondsOfDay(run.log.end) : std::nullopt;
    if (start && end) {
        // Times of day: a run that went past midnight ends "before" it started.
        int taken = *end - *start;
        // From 23:50:00 (85800) to 00:20:00 (1200) the difference is -84600, and adding 86400
        // gives 1800 seconds. This holds only for runs shorter than a day.
        if (taken < 0)
            taken += 24 * 3600;
        timing.secondsTaken = taken;
    }
    // The exam records an early finish and a time-up in the run's record the moment they
    // happen; the log's times alone cannot tell an early finish closed late from a time-up.
    const QString recorded = run.record ? run.record->finish : QString();
    // Tested before the recorded finish, so a log without closing lines is Cut whatever the record
    // says.
    if (!run.log.closed) {
        timing.ending = Ending::Cut;
    } else if (recorded == QLatin1String(witness::kFinishedEarly)) {
        timing.ending = Ending::Early;
    } else if (recorded == QLatin1String(witness::kTimeUp)) {
        timing.ending = Ending::TimeUp;
    } else if (timing.secondsTaken) {
        // Without a record the run had the exam's usual allowance.
        const int minutes = timing.minutesAllowed.value_or(kDefaultTestMinutes);
        // Both limits are inclusive and in seconds: with 60 minutes allowed, 3600 is already
        // TimeUp. Without a recorded finish or a duration this branch is not reached and the
        // ending stays Unknown.
        timing.ending = *timing.secondsTaken >= minutes * 60               ? Ending::TimeUp
                        : *timing.secondsTaken >= earlyFinishTick(minutes) ? Ending::Early
                                                                           : Ending::Closed;
    }
    return timing;
}

// Group "class" with name "a/b/s1" gives "class", "class/a", "class/a/b"; a run without a group
// gives an empty list.
QStringList groupsOf(const RunReview& run)
{
    QStringList groups;
    if (run.group.isEmpty())
        return groups;
    groups << run.group;
    QStringList levels = run.name.split(u'/', Qt::SkipEmptyParts);
    if (!levels.isEmpty())
        levels.removeLast(); // the run's own folder
    QString path = run.group;
    for (const QString& level : std::as_const(levels)) {
        // A PATH ending in a slash gets no second one.
        path += (path.endsWith(u'/') ? QString() : QStringLiteral("/")) + level;
        groups << path;
    }
    return groups;
}

QList<RunGroup> runGroups(const QList<RunReview>& runs)
{
    QList<RunGroup> groups;
    // Maps a group's path to its position in groups, so it is valid only until the sort below
    // reorders them.
    QHash<QString, qsizetype> index;
    for (int i = 0; i < runs.size(); ++i) {
        const QStringList chain = groupsOf(runs[i]);
        for (int depth = 0; depth < chain.size(); ++depth) {
            const auto found = index.constFind(chain[depth]);
            if (found == index.constEnd()) {
                index.insert(chain[depth], groups.size());
                groups.append(RunGroup{chain[depth], depth, {i}});
            } else {
                groups[*found].members.append(i);
            }
        }
    }
    // Each after its last run; of two ending at one run the inner one first.
    std::stable_sort(groups.begin(), groups.end(), [](const RunGroup& a, const RunGroup& b) {
        // A group is created with its first run, so last() always has an element, and indices are
        // appended in rising order, so it is the highest. If a holds runs 0 and 1 and b holds run
        // 2, the order is a, b, then their PATH.
        if (a.members.last() != b.members.last())
            return a.members.last() < b.members.last();
        return a.depth > b.depth;
    });
    return groups;
}

QStringList shownRunNames(const QList<RunReview>& runs)
{
    QStringList names;
    QHash<QString, int> seen;
    for (const RunReview& run : runs) {
        const QString name = run.name.isEmpty() ? run.shownFolder : run.name;
        names << name;
        ++seen[name];
    }
    // A second pass, because the first of two equal names is known to be a duplicate only after
    // all are counted.
    for (int i = 0; i < runs.size(); ++i) {
        if (seen.value(names[i]) > 1 && !runs[i].group.isEmpty())
            names[i] += QStringLiteral(" (%1)").arg(runs[i].group);
    }
    return names;
}

QString copyNote(const RunReview& run)
{
    QStringList notes;
    for (const Flag& f : run.flags) {
        if (f.code == FlagCode::Copy)
            notes << f.detail;
    }
    return notes.join(QStringLiteral("; "));
}

QStringList copyGroupNotes(const QList<RunReview>& runs)
{
    QStringList notes;
    QSet<QString> seen;
    for (const RunReview& run : runs) {
        for (const Flag& f : run.flags) {
            // Runs whose flags carry the same text share one note, placed where the first of them
            // stands.
            if (f.code == FlagCode::Copy && !seen.contains(f.detail)) {
                seen.insert(f.detail);
                notes << f.detail;
            }
        }
    }
    return notes;
}

QString inertCellText(const QString& text)
{
    // front() needs at least one character.
    if (text.isEmpty())
        return text;
    const QChar first = text.front();
    if (first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' ||
        first == u'\r' || first == u'\n')
        return u'\'' + text;
    return text;
}

} // namespace mech::review
