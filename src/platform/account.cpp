// SPDX-License-Identifier: GPL-3.0-or-later
#include "account.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace mech {

namespace {

// The account's entry in the system's user database, or null.
const passwd* accountEntry(passwd* entry, std::vector<char>& buffer)
{
    buffer.assign(16384, 0);
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), entry, buffer.data(), buffer.size(), &found) != 0)
        return nullptr;
    return found;
}

} // namespace

QString accountName()
{
    passwd entry;
    std::vector<char> buffer;
    if (const passwd* found = accountEntry(&entry, buffer); found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return qEnvironmentVariable("USER");
}

QString accountFullName()
{
    passwd entry;
    std::vector<char> buffer;
    const passwd* found = accountEntry(&entry, buffer);
    if (!found || !found->pw_gecos)
        return QString();
    // GECOS: full name, room, telephones and other, separated by commas.
    return QString::fromLocal8Bit(found->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
}

QString hostName()
{
    return QSysInfo::machineHostName();
}

} // namespace mech
