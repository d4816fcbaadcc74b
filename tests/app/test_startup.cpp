// SPDX-License-Identifier: GPL-3.0-or-later
// The exam's start in its working folder: one run per folder, the earlier logs kept, and no
// file under the log's name that can stop the start.
#include "fakeservices.h"

#include "app/startup.h"
#include "platform/regularfile.h"
#include "platform/runfiles.h"
#include "platform/runlock.h"
#include "problems/variant.h"
#include "state/earlierruns.h"
#include "state/runinfo.h"
#include "state/runrecord.h"
#include "state/testlog.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace mech;

namespace {

QByteArray readFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
    QString m_oldDir;
    std::unique_ptr<QTemporaryDir> m_dir;
    FakeServices* m_services = nullptr;

private Q_SLOTS:
    void init()
    {
        m_oldDir = QDir::currentPath();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_dir->path()));
        m_services = new FakeServices;
    }
    void cleanup()
    {
        delete m_services;
        QDir::setCurrent(m_oldDir);
        m_dir.reset();
    }

    // A second start in a folder where a run goes on says so and makes nothing: the first
    // run's log stays as it is and no earlier log is shifted. Once the first run has ended the
    // next start goes ahead.
    void secondRunInTheSameFolderRefused()
    {
        RunLock first;
        QCOMPARE(first.acquire(), RunLock::State::Held);
        QVERIFY(writeTextFile(testLogName(), {"first run"}));

        RunLock second;
        QVERIFY(!startExam(second, {1}));
        QCOMPARE(m_services->errors, QStringList{alreadyRunningMessage()});
        QCOMPARE(readFile(testLogName()), QByteArray("first run\r\n"));
        QVERIFY(!QFile::exists(earlierLogName(1)));

        first.release();
        QVERIFY(startExam(second, {1}));
        QCOMPARE(readFile(earlierLogName(1)), QByteArray("first run\r\n"));
    }

    // A run killed outright leaves its lock file naming a process that is gone: the next
    // start takes the folder over. A lock in another folder is no hindrance.
    void lockOfAKilledRunTakenOver()
    {
        QProcess gone;
        gone.start("true");
        QVERIFY(gone.waitForStarted());
        const qint64 pid = gone.processId();
        QVERIFY(pid > 0);
        QVERIFY(gone.waitForFinished());
        QVERIFY(QDir().mkdir("other"));
        RunLock elsewhere("other/" + runLockName());
        QCOMPARE(elsewhere.acquire(), RunLock::State::Held);

        QFile stale(runLockName());
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray::number(pid) + "\nmechanics-test\n\n");
        stale.close();
        RunLock lock;
        QCOMPARE(lock.acquire(), RunLock::State::Held);
    }

    // A name in the row of earlier logs held by something that is not a log (a folder, a
    // pipe) is stepped over: the last run's log is kept byte for byte under log.1.txt and
    // every earlier one moves, none lost, start after start.
    void rotationStepsOverNonFiles_data()
    {
        QTest::addColumn<int>("blocked");
        QTest::addColumn<bool>("pipe");
        QTest::newRow("folder at log.20.txt") << 20 << false;
        QTest::newRow("folder at log.3.txt") << 3 << false;
        QTest::newRow("pipe at log.1.txt") << 1 << true;
    }
    void rotationStepsOverNonFiles()
    {
        QFETCH(int, blocked);
        QFETCH(bool, pipe);
        for (int n = 1; n < kEarlierLogsKept; ++n) {
            if (n != blocked)
                QVERIFY(writeTextFile(earlierLogName(n), {QString("run -%1").arg(n)}));
        }
        const QByteArray blockedName = QFile::encodeName(earlierLogName(blocked));
        QVERIFY(pipe ? ::mkfifo(blockedName.constData(), 0600) == 0 : QDir().mkdir(blockedName));
        for (int start = 1; start <= 3; ++start) {
            QVERIFY(writeTextFile(testLogName(), {QString("run %1").arg(start)}));
            RunLock lock;
            QVERIFY(startExam(lock, {1}));
            QCOMPARE(m_services->errors, QStringList());
            const int first = blocked == 1 ? 2 : 1;
            QCOMPARE(readFile(earlierLogName(first)), "run " + QByteArray::number(start) + "\r\n");
        }
        QCOMPARE(entryKind(earlierLogName(blocked)), pipe ? EntryKind::Other : EntryKind::Folder);
        // Three runs and the oldest earlier logs pushed out of the row: each kept once.
        QSet<QByteArray> kept;
        for (int n = 1; n <= kEarlierLogsKept; ++n) {
            if (n != blocked)
                kept.insert(readFile(earlierLogName(n)));
        }
        QCOMPARE(kept.size(), kEarlierLogsKept - 1);
        QVERIFY(kept.contains("run 1\r\n") && kept.contains("run 2\r\n"));
    }

    // A log that cannot be moved (a sticky folder, the earlier log owned by another account)
    // stops the start with the true reason, and log.txt keeps every byte.
    void logThatCannotMoveStopsTheStart()
    {
        if (::geteuid() != 0)
            QSKIP("needs to switch to another account: run as root");
        QVERIFY(writeTextFile(testLogName(), {"last run"}));
        QVERIFY(QFile::setPermissions(testLogName(), QFile::Permissions(0x6666)));
        QCOMPARE(::chmod(".", 01777), 0);
        QVERIFY(::setegid(65534) == 0 && ::seteuid(65534) == 0);
        std::unique_ptr<ExamProgram> program;
        QStringList errors;
        {
            RunLock lock;
            program = startExam(lock, {1});
            errors = m_services->errors;
        }
        QVERIFY(::seteuid(0) == 0 && ::setegid(0) == 0);
        QCOMPARE(::chmod(".", 0700), 0);
        QVERIFY(!program);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("нет прав доступа") && errors[0].contains("log.txt"),
                 qPrintable(errors[0]));
        QCOMPARE(readFile(testLogName()), QByteArray("last run\r\n"));
        QVERIFY(!QFile::exists(earlierLogName(1)));
    }

    // No run without its lock: a folder in its place, or a folder the account may not write
    // into, stops the start with the reason, and nothing in the folder changes.
    void noRunWithoutLock_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder at the lock's name") << false << "на месте файла находится папка";
        QTest::newRow("read-only folder") << true << "нет прав доступа";
    }
    void noRunWithoutLock()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, reason);
        if (readOnly && ::geteuid() != 0)
            QSKIP("needs to switch to another account: run as root");
        QVERIFY(writeTextFile(testLogName(), {"last run"}));
        QVERIFY(QFile::setPermissions(testLogName(), QFile::Permissions(0x6666)));
        if (!readOnly)
            QVERIFY(QDir().mkdir(runLockName()));
        else
            QCOMPARE(::chmod(".", 0755), 0);
        std::unique_ptr<ExamProgram> program;
        QStringList errors;
        if (readOnly)
            QVERIFY(::setegid(65534) == 0 && ::seteuid(65534) == 0);
        {
            RunLock lock;
            program = startExam(lock, {1});
            errors = m_services->errors;
        }
        if (readOnly)
            QVERIFY(::seteuid(0) == 0 && ::setegid(0) == 0);
        QVERIFY(!program);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(reason) && errors[0].contains("Тест не начат"),
                 qPrintable(errors[0]));
        QCOMPARE(readFile(testLogName()), QByteArray("last run\r\n"));
        const QStringList entries =
            QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const QStringList expected =
            readOnly ? QStringList{testLogName()} : QStringList{runLockName(), testLogName()};
        QCOMPARE(entries, expected);
        if (!readOnly)
            QVERIFY(QDir().rmdir(runLockName()));
    }

    // A lock of another computer is taken over once the run it keeps is certainly over: its
    // own minutes and the margin after the lock was written, counted by the folder's clock;
    // that computer's clock, ahead or behind, changes nothing, and a lock dated ahead of the
    // folder by more than a run lasts keeps no one out. A computer is told apart by its host
    // name and machine ID, so a cloned machine (the same machine ID) is another computer; a
    // lock of this computer from an earlier boot is over whatever process it names. An older
    // version's lock, naming no run, is taken over by the starting copy's minutes. A lock
    // kept is named in the box with the time its run started.
    void lockFromAnotherComputer_data()
    {
        QTest::addColumn<QByteArray>("computer"); // host, machine ID, boot ID: "" for ours
        QTest::addColumn<int>("clockAhead");      // its clock against ours, in minutes
        QTest::addColumn<int>("minutes");         // its run's; -1: a lock that names no run
        QTest::addColumn<int>("ageMinutes");      // the lock file's age by the folder's clock
        QTest::addColumn<bool>("takenOver");
        const QByteArray clone = "lab-pc-07\n\nother-boot";
        const QByteArray other = "lab-pc-07\nother-machine\nother-boot";
        QTest::newRow("older version's, just written") << other << 0 << -1 << 0 << false;
        QTest::newRow("older version's, within its run") << other << 0 << -1 << 55 << false;
        QTest::newRow("older version's, older than any run") << other << 0 << -1 << 61 << true;
        QTest::newRow("clone, young") << clone << 0 << 40 << 5 << false;
        QTest::newRow("clone, past its run and margin") << clone << 0 << 40 << 61 << true;
        QTest::newRow("90-minute run at 65 minutes") << other << 0 << 90 << 65 << false;
        QTest::newRow("90-minute run past its margin") << other << 0 << 90 << 111 << true;
        QTest::newRow("its clock 2 h ahead, run over") << other << 120 << 40 << 61 << true;
        QTest::newRow("its clock 2 h behind, run going") << other << -120 << 40 << 30 << false;
        QTest::newRow("dated 10 min ahead of the folder") << other << 0 << 40 << -10 << false;
        QTest::newRow("dated 2 h ahead of the folder") << other << 0 << 40 << -120 << true;
        QTest::newRow("this computer, an earlier boot")
            << QByteArray("\n\nother-boot") << 0 << 40 << 5 << true;
        QTest::newRow("this computer, this boot") << QByteArray("\n\n") << 0 << 40 << 5 << false;
    }
    void lockFromAnotherComputer()
    {
        QFETCH(QByteArray, computer);
        QFETCH(int, clockAhead);
        QFETCH(int, minutes);
        QFETCH(int, ageMinutes);
        QFETCH(bool, takenOver);
        QList<QByteArray> names = computer.split('\n');
        if (names[0].isEmpty())
            names[0] = QSysInfo::machineHostName().toUtf8();
        if (names[1].isEmpty())
            names[1] = QSysInfo::machineUniqueId();
        if (names[2].isEmpty())
            names[2] = QSysInfo::bootUniqueId();
        // The lock's time is when its run started, a second before it was written; the process
        // is this one, which lives.
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime theirs = now.addSecs(60 * (clockAhead - ageMinutes));
        QByteArray lines = QByteArray::number(QCoreApplication::applicationPid()) +
                           "\nmechanics-test\n" + names[0] + '\n';
        if (minutes >= 0)
            lines += names[1] + '\n' + names[2] + '\n' +
                     theirs.toUTC().toString(Qt::ISODateWithMs).toLatin1() + '\n' +
                     theirs.addSecs(-1).toUTC().toString(Qt::ISODateWithMs).toLatin1() + '\n' +
                     QByteArray::number(minutes) + '\n';
        QFile foreign(runLockName());
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.write(lines);
        foreign.close();
        const QDateTime written = now.addSecs(-60 * ageMinutes).addMSecs(-500);
        QVERIFY(foreign.open(QIODevice::ReadOnly));
        QVERIFY(foreign.setFileTime(written, QFileDevice::FileModificationTime));
        foreign.close();
        QVERIFY(writeTextFile(testLogName(), {"last run"}));

        RunLock lock(lockTakeoverSeconds(40));
        const std::unique_ptr<ExamProgram> program = startExam(lock, {1});
        QCOMPARE(bool(program), takenOver);
        if (takenOver) {
            QCOMPARE(m_services->errors, QStringList());
            QCOMPARE(readFile(earlierLogName(1)), QByteArray("last run\r\n"));
            // The lock now names this run: this computer, its start and its minutes.
            const QList<QByteArray> held = readFile(runLockName()).split('\n');
            QCOMPARE(held.value(0), QByteArray::number(QCoreApplication::applicationPid()));
            QCOMPARE(held.value(2), QSysInfo::machineHostName().toUtf8());
            QCOMPARE(held.value(4), QSysInfo::bootUniqueId());
            QCOMPARE(held.value(7), QByteArray("40"));
            return;
        }
        QCOMPARE(m_services->errors.size(), 1);
        const QString box = m_services->errors[0];
        if (names[0] == QSysInfo::machineHostName().toUtf8()) {
            QCOMPARE(box, alreadyRunningMessage());
        } else {
            const QDateTime started = minutes >= 0 ? theirs.addSecs(-1) : written;
            QVERIFY2(box.contains("\"lab-pc-07\"") &&
                         box.contains(started.toString("dd.MM.yyyy HH:mm:ss")) &&
                         box.contains(QString(" %1 мин").arg((minutes >= 0 ? minutes : 40) + 20)),
                     qPrintable(box));
        }
        QCOMPARE(readFile(testLogName()), QByteArray("last run\r\n"));
    }

    // No run without its log: anything but a file under log.txt stops the start with the
    // reason, before anything is made or moved; nothing waits on a pipe or a device.
    void noRunWithoutLog_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << "folder"
                                << "на месте файла находится папка";
        QTest::newRow("pipe") << "pipe"
                              << "не обычный файл";
        QTest::newRow("device") << "device"
                                << "не обычный файл";
        QTest::newRow("link to a file") << "link"
                                        << "символическая ссылка";
        QTest::newRow("link to nothing") << "dangling"
                                         << "символическая ссылка";
    }
    void noRunWithoutLog()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, reason);
        const QByteArray log = QFile::encodeName(testLogName());
        if (obstacle == "folder")
            QVERIFY(QDir().mkdir(testLogName()));
        else if (obstacle == "pipe")
            QCOMPARE(::mkfifo(log.constData(), 0600), 0);
        else if (obstacle == "device" && ::geteuid() != 0)
            QSKIP("needs root to make a device node");
        else if (obstacle == "device")
            QCOMPARE(::mknod(log.constData(), S_IFCHR | 0600, makedev(1, 3)), 0);
        else
            QVERIFY(QFile::link(obstacle == "link" ? "target.txt" : "nowhere.txt", testLogName()));
        if (obstacle == "link")
            QVERIFY(writeTextFile("target.txt", {"not a log"}));
        // An earlier start's files, which must not move either.
        QVERIFY(writeTextFile(runRecordFileName(), {"record"}));
        QVERIFY(writeTextFile(statementFileName(2), {"statement"}));
        const QStringList before =
            QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        {
            RunLock lock;
            QVERIFY(!startExam(lock, {1}));
        }
        QCOMPARE(m_services->errors.size(), 1);
        const QString box = m_services->errors[0];
        QVERIFY2(box.startsWith("Тест не начат") && box.contains("\"log.txt\"") &&
                     box.contains(reason),
                 qPrintable(box));
        QCOMPARE(
            QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            before);
        QCOMPARE(readFile(runRecordFileName()), QByteArray("record\r\n"));
        if (obstacle == "link")
            QCOMPARE(readFile("target.txt"), QByteArray("not a log\r\n"));
    }

    // Three starts in one folder, each run closed: log.txt describes the last run, log.1.txt
    // the one before and log.2.txt the first, each byte for byte as it was; each run's record
    // stands beside its log. Every file of a run, its lock too, is its owner's alone, whatever
    // the account's file mode mask would allow.
    void threeStartsKeepEarlierLogs()
    {
        const mode_t mask = ::umask(022);
        const auto mode = [](const QString& name) {
            struct stat st;
            return ::lstat(QFile::encodeName(name).constData(), &st) == 0 ? int(st.st_mode & 0777)
                                                                          : -1;
        };
        QList<QByteArray> logs;
        for (int start = 1; start <= 3; ++start) {
            m_services->time = QString("10:00:0%1").arg(start);
            RunLock lock;
            {
                const std::unique_ptr<ExamProgram> program = startExam(lock, {quint32(start)});
                QVERIFY(program);
                for (const QString& name : {testLogName(), runRecordFileName(), runLockName()})
                    QCOMPARE(mode(name), 0600);
                // Closed, or the next start would take the run up again.
                m_services->replies = {Reply::Yes};
                QVERIFY(program->mainWindow().close());
            }
            logs.prepend(readFile(testLogName()));
        }
        QCOMPARE(readFile(testLogName()), logs[0]);
        QCOMPARE(readFile(earlierLogName(1)), logs[1]);
        QCOMPARE(readFile(earlierLogName(2)), logs[2]);
        QVERIFY(!QFile::exists(earlierLogName(3)));
        QCOMPARE(m_services->errors, QStringList());
        for (int n = 0; n <= 2; ++n) {
            const std::optional<RunInfo> info =
                readRunRecordFile(n == 0 ? runRecordFileName() : earlierRunRecordFileName(n));
            QVERIFY(info);
            QCOMPARE(info->seed, quint32(3 - n));
        }
        QVERIFY(!QFile::exists(earlierRunRecordFileName(3)));
        ::umask(mask);
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
