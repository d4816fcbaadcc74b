// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"

#include "app/picture.h"
#include "platform/fonts.h"
#include "platform/programinfo.h"
#include "platform/services.h"
#include "problems/frame/problemwindow.h"
#include "problems/registry.h"
#include "problems/variant.h"
#include "state/countdown.h"
#include "state/runrecord.h"
#include "state/runwitness.h"
#include "state/testlog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTimer>

#include <limits>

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

QString aboutText(int minutes, bool tryout)
{
    const QString rules =
        QStringLiteral(
            "Тест по механике\n"
            "Теоретическая механика: статика, кинематика, динамика.\n\n"
            "На тест отводится %1. Предлагаются пять задач, каждая открывается своей "
            "кнопкой \"Задача 1\" ... \"Задача 5\". Ответ - целое число: введите его в поле "
            "ответа и нажмите \"Ok\".\n\n"
            "За правильный ответ задача получает 5 баллов, каждый неверный ответ отнимает "
            "1 балл. Отвечать на задачу можно несколько раз.\n\n"
            "Через %2 после начала тест можно завершить досрочно кнопкой \"Результат\"; "
            "после этого исправить ответы уже нельзя.\n\n"
            "Ход тестирования записывается в файл log.txt в рабочей папке программы.")
            .arg(countedNoun(minutes, "минута", "минуты", "минут"), earlyFinishDelayText(minutes));
    const QString tryoutNote =
        tryout ? QStringLiteral("\n\nЭто пробный запуск с выбранным при запуске временем: "
                                "он отмечается в системном журнале и не засчитывается как тест.")
               : QString();
    return rules + tryoutNote +
           QStringLiteral("\n\nВерсия %1.\n%2").arg(buildVersion(), licenceText());
}

QString earlyFinishToolTip(int minutes)
{
    return QStringLiteral("Завершить тест досрочно можно через %1 после начала.")
        .arg(earlyFinishDelayText(minutes));
}

} // namespace

QString closeLogRetryQuestion(const TextFileWriter& log)
{
    return QStringLiteral("Протокол тестирования не удалось дописать в файл \"%1\": %2.\n"
                          "Не записано строк: %3.\n\n"
                          "Повторить запись? Если освободить место на диске, \"Да\" "
                          "сохранит их; \"Нет\" закончит тест без них.")
        .arg(testLogName(), log.errorString())
        .arg(log.pendingLines());
}

QString incompleteLogMessage(int lostLines)
{
    return QStringLiteral("Протокол тестирования в файле \"%1\" остался неполным: "
                          "в нём нет последних строк (%2).")
        .arg(testLogName())
        .arg(lostLines);
}

QString totalText(const RunRecord& record)
{
    return QStringLiteral(" Всего ") + QString::number(record.totalPoints());
}

MainWindow::MainWindow(RunRecord& record, QWidget* parent) : QWidget(parent), m_record(record)
{
    setObjectName(QStringLiteral("mainWindow"));
    build();
}

void MainWindow::build()
{
    // 4. Caption and size; the dialog border cannot be dragged to another size.
    setWindowTitle(QStringLiteral(" Теоретическая механика"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kWidth, kHeight);
    setFont(qtPixelFont(kFace, 13));
    setAccessibleName(QStringLiteral("Теоретическая механика"));

    // 5. Controls.
    m_title = new QLabel(QStringLiteral("ТЕОРЕТИЧЕСКАЯ МЕХАНИКА"), this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setFont(qtPixelFont(kFace, 23));
    m_title->setToolTip(QStringLiteral("Желаем удачи!"));
    m_title->setAccessibleName(m_title->text());
    m_title->move(205, 8);
    m_title->adjustSize();

    for (int k = 1; k <= kSlotCount; ++k) {
        auto* button = new QPushButton(QStringLiteral("Задача %1").arg(k), this);
        button->setObjectName(QStringLiteral("slotButton%1").arg(k));
        button->setAccessibleName(button->text());
        button->setGeometry(48, 40 + 68 * (k - 1), 75, 25);
        m_slotButtons[k] = button;
        connect(button, &QPushButton::clicked, this, [this, k] { openSlot(k); });

        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("attemptsLabel%1").arg(k));
        label->setAccessibleName(QStringLiteral("Задача %1: попытки и баллы").arg(k));
        label->move(139, 48 + 68 * (k - 1));
        setLabelText(label, QString());
        m_attemptLabels[k] = label;
    }

    m_finishLabel = new QLabel(this);
    m_finishLabel->setObjectName(QStringLiteral("finishLabel"));
    m_finishLabel->setAccessibleName(QStringLiteral("Завершение тестирования"));
    m_finishLabel->move(64, 400);
    setLabelText(m_finishLabel, QStringLiteral("Завершить тестирование"));

    m_finishButton = new QPushButton(QStringLiteral("Результат"), this);
    m_finishButton->setObjectName(QStringLiteral("finishButton"));
    m_finishButton->setAccessibleName(m_finishButton->text());
    m_finishButton->setGeometry(96, 424, 97, 25);
    m_finishButton->setEnabled(false);
    // Disabled at first: the tooltip says from when it works.
    m_finishButton->setToolTip(earlyFinishToolTip(m_minutes));
    connect(m_finishButton, &QPushButton::clicked, this, [this] { finishEarly(); });

    m_aboutButton = new QPushButton(QStringLiteral("О программе"), this);
    m_aboutButton->setObjectName(QStringLiteral("aboutButton"));
    m_aboutButton->setAccessibleName(m_aboutButton->text());
    m_aboutButton->setGeometry(384, 512, 107, 25);
    connect(m_aboutButton, &QPushButton::clicked, this, [this] { showAbout(); });

    // The picture is 320 x 240 and shown unscaled in a smaller frame, which clips it.
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setAccessibleName(QStringLiteral("Рисунок: ферма под нагрузкой"));
    m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_picture->setPixmap(QPixmap::fromImage(storedTitlePicture()));
    m_picture->setGeometry(384, 256, 305, 241);

    // The status bar is a plain strip holding its two panels: a layout of its own (or the
    // toolkit's status bar, which sizes itself by its font) would have nothing to arrange.
    m_statusBar = new QWidget(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    m_statusBar->setAccessibleName(QStringLiteral("Строка состояния"));
    m_statusBar->setFont(clockFont());
    m_statusBar->setGeometry(0, kHeight - 21, kWidth, 21);
    // The clock's panel is 90 wide until it shows its first time (see sizeClockPanel); the
    // message panel follows it with the bar's 6 px gap.
    m_clockPanel =
        makeStatusPanel(m_statusBar, 2, kClockPanelMinWidth, "clockPanel", QStringLiteral("Время"));
    m_messagePanel = makeStatusPanel(m_statusBar, 2 + kClockPanelMinWidth + 6, 50, "messagePanel",
                                     QStringLiteral("Сообщение"));

    // Return and Enter press the focused button, as Space does.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(true);

    m_ticker = new QTimer(this);
    m_ticker->setObjectName(QStringLiteral("ticker"));
    m_ticker->setTimerType(Qt::PreciseTimer);
    m_ticker->setInterval(1000);
    connect(m_ticker, &QTimer::timeout, this, [this] { tick(); });
    m_monotonicStart = Services::current().monotonicUsec();
    m_ticker->start();
}

void MainWindow::setElapsedSeconds(qint32 seconds)
{
    m_elapsedSeconds = seconds;
    m_elapsedBase = seconds;
    m_monotonicStart = Services::current().monotonicUsec();
}

qint64 MainWindow::elapsedNow() const
{
    const quint64 monotonic = Services::current().monotonicUsec();
    const qint64 byClock =
        m_elapsedBase +
        qint64(monotonic > m_monotonicStart ? (monotonic - m_monotonicStart) / 1000000u : 0);
    return qMax<qint64>(m_elapsedSeconds, byClock);
}

QString MainWindow::caption(qint32 minutesLeft) const
{
    const QString text = countdownCaption(minutesLeft);
    return m_tryout ? text + QStringLiteral("  (пробный запуск)") : text;
}

MainWindow::~MainWindow() = default;

void MainWindow::setAllowance(int minutes)
{
    m_minutes = minutes;
    if (!m_finishButton->isEnabled())
        m_finishButton->setToolTip(earlyFinishToolTip(m_minutes));
}

void MainWindow::restoreAnswers()
{
    for (int k = 1; k <= kSlotCount; ++k) {
        if (m_record.slotAttempts[k] == 0)
            continue;
        setLabelText(m_attemptLabels[k], QString::number(m_record.slotAttempts[k]) +
                                             windowTraits(m_record.slotProblem[k]).attemptsSuffix);
    }
    for (ProblemWindow* window : m_windows) {
        if (!window)
            continue;
        const int k = window->traits().slot;
        if (m_record.slotAttempts[k] != 0 && m_record.slotProblem[k] == window->traits().problem)
            window->restoreAnswer(m_record.slotAnswerText[k]);
    }
}

void MainWindow::showClosedRun()
{
    m_runClosed = true;
    m_elapsedSeconds = m_minutes * 60;
    showResults();
    setWindowTitle(caption(0));
    m_secondsText = secondsText(m_elapsedSeconds, m_elapsedSeconds);
}

void MainWindow::setProblemWindows(const std::vector<ProblemWindow*>& windows)
{
    m_windows = windows;
    m_windows.resize(std::size_t(problemCount()) + 1);
    for (ProblemWindow* window : m_windows) {
        if (window)
            adoptWindow(window);
    }
}

ProblemWindow* MainWindow::problemWindow(int p)
{
    if (!m_windows[p] && m_makeWindow) {
        m_windows[p] = m_makeWindow(p);
        if (m_windows[p])
            adoptWindow(m_windows[p]);
    }
    return m_windows[p];
}

void MainWindow::adoptWindow(ProblemWindow* window)
{
    connect(window, &ProblemWindow::attemptsChanged, this, [this](int k, const QString& text) {
        if (k >= 1 && k <= kSlotCount)
            setLabelText(m_attemptLabels[k], text);
    });
    window->setSecondsText(m_secondsText);
    // An answer given before a cut stands in its window as it did.
    const int k = window->traits().slot;
    if (m_record.slotAttempts[k] != 0 && m_record.slotProblem[k] == window->traits().problem)
        window->restoreAnswer(m_record.slotAnswerText[k]);
    // The review reads the state that stands since it first ran: no answer is taken after it.
    if (m_reviewShown)
        reviewWindow(window);
}

void MainWindow::openSlot(int k)
{
    showProblemWindow(m_record.slotProblem[k]);
}

void MainWindow::showProblemWindow(int n)
{
    const int p = isProblem(n) ? n : 8;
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
    // A minimized window comes back at its place: without a task bar the student would have
    // no other way to it.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void MainWindow::showCentred()
{
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
}

void MainWindow::sizeClockPanel()
{
    // Measuring the day's times loads the clock's italic face, which the first time shown
    // needs anyway: done then rather than at the start. For a format of digits alone the
    // panel keeps its 90 pixels; a longer one (AM/PM words, say) widens it and moves the
    // message panel along.
    const int width = clockPanelWidth(Services::current().widestTimeOfDay());
    if (width == m_clockPanel->width())
        return;
    m_clockPanel->setFixedSize(width, m_clockPanel->height());
    m_messagePanel->move(m_clockPanel->x() + width + 6, m_messagePanel->y());
}

void MainWindow::tick()
{
    // 1. The clock shows the time of day; the countdown follows the monotonic clock.
    if (m_elapsedSeconds == 0) // the clock's first time
        sizeClockPanel();
    m_clockPanel->setText(Services::current().timeOfDay());
    // A run closed at this start shows its review and nothing more changes.
    if (m_runClosed)
        return;
    // 2. The seconds follow the monotonic clock, so a program stopped for a while gains none;
    // a tick counts at least one, so two ticks never show the same count.
    m_elapsedSeconds = qint32(qMin<qint64>(qMax<qint64>(m_elapsedSeconds + 1, elapsedNow()),
                                           std::numeric_limits<qint32>::max() / 2));
    // 3. From the tick after the last on (2401 of 40 minutes), every tick sounds the alert and
    // repeats the review.
    const qint32 duration = m_minutes * 60;
    if (m_elapsedSeconds > duration) {
        if (m_record.witness)
            m_record.witness->finish(RunWitness::Finish::TimeUp, m_record.totalPoints(),
                                     Services::current().timeOfDay());
        Services::current().alert();
        showResults();
    }
    // 4. Early finish from minute 21 of 40 on (the same share of other minutes); a button the
    // review has hidden stays hidden.
    if (m_elapsedSeconds >= earlyFinishTick(m_minutes))
        m_finishButton->setEnabled(true);
    // 5.
    m_messagePanel->setText(QString());
    // 6. Whole minutes left, truncated: all of them during the first minute.
    setWindowTitle(caption(m_minutes - m_elapsedSeconds / 60));
    // 7. Into the windows made so far; one made later starts with this text.
    m_secondsText = secondsText(m_elapsedSeconds, duration);
    for (ProblemWindow* window : m_windows) {
        if (window)
            window->setSecondsText(m_secondsText);
    }
}

void MainWindow::finishEarly()
{
    if (Services::current().askYesNo(this, QStringLiteral("Закончить тестирование досрочно?")) !=
        Reply::Yes)
        return;
    // On the disk and in the journal before the results show the right answers.
    if (m_record.witness)
        m_record.witness->finish(RunWitness::Finish::Early, m_record.totalPoints(),
                                 Services::current().timeOfDay());
    showResults();
}

void MainWindow::showAbout()
{
    Services::current().information(this, QStringLiteral("О программе"),
                                    aboutText(m_minutes, m_tryout));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    // The log of a run closed at this start is complete: nothing to ask, nothing to write.
    if (m_runClosed) {
        m_closing = true;
        m_ticker->stop();
        event->accept();
        if (m_closeClosedRun)
            m_closeClosedRun();
        for (ProblemWindow* window : m_windows) {
            if (window)
                window->close();
        }
        QCoreApplication::quit();
        return;
    }
    // Ticks go on under the question; only No keeps the test running.
    if (Services::current().askYesNo(this, QStringLiteral("Закончить тестирование?")) ==
        Reply::No) {
        event->ignore();
        return;
    }
    m_closing = true;
    m_ticker->stop();
    const QString closingTime = Services::current().timeOfDay();
    // The closing lines, with any answer lines still kept, go to the file; while they cannot,
    // the student may free space and try again, or end with the log incomplete.
    bool written = closeTestLog(m_record, closingTime);
    // Only "Нет" gives the lines up: a question closed by its window is asked again.
    while (!written) {
        const Reply reply = Services::current().askYesNo(this, closeLogRetryQuestion(m_record.log));
        if (reply == Reply::Closed)
            continue;
        if (reply == Reply::No) {
            const int lost = m_record.log.pendingLines();
            abandonTestLog(m_record);
            // The log stays without its end: the record keeps the run from being continued.
            if (m_record.witness)
                m_record.witness->finish(RunWitness::Finish::CloseUnwritten, m_record.totalPoints(),
                                         closingTime);
            Services::current().error(this, incompleteLogMessage(lost));
            break;
        }
        written = retryTestLog(m_record);
    }
    if (m_record.witness) {
        if (written)
            m_record.witness->finish(RunWitness::Finish::Close, m_record.totalPoints(),
                                     closingTime);
        m_record.witness->end(m_record.totalPoints());
    }
    if (const QString trouble = testLogTrouble(m_record.log); !trouble.isEmpty())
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
