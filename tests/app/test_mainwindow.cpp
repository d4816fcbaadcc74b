#include "codepage.h"
#include "fakeservices.h"
#include "flakysink.h"

#include "app/mainwindow.h"
#include "app/picture.h"
#include "problems/frame/problemwindow.h"
#include "state/testlog.h"
#include "state/teststate.h"
#include "state/variant.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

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
    QFile file(TestLogName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The main window with ten problem windows over fake problems whose expected answer is 12.
struct Run
{
    std::unique_ptr<TForm1> form;
    std::array<std::unique_ptr<ProblemWindow>, 11> windows;

    explicit Run(RandomSource& random)
    {
        form = std::make_unique<TForm1>(random);
        form->findChild<QTimer*>("Timer1")->stop(); // the test drives the ticks
        std::array<ProblemWindow*, 11> raw{};
        for (int p = 1; p <= 10; ++p) {
            windows[p] = std::make_unique<ProblemWindow>(
                windowTraits(p),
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
            form->Timer1Timer();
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
        auto* edit = static_cast<QLineEdit*>(windowControl(p, "Edit1"));
        edit->setText(text);
        static_cast<QPushButton*>(windowControl(p, "Button1"))->click();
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
        TestState.SlotGivenAnswer = {};
    }
    void cleanup()
    {
        TestState.TestLog.close();
        TestState.TestLog.setSink(std::make_unique<RegularFile>());
        delete m_services;
        m_services = nullptr;
    }

    void startState()
    {
        ScriptedRandom random(47, {0, 0, 0, 0, 0});
        Run run(random);
        TForm1& form = *run.form;
        QCOMPARE(form.windowTitle(), QString(" Теоретическая механика"));
        QCOMPARE(form.size(), QSize(800, 600));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QCOMPARE(run.text("StatusBar1Panel0"), QString());
        QVERIFY(!run.control("Button6")->isEnabled());
        QCOMPARE(run.text("Label1"), QString("ТЕОРЕТИЧЕСКАЯ МЕХАНИКА"));
        QCOMPARE(run.text("Label2"), QString("Завершить тестирование"));
        QCOMPARE(run.control<QPushButton>("Button6")->text(), QString("Результат"));
        QCOMPARE(run.control<QPushButton>("Button7")->text(), QString("О программе"));
        for (int k = 1; k <= 5; ++k) {
            const QByteArray name = "Button" + QByteArray::number(k);
            QCOMPARE(run.control<QPushButton>(name)->text(), QString("Задача %1").arg(k));
            QCOMPARE(run.text(("Lab" + QByteArray::number(k)).constData()), QString());
        }
        QCOMPARE(run.control("Label1")->font().pixelSize(), 23);
        QVERIFY(run.control("StatusBar1")->font().italic());
        QCOMPARE(run.control("StatusBar1")->font().pixelSize(), 17);

        // Label1 carries the window's one tooltip.
        for (QWidget* w : form.findChildren<QWidget*>())
            QCOMPARE(w->toolTip(),
                     w->objectName() == "Label1" ? QString("Желаем удачи!") : QString());
        for (QWidget* w : form.findChildren<QWidget*>()) {
            if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }

        const QPixmap picture = run.control<QLabel>("Image1")->pixmap();
        QCOMPARE(picture.size(), QSize(320, 240));
        QVERIFY(picture.toImage().pixelColor(100, 170) == QColor(Qt::black));

        auto* timer = form.findChild<QTimer*>("Timer1");
        QCOMPARE(timer->interval(), 1000);
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);

        // The variant was drawn before the log was opened: its header carries the number.
        QVERIFY(readLog().startsWith("****** 57 *********\r\n"));
        QCOMPARE(int(TestState.SlotProblem[1]), 1);
        QCOMPARE(TestState.SlotSolution[3], QString("-"));
    }

    // The picture kept in the program is the picture its drawing code draws now.
    void storedPictureIsTheDrawing()
    {
        const QImage stored = StoredTitlePicture();
        QCOMPARE(stored.size(), QSize(320, 240));
        QVERIFY(stored == TitlePicture().convertToFormat(stored.format()));
    }

    void controlGeometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("Button1") << "Button1" << QRect(48, 40, 75, 25);
        QTest::newRow("Button3") << "Button3" << QRect(48, 176, 75, 25);
        QTest::newRow("Button5") << "Button5" << QRect(48, 312, 75, 25);
        QTest::newRow("Button6") << "Button6" << QRect(96, 424, 97, 25);
        QTest::newRow("Button7") << "Button7" << QRect(384, 512, 107, 25);
        QTest::newRow("Image1") << "Image1" << QRect(384, 256, 305, 241);
        QTest::newRow("StatusBar1") << "StatusBar1" << QRect(0, 579, 800, 21);
        QTest::newRow("Label1") << "Label1" << QRect(205, 8, -1, -1);
        QTest::newRow("Lab1") << "Lab1" << QRect(139, 48, -1, -1);
        QTest::newRow("Lab2") << "Lab2" << QRect(139, 116, -1, -1);
        QTest::newRow("Lab5") << "Lab5" << QRect(139, 320, -1, -1);
        QTest::newRow("Label2") << "Label2" << QRect(64, 400, -1, -1);
    }
    void controlGeometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        Run run(random);
        QWidget* w = run.form->findChild<QWidget*>(name);
        QVERIFY(w);
        if (rect.width() < 0)
            QCOMPARE(w->pos(), rect.topLeft()); // labels take the size of their text
        else
            QCOMPARE(w->geometry(), rect);
        QCOMPARE(run.control<QLabel>("StatusBar1Panel0")->width(), 90);
        QCOMPARE(run.control<QLabel>("StatusBar1Panel1")->width(), 50);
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
        Run run(random);
        m_services->time = "11:22:33";
        run.ticks(n);
        QCOMPARE(run.form->elapsedSeconds(), n);
        QCOMPARE(run.form->windowTitle(), caption);
        QCOMPARE(run.text("StatusBar1Panel0"), QString("11:22:33"));
        QCOMPARE(run.text("StatusBar1Panel1"), QString());
        QCOMPARE(run.control("Button6")->isEnabled(), finishEnabled);
        for (int p = 1; p <= 10; ++p)
            QCOMPARE(run.windowText(p, "L3"), seconds);
        QCOMPARE(m_services->alerts, alerts);
        const bool reviewed = alerts > 0;
        QCOMPARE(run.windowControl(3, "Edit1")->isHidden(), reviewed);
        QCOMPARE(run.control("Button6")->isHidden(), reviewed);
        QCOMPARE(run.text("Lab1"), reviewed ? QString("0/0") : QString());
    }

    // The slot buttons open the drawn alternative, always the same window; a first showing is
    // centred and a later one keeps the place the window was left at.
    void slotButtons_data()
    {
        QTest::addColumn<double>("coin");
        QTest::addColumn<QList<int>>("problems");
        QTest::newRow("first alternatives") << 0.25 << QList<int>{1, 3, 5, 7, 6};
        QTest::newRow("half picks the first") << 0.5 << QList<int>{1, 3, 5, 7, 6};
        QTest::newRow("second alternatives") << 0.75 << QList<int>{2, 4, 9, 10, 8};
    }
    void slotButtons()
    {
        QFETCH(double, coin);
        QFETCH(QList<int>, problems);
        ScriptedRandom random(0, {coin, coin, coin, coin, coin});
        Run run(random);
        for (int k = 1; k <= 5; ++k) {
            const int p = problems[k - 1];
            const QByteArray name = "Button" + QByteArray::number(k);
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
            const int other = ProblemSlot[k][0] == p ? ProblemSlot[k][1] : ProblemSlot[k][0];
            QVERIFY(!run.windows[other]->isVisible());
        }
    }

    // Windows made when first opened look as if made at the start: the seconds label holds
    // the current count, and after the review the window shows the review's texts.
    void windowsMadeWhenFirstOpened()
    {
        ScriptedRandom random(0, {0, 0, 0, 0, 0}); // slots open problems 1, 3, 5, 7, 6
        auto form = std::make_unique<TForm1>(random);
        form->findChild<QTimer*>("Timer1")->stop();
        std::array<std::unique_ptr<ProblemWindow>, 11> windows;
        QList<int> made;
        form->setWindowMaker([&](int p) {
            made << p;
            windows[p] = std::make_unique<ProblemWindow>(
                windowTraits(p),
                std::make_unique<FakeProblem>(nullptr, 12, QStringLiteral(" S%1").arg(p)));
            return windows[p].get();
        });
        const auto text = [&](int p, const char* name) {
            return windows[p]->findChild<QLabel*>(QString::fromLatin1(name))->text();
        };
        QVERIFY(made.isEmpty());

        for (int i = 0; i < 100; ++i)
            form->Timer1Timer();
        form->Button1Click();
        QCOMPARE(made, QList<int>{1});
        QCOMPARE(text(1, "L3"), QString("2300"));
        windows[1]->findChild<QLineEdit*>("Edit1")->setText("7");
        windows[1]->findChild<QPushButton*>("Button1")->click();
        form->Button1Click(); // the same window again
        QCOMPARE(made, QList<int>{1});

        for (int i = 100; i < 2401; ++i)
            form->Timer1Timer();
        QCOMPARE(m_services->alerts, 1);
        // Opened after the review: slot 2 never answered, slot 1 answered in the other window.
        form->Button2Click();
        form->ShowProblemWindow(2);
        QCOMPARE(made, (QList<int>{1, 3, 2}));
        for (int p : {1, 2, 3}) {
            QCOMPARE(text(p, "L3"), QString("Тест завершен"));
            QVERIFY(windows[p]->findChild<QWidget*>("Edit1")->isHidden());
            QVERIFY(!windows[p]->findChild<QWidget*>("Button1")->isEnabled());
        }
        QCOMPARE(text(1, "Label1"), QString("Ваш ответ 7"));
        QCOMPARE(text(1, "Label2"), QString("Правильный ответ  S1"));
        QCOMPARE(text(2, "Label1"), QString("Ваш ответ 7"));
        QCOMPARE(text(2, "Label2"), QString(" S1"));
        QCOMPARE(text(3, "Label1"), QString());
        QCOMPARE(text(3, "Label2"), QString());
        // An answer typed into a window made after the review is not taken.
        windows[3]->findChild<QLineEdit*>("Edit1")->setText("12");
        windows[3]->findChild<QPushButton*>("Button1")->click();
        QCOMPARE(TestState.SlotAttempts[2], 0);
        form.reset();
    }

    // A tick repaints the seconds line and the clock; the statement view, the figure and the
    // controls the seconds label's strip crosses stay as they are.
    void tickRepaintsOnlyTheSecondsLine()
    {
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        Run run(random);
        for (int p : {4, 9}) { // the statement view reaches closest to the right edge
            ProblemWindow* window = run.windows[p].get();
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QCoreApplication::processEvents();
            PaintCounter counter;
            QWidget* view = window->findChild<QTextEdit*>("RichEdit1")->viewport();
            QWidget* seconds = window->findChild<QWidget*>("L3");
            counter.watch(view);
            counter.watch(seconds);
            counter.watch(window->findChild<QWidget*>("PaintBox1"));
            counter.watch(window->findChild<QWidget*>("Button2"));
            run.ticks(3);
            QTRY_COMPARE(counter.paints[seconds], 1);
            QCOMPARE(counter.paints[view], 0);
            QCOMPARE(counter.paints[window->findChild<QWidget*>("PaintBox1")], 0);
            QCOMPARE(counter.paints[window->findChild<QWidget*>("Button2")], 0);
            // The label still runs down the whole right edge; only its line of text repaints.
            QCOMPARE(seconds->geometry().right(), window->width() - 1);
            QCOMPARE(seconds->height(), window->height());
            window->hide();
        }
    }

    void numbersWithoutWindowOpenTpr8()
    {
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        Run run(random);
        run.form->ShowProblemWindow(0);
        QVERIFY(run.windows[8]->isVisible());
    }

    // An accepted answer writes the attempts into the slot's label of the main window.
    void attemptsLabels()
    {
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        Run run(random);
        run.answer(6, "3");
        QCOMPARE(run.text("Lab5"), QString("1/ "));
        run.answer(6, "12");
        QCOMPARE(run.text("Lab5"), QString("2/ "));
        run.answer(4, "1");
        QCOMPARE(run.text("Lab2"), QString("1/"));
        QCOMPARE(run.text("Lab1"), QString());
    }

    void review()
    {
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        Run run(random);
        run.answer(1, "7"); // slot 1: wrong
        run.answer(9, "1"); // slot 3: wrong, wrong, right
        run.answer(9, "2");
        run.answer(9, "12");
        run.answer(10, "12"); // slot 4: right
        // Slot 5 typed but not accepted when the review comes.
        static_cast<QLineEdit*>(run.windowControl(6, "Edit1"))->setText("12");
        QVERIFY(run.windowControl(6, "Button1")->isEnabled());

        for (int round = 0; round < 2; ++round) {
            run.form->ShowResults();
            QCOMPARE(run.form->windowTitle(), QString(" Всего 7"));
            QCOMPARE(run.text("Lab1"), QString("1/-1"));
            QCOMPARE(run.text("Lab2"), QString("0/0"));
            QCOMPARE(run.text("Lab3"), QString("3/3"));
            QCOMPARE(run.text("Lab4"), QString("1/5"));
            QCOMPARE(run.text("Lab5"), QString("0/0"));
            QVERIFY(run.control("Button6")->isHidden());
            QCOMPARE(run.text("Label2"), QString(" Всего 7"));

            // Slot 1: "Правильный ответ " in Tprobl1 alone.
            QCOMPARE(run.windowText(1, "Label1"), QString("Ваш ответ 7"));
            QCOMPARE(run.windowText(1, "Label2"), QString("Правильный ответ  S1"));
            QCOMPARE(run.windowText(2, "Label1"), QString("Ваш ответ 7"));
            QCOMPARE(run.windowText(2, "Label2"), QString(" S1"));
            // Slot 3, answered in Tprobl9: the last answer, shown in both windows.
            QCOMPARE(run.windowText(5, "Label1"), QString("Ваш ответ 12"));
            QCOMPARE(run.windowText(9, "Label2"), QString(" S9"));
            // Slots never answered: both windows empty.
            for (int p : {3, 4, 6, 8}) {
                QCOMPARE(run.windowText(p, "Label1"), QString());
                QCOMPARE(run.windowText(p, "Label2"), QString());
            }
            for (int p = 1; p <= 10; ++p) {
                QVERIFY(run.windowControl(p, "Edit1")->isHidden());
                QVERIFY(!run.windowControl(p, "Button1")->isEnabled());
            }
        }
        // The answer typed before the review is not taken.
        static_cast<QPushButton*>(run.windowControl(6, "Button1"))->click();
        QCOMPARE(TestState.SlotAttempts[5], 0);

        // The next tick writes the countdown into the caption; the total stays in Label2.
        run.ticks(1);
        QCOMPARE(run.form->windowTitle(),
                 QString("Зарикон.  До окончания теста осталось 40 минут"));
        QCOMPARE(run.text("Label2"), QString(" Всего 7"));
        // The early-finish button stays hidden when the ticks enable it.
        run.ticks(1300);
        QVERIFY(run.control("Button6")->isHidden());
    }

    void negativeTotal()
    {
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        Run run(random);
        for (int p : {1, 3, 5, 7, 6})
            run.answer(p, "0");
        run.form->ShowResults();
        QCOMPARE(run.form->windowTitle(), QString(" Всего -5"));
    }

    // The real box: No, a close by its window and Escape leave the run going; Yes finishes.
    void earlyFinish()
    {
        RealQuestions questions;
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        Run run(random);
        run.form->show();
        questions.actions = {RealQuestions::no, RealQuestions::closeByWindow, RealQuestions::escape,
                             RealQuestions::yes};
        for (int i = 0; i < 3; ++i) {
            run.form->Button6Click();
            QVERIFY(!run.windowControl(1, "Edit1")->isHidden());
        }
        run.form->Button6Click();
        QCOMPARE(questions.questions, QStringList(4, "Закончить тестирование досрочно?"));
        QVERIFY(run.windowControl(1, "Edit1")->isHidden());
        QCOMPARE(run.text("Lab1"), QString("0/0"));
    }

    void aboutBox()
    {
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        Run run(random);
        run.control<QPushButton>("Button7")->click();
        QCOMPARE(m_services->infos.size(), 1);
        const QString box = m_services->infos[0];
        QVERIFY(box.startsWith("О программе|Тест по механике"));
        for (const char* rule :
             {"40 минут", "пять задач", "5 баллов", "1 балл", "21 минуту", "log.txt"})
            QVERIFY2(box.contains(QString::fromUtf8(rule)), rule);
    }

    // No keeps the run and writes nothing; Yes then writes the closing lines once and
    // closes every window.
    void closeQuestion()
    {
        ScriptedRandom random(25, {0, 0, 0, 0, 0});
        Run run(random);
        m_services->time = "10:00:00";
        run.form->show();
        run.windows[3]->show();
        run.answer(3, "-");
        m_services->replies = {Reply::No, Reply::Yes};
        const QByteArray before = readLog();
        QVERIFY(!run.form->close());
        QVERIFY(run.form->isVisible());
        QCOMPARE(readLog(), before);
        QVERIFY(TestState.TestLog.isOpen());

        m_services->time = "10:40:00";
        QVERIFY(run.form->close());
        QCOMPARE(m_services->questions, QStringList(2, "Закончить тестирование?"));
        QVERIFY(!run.windows[3]->isVisible());
        QVERIFY(!TestState.TestLog.isOpen());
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
        QTest::newRow("try again") << true;
        QTest::newRow("give up") << false;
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
        TestState.TestLog.setSink(std::move(sink));

        ScriptedRandom random(25, {0, 0, 0, 0, 0});
        Run run(random);
        run.form->show();
        run.answer(3, "7");
        const QByteArray before = file;
        services->disk->failing = true;
        services->replies = {Reply::Yes, retry ? Reply::Yes : Reply::No};
        QVERIFY(run.form->close());
        QCOMPARE(services->questions.size(), 2);
        QVERIFY(services->questions[1].contains("на диске нет свободного места"));
        QVERIFY(services->questions[1].contains("Не записано строк: 7"));
        QVERIFY(!TestState.TestLog.isOpen());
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

    // The real close question: Escape keeps the run going; closing the box by its window is
    // no answer, and anything but No ends the test.
    void closeBoxDismissedEndsToo()
    {
        RealQuestions questions;
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        Run run(random);
        run.form->show();
        questions.actions = {RealQuestions::escape, RealQuestions::closeByWindow};
        QVERIFY(!run.form->close());
        QVERIFY(TestState.TestLog.isOpen());
        QVERIFY(run.form->close());
        QCOMPARE(questions.questions, QStringList(2, "Закончить тестирование?"));
        QVERIFY(readLog().contains(cp1251("Правильные ответы")));
    }

    // Return and Enter press the focused button of the main window.
    void returnPressesFocusedButton()
    {
        ScriptedRandom random(0, {0.75, 0.75, 0.75, 0.75, 0.75});
        Run run(random);
        run.form->show();
        auto* slot2 = run.control<QPushButton>("Button2");
        slot2->setFocus();
        QTest::keyClick(slot2, Qt::Key_Return);
        QVERIFY(run.windows[4]->isVisible());
        auto* about = run.control<QPushButton>("Button7");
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
        DesktopServices desktop([] { return QTime(22, 58, 58); }, QLocale(locale));
        Services::install(&desktop);
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        Run run(random);
        auto* panel = run.control<QLabel>("StatusBar1Panel0");
        auto* message = run.control<QLabel>("StatusBar1Panel1");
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
        QFile::remove(TestLogName());
        QVERIFY(QDir().mkdir(TestLogName()));
        ScriptedRandom random(0, {0, 0, 0, 0, 0});
        {
            Run run(random);
            QCOMPARE(m_services->errors.size(), 1);
            QVERIFY(m_services->errors[0].contains("log.txt"));
            run.answer(1, "12");
            run.answer(1, "13");
            QCOMPARE(SlotPoints(1), 4);
            QCOMPARE(run.text("Lab1"), QString("2/"));
            run.form->show();
            m_services->replies = {Reply::Yes};
            QVERIFY(run.form->close());
            QCOMPARE(m_services->errors.size(), 1);
        }
        QVERIFY(QDir().rmdir(TestLogName()));
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
