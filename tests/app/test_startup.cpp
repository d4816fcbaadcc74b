// SPDX-License-Identifier: GPL-3.0-or-later
// The exam's start in its working folder: one run per folder, the earlier logs kept, and no
// file under the log's name that can stop the start.
#include "fakeservices.h"

#include "app/startup.h"
#include "platform/regularfile.h"
#include "platform/runfiles.h"
#include "platform/runlock.h"
#include "problems/variant.h"
#include "state/runrecord.h"
#include "state/testlog.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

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
        SeededRandom random(1);
        QVERIFY(!startExam(second, random));
        QCOMPARE(m_services->errors, QStringList{alreadyRunningMessage()});
        QCOMPARE(readFile(testLogName()), QByteArray("first run\r\n"));
        QVERIFY(!QFile::exists(earlierLogName(1)));

        first.release();
        QVERIFY(startExam(second, random));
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

    // A named pipe in place of log.txt neither stops the start nor waits for a reader: the
    // failure is told once and the run goes on without a log.
    void pipeInPlaceOfLog()
    {
        QCOMPARE(::mkfifo(QFile::encodeName(testLogName()).constData(), 0600), 0);
        RunLock lock;
        SeededRandom random(1);
        const std::unique_ptr<ExamProgram> program = startExam(lock, random);
        QVERIFY(program);
        QCOMPARE(m_services->errors.size(), 1);
        QVERIFY2(m_services->errors[0].contains("не обычный файл"),
                 qPrintable(m_services->errors[0]));
        QCOMPARE(entryKind(testLogName()), EntryKind::Other);
        QVERIFY(!program->record().log.isOpen());
    }

    // Three starts in one folder: log.txt describes the last run, log.1.txt the one before
    // and log.2.txt the first, each byte for byte as it was.
    void threeStartsKeepEarlierLogs()
    {
        QList<QByteArray> logs;
        for (int start = 1; start <= 3; ++start) {
            m_services->time = QString("10:00:0%1").arg(start);
            RunLock lock;
            SeededRandom random{quint32(start)};
            {
                const std::unique_ptr<ExamProgram> program = startExam(lock, random);
                QVERIFY(program);
            }
            logs.prepend(readFile(testLogName()));
        }
        QCOMPARE(readFile(testLogName()), logs[0]);
        QCOMPARE(readFile(earlierLogName(1)), logs[1]);
        QCOMPARE(readFile(earlierLogName(2)), logs[2]);
        QVERIFY(!QFile::exists(earlierLogName(3)));
        QCOMPARE(m_services->errors, QStringList());
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
