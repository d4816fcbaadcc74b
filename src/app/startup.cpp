// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup.h"

#include "platform/runfiles.h"
#include "platform/runlock.h"
#include "platform/services.h"
#include "state/testlog.h"

namespace mech {

namespace {

QString notStartedMessage(const QString& why)
{
    return QStringLiteral("Тест не начат: %1.\n\nСообщите преподавателю или администратору.")
        .arg(why);
}

QString busyMessage(const RunLock::Owner& owner, qint64 takeoverSeconds)
{
    if (!owner.otherHost)
        return alreadyRunningMessage();
    return QStringLiteral("Тест уже запущен в этой папке на компьютере \"%1\" (начат %2).\n"
                          "Вторая копия программы закрывается, чтобы не испортить протокол "
                          "тестирования (log.txt). Если тест на том компьютере закончен "
                          "аварийно, его можно будет начать здесь через %3 мин после его "
                          "начала.")
        .arg(owner.host, owner.started.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))
        .arg(takeoverSeconds / 60);
}

} // namespace

QString alreadyRunningMessage()
{
    return QStringLiteral("Тест уже запущен в этой папке.\n"
                          "Вторая копия программы закрывается, чтобы не испортить протокол "
                          "тестирования (log.txt). Продолжайте работу в уже открытом окне.");
}

qint64 lockTakeoverSeconds(int allowedMinutes)
{
    return qint64(allowedMinutes + kLockMarginMinutes) * 60;
}

std::unique_ptr<ExamProgram> startExam(RunLock& lock, RandomSource& random)
{
    switch (lock.acquire()) {
    case RunLock::State::Held:
        break;
    case RunLock::State::Busy:
        Services::current().error(nullptr, busyMessage(lock.owner(), lock.takeoverSeconds()));
        return nullptr;
    case RunLock::State::Unavailable:
        // Without the lock a second copy could start in the same folder and write over this
        // run's log: no run goes on without it.
        Services::current().error(
            nullptr,
            notStartedMessage(QStringLiteral("в рабочей папке нельзя создать файл блокировки "
                                             "\"%1\" (%2)")
                                  .arg(runLockName(), lock.unavailableReason())));
        return nullptr;
    }
    // The earlier run's log moves to a numbered name before the new one is made; when it
    // cannot, it stays as it is and this run does not start.
    QString keepError;
    if (!keepEarlierLogs(&keepError)) {
        Services::current().error(
            nullptr, notStartedMessage(QStringLiteral("протокол прошлого запуска (\"%1\") не "
                                                      "удалось сохранить под другим именем (%2)")
                                           .arg(testLogName(), keepError)));
        return nullptr;
    }
    return std::make_unique<ExamProgram>(random);
}

} // namespace mech
