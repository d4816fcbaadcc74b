// SPDX-License-Identifier: GPL-3.0-or-later
#include "homefolder.h"

#include "platform/services.h"

#include <QDir>
#include <QFileInfo>

namespace mech {

namespace {

QString notStartedMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("Тест не начат: %1.\n\n"
                          "В этой папке тест хранит протокол log.txt и файлы условий. "
                          "Сообщите преподавателю или администратору, указав папку:\n%2")
        .arg(reason, QDir::toNativeSeparators(path));
}

// The folder holds the closed runs' logs, which hold the right answers: made for its owner
// alone. A folder that is there already keeps its mode (a teacher may have laid out the
// students' folders), and the run's files are the owner's alone anyway.
bool makeOwnFolder(const QString& path)
{
    const QFileInfo info(path);
    return QDir().mkpath(info.absolutePath()) &&
           QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                  QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

} // namespace

QString homeExamFolder()
{
    return QDir::home().filePath(QStringLiteral("mechanics-test"));
}

bool enterExamFolder(const QString& path)
{
    // A link to a folder elsewhere (a network share, say) is followed like the folder itself.
    const QFileInfo info(path);
    QString reason;
    if (info.exists() && !info.isDir())
        reason = QStringLiteral("на месте папки для теста лежит файл с тем же именем");
    else if (!info.exists() && !makeOwnFolder(path))
        reason = QStringLiteral("папку для теста не удалось создать (нет прав на запись в "
                                "домашнюю папку или нет места на диске)");
    else if (!QDir::setCurrent(path))
        reason = QStringLiteral("в папку для теста нельзя войти (нет прав на неё)");
    if (reason.isEmpty())
        return true;
    Services::current().error(nullptr, notStartedMessage(path, reason));
    return false;
}

} // namespace mech
