// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

namespace mech {

// The minutes a run is allowed unless the exam is started with others.
inline constexpr int kDefaultTestMinutes = 40;
// The whole run lasts this many ticks of one second.
inline constexpr qint32 kTestDurationTicks = kDefaultTestMinutes * 60;

// The main window's caption for M whole minutes left, with the Russian plural of "минута".
QString countdownCaption(qint32 m);

// The seconds label of the problem windows after the given tick: the seconds left, or
// "Тест завершен" once none are left.
QString secondsText(qint32 elapsedSeconds);

} // namespace mech
