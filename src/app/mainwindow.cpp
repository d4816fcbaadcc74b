#include "mainwindow.h"

#include "app/picture.h"
#include "platform/fonts.h"
#include "platform/services.h"
#include "problems/frame/problemwindow.h"
#include "state/countdown.h"
#include "state/testlog.h"
#include "state/teststate.h"
#include "state/variant.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTimer>

namespace mech {

namespace {

const QString kFace = QStringLiteral("MS Sans Serif");

// The window's 800 x 600 is taken as its client area, as in the problem windows: control
// positions count from the client area's top-left corner.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A panel of the status bar, placed at left within the bar and fixed in size: a new text then
// repaints the panel and lays out nothing, and the bar's italic font is not loaded before a
// panel first shows text.
QLabel* makeStatusPanel(QWidget* bar, int left, int width, const char* name, const QString& role)
{
    auto* panel = new QLabel(bar);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAccessibleName(role);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // 3 px below the bar's top edge and 16 high, where the bar's own layout would put it.
    panel->setGeometry(left, 3, width, 16);
    panel->setFixedSize(width, 16);
    // The 17 px clock nearly fills the 21 px bar: no margin, and centred in the panel.
    panel->setMargin(0);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return panel;
}

QString aboutText()
{
    return QStringLiteral(
        "Тест по механике\n"
        "Теоретическая механика: статика, кинематика, динамика.\n\n"
        "На тест отводится 40 минут. Предлагаются пять задач, каждая открывается своей "
        "кнопкой \"Задача 1\" ... \"Задача 5\". Ответ - целое число: введите его в поле "
        "ответа и нажмите \"Ok\".\n\n"
        "За правильный ответ задача получает 5 баллов, каждый неверный ответ отнимает "
        "1 балл. Отвечать на задачу можно несколько раз.\n\n"
        "Через 21 минуту после начала тест можно завершить досрочно кнопкой \"Результат\"; "
        "после этого исправить ответы уже нельзя.\n\n"
        "Ход тестирования записывается в файл log.txt в рабочей папке программы.");
}

} // namespace

QString CloseLogRetryQuestion()
{
    return QStringLiteral("Протокол тестирования не удалось дописать в файл \"%1\": %2.\n"
                          "Не записано строк: %3.\n\n"
                          "Повторить запись? Если освободить место на диске, \"Да\" "
                          "сохранит их; \"Нет\" закончит тест без них.")
        .arg(TestLogName(), TestState.TestLog.errorString())
        .arg(TestState.TestLog.pendingLines());
}

QString IncompleteLogMessage(int lostLines)
{
    return QStringLiteral("Протокол тестирования в файле \"%1\" остался неполным: "
                          "в нём нет последних строк (%2).")
        .arg(TestLogName())
        .arg(lostLines);
}

QString TotalText()
{
    return QStringLiteral(" Всего ") + QString::number(TotalPoints());
}

TForm1::TForm1(RandomSource& random, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    FormCreate(random);
}

TForm1::~TForm1() = default;

void TForm1::FormCreate(RandomSource& random)
{
    // 1.-3. The record, the variant and the log, in this order: the log's header carries the
    // variant number.
    InitTestState();
    DrawVariant(random);
    // The earlier run's log is kept under a numbered name before the new one replaces it.
    // Whatever fails is told in one box; the run goes on, without a log if it cannot be made,
    // and the answers still count.
    QStringList trouble;
    QString keepError;
    if (!KeepEarlierLogs(&keepError))
        trouble << QStringLiteral("Протокол прошлого запуска (\"%1\") не удалось сохранить "
                                  "под именем \"%2\": %3.")
                       .arg(TestLogName(), EarlierLogName(1), keepError);
    OpenTestLog(Services::current().timeOfDay());
    if (!TestState.TestLog.isOpen())
        trouble << FileErrorMessage(TestLogName(), TestState.TestLog.errorString());
    if (const QString logTrouble = TestLogTrouble(); !logTrouble.isEmpty())
        trouble << logTrouble;
    if (!trouble.isEmpty())
        Services::current().error(nullptr, trouble.join(QStringLiteral("\n\n")));

    // 4. Caption and size; the dialog border cannot be dragged to another size.
    setWindowTitle(QStringLiteral(" Теоретическая механика"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kWidth, kHeight);
    setFont(qtPixelFont(kFace, 13));
    setAccessibleName(QStringLiteral("Теоретическая механика"));

    // 5. Controls.
    Label1 = new QLabel(QStringLiteral("ТЕОРЕТИЧЕСКАЯ МЕХАНИКА"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(qtPixelFont(kFace, 23));
    Label1->setToolTip(QStringLiteral("Желаем удачи!"));
    Label1->setAccessibleName(Label1->text());
    Label1->move(205, 8);
    Label1->adjustSize();

    for (int k = 1; k <= 5; ++k) {
        auto* button = new QPushButton(QStringLiteral("Задача %1").arg(k), this);
        button->setObjectName(QStringLiteral("Button%1").arg(k));
        button->setAccessibleName(button->text());
        button->setGeometry(48, 40 + 68 * (k - 1), 75, 25);
        m_slotButtons[k] = button;

        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Lab%1").arg(k));
        label->setAccessibleName(QStringLiteral("Задача %1: попытки и баллы").arg(k));
        label->move(139, 48 + 68 * (k - 1));
        setLabelText(label, QString());
        m_attemptLabels[k] = label;
    }
    connect(m_slotButtons[1], &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(m_slotButtons[2], &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(m_slotButtons[3], &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(m_slotButtons[4], &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(m_slotButtons[5], &QPushButton::clicked, this, [this] { Button5Click(); });

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAccessibleName(QStringLiteral("Завершение тестирования"));
    Label2->move(64, 400);
    setLabelText(Label2, QStringLiteral("Завершить тестирование"));

    Button6 = new QPushButton(QStringLiteral("Результат"), this);
    Button6->setObjectName(QStringLiteral("Button6"));
    Button6->setAccessibleName(Button6->text());
    Button6->setGeometry(96, 424, 97, 25);
    Button6->setEnabled(false);
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });

    Button7 = new QPushButton(QStringLiteral("О программе"), this);
    Button7->setObjectName(QStringLiteral("Button7"));
    Button7->setAccessibleName(Button7->text());
    Button7->setGeometry(384, 512, 107, 25);
    connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });

    // The picture is 320 x 240 and shown unscaled in a smaller frame, which clips it.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Рисунок: ферма под нагрузкой"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(QPixmap::fromImage(StoredTitlePicture()));
    Image1->setGeometry(384, 256, 305, 241);

    // The status bar is a plain strip holding its two panels: a layout of its own (or the
    // toolkit's status bar, which sizes itself by its font) would have nothing to arrange.
    StatusBar1 = new QWidget(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setAccessibleName(QStringLiteral("Строка состояния"));
    StatusBar1->setFont(clockFont());
    StatusBar1->setGeometry(0, kHeight - 21, kWidth, 21);
    // The clock's panel is 90 wide until it shows its first time (see sizeClockPanel); the
    // message panel follows it with the bar's 6 px gap.
    m_panel0 = makeStatusPanel(StatusBar1, 2, ClockPanelMinWidth, "StatusBar1Panel0",
                               QStringLiteral("Время"));
    m_panel1 = makeStatusPanel(StatusBar1, 2 + ClockPanelMinWidth + 6, 50, "StatusBar1Panel1",
                               QStringLiteral("Сообщение"));

    // Return and Enter press the focused button, as Space does.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(true);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
}

void TForm1::setProblemWindows(const std::array<ProblemWindow*, 11>& windows)
{
    m_windows = windows;
    for (ProblemWindow* window : m_windows) {
        if (window)
            adoptWindow(window);
    }
}

ProblemWindow* TForm1::problemWindow(int p)
{
    if (!m_windows[p] && m_makeWindow) {
        m_windows[p] = m_makeWindow(p);
        if (m_windows[p])
            adoptWindow(m_windows[p]);
    }
    return m_windows[p];
}

void TForm1::adoptWindow(ProblemWindow* window)
{
    connect(window, &ProblemWindow::attemptsChanged, this, [this](int k, const QString& text) {
        if (k >= 1 && k <= 5)
            setLabelText(m_attemptLabels[k], text);
    });
    window->setSecondsText(m_secondsText);
    // The review reads the state that stands since it first ran: no answer is taken after it.
    if (m_reviewShown)
        reviewWindow(window);
}

void TForm1::Button1Click()
{
    ShowProblemWindow(TestState.SlotProblem[1]);
}

void TForm1::Button2Click()
{
    ShowProblemWindow(TestState.SlotProblem[2]);
}

void TForm1::Button3Click()
{
    ShowProblemWindow(TestState.SlotProblem[3]);
}

void TForm1::Button4Click()
{
    ShowProblemWindow(TestState.SlotProblem[4]);
}

void TForm1::Button5Click()
{
    ShowProblemWindow(TestState.SlotProblem[5]);
}

void TForm1::ShowProblemWindow(int n)
{
    const int p = (n >= 1 && n <= 10) ? n : 8;
    ProblemWindow* window = problemWindow(p);
    if (!window)
        return;
    if (!m_shownBefore[p]) {
        m_shownBefore[p] = true;
        if (const QScreen* screen = this->screen()) {
            const QRect area = screen->availableGeometry();
            window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void TForm1::showCentred()
{
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
}

void TForm1::sizeClockPanel()
{
    // Measuring the day's times loads the clock's italic face, which the first time shown
    // needs anyway: done then rather than at the start. For a format of digits alone the
    // panel keeps its 90 pixels; a longer one (AM/PM words, say) widens it and moves the
    // message panel along.
    const int width = clockPanelWidth(Services::current().widestTimeOfDay());
    if (width == m_panel0->width())
        return;
    m_panel0->setFixedSize(width, m_panel0->height());
    m_panel1->move(m_panel0->x() + width + 6, m_panel1->y());
}

void TForm1::Timer1Timer()
{
    // 1. The clock shows real time; everything else counts ticks.
    if (ElapsedSeconds == 0) // the clock's first time
        sizeClockPanel();
    m_panel0->setText(Services::current().timeOfDay());
    // 2.
    ++ElapsedSeconds;
    // 3. From tick 2401 on, every tick sounds the alert and repeats the review.
    if (ElapsedSeconds > TestDurationTicks) {
        Services::current().alert();
        ShowResults();
    }
    // 4. Early finish from minute 21 on; a button the review has hidden stays hidden.
    if (ElapsedSeconds / 60 > 20)
        Button6->setEnabled(true);
    // 5.
    m_panel1->setText(QString());
    // 6. Whole minutes left, truncated: 40 during the first minute.
    setWindowTitle(CountdownCaption(40 - ElapsedSeconds / 60));
    // 7. Into the windows made so far; one made later starts with this text.
    m_secondsText = SecondsText(ElapsedSeconds);
    for (int p : {1, 2, 3, 4, 5, 6, 7, 8, 10, 9}) {
        if (m_windows[p])
            m_windows[p]->setSecondsText(m_secondsText);
    }
}

void TForm1::Button6Click()
{
    if (Services::current().askYesNo(this, QStringLiteral("Закончить тестирование досрочно?")) ==
        Reply::Yes)
        ShowResults();
}

void TForm1::Button7Click()
{
    Services::current().information(this, QStringLiteral("О программе"), aboutText());
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    // Ticks go on under the question; only No keeps the test running.
    if (Services::current().askYesNo(this, QStringLiteral("Закончить тестирование?")) ==
        Reply::No) {
        event->ignore();
        return;
    }
    m_closing = true;
    Timer1->stop();
    // The closing lines, with any answer lines still kept, go to the file; while they cannot,
    // the student may free space and try again, or end with the log incomplete.
    bool written = CloseTestLog(Services::current().timeOfDay());
    while (!written) {
        if (Services::current().askYesNo(this, CloseLogRetryQuestion()) != Reply::Yes) {
            const int lost = TestState.TestLog.pendingLines();
            AbandonTestLog();
            Services::current().error(this, IncompleteLogMessage(lost));
            break;
        }
        written = RetryTestLog();
    }
    if (const QString trouble = TestLogTrouble(); !trouble.isEmpty())
        Services::current().error(this, trouble);
    event->accept();
    // The program ends with all its windows.
    for (ProblemWindow* window : m_windows) {
        if (window)
            window->close();
    }
    QCoreApplication::quit();
}

} // namespace mech
