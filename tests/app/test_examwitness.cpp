// SPDX-License-Identifier: GPL-3.0-or-later
// Every run is witnessed in the system journal, where the student cannot change it: a finish
// stays finished across a kill, the countdown follows the monotonic clock and the witnessed
// start, a record edited in the folder buys no time and no other numbers, and the minutes are
// the administrator's.
#include "codepage.h"
#include "examstarts.h"
#include "fakeservices.h"

#include "app/startup.h"
#include "platform/journal.h"
#include "platform/regularfile.h"
#include "platform/runfiles.h"
#include "platform/runlock.h"
#include "problems/evaluation.h"
#include "state/allowance.h"
#include "state/countdown.h"
#include "state/runinfo.h"
#include "state/runwitness.h"
#include "state/witnessformat.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace mech;

namespace {

const QDateTime kStart(QDate(2026, 12, 16), QTime(10, 0, 0));

QByteArray readFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

qint32 expectedAnswer(const RunRecord& record, int p)
{
    ProblemEvaluator evaluator(p);
    evaluator.evaluate(record.variantParams[p]);
    return evaluator.answer();
}

template <typename T> T* control(QWidget* window, const char* name)
{
    return window->findChild<T*>(QString::fromLatin1(name));
}

QWidget* problemWindow(int p)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("problemWindow%1").arg(p))
            return widget;
    }
    return nullptr;
}

// A disk that takes nothing more: the closing lines are refused.
class FullDisk : public FileSink
{
public:
    bool create(const QString&) override { return false; }
    bool openForAppend(const QString&) override { return false; }
    bool append(const QByteArray&) override { return false; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    QString errorString() const override { return fileErrorReason(ENOSPC); }

private:
    bool m_open = true;
};

// Rewrites the record's key as a student with a text editor would.
void editRecord(const QString& key, const QString& value)
{
    QByteArray bytes = readFile(runRecordFileName());
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines) {
        if (line.startsWith(key.toUtf8() + '='))
            line = value.isNull() ? QByteArray() : key.toUtf8() + '=' + value.toUtf8();
    }
    QVERIFY(writeFileBytes(runRecordFileName(), lines.join('\n')));
}

} // namespace

class TestExamWitness : public QObject, ExamStarts
{
    Q_OBJECT

    std::unique_ptr<ExamProgram> start(const QDateTime& at, int tryoutMinutes = 0)
    {
        return startAt(at, {4711, tryoutMinutes, m_dir->filePath("no-exam.conf")});
    }
    // Types the answer into slot k's window and presses Ok; the status the window shows.
    QString answer(ExamProgram& program, int k, qint32 offset)
    {
        const int p = program.record().slotProblem[k];
        program.mainWindow().openSlot(k);
        QWidget* window = problemWindow(p);
        control<QLineEdit>(window, "answerField")
            ->setText(QString::number(expectedAnswer(program.record(), p) + offset));
        control<QPushButton>(window, "okButton")->click();
        return control<QLabel>(window, "answerStatus")->text();
    }
    // The monotonic clock and the time of day moved on by seconds, as for a running machine.
    void pass(qint64 seconds)
    {
        const quint64 monotonic = m_services->monotonicUsec();
        m_services->setClock(m_services->clock.addSecs(seconds));
        m_services->monotonic = monotonic + quint64(seconds) * 1000000u;
    }

private Q_SLOTS:
    void init() { QVERIFY(enterNewFolder()); }
    void cleanup() { leaveFolder(); }

    // A run driven through its windows leaves its start, each answer, the finish and the end in
    // the system journal, under the test's own account, read back through the journal's
    // library. Needs a running journal (scripts/journald.sh); fails without one in CI.
    void systemJournalWitnessesARun()
    {
        if (!journalBuiltIn() || !QFile::exists("/run/systemd/journal/socket")) {
            if (qgetenv("CI") == "true")
                QFAIL("no system journal runs: the witness cannot be checked");
            QSKIP("no system journal runs here (scripts/journald.sh start)");
        }
        Journal::install(nullptr);
        std::unique_ptr<ExamProgram> program = start(QDateTime::currentDateTime());
        QVERIFY(program);
        const QString id = readRunRecordFile(runRecordFileName())->runId;
        QVERIFY(isRunId(id));
        QCOMPARE(answer(*program, 2, 1), QString("Ответ принят"));
        QCOMPARE(answer(*program, 4, 0), QString("Ответ принят"));
        m_services->replies = {Reply::Yes, Reply::Yes};
        program->mainWindow().finishEarly();
        QVERIFY(program->mainWindow().close());

        QList<JournalEntry> entries;
        QElapsedTimer waited;
        waited.start();
        // The journal takes entries as they come; reading back may have to wait a moment.
        do {
            QVERIFY(Journal::current().read(
                {{witness::kRun, id.toLatin1()}, {"_UID", accountUid()}}, &entries));
            if (entries.size() >= 5)
                break;
            QThread::msleep(50);
        } while (waited.elapsed() < 10000);
        QStringList events;
        for (const JournalEntry& entry : entries)
            events << QString::fromUtf8(entry.value(witness::kEvent));
        QCOMPARE(events, QStringList({"start", "answer", "answer", "finish", "end"}));
        const RunRecord& record = program->record();
        const JournalEntry& startEntry = entries[0];
        QCOMPARE(startEntry.value("MESSAGE_ID"), QByteArray(witness::kStartId));
        QCOMPARE(startEntry.value(witness::kVariant), QByteArray::number(record.variantNumber));
        QCOMPARE(startEntry.value(witness::kSeed), QByteArray("4711"));
        QCOMPARE(startEntry.value(witness::kMinutes), QByteArray("40"));
        QCOMPARE(startEntry.value(witness::kMinutesFrom), QByteArray("default"));
        QCOMPARE(startEntry.value(witness::kFolder), QDir::currentPath().toUtf8());
        QCOMPARE(startEntry.value("_UID"), accountUid());
        QCOMPARE(entries[1].value(witness::kSlot), QByteArray("2"));
        QCOMPARE(entries[1].value(witness::kAnswer), record.slotAnswerText[2].toUtf8());
        QCOMPARE(entries[1].value(witness::kSerial), QByteArray("1"));
        QCOMPARE(entries[2].value(witness::kIndex), QByteArray("2"));
        QCOMPARE(entries[3].value(witness::kFinish), QByteArray(witness::kFinishedEarly));
        QCOMPARE(entries[3].value(witness::kPoints), QByteArray::number(record.totalPoints()));
        QVERIFY(entries[0].monotonicUsec <= entries[4].monotonicUsec);
    }

    // A run that finished (early, by its time, or closed with its closing lines refused) and is
    // then killed takes no answer at the next start: the review shows, even with the finish
    // taken out of the record. Only after that review is closed does a start draw anew.
    void finishStaysFinished_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("early") << "early";
        QTest::newRow("time up") << "time-up";
        QTest::newRow("closed, closing lines refused") << "close-unwritten";
    }
    void finishStaysFinished()
    {
        QFETCH(QString, how);
        std::unique_ptr<ExamProgram> program = start(kStart);
        answer(*program, 1, 1);
        MainWindow& main = program->mainWindow();
        if (how == "early") {
            pass(330);
            m_services->replies = {Reply::Yes};
            main.finishEarly();
        } else if (how == "time-up") {
            pass(40 * 60 + 1);
            main.tick();
        } else {
            program->record().log.setSink(std::make_unique<FullDisk>());
            m_services->replies = {Reply::Yes, Reply::No};
            QVERIFY(main.close());
        }
        // On the disk at once, before anything else happens.
        QCOMPARE(readRunRecordFile(runRecordFileName())->finish, how);
        QCOMPARE(m_services->journal.events(witness::kFinishEvent).size(), 1);
        QCOMPARE(m_services->journal.events(witness::kFinishEvent)[0].value(witness::kFinish),
                 how.toUtf8());
        const QByteArray log = readFile(testLogName());
        const quint8 variant = program->record().variantNumber;
        cut(program);

        // The student takes the finish out of the record: the journal still has it.
        editRecord("finish", QString());
        pass(60);
        program = start(m_services->clock);
        QVERIFY(program);
        QVERIFY(program->closedCutRun());
        QCOMPARE(program->record().variantNumber, variant);
        program->mainWindow().openSlot(1);
        QWidget* window = problemWindow(program->record().slotProblem[1]);
        QVERIFY(control<QLineEdit>(window, "answerField")->isHidden());
        QCOMPARE(readFile(testLogName()), log);
        QCOMPARE(m_services->journal.events(witness::kRecordEvent).size(), 1);
        QCOMPARE(m_services->journal.events(witness::kRecordEvent)[0].value(witness::kFields),
                 QByteArray("finish"));
        // Killed again before the review was closed: the review again.
        cut(program);
        program = start(m_services->clock);
        QVERIFY(program && program->closedCutRun());
        QVERIFY(program->mainWindow().close());
        QVERIFY(readFile(testLogName()).contains(test::cp1251("Правильные ответы")));
        cut(program);
        program = start(m_services->clock);
        QVERIFY(program && !program->closedCutRun());
        QCOMPARE(program->record().slotAttempts, (PerSlot<qint32>{}));
        QCOMPARE(readFile(earlierLogName(1)).left(log.size()), log);
    }

    // The countdown follows the monotonic clock within a run and the witnessed start across
    // restarts: a stopped process, a clock set back or a reboot with the clock set back gains
    // no time.
    void timeCannotBeStretched()
    {
        std::unique_ptr<ExamProgram> program = start(kStart);
        MainWindow& main = program->mainWindow();
        main.tick();
        QCOMPARE(main.elapsedSeconds(), 1);
        // Stopped for two minutes (SIGSTOP, Ctrl+Z): no ticks came, the clock went on.
        pass(120);
        main.tick();
        QCOMPARE(main.elapsedSeconds(), 120);
        QCOMPARE(main.windowTitle(), countdownCaption(38));
        pass(180);
        answer(*program, 3, 0);
        cut(program);

        // Restarted five minutes on with the clock set back an hour: the same boot's monotonic
        // clock counts from the witnessed start.
        const quint64 monotonic = m_services->monotonicUsec();
        m_services->monotonic = monotonic + 300u * 1000000u;
        program = start(kStart.addSecs(-3600));
        QVERIFY(program && !program->closedCutRun());
        QCOMPARE(program->mainWindow().elapsedSeconds(), 600);
        cut(program);

        // After a reboot (another boot, its monotonic clock from 0) with the clock set back
        // an hour: no less than the run's own entries said had gone.
        m_services->journal.boot = "fedcba9876543210fedcba9876543210";
        m_services->monotonic = 5u * 1000000u;
        program = start(kStart.addSecs(-3600));
        QVERIFY(program && !program->closedCutRun());
        QCOMPARE(program->mainWindow().elapsedSeconds(), 600);
    }

    // A record edited between a kill and a restart changes nothing the journal witnessed: the
    // continued run keeps its minutes, seed, start and deadline, the record is put right and
    // the disagreement is witnessed.
    void editedRecordIgnored_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("minutes raised") << "minutes"
                                        << "600";
        QTest::newRow("start moved") << "started"
                                     << "2026-12-16T10:30:00.000+00:00";
        QTest::newRow("another seed of the same second") << "seed"
                                                         << "4712";
        QTest::newRow("run id taken out") << "run" << QString();
    }
    void editedRecordIgnored()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        std::unique_ptr<ExamProgram> program = start(kStart);
        const auto rows = program->record().variantParams;
        pass(300);
        answer(*program, 2, 0);
        cut(program);
        const std::optional<RunInfo> original = readRunRecordFile(runRecordFileName());
        editRecord(key, value);

        pass(450);
        program = start(m_services->clock);
        QVERIFY(program && !program->closedCutRun());
        MainWindow& main = program->mainWindow();
        QCOMPARE(main.allowance(), 40);
        QCOMPARE(main.elapsedSeconds(), 750);
        main.tick();
        QCOMPARE(main.windowTitle(), countdownCaption(28));
        QVERIFY(program->record().variantParams == rows);
        QCOMPARE(program->record().slotPoints(2), 5);
        const QList<JournalEntry> record = m_services->journal.events(witness::kRecordEvent);
        QCOMPARE(record.size(), 1);
        QCOMPARE(record[0].value(witness::kFields), key.toUtf8());
        const std::optional<RunInfo> now = readRunRecordFile(runRecordFileName());
        QCOMPARE(now->minutes, original->minutes);
        QCOMPARE(now->seed, original->seed);
        QCOMPARE(now->started, original->started);
        QCOMPARE(now->runId, original->runId);
    }

    // A journal that refuses never stops the exam: answers are accepted and the record says
    // the witness failed.
    void refusingJournal()
    {
        m_services->journal.refuse = true;
        std::unique_ptr<ExamProgram> program = start(kStart);
        QVERIFY(program);
        QCOMPARE(answer(*program, 1, 0), QString("Ответ принят"));
        QCOMPARE(m_services->errors, QStringList());
        QCOMPARE(readRunRecordFile(runRecordFileName())->witnessTrouble,
                 QString("журнал недоступен"));
        QVERIFY(readFile(testLogName()).contains(test::cp1251(" задача 1. Дан ответ ")));
    }

    // --minutes is a try-out: its minutes, said in the caption and the about box, witnessed as
    // one; a graded run takes the administrator's.
    void tryoutIsWitnessedAsOne()
    {
        std::unique_ptr<ExamProgram> program = start(kStart, 600);
        MainWindow& main = program->mainWindow();
        main.tick();
        QCOMPARE(main.windowTitle(), countdownCaption(600) + "  (пробный запуск)");
        m_services->replies.clear();
        main.showAbout();
        QVERIFY(m_services->infos.last().contains("пробный запуск"));
        QCOMPARE(readRunRecordFile(runRecordFileName())->minutesFrom, QString("tryout"));
        QCOMPARE(m_services->journal.events(witness::kStartEvent)[0].value(witness::kMinutesFrom),
                 QByteArray("tryout"));
    }

    // The administrator's file: minutes for all, extra minutes per account; a file anyone else
    // could have written is not believed and the student is told.
    void allowance_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("tryout");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("told");
        const QByteArray both = "[exam]\nminutes=90\n[extra]\nivanov=30\npetrov=15\n";
        QTest::newRow("no file") << QByteArray() << "" << 0 << 40 << "default" << false;
        QTest::newRow("minutes") << QByteArray("[exam]\nminutes=90\n") << "" << 0 << 90 << "system"
                                 << false;
        QTest::newRow("extra") << both << "" << 0 << 120 << "account" << false;
        QTest::newRow("try-out") << both << "" << 25 << 25 << "tryout" << false;
        QTest::newRow("group may write") << both << "group" << 0 << 40 << "default" << true;
        QTest::newRow("others may write") << both << "others" << 0 << 40 << "default" << true;
        QTest::newRow("folder others may write")
            << both << "folder" << 0 << 40 << "default" << true;
        QTest::newRow("another owner") << both << "owner" << 0 << 40 << "default" << true;
        QTest::newRow("minutes out of range")
            << QByteArray("[exam]\nminutes=6000\n") << "" << 0 << 40 << "default" << true;
    }
    void allowance()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, damage);
        QFETCH(int, tryout);
        QFETCH(int, minutes);
        QFETCH(QString, from);
        QFETCH(bool, told);
        QVERIFY(QDir().mkdir("etc"));
        QFile::setPermissions("etc", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadOther | QFile::ExeOther);
        const QString path = QDir::current().filePath("etc/exam.conf");
        if (!file.isEmpty()) {
            QVERIFY(writeFileBytes(path, file));
            QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther;
            if (damage == "group")
                mode |= QFile::WriteGroup;
            if (damage == "others")
                mode |= QFile::WriteOther;
            QFile::setPermissions(path, mode);
            if (damage == "folder")
                QFile::setPermissions("etc", QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::WriteOther);
        }
        const uint owner = QFileInfo(QDir::currentPath()).ownerId();
        const Allowance allowance =
            examAllowance(path, "ivanov", tryout, damage == "owner" ? owner + 1 : owner);
        QCOMPARE(allowance.minutes, minutes);
        QCOMPARE(allowance.from, from);
        QCOMPARE(!allowance.trouble.isEmpty(), told);
    }
};

QTEST_MAIN(TestExamWitness)
#include "test_examwitness.moc"
