// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

namespace mech {

// The minutes a run is allowed unless the exam is started with others.
inline constexpr int kDefaultTestMinutes = 40;
// The whole run lasts this many ticks of one second.
inline constexpr qint32 kTestDurationTicks = kDefaultTestMinutes * 60;

// The fewest and most minutes a run can be allowed.
inline constexpr int kMinTestMinutes = 10;
inline constexpr int kMaxTestMinutes = 600;

// The tick from which the student may finish early: 21 of 40 minutes, the same share of any
// other allowance (rounded down to a whole second).
qint32 earlyFinishTick(int minutes);

// The main window's caption for M whole minutes left, with the Russian plural of "минута".
QString countdownCaption(qint32 m);

// The seconds label of the problem windows after the given tick: the seconds left, or
// "Тест завершен" once none are left.
QString secondsText(qint32 elapsedSeconds, qint32 durationTicks = kTestDurationTicks);

} // namespace mech
