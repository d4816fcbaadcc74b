// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup.h"

#include "platform/account.h"
#include "platform/journal.h"
#include "platform/programinfo.h"
#include "platform/regularfile.h"
#include "platform/runfiles.h"
#include "platform/runlock.h"
#include "platform/services.h"
#include "problems/registry.h"
#include "problems/variant.h"
#include "state/allowance.h"
#include "state/cutrun.h"
#include "state/earlierruns.h"
#include "state/runinfo.h"
#include "state/runwitness.h"
#include "state/testlog.h"

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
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

QString finishedRunMessage(const QString& started, const QString& finished)
{
    return QStringLiteral("Тест, начатый в %1, был завершён в %2 и прерван после этого. Его "
                          "результаты показаны в окнах задач; ответы больше не принимаются."
                          "\n\nНовый тест начнётся при запуске программы после того, как "
                          "это окно будет закрыто.")
        .arg(started, finished);
}

QString notContinuedMessage(const QString& why)
{
    return QStringLiteral("Прерванный тест в этой папке продолжить нельзя: %1.\n\nНачинается "
                          "новый тест с новым вариантом; протокол прерванного теста сохранён. "
                          "Сообщите об этом преподавателю.")
        .arg(why);
}

namespace {

// A cut run of the folder that this start takes up, as believed: the journal's word where it
// witnessed the run, the record's where it did not.
struct TakenUp
{
    CutRun cut;
    qint64 elapsedSeconds = 0;
    QStringList disagreeing; // the record's fields the journal contradicted
};

// The cut run this start takes up: one whose (believed) record agrees with its log and whose
// seed draws the variant its log names. Nothing, with the reason in *whyNot where there is a
// cut log that cannot be taken up, otherwise.
std::optional<TakenUp> cutRunToTakeUp(QString* whyNot)
{
    std::optional<CutRun> cut = findCutRun(whyNot);
    if (!cut)
        return std::nullopt;
    // The student closed the results of this finished run: it is over.
    if (cut->info.closed)
        return std::nullopt;
    Services& services = Services::current();
    Journal& journal = Journal::current();
    TakenUp taken{*cut, 0, {}};
    const std::optional<WitnessedRun> witnessed =
        findWitnessedRun(journal, cut->info.runId, QDir::currentPath(), cut->log);
    if (witnessed) {
        taken.disagreeing = believeWitness(taken.cut.info, *witnessed);
        taken.elapsedSeconds = witnessedElapsed(*witnessed, journal.bootId(),
                                                services.monotonicUsec(), services.now());
    } else {
        taken.elapsedSeconds = taken.cut.info.started.secsTo(services.now());
    }
    if (const QString why = cutRunDisagreement(taken.cut); !why.isEmpty()) {
        *whyNot = why;
        return std::nullopt;
    }
    if (!isKnownDrawProtocol(taken.cut.info.drawProtocol)) {
        *whyNot = QStringLiteral("запись о тесте \"%1\" называет способ розыгрыша варианта %2, "
                                 "которого эта версия программы не знает")
                      .arg(runRecordFileName())
                      .arg(taken.cut.info.drawProtocol);
        return std::nullopt;
    }
    RunRecord drawn;
    SeededRandom random(taken.cut.info.seed);
    drawVariant(drawn, random, taken.cut.info.drawProtocol);
    if (drawn.variantNumber != taken.cut.info.variant) {
        *whyNot = QStringLiteral("вариант %1 не получается из числа seed=%2 записи о тесте "
                                 "\"%3\"")
                      .arg(taken.cut.info.variant)
                      .arg(taken.cut.info.seed)
                      .arg(runRecordFileName());
        return std::nullopt;
    }
    return taken;
}

// A fresh run id: 128 bits from the system's generator, never the variant's.
QString newRunId()
{
    QString id;
    for (int i = 0; i < 4; ++i)
        id += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QChar(u'0'));
    return id;
}

RunInfo newRunInfo(const ExamProgram& program, const ExamOptions& options,
                   const Allowance& allowance, const QDateTime& started)
{
    RunInfo info;
    info.version = buildVersion();
    info.started = started;
    info.zone = QString::fromUtf8(started.timeZone().id());
    info.logStart = program.record().startTime;
    info.variant = program.record().variantNumber;
    info.seed = options.seed;
    info.drawProtocol = program.record().drawProtocol;
    info.minutes = allowance.minutes;
    info.minutesFrom = allowance.from;
    info.runId = newRunId();
    info.account = accountName();
    info.fullName = accountFullName();
    info.host = hostName();
    return info;
}

} // namespace

namespace {

// Goes on with a cut run: its program, its witness told, and the student told how it goes on
// (continued, or already over and shown).
std::unique_ptr<ExamProgram> takeUpCutRun(RunLock& lock, const TakenUp& taken)
{
    Services& services = Services::current();
    const CutRun& cut = taken.cut;
    SeededRandom random(cut.info.seed);
    auto program = std::make_unique<ExamProgram>(random, cut, taken.elapsedSeconds);
    lock.describeRun(cut.info.started, cut.info.minutes);
    MainWindow& main = program->mainWindow();
    program->setWitness(std::make_unique<RunWitness>(Journal::current(), cut.info,
                                                     [&main] { return main.elapsedNow(); }));
    RunWitness& witness = *program->witness();
    witness.setRecordWritten();
    if (!taken.disagreeing.isEmpty())
        witness.recordDisagrees(taken.disagreeing);
    const qint64 left = qint64(cut.info.minutes) * 60 - taken.elapsedSeconds;
    if (!program->closedCutRun()) {
        witness.continued(services.timeOfDay());
        services.information(nullptr, QApplication::applicationName(),
                             continuedMessage(int((left + 59) / 60)));
    } else if (cut.info.finished()) {
        services.information(nullptr, QApplication::applicationName(),
                             finishedRunMessage(cut.log.startTime, cut.info.finishTime));
    } else {
        witness.finish(RunWitness::Finish::TimeUp, program->record().totalPoints(),
                       services.timeOfDayText(cut.info.deadline().toLocalTime().time()));
        services.information(
            nullptr, QApplication::applicationName(),
            closedCutRunMessage(cut.log.startTime,
                                services.timeOfDayText(cut.info.deadline().toLocalTime().time())));
    }
    return program;
}

// A new run, in a folder whose earlier start's files are put aside already.
std::unique_ptr<ExamProgram> newRunProgram(RunLock& lock, const ExamOptions& options)
{
    Services& services = Services::current();
    const Allowance allowance =
        examAllowance(options.configPath, accountName(), options.tryoutMinutes);
    if (!allowance.trouble.isEmpty())
        services.error(nullptr, allowance.trouble);
    // The run starts when its log does: the record takes the clock just before.
    const QDateTime started = services.now();
    SeededRandom random(options.seed);
    auto program = std::make_unique<ExamProgram>(random, allowance.minutes);
    // A log that could not even be created (the main window has said why) leaves nothing to
    // go on with.
    if (!program->record().log.isOpen()) {
        services.error(nullptr, notStartedMessage(QStringLiteral("протокол тестирования \"%1\" "
                                                                 "не удалось создать")
                                                      .arg(testLogName())));
        return nullptr;
    }
    lock.describeRun(started, allowance.minutes);
    MainWindow& main = program->mainWindow();
    main.setTryout(allowance.from == QLatin1String("tryout"));
    program->setWitness(std::make_unique<RunWitness>(
        Journal::current(), newRunInfo(*program, options, allowance, started),
        [&main] { return main.elapsedNow(); }));
    // The journal has the start before the record is written: a record whose write fails
    // still leaves the run witnessed.
    RunWitness& witness = *program->witness();
    witness.start(QDir::currentPath());
    QString recordError;
    if (!witness.writeRecord(&recordError))
        services.error(nullptr, fileErrorMessage(runRecordFileName(), recordError) +
                                    QStringLiteral("\nТест идёт, но после сбоя его нельзя будет "
                                                   "продолжить: он начнётся заново."));
    return program;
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
    QString whyNot;
    if (std::optional<TakenUp> taken = cutRunToTakeUp(&whyNot)) {
        return takeUpCutRun(lock, *taken);
    }
    if (!whyNot.isEmpty())
        services.information(nullptr, QApplication::applicationName(), notContinuedMessage(whyNot));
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
    return newRunProgram(lock, options);
}

} // namespace mech
