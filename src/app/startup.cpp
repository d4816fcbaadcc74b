// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup.h"

#include "platform/account.h"
#include "platform/programinfo.h"
#include "platform/regularfile.h"
#include "platform/runfiles.h"
#include "platform/runlock.h"
#include "platform/services.h"
#include "problems/variant.h"
#include "state/cutrun.h"
#include "state/earlierruns.h"
#include "state/runinfo.h"
#include "state/testlog.h"

#include <QApplication>
#include <QTimeZone>

#include <cerrno>

namespace mech {

namespace {

QString notStartedMessage(const QString& why)
{
    return QStringLiteral("Тест не начат: %1.\n\nСообщите преподавателю или администратору.")
        .arg(why);
}

QString busyMessage(const RunLock::Owner& owner)
{
    if (!owner.otherHost)
        return alreadyRunningMessage();
    return QStringLiteral("Тест уже запущен в этой папке на компьютере \"%1\" (начат %2).\n"
                          "Вторая копия программы закрывается, чтобы не испортить протокол "
                          "тестирования (log.txt). Если тест на том компьютере закончен "
                          "аварийно, его можно будет начать здесь через %3 мин после его "
                          "начала.")
        .arg(owner.host, owner.started.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))
        .arg(owner.takeoverSeconds / 60);
}

} // namespace

QString logObstacle()
{
    int reason = 0;
    switch (entryKind(testLogName())) {
    case EntryKind::Missing:
    case EntryKind::Regular:
        return QString();
    case EntryKind::Folder:
        reason = EISDIR;
        break;
    case EntryKind::Link:
        reason = ELOOP;
        break;
    case EntryKind::Other:
        reason = kNotRegularFile;
        break;
    }
    return QStringLiteral("протокол тестирования \"%1\" нельзя вести: %2")
        .arg(testLogName(), fileErrorReason(reason));
}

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

QString continuedMessage(int minutesLeft)
{
    return QStringLiteral("Тест продолжается с того места, где он был прерван: вариант, "
                          "задачи и данные ответы сохранены. Время теста шло и во время "
                          "перерыва.\n\nОсталось минут: %1.")
        .arg(minutesLeft);
}

QString closedCutRunMessage(const QString& started, const QString& deadline)
{
    return QStringLiteral("Тест, начатый в %1, был прерван, и его время истекло в %2. Тест "
                          "завершён: его результаты показаны в окнах задач.\n\nНовый тест "
                          "начнётся при следующем запуске программы.")
        .arg(started, deadline);
}

namespace {

// The cut run of the folder that this start takes up: one whose record and log agree and
// whose seed draws the variant its log names.
std::optional<CutRun> cutRunToTakeUp()
{
    std::optional<CutRun> cut = findCutRun();
    if (!cut)
        return std::nullopt;
    RunRecord drawn;
    SeededRandom random(cut->info.seed);
    drawVariant(drawn, random);
    if (drawn.variantNumber != cut->info.variant)
        return std::nullopt;
    return cut;
}

RunInfo newRunInfo(const ExamProgram& program, const ExamOptions& options, const QDateTime& started)
{
    RunInfo info;
    info.version = buildVersion();
    info.started = started;
    info.zone = QString::fromUtf8(started.timeZone().id());
    info.logStart = program.record().startTime;
    info.variant = program.record().variantNumber;
    info.seed = options.seed;
    info.minutes = options.minutes;
    info.account = accountName();
    info.fullName = accountFullName();
    info.host = hostName();
    return info;
}

} // namespace

std::unique_ptr<ExamProgram> startExam(RunLock& lock, const ExamOptions& options)
{
    switch (lock.acquire()) {
    case RunLock::State::Held:
        break;
    case RunLock::State::Busy:
        Services::current().error(nullptr, busyMessage(lock.owner()));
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
    Services& services = Services::current();
    if (const std::optional<CutRun> cut = cutRunToTakeUp()) {
        const QDateTime now = services.now();
        SeededRandom random(cut->info.seed);
        auto program = std::make_unique<ExamProgram>(random, *cut, now);
        lock.describeRun(cut->info.started, cut->info.minutes);
        if (program->closedCutRun()) {
            services.information(
                nullptr, QApplication::applicationName(),
                closedCutRunMessage(
                    cut->log.startTime,
                    services.timeOfDayText(cut->info.deadline().toLocalTime().time())));
        } else {
            const qint64 left = now.secsTo(cut->info.deadline());
            services.information(nullptr, QApplication::applicationName(),
                                 continuedMessage(int((left + 59) / 60)));
        }
        return program;
    }
    // No run goes on without its log: anything but a file under its name stops the start
    // before anything is made or moved.
    if (const QString obstacle = logObstacle(); !obstacle.isEmpty()) {
        services.error(nullptr, notStartedMessage(obstacle));
        return nullptr;
    }
    // The earlier start's files move to numbered names before the new ones are made; when
    // they cannot, they stay as they are and this run does not start.
    QString keepError;
    if (!keepEarlierStarts(&keepError)) {
        services.error(nullptr,
                       notStartedMessage(QStringLiteral("файлы прошлого запуска не удалось "
                                                        "сохранить под другими именами (%1)")
                                             .arg(keepError)));
        return nullptr;
    }
    // The run starts when its log does: the record takes the clock just before.
    const QDateTime started = services.now();
    SeededRandom random(options.seed);
    auto program = std::make_unique<ExamProgram>(random, options.minutes);
    // A log that could not even be created (the main window has said why) leaves nothing to
    // go on with.
    if (!program->record().log.isOpen()) {
        services.error(nullptr, notStartedMessage(QStringLiteral("протокол тестирования \"%1\" "
                                                                 "не удалось создать")
                                                      .arg(testLogName())));
        return nullptr;
    }
    lock.describeRun(started, options.minutes);
    QString recordError;
    if (!writeRunRecordFile(runRecordFileName(), newRunInfo(*program, options, started),
                            &recordError))
        services.error(nullptr, fileErrorMessage(runRecordFileName(), recordError) +
                                    QStringLiteral("\nТест идёт, но после сбоя его нельзя будет "
                                                   "продолжить: он начнётся заново."));
    return program;
}

} // namespace mech
