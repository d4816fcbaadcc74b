#pragma once

#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QPushButton;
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

    // The ten problem windows, indexed by problem number (entry 0 unused), made after this
    // window, as they read the variant it drew.
    void setProblemWindows(const std::array<ProblemWindow*, 11>& windows);
    // Or each made when first needed: the maker returns the window of problem p, which it
    // keeps alive as long as this window.
    using WindowMaker = std::function<ProblemWindow*(int p)>;
    void setWindowMaker(WindowMaker maker) { m_makeWindow = std::move(maker); }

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
    // The window of problem p, made now if it has not been yet.
    ProblemWindow* problemWindow(int p);
    // A window joining the run: attempts reach this window's labels; the seconds label and,
    // once the review has run, the review's texts are those the other windows show.
    void adoptWindow(ProblemWindow* window);
    // Step 1 and 2 of the review for one window.
    void reviewWindow(ProblemWindow* window);
    // Gives the clock's panel the width of the widest time it can show.
    void sizeClockPanel();

    QLabel* Label1 = nullptr;
    std::array<QPushButton*, 6> m_slotButtons{}; // Button1 .. Button5
    std::array<QLabel*, 6> m_attemptLabels{};    // Lab1 .. Lab5
    QLabel* Label2 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    QLabel* Image1 = nullptr;
    QWidget* StatusBar1 = nullptr;
    QLabel* m_panel0 = nullptr; // time of day
    QLabel* m_panel1 = nullptr; // kept empty
    QTimer* Timer1 = nullptr;

    qint32 ElapsedSeconds = 0;
    std::array<ProblemWindow*, 11> m_windows{};
    WindowMaker m_makeWindow;
    std::array<bool, 11> m_shownBefore{};
    // What the last tick wrote into the seconds labels; empty before the first tick.
    QString m_secondsText;
    bool m_reviewShown = false;
    bool m_closing = false;
};

// " Всего N": the total points as the review shows them.
QString TotalText();

// Closing with log lines the file could not take: asks whether to try again.
QString CloseLogRetryQuestion();
// Closing without them: says how many lines the log misses.
QString IncompleteLogMessage(int lostLines);

} // namespace mech
