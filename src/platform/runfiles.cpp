// SPDX-License-Identifier: GPL-3.0-or-later
#include "runfiles.h"

#include <QRegularExpression>

namespace mech {

// Builds the fixed and numbered names of a run's files as plain strings, without touching the
// disk, and reads the number back out of an earlier log's name.
QString testLogName()
{
    return QStringLiteral("log.txt");
}

QString earlierLogName(int n)
{
    return QStringLiteral("log.%1.txt").arg(n);
}

std::optional<int> earlierLogNumber(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^log\\.(\\d{1,6})\\.txt$"));
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern lets through at most six digits, so the value stays within 999999 and the
    // conversion cannot overflow; "log.txt", having no number, never gets here.
    return m.captured(1).toInt();
}

QString runRecordFileName()
{
    return QStringLiteral("run.ini");
}

QString earlierRunRecordFileName(int n)
{
    return QStringLiteral("run.%1.ini").arg(n);
}

QString statementFileName(int k)
{
    return QStringLiteral("text%1.rtf").arg(k);
}

QString earlierStatementFileName(int k, int n)
{
    // Each arg fills the lowest marker left, so the slot must come first: k = 2, n = 3 gives
    // "text2.3.rtf".
    return QStringLiteral("text%1.%2.rtf").arg(k).arg(n);
}

QString runLockName()
{
    return QStringLiteral(".mechanics-test.lock");
}

} // namespace mech
