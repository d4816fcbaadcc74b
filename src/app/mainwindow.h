// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "problems/registry.h"
#include "state/params.h"

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;

namespace mech {

class ProblemWindow;
class RandomSource;
struct RunRecord;
class TextFileWriter;

// The main window: five slot buttons, the clock, the 40-minute countdown in the caption, the
// early finish and the results review, over the run's record, which the program fills (a new
// run's draw and log, or a cut run taken up again).
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    // The record must outlive the window.
    explicit MainWindow(RunRecord& record, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The problem windows, indexed by problem number (entry 0 unused, one entry for each
    // problem of the registry), made after this window, as they read the variant it drew.
    void setProblemWindows(const std::vector<ProblemWindow*>& windows);
    // Or each made when first needed: the maker returns the window of problem p, which it
    // keeps alive as long as this window.
    using WindowMaker = std::function<ProblemWindow*(int p)>;
    void setWindowMaker(WindowMaker maker) { m_makeWindow = std::move(maker); }

    // Slot k's button (1..5): opens the window of the problem the variant drew for the slot.
    void openSlot(int k);
    // Shows the window of problem p and brings it to the front; any p without a window of its
    // own opens problem 8's. A first showing centres the window on the screen.
    void showProblemWindow(int p);
    // The one-second tick: clock, countdown, early finish, seconds in the problem windows.
    void tick();
    // "Результат": finish early, after a question.
    void finishEarly();
    // "О программе": the about box.
    void showAbout();
    // In every problem window the given and the correct answer; here attempts and points.
    void showResults();

    // The seconds the run had gone at the last tick, and now by the monotonic clock.
    qint32 elapsedSeconds() const { return m_elapsedSeconds; }
    qint64 elapsedNow() const;
    // The minutes the run is allowed (40 unless set before the first tick): the countdown,
    // the time-up and the early finish follow them.
    void setAllowance(int minutes);
    int allowance() const { return m_minutes; }
    // The seconds the run has gone already (a cut run taken up again): the countdown goes on
    // from them by the monotonic clock.
    void setElapsedSeconds(qint32 seconds);
    // A teacher's try-out (--minutes): the caption and the about box say so.
    void setTryout(bool tryout) { m_tryout = tryout; }
    // The answers the record holds shown as if given in this window's life: the attempts
    // labels, and each problem window as its answer left it.
    void restoreAnswers();
    // A cut run whose time ran out, its log closed by this start: the review is shown, the
    // clock goes on, and closing ends the program without a question and without writing.
    void showClosedRun();
    // What closing the review of a run closed at this start does before the program ends
    // (the log's closing lines, the record marked): the next start then draws a new variant.
    void setClosedRunCloser(std::function<void()> closer) { m_closeClosedRun = std::move(closer); }
    // Centres the window on its screen and shows it.
    void showCentred();

protected:
    // Closing asks whether to end the test, then writes the log's closing lines.
    void closeEvent(QCloseEvent* event) override;

private:
    // The window of problem p, made now if it has not been yet.
    ProblemWindow* problemWindow(int p);
    // A window joining the run: attempts reach this window's labels; the seconds label and,
    // once the review has run, the review's texts are those the other windows show.
    void adoptWindow(ProblemWindow* window);
    // Step 1 and 2 of the review for one window.
    void reviewWindow(ProblemWindow* window);
    // Gives the clock's panel the width of the widest time it can show.
    void sizeClockPanel();
    // The controls, the caption and the ticker.
    void build();

    RunRecord& m_record;
    QLabel* m_title = nullptr;             // "ТЕОРЕТИЧЕСКАЯ МЕХАНИКА"
    PerSlot<QPushButton*> m_slotButtons{}; // "Задача 1" .. "Задача 5"
    PerSlot<QLabel*> m_attemptLabels{};    // attempts, and points after the review
    // "Завершить тестирование" over the finish button; the total once the review has run.
    QLabel* m_finishLabel = nullptr;
    QPushButton* m_finishButton = nullptr; // "Результат"
    QPushButton* m_aboutButton = nullptr;  // "О программе"
    QLabel* m_picture = nullptr;           // the loaded truss
    QWidget* m_statusBar = nullptr;
    QLabel* m_clockPanel = nullptr;   // time of day
    QLabel* m_messagePanel = nullptr; // kept empty
    QTimer* m_ticker = nullptr;       // the one-second tick

    // The caption for M whole minutes left.
    QString caption(qint32 minutesLeft) const;

    qint32 m_elapsedSeconds = 0;
    // The run's seconds follow the monotonic clock: m_elapsedBase seconds had gone when it read
    // m_monotonicStart.
    qint32 m_elapsedBase = 0;
    quint64 m_monotonicStart = 0;
    bool m_tryout = false;
    std::function<void()> m_closeClosedRun;
    int m_minutes = 40;
    bool m_runClosed = false;
    // By problem number, for every problem of the registry.
    std::vector<ProblemWindow*> m_windows = std::vector<ProblemWindow*>(problemCount() + 1);
    WindowMaker m_makeWindow;
    std::vector<bool> m_shownBefore = std::vector<bool>(problemCount() + 1);
    // What the last tick wrote into the seconds labels; empty before the first tick.
    QString m_secondsText;
    bool m_reviewShown = false;
    bool m_closing = false;
};

// " Всего N": the total points as the review shows them.
QString totalText(const RunRecord& record);

// Closing with log lines the file could not take: asks whether to try again.
QString closeLogRetryQuestion(const TextFileWriter& log);
// Closing without them: says how many lines the log misses.
QString incompleteLogMessage(int lostLines);

} // namespace mech
