// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/session.h"
#include "problems/windowtraits.h"

#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

namespace mech {

class AnswerField;
class PaintBox;

// One problem for practice: the exam's problem window (figure, statement, answer field, "Ok",
// "Далее..") laid out from the problem's window row, and under it «Новые данные», «Показать
// решение» and the verdict. Nothing is written anywhere: the statement goes to the view from
// memory and no answer is logged.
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
    // «Показать решение»: the correct answer and the worked solution below the statement.
    void showSolution();
    bool solutionShown() const { return m_solutionShown; }

Q_SIGNALS:
    // The tally changed.
    void tallied();

private:
    void layOut();
    void paintFigure(Canvas& canvas);
    void showStatement();
    void setVerdict(const QString& text, const QColor& color);

    WindowTraits m_traits;
    PracticeSession m_session;
    bool m_solutionShown = false;
    QByteArray m_loadedStatement;

    QFrame* m_figurePanel = nullptr;
    PaintBox* m_figureBox = nullptr;
    AnswerField* m_answerField = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_nextButton = nullptr;
    QLabel* m_answerStatus = nullptr;
    QTextEdit* m_statementView = nullptr;
    QPushButton* m_newDataButton = nullptr;
    QPushButton* m_solutionButton = nullptr;
    QLabel* m_verdict = nullptr;
};

// The practice program's main window: the ten problems by caption, and the tally.
class PracticeMenu : public QWidget
{
    Q_OBJECT
public:
    explicit PracticeMenu(RandomSource& random, QWidget* parent = nullptr);
    ~PracticeMenu() override;

    // Opens problem p's window, made on first use with a fresh row.
    PracticeWindow* openProblem(int p);
    const PracticeTally& tally() const { return m_tally; }

private:
    void showTally();

    RandomSource& m_random;
    PracticeTally m_tally;
    std::array<PracticeWindow*, 11> m_windows{};
    QLabel* m_tallyLabel = nullptr;
};

} // namespace mech
