// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

namespace mech {

// Points for a right answer, the same for every problem.
inline constexpr qint32 kFullMarks = 5;

// The points of one slot: the score, 0 or the full marks of its problem, and the penalty,
// minus the number of wrong answers. The exam keeps them as answers come; the review adds up
// the answers its log recorded.
struct SlotScore
{
    qint32 score = 0;
    qint32 penalty = 0;

    constexpr qint32 points() const { return score + penalty; }
    constexpr bool operator==(const SlotScore&) const = default;
};

// The slot after one more accepted answer: a right answer sets the score to kFullMarks,
// whatever came before; a wrong one costs a point, even after a right one.
constexpr SlotScore scoreAnswer(SlotScore slot, bool right)
{
    if (right)
        slot.score = kFullMarks;
    else
        slot.penalty -= 1;
    return slot;
}

} // namespace mech

namespace mech {

// The text an answer typed as this text is taken as: "-" alone counts as 0, anything else as
// typed (textToInt then reads it, or refuses it).
inline QString takenAnswerText(const QString& typed)
{
    return typed == QLatin1String("-") ? QStringLiteral("0") : typed;
}

} // namespace mech
