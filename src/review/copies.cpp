// SPDX-License-Identifier: GPL-3.0-or-later
#include "copies.h"

#include <QHash>

namespace mech::review {

void flagCopies(QList<RunReview>& runs)
{
    // Groups in the order of their first run, so the notes read in the class's order.
    QHash<QByteArray, qsizetype> byLog;
    QHash<QString, qsizetype> byStart;
    QList<QList<int>> logGroups;
    QList<QList<int>> startGroups;
    const auto join = [](auto& index, auto& groups, const auto& key, int run) {
        const auto found = index.constFind(key);
        if (found == index.constEnd()) {
            index.insert(key, groups.size());
            groups.append(QList<int>{run});
        } else {
            groups[*found].append(run);
        }
    };
    for (int i = 0; i < runs.size(); ++i) {
        const RunReview& r = runs[i];
        if (r.counted < 0 || !r.read)
            continue;
        const AttemptReview& a = r.attempts[r.counted];
        // A run graded from the journal alone has no log bytes to compare.
        if (!a.digest.isEmpty())
            join(byLog, logGroups, a.digest, i);
        // Two students may start in the same second and draw the same number (one pair in
        // about ninety): the seeds found tell them apart, so only one seed, or a draw not
        // found, makes the same variant and start a copy.
        if (a.log.variant && !a.log.start.isEmpty())
            join(byStart, startGroups,
                 QString::number(*a.log.variant) + u' ' + a.log.start + u' ' +
                     (a.drawFound ? QString::number(a.seed) : QStringLiteral("?")),
                 i);
    }
    // One note per group, the same on each of its runs: a class of many copies of one run says
    // so once, in a note of a bounded length, not once per pair.
    const auto mark = [&runs](const QList<int>& same, const QString& what) {
        QStringList shown;
        for (qsizetype j = 0; j < same.size() && j < kCopiesNamed; ++j)
            shown << runs[same[j]].name;
        QString note = QStringLiteral("%1 в %2 папках: %3")
                           .arg(what)
                           .arg(same.size())
                           .arg(shown.join(QStringLiteral(", ")));
        if (same.size() > kCopiesNamed)
            note += QStringLiteral(" и ещё %1").arg(same.size() - kCopiesNamed);
        for (int i : same)
            addFlag(runs[i].flags, FlagCode::Copy, note);
    };
    for (const QList<int>& same : std::as_const(logGroups)) {
        if (same.size() > 1)
            mark(same, QStringLiteral("тот же журнал"));
    }
    // The same log is the same start too: a group of starts that is a group of logs says
    // nothing more.
    for (const QList<int>& same : std::as_const(startGroups)) {
        if (same.size() > 1 && !logGroups.contains(same))
            mark(same, QStringLiteral("тот же вариант и время начала"));
    }
}

} // namespace mech::review
