// SPDX-License-Identifier: GPL-3.0-or-later
// The exam from start to close with the real problems: every window opened from the main
// window, painted, answered right and wrong through its field and "Ok", the review, the close
// question and the log.
#include "fakeservices.h"
#include "problems/registry.h"

#include "app/program.h"
#include "platform/runfiles.h"
#include "problems/problem.h"
#include "problems/variant.h"
#include "state/runrecord.h"
#include "state/testlog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace mech;

namespace {

ProblemWindow* windowOf(int p)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<ProblemWindow*>(widget);
        if (window && window->traits().problem == p)
            return window;
    }
    return nullptr;
}

// The answer the problem's own code expects for the run's parameters.
qint32 expectedOf(const RunRecord& record, int p)
{
    return makeProblem(p, record.variantParams[p])->expectedAnswer();
}

} // namespace

class TestWholeRun : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyProblemAnsweredFromTheMainWindow_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u, 2026u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void everyProblemAnsweredFromTheMainWindow()
    {
        QFETCH(quint32, seed);
        QTemporaryDir dir;
        const QString oldDir = QDir::currentPath();
        QDir::setCurrent(dir.path());
        FakeServices services;
        services.replies = {Reply::Yes};
        {
            SeededRandom random(seed);
            ExamProgram program(random);
            MainWindow& form = program.mainWindow();
            form.findChild<QTimer*>(QStringLiteral("ticker"))->stop();

            // Every problem's window, whichever the variant chose: each opened, painted and
            // answered once wrongly and once rightly.
            for (int p = 1; p <= problemCount(); ++p) {
                const int k = slotOfProblem(p);
                form.showProblemWindow(p);
                ProblemWindow* window = windowOf(p);
                QVERIFY(window);
                QVERIFY(window->isVisible());
                window->findChild<QWidget*>(QStringLiteral("figureBox"))->grab();
                QVERIFY(QFile::exists(statementFileName(k)));
                QVERIFY(!window->findChild<QTextEdit*>(QStringLiteral("statementView"))
                             ->toPlainText()
                             .isEmpty());

                const qint32 expected = expectedOf(program.record(), p);
                auto* edit = window->findChild<QLineEdit*>(QStringLiteral("answerField"));
                auto* ok = window->findChild<QPushButton*>(QStringLiteral("okButton"));
                edit->clear();
                QTest::keyClicks(edit, QString::number(expected + 1));
                ok->click();
                edit->clear();
                QTest::keyClicks(edit, QString::number(expected));
                ok->click();
                QCOMPARE(window->findChild<QLabel*>(QStringLiteral("answerStatus"))->text(),
                         QStringLiteral("Ответ принят"));
                QCOMPARE(program.record().slotScore[k], 5);
                window->findChild<QPushButton*>(QStringLiteral("nextButton"))->click();
                QVERIFY(!window->isVisible());
            }
            // Every alternative of each slot answered, each wrongly then rightly: a wrong answer
            // per alternative. The last alternative wrote the attempts label last.
            for (int k = 1; k <= kSlotCount; ++k) {
                const int alternatives = int(slotAlternatives(k).size());
                QCOMPARE(program.record().slotAttempts[k], 2 * alternatives);
                QCOMPARE(program.record().slotPoints(k), kFullMarks - alternatives);
                QCOMPARE(form.findChild<QLabel*>(QStringLiteral("attemptsLabel%1").arg(k))->text(),
                         QStringLiteral("%1/").arg(2 * alternatives));
            }

            form.showResults();
            const int firstAlternatives = int(slotAlternatives(1).size());
            QCOMPARE(form.findChild<QLabel*>(QStringLiteral("attemptsLabel1"))->text(),
                     QStringLiteral("%1/%2")
                         .arg(2 * firstAlternatives)
                         .arg(kFullMarks - firstAlternatives));
            QVERIFY(form.close());
        }
        QCOMPARE(services.questions, QStringList{QStringLiteral("Закончить тестирование?")});
        QCOMPARE(services.errors, QStringList());

        QFile log(testLogName());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = log.readAll().split('\n');
        // Header, start, two answers a problem, the end, "Правильные ответы", a solution a
        // slot, and the empty piece after the last line feed.
        const int answers = 2 * problemCount();
        QCOMPARE(lines.size(), 2 + answers + 2 + kSlotCount + 1);
        QVERIFY(lines[0].startsWith("****** "));
        QVERIFY(lines[answers + 1].startsWith(QByteArray::number(answers) + ") 10:00:00 "));
        QVERIFY(lines.last().isEmpty());
        QDir::setCurrent(oldDir);
    }
};

QTEST_MAIN(TestWholeRun)
#include "test_wholerun.moc"
