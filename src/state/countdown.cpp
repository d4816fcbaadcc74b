// SPDX-License-Identifier: GPL-3.0-or-later
#include "countdown.h"

namespace mech {

QString countdownCaption(qint32 m)
{
    const QString prefix = QStringLiteral("Зарикон.  До окончания теста ");
    const QString n = QString::number(m);
    // T is the tens, U the units; for M <= 0, T is 0 or negative. The teens come first, so
    // 11 to 14 take "минут" though their units would ask for "минута" or "минуты".
    const qint32 t = m / 10;
    const qint32 u = m - 10 * t;
    if (t == 1)
        return prefix + QStringLiteral("осталось ") + n + QStringLiteral(" минут");
    if (m <= 0)
        return QStringLiteral("Время тестирования закончилось. ");
    if (u == 1)
        return prefix + QStringLiteral("осталась ") + n + QStringLiteral(" минута");
    if (u >= 2 && u <= 4)
        return prefix + QStringLiteral("осталось ") + n + QStringLiteral(" минуты");
    return prefix + QStringLiteral("осталось ") + n + QStringLiteral(" минут");
}

qint32 earlyFinishTick(int minutes)
{
    return qint32(qint64(minutes) * 60 * 21 / 40);
}

QString secondsText(qint32 elapsedSeconds, qint32 durationTicks)
{
    const qint32 left = durationTicks - elapsedSeconds;
    return left > 0 ? QString::number(left) : QStringLiteral("Тест завершен");
}

} // namespace mech
