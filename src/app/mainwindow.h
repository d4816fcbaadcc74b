#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QStatusBar;
class QTimer;

namespace mech {

class ProblemWindow;
class RandomSource;

// The main window: five slot buttons, the clock, the 40-minute countdown in the caption, the
// early finish and the results review. Its creation draws the variant and opens the log.
class TForm1 : public QWidget
{
    Q_OBJECT
public:
    // Draws the variant from random and opens "log.txt" in the working directory.
    explicit TForm1(RandomSource& random, QWidget* parent = nullptr);
    ~TForm1() override;

    // The ten problem windows, indexed by problem number (entry 0 unused). The program entry
    // creates them after this window, as they read the variant it drew.
    void setProblemWindows(const std::array<ProblemWindow*, 11>& windows);

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    // Shows the window of problem n and brings it to the front; any n without a window of its
    // own opens Tpr8. A first showing centres the window on the screen.
    void ShowProblemWindow(int n);
    // The one-second tick.
    void Timer1Timer();
    // Finish early, after a question.
    void Button6Click();
    // The about box.
    void Button7Click();
    // In every problem window the given and the correct answer; here attempts and points.
    void ShowResults();

    qint32 elapsedSeconds() const { return ElapsedSeconds; }
    // Centres the window on its screen and shows it.
    void showCentred();

protected:
    // FormClose: asks whether to end the test.
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate(RandomSource& random);

    QLabel* Label1 = nullptr;
    std::array<QPushButton*, 6> m_slotButtons{}; // Button1 .. Button5
    std::array<QLabel*, 6> m_attemptLabels{};    // Lab1 .. Lab5
    QLabel* Label2 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    QLabel* Image1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* m_panel0 = nullptr; // time of day
    QLabel* m_panel1 = nullptr; // kept empty
    QTimer* Timer1 = nullptr;

    qint32 ElapsedSeconds = 0;
    std::array<ProblemWindow*, 11> m_windows{};
    std::array<bool, 11> m_shownBefore{};
    bool m_closing = false;
};

// " Всего N": the total points as the review shows them.
QString TotalText();

// Closing with log lines the file could not take: asks whether to try again.
QString CloseLogRetryQuestion();
// Closing without them: says how many lines the log misses.
QString IncompleteLogMessage(int lostLines);

} // namespace mech
