// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/session.h"
#include "problems/windowtraits.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QTextBrowser;

namespace mech {

class ProblemView;

// One problem for practice: the exam's problem window (figure, statement, answer field, "Ok",
// "Далее..") laid out from the problem's window row, under it «Новые данные», «Показать
// решение» and the verdict, and to its right, once asked for, the worked solution in a pane of
// its own that grows with the window. Return in the answer field judges the answer, Escape
// closes the window. Nothing is written anywhere: the statement goes to the view from memory
// and no answer is logged.
class PracticeWindow : public QWidget
{
    Q_OBJECT
public:
    PracticeWindow(int p, RandomSource& random, PracticeTally& tally, QWidget* parent = nullptr);
    ~PracticeWindow() override;

    PracticeSession& session() { return m_session; }

    // «Новые данные»: another row, the field emptied, the solution hidden.
    void newData();
    // "Ok": judges the answer in the field.
    void submitAnswer();
    // «Показать решение»: the correct answer and the worked solution in the solution pane.
    void showSolution();
    bool solutionShown() const { return m_solutionShown; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

Q_SIGNALS:
    // The tally changed.
    void tallied();

private:
    void layOut();
    void setVerdict(const QString& text, const QColor& color);

    WindowTraits m_traits;
    PracticeSession m_session;
    bool m_solutionShown = false;

    // The exam window's view at the exam's positions, and the strip under it.
    QWidget* m_examArea = nullptr;
    ProblemView* m_view = nullptr;
    QPushButton* m_newDataButton = nullptr;
    QPushButton* m_solutionButton = nullptr;
    QLabel* m_verdict = nullptr;
    QTextBrowser* m_solutionView = nullptr;
};

// The practice list's text of a problem: its caption, and for the two trusses what tells them
// apart.
QString practiceTitle(int p);
// What the student has done on one problem, as the list shows it beside the problem: empty
// before the first try.
QString progressText(const PracticeProgress& progress);
// The tally over all problems.
QString tallyText(const PracticeProgress& total);

// The practice program's main window: every problem by caption, each with what the
// student has done on it, and the tally. Closing it closes the problem windows and so ends
// the program.
class PracticeMenu : public QWidget
{
    Q_OBJECT
public:
    explicit PracticeMenu(RandomSource& random, QWidget* parent = nullptr);
    ~PracticeMenu() override;

    // Opens problem p's window, made on first use with a fresh row.
    PracticeWindow* openProblem(int p);
    const PracticeTally& tally() const { return m_tally; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showTally();

    RandomSource& m_random;
    PracticeTally m_tally;
    // By problem number, for every problem of the registry; entry 0 unused.
    std::vector<PracticeWindow*> m_windows = std::vector<PracticeWindow*>(problemCount() + 1);
    std::vector<QLabel*> m_progressLabels = std::vector<QLabel*>(problemCount() + 1);
    QLabel* m_tallyLabel = nullptr;
};

} // namespace mech
