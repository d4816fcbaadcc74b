// SPDX-License-Identifier: GPL-3.0-or-later
#include "codepage.h"
#include "fakeservices.h"
#include "flakysink.h"
#include "problems/registry.h"
#include "state/runwitness.h"
#include "state/witnessformat.h"

#include "app/fullscreenframe.h"
#include "app/mainwindow.h"
#include "app/picture.h"
#include "app/program.h"
#include "platform/programinfo.h"
#include "problems/frame/problemwindow.h"
#include "problems/variant.h"
#include "state/cutrun.h"
#include "state/runrecord.h"
#include "state/testlog.h"
#include "text/cp1251.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace mech;

namespace {

// Variant number 10 + first, the slots' reals as given, every parameter index 1.
class ScriptedRandom : public RandomSource
{
public:
    ScriptedRandom(qint32 first, std::array<double, 5> reals) : m_first(first), m_reals(reals) {}
    qint32 intDraw(qint32) override { return m_ints++ == 0 ? m_first : 0; }
    double realDraw() override { return m_reals[m_real++ % 5]; }

private:
    qint32 m_first;
    std::array<double, 5> m_reals;
    int m_ints = 0;
    size_t m_real = 0;
};

using test::cp1251;

QByteArray readLog()
{
    QFile file(testLogName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The main window with every problem's window over fake problems whose expected answer is 12.
struct Run
{
    std::unique_ptr<MainWindow> form;
    std::vector<std::unique_ptr<ProblemWindow>> windows =
        std::vector<std::unique_ptr<ProblemWindow>>(problemCount() + 1);

    Run(RunRecord& record, RandomSource& random)
    {
        startNewRun(record, random);
        form = std::make_unique<MainWindow>(record);
        form->findChild<QTimer*>("ticker")->stop(); // the test drives the ticks
        std::vector<ProblemWindow*> raw(std::size_t(problemCount()) + 1);
        for (int p = 1; p <= problemCount(); ++p) {
            windows[p] = std::make_unique<ProblemWindow>(
                windowTraits(p), record,
                std::make_unique<FakeProblem>(nullptr, 12, QStringLiteral(" S%1").arg(p)));
            raw[p] = windows[p].get();
        }
        form->setProblemWindows(raw);
    }
    ~Run()
    {
        for (auto& window : windows)
            window.reset();
    }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            form->tick();
    }
    template <typename T = QWidget> T* control(const char* name) const
    {
        return form->findChild<T*>(QString::fromLatin1(name));
    }
    QString text(const char* name) const { return control<QLabel>(name)->text(); }
    QWidget* windowControl(int p, const char* name) const
    {
        return windows[p]->findChild<QWidget*>(QString::fromLatin1(name));
    }
    QString windowText(int p, const char* name) const
    {
        return static_cast<QLabel*>(windowControl(p, name))->text();
    }
    // Types the answer into problem p's window and presses "Ok".
    void answer(int p, const QString& text)
    {
        auto* edit = static_cast<QLineEdit*>(windowControl(p, "answerField"));
        edit->setText(text);
        static_cast<QPushButton*>(windowControl(p, "okButton"))->click();
    }
};

// Questions go to the real box, which the test answers as a student would: each question
// takes the next action in turn.
class RealQuestions : public FakeServices
{
public:
    using Action = std::function<void(QMessageBox*)>;
    QList<Action> actions;

    Reply askYesNo(QWidget* parent, const QString& text) override
    {
        questions << text;
        const Action action = actions.isEmpty() ? Action(closeByWindow) : actions.takeFirst();
        QTimer::singleShot(0, [action] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                action(box);
        });
        return m_desktop.askYesNo(parent, text);
    }

    static void closeByWindow(QMessageBox* box) { box->close(); }
    static void escape(QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }
    static void no(QMessageBox* box) { box->button(QMessageBox::No)->click(); }
    static void yes(QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }

private:
    DesktopServices m_desktop;
};

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject
{
public:
    QHash<QObject*, int> paints;
    void watch(QWidget* widget)
    {
        widget->installEventFilter(this);
        paints[widget] = 0;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        return false;
    }
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
    RunRecord m_record;
    QTemporaryDir m_dir;
    QString m_oldDir;
    FakeServices* m_services = nullptr;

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
        m_services = new FakeServices;
        m_record.slotGivenAnswer = {};
    }
    void cleanup()
    {
        m_record.log.close();
        m_record.log.setSink(std::make_unique<RegularFile>());
        delete m_services;
        m_services = nullptr;
    }

    void startState()
    {
        ScriptedRandom random(47, {0, 0, 0, 0, 0});
        Run run(m_record, random);
        MainWindow& form = *run.form;
        QCOMPARE(form.windowTitle(), QString(" Теоретическая механика"));
        QCOMPARE(form.size(), QSize(800, 600));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QCOMPARE(run.text("clockPanel"), QString());
        QVERIFY(!run.control("finishButton")->isEnabled());
        QCOMPARE(run.text("title"), QString("ТЕОРЕТИЧЕСКАЯ МЕХАНИКА"));
        QCOMPARE(run.text("finishLabel"), QString("Завершить тестирование"));
        QCOMPARE(run.control<QPushButton>("finishButton")->text(), QString("Результат"));
        QCOMPARE(run.control<QPushButton>("aboutButton")->text(), QString("О программе"));
        for (int k = 1; k <= kSlotCount; ++k) {
            const QByteArray name = "slotButton" + QByteArray::number(k);
            QCOMPARE(run.control<QPushButton>(name)->text(), QString("Задача %1").arg(k));
            QCOMPARE(run.text(("attemptsLabel" + QByteArray::number(k)).constData()), QString());
        }
        QCOMPARE(run.control("title")->font().pixelSize(), 23);
        QVERIFY(run.control("statusBar")->font().italic());
        QCOMPARE(run.control("statusBar")->font().pixelSize(), 17);

        // The title carries the window's greeting; the disabled "Результат" says from when
        // it works.
        for (QWidget* w : form.findChildren<QWidget*>())
            QCOMPARE(w->toolTip(), w->objectName() == "title" ? QString("Желаем удачи!")
                                   : w->objectName() == "finishButton"
                                       ? QString("Завершить тест досрочно можно "
                                                 "через 21 минуту после начала.")
                                       : QString());
        for (QWidget* w : form.findChildren<QWidget*>()) {
            if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }

        const QPixmap picture = run.control<QLabel>("picture")->pixmap();
        QCOMPARE(picture.size(), QSize(320, 240));
        QVERIFY(picture.toImage().pixelColor(100, 170) == QColor(Qt::black));

        auto* timer = form.findChild<QTimer*>("ticker");
        QCOMPARE(timer->interval(), 1000);
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);

        // The variant was drawn before the log was opened: its header carries the number.
        QVERIFY(readLog().startsWith("****** 57 *********\r\n"));
        QCOMPARE(int(m_record.slotProblem[1]), 1);
        QCOMPARE(m_record.slotSolution[3], QString("-"));
    }

    // The picture kept in the program is the picture its drawing code draws now.
    void storedPictureIsTheDrawing()
    {
        const QImage stored = storedTitlePicture();
        QCOMPARE(stored.size(), QSize(320, 240));
        QVERIFY(stored == titlePicture().convertToFormat(stored.format()));
    }

    void controlGeometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("slotButton1") << "slotButton1" << QRect(48, 40, 75, 25);
        QTest::newRow("slotButton3") << "slotButton3" << QRect(48, 176, 75, 25);
        QTest::newRow("slotButton5") << "slotButton5" << QRect(48, 312, 75, 25);
        QTest::newRow("finishButton") << "finishButton" << QRect(96, 424, 97, 25);
        QTest::newRow("aboutButton") << "aboutButton" << QRect(384, 512, 107, 25);
        QTest::newRow("picture") << "picture" << QRect(384, 256, 305, 241);
        QTest::newRow("statusBar") << "statusBar" << QRect(0, 579, 800, 21);
        QTest::newRow("title") << "title" << QRect(205, 8, -1, -1);
        QTest::newRow("attemptsLabel1") << "attemptsLabel1" << QRect(139, 48, -1, -1);
        QTest::newRow("attemptsLabel2") << "attemptsLabel2" << QRect(139, 116, -1, -1);
        QTest::newRow("attemptsLabel5") << "attemptsLabel5" << QRect(139, 320, -1, -1);
        QTest::newRow("finishLabel") << "finishLabel" << QRect(64, 400, -1, -1);
    }
    void controlGeometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        Run run(m_record, random);
        QWidget* w = run.form->findChild<QWidget*>(name);
        QVERIFY(w);
        if (rect.width() < 0)
            QCOMPARE(w->pos(), rect.topLeft()); // labels take the size of their text
        else
            QCOMPARE(w->geometry(), rect);
        QCOMPARE(run.control<QLabel>("clockPanel")->width(), 90);
        QCOMPARE(run.control<QLabel>("messagePanel")->width(), 50);
    }

    // Caption, early-finish button, seconds labels, alert and review after n ticks.
    void ticks_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("finishEnabled");
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<int>("alerts");
        const QString left = "Зарикон.  До окончания теста ";
        const QString over = "Время тестирования закончилось. ";
        QTest::newRow("1") << 1 << left + "осталось 40 минут" << false << "2399" << 0;
        QTest::newRow("59") << 59 << left + "осталось 40 минут" << false << "2341" << 0;
        QTest::newRow("60") << 60 << left + "осталось 39 минут" << false << "2340" << 0;
        QTest::newRow("1259") << 1259 << left + "осталось 20 минут" << false << "1141" << 0;
        QTest::newRow("1260") << 1260 << left + "осталось 19 минут" << true << "1140" << 0;
        QTest::newRow("2340") << 2340 << left + "осталась 1 минута" << true << "60" << 0;
        QTest::newRow("2399") << 2399 << left + "осталась 1 минута" << true << "1" << 0;
        QTest::newRow("2400") << 2400 << over << true << "Тест завершен" << 0;
        QTest::newRow("2401") << 2401 << over << true << "Тест завершен" << 1;
        QTest::newRow("2402") << 2402 << over << true << "Тест завершен" << 2;
    }
    void ticks()
    {
        QFETCH(int, n);
        QFETCH(QString, caption);
        QFETCH(bool, finishEnabled);
        QFETCH(QString, seconds);
        QFETCH(int, alerts);
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        Run run(m_record, random);
        m_services->time = "11:22:33";
        run.ticks(n);
        QCOMPARE(run.form->elapsedSeconds(), n);
        QCOMPARE(run.form->windowTitle(), caption);
        QCOMPARE(run.text("clockPanel"), QString("11:22:33"));
        QCOMPARE(run.text("messagePanel"), QString());
        QCOMPARE(run.control("finishButton")->isEnabled(), finishEnabled);
        for (int p = 1; p <= problemCount(); ++p)
            QCOMPARE(run.windowText(p, "secondsLabel"), seconds);
        QCOMPARE(m_services->alerts, alerts);
        const bool reviewed = alerts > 0;
        QCOMPARE(run.windowControl(3, "answerField")->isHidden(), reviewed);
        QCOMPARE(run.control("finishButton")->isHidden(), reviewed);
        QCOMPARE(run.text("attemptsLabel1"), reviewed ? QString("0/0") : QString());
    }

    // The slot buttons open the drawn alternative, always the same window; a first showing is
    // centred and a later one keeps the place the window was left at. Each slot's problem is
    // the one its real draw picks among the slot's alternatives.
    void slotButtons_data()
    {
        QTest::addColumn<double>("coin");
        QTest::newRow("first alternatives") << 0.25;
        QTest::newRow("half") << 0.5;
        QTest::newRow("later alternatives") << 0.75;
    }
    void slotButtons()
    {
        QFETCH(double, coin);
        ScriptedRandom random(0, {coin, coin, coin, coin, coin});
        Run run(m_record, random);
        for (int k = 1; k <= kSlotCount; ++k) {
            const QList<int> alternatives = slotAlternatives(k);
            const int p = alternatives.value(alternativeOfDraw(coin, int(alternatives.size())));
            // Three quarters pick a later alternative than the first, whatever their number.
            if (coin > 0.5)
                QVERIFY(p != alternatives.first());
            const QByteArray name = "slotButton" + QByteArray::number(k);
            run.control<QPushButton>(name)->click();
            QVERIFY(run.windows[p]->isVisible());
            const QRect area = run.form->screen()->availableGeometry();
            QCOMPARE(run.windows[p]->pos(), area.center() - QPoint(run.windows[p]->width() / 2,
                                                                   run.windows[p]->height() / 2));
            run.windows[p]->move(7, 9);
            run.windows[p]->hide();
            run.control<QPushButton>(name)->click();
            QVERIFY(run.windows[p]->isVisible());
            QCOMPARE(run.windows[p]->pos(), QPoint(7, 9));
            for (int other : slotAlternatives(k)) {
                if (other != p)
                    QVERIFY(!run.windows[other]->isVisible());
            }
        }
    }

    // Windows made when first opened look as if made at the start: the seconds label holds
    // the current count, and after the review the window shows the review's texts.
    void windowsMadeWhenFirstOpened()
    {
        ScriptedRandom random(0, {0, 0, 0, 0, 0}); // slots open problems 1, 3, 5, 7, 6
        startNewRun(m_record, random);
        auto form = std::make_unique<MainWindow>(m_record);
        form->findChild<QTimer*>("ticker")->stop();
        std::vector<std::unique_ptr<ProblemWindow>> windows(std::size_t(problemCount()) + 1);
        QList<int> made;
        form->setWindowMaker([&](int p) {
            made << p;
            windows[p] = std::make_unique<ProblemWindow>(
                windowTraits(p), m_record,
                std::make_unique<FakeProblem>(nullptr, 12, QStringLiteral(" S%1").arg(p)));
            return windows[p].get();
        });
        const auto text = [&](int p, const char* name) {
            return windows[p]->findChild<QLabel*>(QString::fromLatin1(name))->text();
        };
        QVERIFY(made.isEmpty());

        for (int i = 0; i < 100; ++i)
            form->tick();
        form->openSlot(1);
        QCOMPARE(made, QList<int>{1});
        QCOMPARE(text(1, "secondsLabel"), QString("2300"));
        windows[1]->findChild<QLineEdit*>("answerField")->setText("7");
        windows[1]->findChild<QPushButton*>("okButton")->click();
        form->openSlot(1); // the same window again
        QCOMPARE(made, QList<int>{1});

        for (int i = 100; i < 2401; ++i)
            form->tick();
        QCOMPARE(m_services->alerts, 1);
        // Opened after the review: slot 2 never answered, slot 1 answered in the other window.
        form->openSlot(2);
        form->showProblemWindow(2);
        QCOMPARE(made, (QList<int>{1, 3, 2}));
        for (int p : {1, 2, 3}) {
            QCOMPARE(text(p, "secondsLabel"), QString("Тест завершен"));
            QVERIFY(windows[p]->findChild<QWidget*>("answerField")->isHidden());
            QVERIFY(!windows[p]->findChild<QWidget*>("okButton")->isEnabled());
        }
        QCOMPARE(text(1, "answerStatus"), QString("Ваш ответ 7"));
        QCOMPARE(text(1, "correctAnswer"), QString("Правильный ответ  S1"));
        QCOMPARE(text(2, "answerStatus"), QString("Ваш ответ 7"));
        QCOMPARE(text(2, "correctAnswer"), QString(" S1"));
        QCOMPARE(text(3, "answerStatus"), QString());
        QCOMPARE(text(3, "correctAnswer"), QString());
        // An answer typed into a window made after the review is not taken.
        windows[3]->findChild<QLineEdit*>("answerField")->setText("12");
        windows[3]->findChild<QPushButton*>("okButton")->click();
        QCOMPARE(m_record.slotAttempts[2], 0);
        form.reset();
    }

    // A tick repaints the seconds line and the clock; the statement view, the figure and the
    // controls the seconds label's strip crosses stay as they are.
    void tickRepaintsOnlyTheSecondsLine()
    {
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        Run run(m_record, random);
        for (int p : {4, 9}) { // the statement view reaches closest to the right edge
            ProblemWindow* window = run.windows[p].get();
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QCoreApplication::processEvents();
            PaintCounter counter;
            QWidget* view = window->findChild<QTextEdit*>("statementView")->viewport();
            QWidget* seconds = window->findChild<QWidget*>("secondsLabel");
            counter.watch(view);
            counter.watch(seconds);
            counter.watch(window->findChild<QWidget*>("figureBox"));
            counter.watch(window->findChild<QWidget*>("nextButton"));
            run.ticks(3);
            QTRY_COMPARE(counter.paints[seconds], 1);
            QCOMPARE(counter.paints[view], 0);
            QCOMPARE(counter.paints[window->findChild<QWidget*>("figureBox")], 0);
            QCOMPARE(counter.paints[window->findChild<QWidget*>("nextButton")], 0);
            // The label still runs down the whole right edge; only its line of text repaints.
            QCOMPARE(seconds->geometry().right(), window->width() - 1);
            QCOMPARE(seconds->height(), window->height());
            window->hide();
        }
    }

    void numbersWithoutWindowOpenTpr8()
    {
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        Run run(m_record, random);
        run.form->showProblemWindow(0);
        QVERIFY(run.windows[8]->isVisible());
    }

    // An accepted answer writes the attempts into the slot's label of the main window.
    void attemptsLabels()
    {
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        Run run(m_record, random);
        run.answer(6, "3");
        QCOMPARE(run.text("attemptsLabel5"), QString("1/ "));
        run.answer(6, "12");
        QCOMPARE(run.text("attemptsLabel5"), QString("2/ "));
        run.answer(4, "1");
        QCOMPARE(run.text("attemptsLabel2"), QString("1/"));
        QCOMPARE(run.text("attemptsLabel1"), QString());
    }

    void review()
    {
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        Run run(m_record, random);
        run.answer(1, "7"); // slot 1: wrong
        run.answer(9, "1"); // slot 3: wrong, wrong, right
        run.answer(9, "2");
        run.answer(9, "12");
        run.answer(10, "12"); // slot 4: right
        // Slot 5 typed but not accepted when the review comes.
        static_cast<QLineEdit*>(run.windowControl(6, "answerField"))->setText("12");
        QVERIFY(run.windowControl(6, "okButton")->isEnabled());

        for (int round = 0; round < 2; ++round) {
            run.form->showResults();
            QCOMPARE(run.form->windowTitle(), QString(" Всего 7"));
            QCOMPARE(run.text("attemptsLabel1"), QString("1/-1"));
            QCOMPARE(run.text("attemptsLabel2"), QString("0/0"));
            QCOMPARE(run.text("attemptsLabel3"), QString("3/3"));
            QCOMPARE(run.text("attemptsLabel4"), QString("1/5"));
            QCOMPARE(run.text("attemptsLabel5"), QString("0/0"));
            QVERIFY(run.control("finishButton")->isHidden());
            QCOMPARE(run.text("finishLabel"), QString(" Всего 7"));

            // Slot 1: "Правильный ответ " in problem 1's window alone.
            QCOMPARE(run.windowText(1, "answerStatus"), QString("Ваш ответ 7"));
            QCOMPARE(run.windowText(1, "correctAnswer"), QString("Правильный ответ  S1"));
            QCOMPARE(run.windowText(2, "answerStatus"), QString("Ваш ответ 7"));
            QCOMPARE(run.windowText(2, "correctAnswer"), QString(" S1"));
            // Slot 3, answered in problem 9's window: the last answer, shown in both windows.
            QCOMPARE(run.windowText(5, "answerStatus"), QString("Ваш ответ 12"));
            QCOMPARE(run.windowText(9, "correctAnswer"), QString(" S9"));
            // Slots never answered: both windows empty.
            for (int p : {3, 4, 6, 8}) {
                QCOMPARE(run.windowText(p, "answerStatus"), QString());
                QCOMPARE(run.windowText(p, "correctAnswer"), QString());
            }
            for (int p = 1; p <= problemCount(); ++p) {
                QVERIFY(run.windowControl(p, "answerField")->isHidden());
                QVERIFY(!run.windowControl(p, "okButton")->isEnabled());
            }
        }
        // The answer typed before the review is not taken.
        static_cast<QPushButton*>(run.windowControl(6, "okButton"))->click();
        QCOMPARE(m_record.slotAttempts[5], 0);

        // The next tick writes the countdown into the caption; the total stays in the finish label.
        run.ticks(1);
        QCOMPARE(run.form->windowTitle(),
                 QString("Зарикон.  До окончания теста осталось 40 минут"));
        QCOMPARE(run.text("finishLabel"), QString(" Всего 7"));
        // The early-finish button stays hidden when the ticks enable it.
        run.ticks(1300);
        QVERIFY(run.control("finishButton")->isHidden());
    }

    void negativeTotal()
    {
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        Run run(m_record, random);
        for (int p : {1, 3, 5, 7, 6})
            run.answer(p, "0");
        run.form->showResults();
        QCOMPARE(run.form->windowTitle(), QString(" Всего -5"));
    }

    // The real box: No, a close by its window and Escape leave the run going; Yes finishes.
    void earlyFinish()
    {
        RealQuestions questions;
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        Run run(m_record, random);
        run.form->show();
        questions.actions = {RealQuestions::no, RealQuestions::closeByWindow, RealQuestions::escape,
                             RealQuestions::yes};
        for (int i = 0; i < 3; ++i) {
            run.form->finishEarly();
            QVERIFY(!run.windowControl(1, "answerField")->isHidden());
        }
        run.form->finishEarly();
        QCOMPARE(questions.questions, QStringList(4, "Закончить тестирование досрочно?"));
        QVERIFY(run.windowControl(1, "answerField")->isHidden());
        QCOMPARE(run.text("attemptsLabel1"), QString("0/0"));
    }

    void aboutBox()
    {
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        Run run(m_record, random);
        run.control<QPushButton>("aboutButton")->click();
        QCOMPARE(m_services->infos.size(), 1);
        const QString box = m_services->infos[0];
        QVERIFY(box.startsWith("О программе|Тест по механике"));
        for (const char* rule :
             {"40 минут", "пять задач", "5 баллов", "1 балл", "21 минуту", "log.txt"})
            QVERIFY2(box.contains(QString::fromUtf8(rule)), rule);
        // The build's version and the licence, as --version gives them.
        QVERIFY(box.contains(QStringLiteral("Версия ") + buildVersion() + u'.'));
        QVERIFY(box.contains(licenceText()));
    }

    // No keeps the run and writes nothing; Yes then writes the closing lines once and
    // closes every window.
    void closeQuestion()
    {
        ScriptedRandom random(25, {0, 0, 0, 0, 0});
        Run run(m_record, random);
        m_services->time = "10:00:00";
        run.form->show();
        run.windows[3]->show();
        run.answer(3, "-");
        m_services->replies = {Reply::No, Reply::Yes};
        const QByteArray before = readLog();
        QVERIFY(!run.form->close());
        QVERIFY(run.form->isVisible());
        QCOMPARE(readLog(), before);
        QVERIFY(m_record.log.isOpen());

        m_services->time = "10:40:00";
        QVERIFY(run.form->close());
        QCOMPARE(m_services->questions, QStringList(2, "Закончить тестирование?"));
        QVERIFY(!run.windows[3]->isVisible());
        QVERIFY(!m_record.log.isOpen());
        const QByteArray expected =
            "****** 35 *********\r\n" + cp1251("Начало тестирования 10:00:00") + "\r\n" +
            "1) 10:00:00" + cp1251(" задача 2. Дан ответ 0") + "\r\n" +
            cp1251("Конец тестирования 10:40:00") + "\r\n" + cp1251("Правильные ответы") + "\r\n" +
            "  1)-\r\n  2) S3\r\n  3)-\r\n  4)-\r\n  5)-\r\n";
        QCOMPARE(readLog(), expected);
        QCOMPARE(m_services->errors, QStringList());
    }

    // Closing lines that a full disk refuses are not lost silently: the student is asked to
    // try again, with the reason. Yes (after space was freed) writes every line once; No ends
    // the test with a box saying the log is incomplete, and the file keeps whole lines only.
    void closeOnFullDisk_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::addColumn<int>("closedByWindow");
        QTest::newRow("try again") << true << 0;
        QTest::newRow("give up") << false << 0;
        // Closing the question by its window asks again; only No gives the lines up.
        QTest::newRow("closed by its window, then try again") << true << 2;
        QTest::newRow("closed by its window, then give up") << false << 1;
    }
    void closeOnFullDisk()
    {
        QFETCH(bool, retry);
        // Space is freed while the question is open.
        struct FreeingServices : FakeServices
        {
            FlakySink* disk = nullptr;
            Reply askYesNo(QWidget* parent, const QString& text) override
            {
                const Reply reply = FakeServices::askYesNo(parent, text);
                if (reply == Reply::Yes && text.startsWith("Протокол тестирования не удалось"))
                    disk->failing = false;
                return reply;
            }
        };
        delete m_services;
        auto* services = new FreeingServices;
        m_services = services;
        QByteArray file;
        auto sink = std::make_unique<FlakySink>(&file);
        services->disk = sink.get();
        m_record.log.setSink(std::move(sink));

        ScriptedRandom random(25, {0, 0, 0, 0, 0});
        Run run(m_record, random);
        run.form->show();
        run.answer(3, "7");
        const QByteArray before = file;
        services->disk->failing = true;
        QFETCH(int, closedByWindow);
        services->replies = {Reply::Yes};
        for (int i = 0; i < closedByWindow; ++i)
            services->replies << Reply::Closed;
        services->replies << (retry ? Reply::Yes : Reply::No);
        QVERIFY(run.form->close());
        QCOMPARE(services->questions.size(), 2 + closedByWindow);
        QVERIFY(services->questions[1].contains("на диске нет свободного места"));
        QVERIFY(services->questions[1].contains("Не записано строк: 7"));
        QVERIFY(!m_record.log.isOpen());
        if (retry) {
            QCOMPARE(services->errors, QStringList());
            QVERIFY(file.startsWith(before));
            QCOMPARE(file.count("\r\n"), 3 + 7);
            QVERIFY(file.endsWith("  5)-\r\n"));
        } else {
            QCOMPARE(services->errors.size(), 1);
            QVERIFY(services->errors[0].contains("остался неполным"));
            QCOMPARE(file, before);
        }
    }

    // Three answers, the disk full from the second on: only the first is called accepted,
    // and each of the others is told, each time, as kept in memory, and witnessed in the
    // journal as not yet written. Killed then, the log holds exactly the answers called
    // accepted; once the disk takes lines again they are written in order within a tick and
    // their windows say "Ответ принят".
    void answersOnAFullDisk_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("killed while the disk is full") << true;
        QTest::newRow("space freed") << false;
    }
    void answersOnAFullDisk()
    {
        QFETCH(bool, killed);
        QByteArray file;
        auto sink = std::make_unique<FlakySink>(&file);
        FlakySink* disk = sink.get();
        m_record.log.setSink(std::move(sink));
        ScriptedRandom random(25, {0, 0, 0, 0, 0});
        Run run(m_record, random);
        RunWitness witness(m_services->journal, RunInfo{}, [] { return qint64(0); });
        m_record.witness = &witness;
        run.form->show();
        const QList<std::pair<int, QString>> answers{{1, "12"}, {3, "7"}, {5, "12"}};
        for (const auto& [p, text] : answers) {
            if (p == 3)
                disk->failing = true;
            run.answer(p, text);
        }
        QStringList written;
        for (const JournalEntry& entry : m_services->journal.events(witness::kAnswerEvent))
            written << QString::fromLatin1(entry.value(witness::kWritten));
        QCOMPARE(written, (QStringList{"1", "0", "0"}));
        QCOMPARE(m_services->errors.size(), 2);
        for (const QString& box : m_services->errors)
            QVERIFY2(box.startsWith("Ответ учтён, но не записан") &&
                         box.contains("на диске нет свободного места") &&
                         box.contains("будет записан"),
                     qPrintable(box));
        // What each window told, against what the disk holds.
        const auto toldAccepted = [&] {
            QStringList told;
            for (const auto& [p, text] : answers) {
                if (run.windowText(p, "answerStatus") == answerAcceptedText())
                    told << text;
            }
            return told;
        };
        const auto onDisk = [&] {
            QStringList logged;
            const std::optional<CutRunLog> log = parseCutRunLog(file);
            for (const CutRunLog::Answer& answer : log ? log->answers : QList<CutRunLog::Answer>())
                logged << answer.text;
            return logged;
        };
        QCOMPARE(toldAccepted(), QStringList{"12"});
        QCOMPARE(run.windowText(3, "answerStatus"), answerKeptText());
        QCOMPARE(onDisk(), toldAccepted());
        if (!killed) {
            disk->failing = false;
            run.ticks(1);
            QCOMPARE(onDisk(), (QStringList{"12", "7", "12"}));
            QCOMPARE(toldAccepted(), onDisk());
            QCOMPARE(m_services->errors.size(), 2);
        }
        m_record.witness = nullptr;
    }

    // The real close question: Escape keeps the run going; closing the box by its window is
    // no answer, and anything but No ends the test.
    void closeBoxDismissedEndsToo()
    {
        RealQuestions questions;
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        Run run(m_record, random);
        run.form->show();
        questions.actions = {RealQuestions::escape, RealQuestions::closeByWindow};
        QVERIFY(!run.form->close());
        QVERIFY(m_record.log.isOpen());
        QVERIFY(run.form->close());
        QCOMPARE(questions.questions, QStringList(2, "Закончить тестирование?"));
        QVERIFY(readLog().contains(cp1251("Правильные ответы")));
    }

    // The exam session's frame (--full-screen): the main window at its own size in the
    // middle, its caption (the countdown) the frame's; every other window, a problem window and
    // a box of the start with no parent included, stands over the frame, where a kiosk
    // compositor centres it; the frame's close button and Alt+F4 ask the main window's
    // question, and only «Да» ends the run.
    void fullScreenFrame()
    {
        RealQuestions questions;
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        FullScreenFrame frame; // outlives the main window, as in the program
        frame.setWindowState(Qt::WindowNoState);
        frame.resize(1200, 900);
        Run run(m_record, random);
        frame.hold(*run.form);
        frame.layout()->activate();
        QCOMPARE(run.form->geometry(), QRect(200, 150, 800, 600));
        run.ticks(1);
        QVERIFY2(frame.windowTitle().contains("осталось 40 минут"),
                 qPrintable(frame.windowTitle()));

        run.form->openSlot(1);
        const int p = m_record.slotProblem[1];
        QVERIFY(run.windows[p]->isVisible());
        QCOMPARE(run.windows[p]->windowHandle()->transientParent(), frame.windowHandle());
        QWindow* boxParent = nullptr;
        questions.actions = {[&](QMessageBox* box) {
            boxParent = box->windowHandle()->transientParent();
            RealQuestions::no(box);
        }};
        QCOMPARE(questions.askYesNo(nullptr, QStringLiteral("?")), Reply::No);
        QCOMPARE(boxParent, frame.windowHandle());

        questions.questions.clear();
        questions.actions = {RealQuestions::no, RealQuestions::no, RealQuestions::yes};
        QVERIFY(!frame.close());
        QVERIFY(frame.isVisible());
        QVERIFY(run.form->isVisible());
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QTest::keyClick(&frame, Qt::Key_F4, Qt::AltModifier);
        QVERIFY(frame.isVisible());
        QCOMPARE(questions.questions, QStringList(2, "Закончить тестирование?"));
        QVERIFY(!readLog().contains(cp1251("Конец тестирования")));
        QVERIFY(frame.close());
        QVERIFY(readLog().contains(cp1251("Правильные ответы")));
    }

    // A slot button brings back a problem window that was minimized, in front: without a task
    // bar there is no other way to it.
    void slotButtonRestoresMinimizedWindow()
    {
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        Run run(m_record, random);
        run.form->show();
        run.form->openSlot(2);
        QVERIFY(run.windows[3]->isVisible());
        run.windows[3]->showMinimized();
        QVERIFY(run.windows[3]->isMinimized());
        run.control<QPushButton>("slotButton2")->click();
        QVERIFY(!run.windows[3]->isMinimized());
        QVERIFY(run.windows[3]->isVisible());
    }

    // Return and Enter press the focused button of the main window.
    void returnPressesFocusedButton()
    {
        ScriptedRandom random(0, {0.75, 0.75, 0.75, 0.75, 0.75});
        Run run(m_record, random);
        run.form->show();
        auto* slot2 = run.control<QPushButton>("slotButton2");
        slot2->setFocus();
        QTest::keyClick(slot2, Qt::Key_Return);
        QVERIFY(run.windows[4]->isVisible());
        auto* about = run.control<QPushButton>("aboutButton");
        about->setFocus();
        QTest::keyClick(about, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(m_services->infos.size(), 1);
    }

    // The clock panel shows the whole time of a long format such as en_US's.
    void clockShowsWholeTime_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("time");
        QTest::newRow("en_US") << "en_US"
                               << "10:58:58 PM";
        QTest::newRow("fr_CA") << "fr_CA"
                               << "22 h 58 min 58 s";
        QTest::newRow("ru_RU") << "ru_RU"
                               << "22:58:58";
    }
    void clockShowsWholeTime()
    {
        QFETCH(QString, locale);
        QFETCH(QString, time);
        DesktopServices desktop([] { return QTime(22, 58, 58); }, QLocale(locale), &cp1251Writable);
        Services::install(&desktop);
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        Run run(m_record, random);
        auto* panel = run.control<QLabel>("clockPanel");
        auto* message = run.control<QLabel>("messagePanel");
        // The panels stand as the window opens; the clock's is sized at its first time.
        QCOMPARE(panel->geometry(), QRect(2, 3, 90, 16));
        QCOMPARE(message->geometry(), QRect(98, 3, 50, 16));
        run.ticks(1);
        Services::install(m_services);
        QCOMPARE(panel->text(), time);
        QVERIFY(panel->width() >= 90);
        QVERIFY2(panel->contentsRect().width() >=
                     panel->fontMetrics().boundingRect(time).right() + 1,
                 qPrintable(QString::number(panel->width())));
        QCOMPARE(message->geometry(), QRect(2 + panel->width() + 6, 3, 50, 16));
    }

    // A log that cannot be created is reported once at the start; the run goes on and the
    // answers count without further boxes.
    void withoutLog()
    {
        QFile::remove(testLogName());
        QVERIFY(QDir().mkdir(testLogName()));
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        {
            Run run(m_record, random);
            QCOMPARE(m_services->errors.size(), 1);
            QVERIFY(m_services->errors[0].contains("log.txt"));
            run.answer(1, "12");
            run.answer(1, "13");
            QCOMPARE(m_record.slotPoints(1), 4);
            QCOMPARE(run.text("attemptsLabel1"), QString("2/"));
            run.form->show();
            m_services->replies = {Reply::Yes};
            QVERIFY(run.form->close());
            QCOMPARE(m_services->errors.size(), 1);
        }
        QVERIFY(QDir().rmdir(testLogName()));
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
