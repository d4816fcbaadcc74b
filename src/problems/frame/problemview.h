// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/canvas.h"
#include "problems/windowtraits.h"

#include <QByteArray>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

namespace mech {

class AnswerField;
class PaintBox;
class Problem;

// Where the layout put the answer field and the status label, for what a window adds there.
struct ProblemControlsPlace
{
    int column;    // the left edge of the column right of the figure panel
    int editTop;   // the answer field's top
    int statusTop; // the status label's top
};

// What the exam's and the practice's problem windows show alike, in the exam window's 800 x
// traits.height client area: the white figure panel with the problem's figure, the statement
// view, the answer field with "Ok" and «Далее..», and the answer status. The window around it
// says what happens to an answer (signal submitted) and to «Далее..» (nextRequested), and how a
// statement reaches the view.
class ProblemView : public QWidget
{
    Q_OBJECT
public:
    // Turns the statement's lines into the bytes the view shows; the exam's window writes the
    // statement file on the way. Without one the view shows the bytes the file would hold.
    using StatementShower = std::function<void(const QStringList& lines)>;

    ProblemView(const WindowTraits& traits, QWidget* parent = nullptr);
    ~ProblemView() override;

    // The problem whose figure and statement the view shows (not owned; may be null: nothing
    // is drawn). Each paint of the figure shows its statement again.
    void setProblem(const Problem* problem);
    void setStatementShower(StatementShower shower) { m_showStatement = std::move(shower); }

    const ProblemControlsPlace& place() const { return m_place; }

    // Loads statement bytes into the statement view, unless it shows these bytes already:
    // laying out the same statement again would cost a paint more than its whole figure.
    void loadStatement(const QByteArray& bytes);
    // The answer in the field as a number, "-" alone taken as 0 (the field then shows "0");
    // nullopt for text that is no 32-bit integer, left in the field for correction.
    std::optional<qint32> takeAnswer();
    // After an answer was taken: the focus back in the field with the answer selected, so the
    // next answer is typed over it ("Ok" is disabled after, or it would pass the focus on to
    // «Далее..»), then "Ok" disabled and the status set.
    void answerTaken(const QString& status);
    // An answer shown as taken: the field holds it, "Ok" is disabled and the status set.
    void showTakenAnswer(const QString& text, const QString& status);
    // The answer field takes the focus (a window shown again starts there).
    void focusAnswerField();
    void setStatus(const QString& text);
    // No more answers: the field goes away, "Ok" stays disabled and edits change nothing.
    void endAnswering();
    bool answeringEnded() const { return m_answersClosed; }
    // The field as a new problem starts it, "Ok" disabled and the status asking for an answer.
    void startAnswering();

    QFrame* figurePanel() const { return m_figurePanel; }
    PaintBox* figureBox() const { return m_figureBox; }
    AnswerField* answerField() const { return m_answerField; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* nextButton() const { return m_nextButton; }
    QLabel* answerStatus() const { return m_answerStatus; }
    QTextEdit* statementView() const { return m_statementView; }

Q_SIGNALS:
    // "Ok" pressed.
    void submitted();
    // «Далее..» pressed.
    void nextRequested();

public:
    // The figure box's paint: the problem's figure, then its statement.
    void paintFigure(Canvas& canvas);

private:
    void layOut();

    WindowTraits m_traits;
    const Problem* m_problem = nullptr;
    StatementShower m_showStatement;
    ProblemControlsPlace m_place{};
    bool m_answersClosed = false;
    // The statement bytes that the statement view shows.
    QByteArray m_loadedStatement;

    QFrame* m_figurePanel = nullptr; // white, clips the figure box
    PaintBox* m_figureBox = nullptr;
    QLabel* m_answerStatus = nullptr; // "Введите ответ:", "Ответ принят", ...
    AnswerField* m_answerField = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_nextButton = nullptr; // «Далее..»
    QTextEdit* m_statementView = nullptr;
};

// Sets an auto-sized label's text and fits the label to it. A carriage return in the text
// starts a new line, as it does in the solution of problem 1.
void setLabelText(QLabel* label, const QString& text);

} // namespace mech
