// SPDX-License-Identifier: GPL-3.0-or-later
#include "allowance.h"

#include "state/countdown.h"

#include <QFileInfo>
#include <QSettings>

namespace mech {

namespace {

// The longest allowance with extra time: a day, the longest a run's record takes.
constexpr int kLongestAllowance = 24 * 60;

// Why an entry only root may change could have been changed by someone else; empty when it
// could not.
QString untrusted(const QFileInfo& entry, uint trustedOwner)
{
    if (entry.ownerId() != trustedOwner)
        return QStringLiteral("\"%1\" принадлежит не администратору (root)")
            .arg(entry.absoluteFilePath());
    if (entry.permissions() & (QFile::WriteGroup | QFile::WriteOther))
        return QStringLiteral("в \"%1\" может писать не только администратор")
            .arg(entry.absoluteFilePath());
    return {};
}

// The minutes under key: 0 when the file has none, -1 when they are no number from low to high.
int minutesValue(const QSettings& settings, const QString& key, int low, int high)
{
    if (!settings.contains(key))
        return 0;
    bool ok = false;
    const int n = settings.value(key).toString().trimmed().toInt(&ok);
    if (!ok || n < low || n > high)
        return -1;
    return n;
}

} // namespace

Allowance examAllowance(const QString& configPath, const QString& account, int tryoutMinutes,
                        uint trustedOwner)
{
    if (tryoutMinutes != 0)
        return {tryoutMinutes, QStringLiteral("tryout"), {}};
    Allowance allowance{kDefaultTestMinutes, QStringLiteral("default"), {}};
    const QFileInfo file(configPath);
    if (!file.exists())
        return allowance;
    QString why = untrusted(QFileInfo(file.absolutePath()), trustedOwner);
    if (why.isEmpty())
        why = untrusted(file, trustedOwner);
    if (why.isEmpty() && !file.isReadable())
        why = QStringLiteral("\"%1\" не прочитать").arg(configPath);
    QSettings settings(configPath, QSettings::IniFormat);
    if (why.isEmpty() && settings.status() != QSettings::NoError)
        why = QStringLiteral("\"%1\" повреждён").arg(configPath);
    const int minutes =
        minutesValue(settings, QStringLiteral("exam/minutes"), kMinTestMinutes, kMaxTestMinutes);
    const int extra = account.isEmpty() ? 0
                                        : minutesValue(settings, QStringLiteral("extra/") + account,
                                                       0, kLongestAllowance - kMaxTestMinutes);
    if (why.isEmpty() && (minutes < 0 || extra < 0))
        why = QStringLiteral("в \"%1\" неверное число минут").arg(configPath);
    if (!why.isEmpty()) {
        allowance.trouble =
            QStringLiteral("Настройка времени теста не принята: %1. Тесту "
                           "отведено %2.")
                .arg(why, countedNoun(kDefaultTestMinutes, "минута", "минуты", "минут"));
        return allowance;
    }
    if (minutes > 0) {
        allowance.minutes = minutes;
        allowance.from = QStringLiteral("system");
    }
    if (extra > 0) {
        allowance.minutes += extra;
        allowance.from = QStringLiteral("account");
    }
    return allowance;
}

} // namespace mech
