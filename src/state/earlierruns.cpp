// SPDX-License-Identifier: GPL-3.0-or-later
#include "earlierruns.h"

#include "platform/regularfile.h"
#include "platform/runfiles.h"
#include "state/params.h"

#include <QList>

#include <utility>

namespace mech {

namespace {

enum class Place
{
    Free,    // no entry under any of the start's names
    Taken,   // regular files under some, nothing under the rest
    Blocked, // something that is not a regular file under one of them
};

Place placeOf(int n)
{
    bool taken = false;
    for (const QString& name : startFileNames(n)) {
        switch (entryKind(name)) {
        case EntryKind::Missing:
            break;
        case EntryKind::Regular:
            taken = true;
            break;
        default:
            return Place::Blocked;
        }
    }
    return taken ? Place::Taken : Place::Free;
}

// The hidden name a file of the dropped group waits under until every other move is made.
QString droppedName(const QString& name)
{
    return QStringLiteral(".dropped.") + name;
}

using Move = std::pair<QString, QString>;

// The moves of start from's regular files to the same files of start to (to < 0: to their
// dropped names).
void addGroupMoves(QList<Move>& moves, int from, int to)
{
    const QStringList names = startFileNames(from);
    const QStringList targets = to < 0 ? QStringList() : startFileNames(to);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (entryKind(names[i]) == EntryKind::Regular)
            moves.append({names[i], to < 0 ? droppedName(names[i]) : targets[i]});
    }
}

} // namespace

QStringList startFileNames(int n)
{
    QStringList names;
    names << (n == 0 ? testLogName() : earlierLogName(n));
    names << (n == 0 ? runRecordFileName() : earlierRunRecordFileName(n));
    for (int k = 1; k <= kSlotCount; ++k)
        names << (n == 0 ? statementFileName(k) : earlierStatementFileName(k, n));
    return names;
}

bool keepEarlierStarts(QString* error)
{
    if (placeOf(0) == Place::Free)
        return true;
    // The numbers a group can move to. A blocked number is never looked into again: its files
    // stay where they are, whatever they belong to.
    QList<int> numbers;
    for (int n = 1; n <= kEarlierLogsKept; ++n) {
        if (placeOf(n) != Place::Blocked)
            numbers << n;
    }
    if (numbers.isEmpty()) {
        if (error)
            *error = QStringLiteral("все номера от 1 до %1 заняты не файлами (например, \"%2\")")
                         .arg(kEarlierLogsKept)
                         .arg(earlierLogName(1));
        return false;
    }
    // Only the groups up to the first free number move, each to the next usable number; with
    // none free the oldest is dropped. The moves go from the oldest down, so each goes to
    // names the one before has just left.
    qsizetype free = 0;
    while (free < numbers.size() && placeOf(numbers[free]) == Place::Taken)
        ++free;
    QList<Move> moves;
    if (free == numbers.size()) {
        --free;
        addGroupMoves(moves, numbers[free], -1);
    }
    for (qsizetype i = free; i >= 1; --i)
        addGroupMoves(moves, numbers[i - 1], numbers[i]);
    addGroupMoves(moves, 0, numbers[0]);
    QStringList dropped;
    for (const Move& move : moves) {
        if (move.second == droppedName(move.first))
            dropped << move.second;
    }
    // A dropped file that a failed removal left behind was meant to go: it makes way.
    for (const QString& name : dropped)
        removeRegularFile(name);
    for (qsizetype done = 0; done < moves.size(); ++done) {
        QString reason;
        if (moveToFreeName(moves[done].first, moves[done].second, &reason))
            continue;
        // Each file goes back to the name it left, which nothing has taken since.
        QString undoReason;
        for (qsizetype back = done - 1; back >= 0; --back)
            moveToFreeName(moves[back].second, moves[back].first,
                           undoReason.isEmpty() ? &undoReason : nullptr);
        if (error) {
            *error = QStringLiteral("файл \"%1\" не удалось переименовать в \"%2\": %3")
                         .arg(moves[done].first, moves[done].second, reason);
            if (!undoReason.isEmpty())
                *error += QStringLiteral("; файлы, уже переименованные, не удалось вернуть: %1")
                              .arg(undoReason);
        }
        return false;
    }
    for (const QString& name : dropped)
        removeRegularFile(name);
    return true;
}

} // namespace mech
