// SPDX-License-Identifier: GPL-3.0-or-later
#include "codepage.h"
#include "flakysink.h"

#include "state/runrecord.h"
#include "state/testlog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace mech;

namespace {

using test::cp1251;

QByteArray readFile(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

QByteArray readLog()
{
    return readFile(testLogName());
}

} // namespace

class TestTestLog : public QObject
{
    Q_OBJECT
    RunRecord m_record;
    QTemporaryDir m_dir;
    QString m_oldDir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_oldDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }
    void cleanupTestCase() { QDir::setCurrent(m_oldDir); }
    void init()
    {
        QFile::remove(testLogName());
        m_record.resetScores();
        m_record.variantNumber = 57;
    }
    void cleanup()
    {
        m_record.log.close();
        m_record.log.setSink(std::make_unique<RegularFile>());
    }

    void shortRunBytes()
    {
        QVERIFY(openTestLog(m_record, "10:00:00"));
        QVERIFY(logAnswer(m_record, " задача 2. Дан ответ ", "-12", "10:01:02"));
        QVERIFY(logAnswer(m_record, " задача 1. Дан ответ ", "0", "10:02:03"));
        m_record.slotSolution[1] = QString("\r I= -36+(168)+(0)= 132");
        m_record.slotSolution[2] = " w= 4";
        QVERIFY(closeTestLog(m_record, "10:40:00"));

        const QByteArray expected =
            "****** 57 *********\r\n" + cp1251("Начало тестирования 10:00:00") + "\r\n" +
            "1) 10:01:02" + cp1251(" задача 2. Дан ответ -12") + "\r\n" + "2) 10:02:03" +
            cp1251(" задача 1. Дан ответ 0") + "\r\n" + cp1251("Конец тестирования 10:40:00") +
            "\r\n" + cp1251("Правильные ответы") + "\r\n" +
            "  1)\r I= -36+(168)+(0)= 132\r\n"
            "  2) w= 4\r\n"
            "  3)-\r\n"
            "  4)-\r\n"
            "  5)-\r\n";
        QCOMPARE(readLog(), expected);
        // One byte per Cyrillic letter: "Н" of "Начало" is 0xCD in code page 1251.
        QCOMPARE(readLog().at(21), char(0xCD));
    }

    void noAnswers()
    {
        QVERIFY(openTestLog(m_record, "9:05:00"));
        QVERIFY(closeTestLog(m_record, "9:45:00"));
        const QList<QByteArray> lines = readLog().split('\n');
        QCOMPARE(lines.size(), 10); // nine lines and the empty rest after the last LF
        QCOMPARE(lines[0], QByteArray("****** 57 *********\r"));
        for (int i = 4; i < 9; ++i)
            QCOMPARE(lines[i], "  " + QByteArray::number(i - 3) + ")-\r");
    }

    void serialWrapsAfter255()
    {
        QVERIFY(openTestLog(m_record, "t"));
        m_record.answerSerial = 200; // openTestLog restarts the count
        QVERIFY(openTestLog(m_record, "t"));
        QCOMPARE(int(m_record.answerSerial), 0);
        for (int i = 1; i <= 257; ++i)
            QVERIFY(logAnswer(m_record, "|", QString::number(i), "t"));
        const QList<QByteArray> lines = readLog().split('\n');
        QCOMPARE(lines.size(), 2 + 257 + 1);
        QCOMPARE(lines[2 + 254], QByteArray("255) t|255\r"));
        QCOMPARE(lines[2 + 255], QByteArray("0) t|256\r"));
        QCOMPARE(lines[2 + 256], QByteArray("1) t|257\r"));
    }

    // Each line is in the file as soon as it is written, before the log is closed.
    void linesReachTheFileAtOnce()
    {
        QVERIFY(openTestLog(m_record, "t"));
        QVERIFY(logAnswer(m_record, "|", "42", "t"));
        QVERIFY(readLog().endsWith("1) t|42\r\n"));
    }

    void newRunReplacesOldLog()
    {
        {
            QFile old(testLogName());
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(5000, 'x'));
        }
        QVERIFY(openTestLog(m_record, "t"));
        QCOMPARE(readLog(), "****** 57 *********\r\n" + cp1251("Начало тестирования t") + "\r\n");
    }

    // A log that cannot be created leaves the run going: answers and the close write nothing
    // and report no further failures.
    void runsOnWithoutLog()
    {
        QVERIFY(QDir().mkdir(testLogName()));
        QVERIFY(!openTestLog(m_record, "t"));
        QVERIFY(!m_record.log.errorString().isEmpty());
        QVERIFY(logAnswer(m_record, "|", "1", "t"));
        QCOMPARE(int(m_record.answerSerial), 1);
        QVERIFY(closeTestLog(m_record, "t"));
        QVERIFY(QDir().rmdir(testLogName()));
    }

    // While the disk is full every line is kept whole in memory and the failure is told once;
    // the next write that succeeds puts them all in, in order, and the close writes the rest
    // once it can.
    void linesKeptWhileWritesFail()
    {
        QByteArray file;
        auto sink = std::make_unique<FlakySink>(&file);
        FlakySink* disk = sink.get();
        m_record.log.setSink(std::move(sink));
        TextFileWriter& log = m_record.log;

        QVERIFY(openTestLog(m_record, "t"));
        disk->failing = true;
        QVERIFY(!logAnswer(m_record, "|", "1", "t"));
        QVERIFY(log.takeFailureToReport());
        QCOMPARE(log.errorString(), QString("на диске нет свободного места"));
        QVERIFY(!logAnswer(m_record, "|", "2", "t"));
        QVERIFY(!log.takeFailureToReport()); // the same spell: told once
        QCOMPARE(log.pendingLines(), 2);
        disk->failing = false;
        QVERIFY(logAnswer(m_record, "|", "3", "t"));
        disk->failing = true;
        QVERIFY(!logAnswer(m_record, "|", "4", "t"));
        QVERIFY(log.takeFailureToReport()); // a new spell is told again
        m_record.slotSolution[2] = " w= 4";
        QVERIFY(!closeTestLog(m_record, "t"));
        QVERIFY(log.isOpen());
        QVERIFY(!retryTestLog(m_record));
        disk->failing = false;
        QVERIFY(retryTestLog(m_record));
        QVERIFY(!log.isOpen());

        const QByteArray expected =
            "****** 57 *********\r\n" + cp1251("Начало тестирования t") + "\r\n" +
            "1) t|1\r\n2) t|2\r\n3) t|3\r\n4) t|4\r\n" + cp1251("Конец тестирования t") + "\r\n" +
            cp1251("Правильные ответы") + "\r\n  1)-\r\n  2) w= 4\r\n  3)-\r\n  4)-\r\n  5)-\r\n";
        QCOMPARE(file, expected);
    }

    // Giving up at the close drops only what the file could not take.
    void abandonedCloseKeepsWholeLines()
    {
        QByteArray file;
        auto sink = std::make_unique<FlakySink>(&file);
        FlakySink* disk = sink.get();
        m_record.log.setSink(std::move(sink));
        QVERIFY(openTestLog(m_record, "t"));
        QVERIFY(logAnswer(m_record, "|", "1", "t"));
        disk->failing = true;
        QVERIFY(!closeTestLog(m_record, "t"));
        QCOMPARE(m_record.log.pendingLines(), 7);
        abandonTestLog(m_record);
        QVERIFY(!m_record.log.isOpen());
        QVERIFY(file.endsWith("1) t|1\r\n"));
    }

    // A link in place of log.txt is replaced by the new log; the file it pointed to keeps
    // its bytes.
    void linkInPlaceOfLogNotFollowed()
    {
        QVERIFY(writeTextFile("target.txt", {"not a log"}));
        QVERIFY(QFile::link("target.txt", testLogName()));
        QVERIFY(openTestLog(m_record, "t"));
        QVERIFY(closeTestLog(m_record, "t"));
        QCOMPARE(entryKind(testLogName()), EntryKind::Regular);
        QVERIFY(readLog().startsWith("****** 57 *********\r\n"));
        QCOMPARE(readFile("target.txt"), QByteArray("not a log\r\n"));
        QVERIFY(QFile::remove("target.txt"));
    }
};

QTEST_APPLESS_MAIN(TestTestLog)
#include "test_testlog.moc"
