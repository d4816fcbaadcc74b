// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/canvas.h"
#include "problems/windowtraits.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

namespace mech {

class AnswerField;
class TextFileWriter;
class PaintBox;
class Problem;
struct RunRecord;

// A problem window: figure panel, answer acceptance, "Далее..", the statement file and the
// seconds label; the answer field is a unit of its own (AnswerField). The problem supplies the
// figure, the expected answer, the statement lines and the solution text; the traits say where
// everything goes; the run's record takes the answers.
class ProblemWindow : public QWidget
{
    Q_OBJECT
public:
    // problem may be null: the window then draws nothing and writes no statement. The record
    // must outlive the window.
    ProblemWindow(const WindowTraits& traits, RunRecord& record, std::unique_ptr<Problem> problem,
                  QWidget* parent = nullptr);
    ~ProblemWindow() override;

    const WindowTraits& traits() const { return m_traits; }

    // Every change of the answer text enables "Ok" and empties the answer status.
    void answerEdited();
    // Converts, scores, counts and logs the answer in the field (see the definition).
    void acceptAnswer(int k, int p, qint32 e, const QString& s);
    // "Ok": accepts the answer in the field against the problem's expected answer.
    void submitAnswer();
    // "Далее..": hides the window; the student comes back to it through the main window.
    void hideProblemWindow();
    // Writes the statement file of slot k and loads it into the statement view. False when
    // the file could not be written or read back (reported once until a later write works);
    // the view then shows the statement as built, the bytes the file would have held.
    bool showStatement(int k, const QStringList& lines);
    // The figure box's paint: the problem's figure, then its statement file.
    void paintFigure(Canvas& canvas);

    // The seconds label, written by the main window's tick; a statement file the last paint
    // could not write is tried again, and so is the log line of an answer kept in memory.
    void setSecondsText(const QString& text);
    // An answer given before a cut: the field holds its text, "Ok" is disabled and the status
    // says it was accepted, as right after "Ok".
    void restoreAnswer(const QString& text);
    // The review: the answer field goes away and "Ok" stays disabled from now on.
    void endAnswering();
    // The review's given answer (in the answer status) and correct answer.
    void setReviewTexts(const QString& given, const QString& correct);

Q_SIGNALS:
    // The main window's attempts label of slot k gets this text.
    void attemptsChanged(int k, const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void layOut();
    // The focus back in the answer field with its text selected, so that what is typed next
    // replaces the answer just given.
    void keepTypingInField();
    void reportStatementFailure(const QString& message);
    // Tries the statement file the last paint could not write once more.
    void writeOwedStatement();

    WindowTraits m_traits;
    RunRecord& m_record;
    std::unique_ptr<Problem> m_problem;
    bool m_answersClosed = false;
    // Set after a failed statement file has been reported; cleared by the next success.
    bool m_statementFailureShown = false;
    // The statement file's bytes that the statement view shows.
    QByteArray m_loadedStatement;
    // The bytes of a statement file the last paint could not write; empty when none is owed.
    QByteArray m_owedStatement;
    // The last answer's log line is not yet known to be on the disk.
    bool m_answerOwedToDisk = false;

    QFrame* m_figurePanel = nullptr; // white, clips the figure box
    PaintBox* m_figureBox = nullptr;
    AnswerField* m_answerField = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_nextButton = nullptr; // "Далее.."
    // "Введите ответ:", "Ответ принят", ...; in the review the given answer.
    QLabel* m_answerStatus = nullptr;
    // Empty until the review shows the correct answer in it.
    QLabel* m_correctAnswer = nullptr;
    QTextEdit* m_statementView = nullptr;
    QLabel* m_secondsLabel = nullptr;
};

// The window of problem p over its row of the record's variant.
std::unique_ptr<ProblemWindow> makeProblemWindow(int p, RunRecord& record,
                                                 QWidget* parent = nullptr);

// The controls every problem window has, the exam's and the practice's.
struct ProblemControls
{
    QFrame* figurePanel;
    PaintBox* figureBox;
    QTextEdit* statementView;
    AnswerField* answerField;
    QPushButton* okButton;
    QPushButton* nextButton;
    QLabel* answerStatus;
};

// Where the layout put the answer field and the status label, for what a window adds there.
struct ProblemControlsPlace
{
    int column;    // the left edge of the column right of the figure panel
    int editTop;   // the answer field's top
    int statusTop; // the status label's top
};

// Lays out the controls as the exam's window of these traits shows them, in an 800 x
// traits.height client area: the white figure panel with the paint box clipped to its bevel,
// the answer field (wide enough for six characters and the minus), the two buttons, the status
// label with "Введите ответ:", and the read-only statement view out of the Tab chain. The
// window's own size, caption and font stay with the caller.
ProblemControlsPlace layOutProblemControls(const WindowTraits& traits,
                                           const ProblemControls& controls);

// Sets an auto-sized label's text and fits the label to it. A carriage return in the text
// starts a new line, as it does in the solution of problem 1.
void setLabelText(QLabel* label, const QString& text);

// The answer status after "Ok": the answer's log line is on the disk, or it is kept in memory
// because the disk refused it (it is written with the next write the disk takes).
QString answerAcceptedText();
QString answerKeptText();
// What the student is told each time an answer's line could not be put on the disk.
QString answerKeptMessage(const QString& reason);

// The box text for a file that could not be written.
QString fileErrorMessage(const QString& fileName, const QString& reason);

// What the student is told about the log after writing to it: the first failure of a spell of
// failed writes (the lines are kept and written later), and characters the code page could
// not write. Empty when there is nothing new to tell.
QString testLogTrouble(TextFileWriter& log);

} // namespace mech
