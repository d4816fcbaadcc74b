// SPDX-License-Identifier: GPL-3.0-or-later
// A run cut short (the machine crashed, the program was killed) costs no attempt: the next
// start in the folder takes it up with the same variant, the answers given and the time that
// went on running; a cut run whose time ran out is closed at its deadline by the next start.
// The run's record beside the log says who sat it, where, when, the seed and the minutes.
#include "codepage.h"
#include "examstarts.h"
#include "fakeservices.h"

#include "app/startup.h"
#include "platform/account.h"
#include "platform/programinfo.h"
#include "platform/regularfile.h"
#include "platform/runfiles.h"
#include "platform/runlock.h"
#include "problems/evaluation.h"
#include "problems/variant.h"
#include "state/countdown.h"
#include "state/logformat.h"
#include "state/runinfo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace mech;

namespace {

using test::cp1251;

QByteArray readFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

const QDateTime kStart(QDate(2026, 12, 16), QTime(10, 0, 0));

// The expected answer and solution of problem p over the record's row.
std::pair<qint32, QString> solved(const RunRecord& record, int p)
{
    ProblemEvaluator evaluator(p);
    evaluator.evaluate(record.variantParams[p]);
    return {evaluator.answer(), evaluator.solution()};
}

QWidget* topWindow(int p)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("problemWindow%1").arg(p))
            return widget;
    }
    return nullptr;
}

template <typename T> T* control(QWidget* window, const char* name)
{
    return window->findChild<T*>(QString::fromLatin1(name));
}

} // namespace

class TestContinue : public QObject, ExamStarts
{
    Q_OBJECT

    // A start at the given time; minutes other than 0 make it a try-out of so many.
    std::unique_ptr<ExamProgram> start(const QDateTime& at, quint32 seed, int minutes = 0)
    {
        return startAt(at, {seed, minutes});
    }
    // Answers slot k with the right answer plus offset, as typed.
    QString answer(ExamProgram& program, int k, qint32 offset)
    {
        const int p = program.record().slotProblem[k];
        program.mainWindow().openSlot(k);
        QWidget* window = topWindow(p);
        const QString text = QString::number(solved(program.record(), p).first + offset);
        control<QLineEdit>(window, "answerField")->setText(text);
        control<QPushButton>(window, "okButton")->click();
        return text;
    }
    // A run started at 10:00:00 with seed 777, slot 1 answered right at 10:05:00 and slot 3
    // wrongly at 10:06:00, then cut.
    QByteArray cutRun(RunRecord* before = nullptr, QStringList* labels = nullptr)
    {
        std::unique_ptr<ExamProgram> program = start(kStart, 777);
        m_services->setClock(kStart.addSecs(300));
        answer(*program, 1, 0);
        m_services->setClock(kStart.addSecs(360));
        answer(*program, 3, 1);
        if (before) {
            before->slotProblem = program->record().slotProblem;
            before->variantParams = program->record().variantParams;
            before->variantNumber = program->record().variantNumber;
            before->slotAnswerText = program->record().slotAnswerText;
        }
        for (int k = 1; labels && k <= kSlotCount; ++k)
            *labels << control<QLabel>(&program->mainWindow(),
                                       qPrintable(QStringLiteral("attemptsLabel%1").arg(k)))
                           ->text();
        cut(program);
        return readFile(testLogName());
    }

private Q_SLOTS:
    void init() { QVERIFY(enterNewFolder()); }
    void cleanup() { leaveFolder(); }

    // Cut after answers in two slots, taken up 12.5 minutes after the start: the same
    // variant, the same labels and answered windows, the countdown from the first start, one
    // line in the log saying so, a box with the minutes left, nothing renamed.
    void cutRunContinues()
    {
        RunRecord before;
        QStringList labels;
        const QByteArray log = cutRun(&before, &labels);
        QCOMPARE(log.count("\r\n"), 4);

        std::unique_ptr<ExamProgram> program = start(kStart.addSecs(750), 999);
        QVERIFY(program);
        QVERIFY(!program->closedCutRun());
        const RunRecord& record = program->record();
        QCOMPARE(record.variantNumber, before.variantNumber);
        QVERIFY(record.slotProblem == before.slotProblem);
        QVERIFY(record.variantParams == before.variantParams);
        QCOMPARE(record.slotAttempts, (PerSlot<qint32>{0, 1, 0, 1, 0, 0}));
        QCOMPARE(record.slotPoints(1), 5);
        QCOMPARE(record.slotPoints(3), -1);
        QCOMPARE(record.answerSerial, quint8(2));
        for (int k = 1; k <= kSlotCount; ++k)
            QCOMPARE(control<QLabel>(&program->mainWindow(),
                                     qPrintable(QStringLiteral("attemptsLabel%1").arg(k)))
                         ->text(),
                     labels[k - 1]);
        // The windows as the answers left them.
        for (int k : {1, 3}) {
            program->mainWindow().openSlot(k);
            QWidget* window = topWindow(record.slotProblem[k]);
            QCOMPARE(control<QLineEdit>(window, "answerField")->text(), before.slotAnswerText[k]);
            QVERIFY(!control<QPushButton>(window, "okButton")->isEnabled());
            QCOMPARE(control<QLabel>(window, "answerStatus")->text(), QString("Ответ принят"));
        }
        // The time went on while the program was down.
        QCOMPARE(program->mainWindow().elapsedSeconds(), 750);
        program->mainWindow().tick();
        QCOMPARE(program->mainWindow().windowTitle(), countdownCaption(28));
        QCOMPARE(m_services->infos.size(), 1);
        QVERIFY2(m_services->infos[0].contains("Осталось минут: 28"),
                 qPrintable(m_services->infos[0]));
        QCOMPARE(m_services->errors, QStringList());
        // The log goes on: the cut run's bytes, one line more.
        QCOMPARE(readFile(testLogName()),
                 log + cp1251("Тестирование продолжено 10:12:30") + "\r\n");
        QVERIFY(!QFile::exists(earlierLogName(1)));
        QVERIFY(!QFile::exists(earlierRunRecordFileName(1)));

        // The next answer carries the next number; closing writes every slot's solution.
        m_services->setClock(kStart.addSecs(900));
        const QString third = answer(*program, 2, 0);
        QVERIFY(
            readFile(testLogName()).endsWith("3) 10:15:00" + cp1251(logLabel(2) + third) + "\r\n"));
        m_services->replies = {Reply::Yes};
        QVERIFY(program->mainWindow().close());
        const QByteArray closed = readFile(testLogName());
        QVERIFY(
            closed.contains(cp1251(solutionLine(1, solved(record, record.slotProblem[1]).second))));
        QVERIFY(closed.endsWith(cp1251(solutionLine(5, unansweredSolution())) + "\r\n"));
    }

    // Taken up after its time ran out: the review shows the run and takes no answer; closing
    // it gives the log its closing lines at the deadline, and only the start after that draws
    // a new variant.
    void cutRunPastItsTimeClosed()
    {
        RunRecord before;
        const QByteArray log = cutRun(&before);
        std::unique_ptr<ExamProgram> program = start(kStart.addSecs(3300), 999);
        QVERIFY(program);
        QVERIFY(program->closedCutRun());
        const RunRecord& record = program->record();
        QByteArray expected = log + cp1251("Конец тестирования 10:40:00") + "\r\n" +
                              cp1251("Правильные ответы") + "\r\n";
        for (int k = 1; k <= kSlotCount; ++k)
            expected += cp1251(solutionLine(k, k == 1 || k == 3
                                                   ? solved(record, record.slotProblem[k]).second
                                                   : unansweredSolution())) +
                        "\r\n";
        QCOMPARE(readFile(testLogName()), log);
        MainWindow& main = program->mainWindow();
        QCOMPARE(control<QLabel>(&main, "finishLabel")->text(), QString(" Всего 4"));
        QCOMPARE(control<QLabel>(&main, "attemptsLabel1")->text(), QString("1/5"));
        QCOMPARE(control<QLabel>(&main, "attemptsLabel3")->text(), QString("1/-1"));
        QVERIFY(control<QPushButton>(&main, "finishButton")->isHidden());
        QCOMPARE(main.windowTitle(), countdownCaption(0));
        main.openSlot(1);
        QWidget* window = topWindow(record.slotProblem[1]);
        QVERIFY(window && control<QLineEdit>(window, "answerField")->isHidden());
        main.tick();
        QCOMPARE(m_services->alerts, 0);
        QCOMPARE(m_services->infos.size(), 1);
        QVERIFY2(m_services->infos[0].contains("10:40:00"), qPrintable(m_services->infos[0]));
        QVERIFY(!QFile::exists(earlierLogName(1)));
        // Closing ends the program without a question and writes the closing lines.
        QVERIFY(main.close());
        QCOMPARE(m_services->questions, QStringList());
        QCOMPARE(readFile(testLogName()), expected);
        QVERIFY(!record.log.isOpen());
        cut(program);

        program = start(kStart.addSecs(3600), 999);
        QVERIFY(program && !program->closedCutRun());
        QCOMPARE(readFile(earlierLogName(1)), expected);
        QCOMPARE(readRunRecordFile(earlierRunRecordFileName(1))->seed, quint32(777));
        QCOMPARE(readRunRecordFile(runRecordFileName())->seed, quint32(999));
    }

    // A record or log that is missing, damaged or disagrees: no continuation, a new run, the
    // cut run's log kept under log.1.txt as it was.
    void noContinuation_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("record missing") << "no record";
        QTest::newRow("record of another variant") << "variant";
        QTest::newRow("record of another start") << "start";
        QTest::newRow("record of a draw this exam does not know") << "draw";
        QTest::newRow("record not a record") << "garbage";
        QTest::newRow("record a folder") << "folder";
        QTest::newRow("log closed") << "closed";
        QTest::newRow("log with a foreign line") << "foreign";
        QTest::newRow("log cut inside a line") << "cut line";
    }
    void noContinuation()
    {
        QFETCH(QString, damage);
        cutRun();
        // The record alone speaks for the run here: the journal has not seen it.
        m_services->journal.entries.clear();
        std::optional<RunInfo> info = readRunRecordFile(runRecordFileName());
        QVERIFY(info);
        QByteArray log = readFile(testLogName());
        if (damage == "no record" || damage == "folder") {
            QVERIFY(QFile::remove(runRecordFileName()));
            if (damage == "folder")
                QVERIFY(QDir().mkdir(runRecordFileName()));
        } else if (damage == "variant" || damage == "start" || damage == "draw") {
            if (damage == "variant")
                info->variant = info->variant == 10 ? 11 : 10;
            else if (damage == "draw")
                info->drawProtocol = newestDrawProtocol() + 1;
            else
                info->logStart = "10:00:01";
            QVERIFY(QFile::remove(runRecordFileName()));
            QVERIFY(writeRunRecordFile(runRecordFileName(), *info));
        } else if (damage == "garbage") {
            QVERIFY(writeFileBytes(runRecordFileName(), "[run]\nseed=x\n"));
        } else {
            log += damage == "closed" ? cp1251("Конец тестирования 10:30:00\r\n")
                   : damage == "foreign" ? QByteArray("hello\r\n")
                                         : QByteArray("4) 10:07");
            QVERIFY(writeFileBytes(testLogName(), log));
        }
        std::unique_ptr<ExamProgram> program = start(kStart.addSecs(600), 999);
        QVERIFY(program);
        QVERIFY(!program->closedCutRun());
        // A cut log whose record cannot be believed is told before the new variant; a log
        // that is no cut run's is a finished run's or none of ours.
        const bool recordAtFault =
            damage != "closed" && damage != "foreign" && damage != "cut line";
        QCOMPARE(m_services->infos.size(), recordAtFault ? 1 : 0);
        if (recordAtFault)
            QVERIFY2(m_services->infos[0].contains("продолжить нельзя") &&
                         m_services->infos[0].contains(runRecordFileName()),
                     qPrintable(m_services->infos[0]));
        QCOMPARE(program->record().slotAttempts, (PerSlot<qint32>{}));
        QCOMPARE(readFile(earlierLogName(1)), log);
        if (damage == "folder") {
            // The record cannot be written: the run goes on, and the student is told it
            // could not be continued after a crash.
            QCOMPARE(entryKind(runRecordFileName()), EntryKind::Folder);
            QCOMPARE(m_services->errors.size(), 1);
            QVERIFY(m_services->errors[0].contains(runRecordFileName()));
            return;
        }
        QCOMPARE(m_services->errors, QStringList());
        QCOMPARE(readRunRecordFile(runRecordFileName())->seed, quint32(999));
    }

    // The record's fields, as written at the start and as QSettings reads them; every text
    // comes back as it was, quotes, commas, backslashes and line ends included.
    void recordFields()
    {
        std::unique_ptr<ExamProgram> program = start(kStart, 4242, 55);
        QVERIFY(program);
        const std::optional<RunInfo> info = readRunRecordFile(runRecordFileName());
        QVERIFY(info);
        QCOMPARE(info->version, buildVersion());
        QCOMPARE(info->started, kStart);
        QCOMPARE(info->started.offsetFromUtc(), kStart.offsetFromUtc());
        QCOMPARE(info->logStart, QString("10:00:00"));
        QCOMPARE(info->variant, int(program->record().variantNumber));
        QCOMPARE(info->seed, quint32(4242));
        QCOMPARE(info->minutes, 55);
        QCOMPARE(info->account, accountName());
        QVERIFY(!info->account.isEmpty());
        QCOMPARE(info->fullName, accountFullName());
        QCOMPARE(info->host, hostName());
        QCOMPARE(program->mainWindow().allowance(), 55);

        RunInfo odd = *info;
        odd.fullName = "Иванов, Иван \"Ваня\" \\ Иванович\nвторая строка";
        odd.host = "lab-pc-07; зал=2";
        QVERIFY(QFile::remove(runRecordFileName()));
        QVERIFY(writeRunRecordFile(runRecordFileName(), odd));
        const std::optional<RunInfo> back = readRunRecordFile(runRecordFileName());
        QVERIFY(back);
        QCOMPARE(back->fullName, odd.fullName);
        QCOMPARE(back->host, odd.host);
        QSettings settings(runRecordFileName(), QSettings::IniFormat);
        QCOMPARE(settings.value("run/name").toString(), odd.fullName);
        QCOMPARE(settings.value("run/host").toString(), odd.host);
        QCOMPARE(settings.value("run/seed").toUInt(), quint32(4242));
        QCOMPARE(settings.value("run/started").toString(),
                 kStart.toOffsetFromUtc(kStart.offsetFromUtc()).toString(Qt::ISODateWithMs));
    }

    // --minutes: the countdown, the early finish and the time-up follow the allowance; early
    // finish opens at the share of the time 21 of 40 minutes are.
    void allowance_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("earlyTick");
        QTest::newRow("10") << 10 << 315;
        QTest::newRow("40") << 40 << 1260;
        QTest::newRow("90") << 90 << 2835;
        QTest::newRow("600") << 600 << 18900;
    }
    void allowance()
    {
        QFETCH(int, minutes);
        QFETCH(int, earlyTick);
        SeededRandom random(5);
        ExamProgram program(random, minutes);
        MainWindow& main = program.mainWindow();
        main.findChild<QTimer*>("ticker")->stop();
        auto* finish = control<QPushButton>(&main, "finishButton");
        main.tick();
        QCOMPARE(main.windowTitle(), countdownCaption(minutes));
        QCOMPARE(finish->toolTip(), QString("Завершить тест досрочно можно через %1 после начала.")
                                        .arg(earlyFinishDelayText(minutes)));
        while (main.elapsedSeconds() < earlyTick - 1)
            main.tick();
        QVERIFY(!finish->isEnabled());
        main.tick();
        QVERIFY(finish->isEnabled());
        while (main.elapsedSeconds() < minutes * 60)
            main.tick();
        QCOMPARE(main.windowTitle(), countdownCaption(0));
        QCOMPARE(m_services->alerts, 0);
        main.tick();
        QCOMPARE(m_services->alerts, 1);
        QVERIFY(finish->isHidden());
    }
};

QTEST_MAIN(TestContinue)
#include "test_continue.moc"
