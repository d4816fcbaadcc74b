// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/canvas.h"
#include "problems/frame/problemview.h"
#include "problems/windowtraits.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace mech {

class TextFileWriter;
class Problem;
struct RunRecord;

// The exam's problem window: the problem view (figure, statement, answer field, "Ok",
// «Далее..»), the seconds label and, after the review, the correct answer. Each answer is
// scored in the run's record, logged and witnessed; each paint of the figure writes the
// statement file of the slot, which the view then shows.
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
    void reportStatementFailure(const QString& message);
    // Tries the statement file the last paint could not write once more.
    void writeOwedStatement();

    WindowTraits m_traits;
    RunRecord& m_record;
    std::unique_ptr<Problem> m_problem;
    // Set after a failed statement file has been reported; cleared by the next success.
    bool m_statementFailureShown = false;
    // The bytes of a statement file the last paint could not write; empty when none is owed.
    QByteArray m_owedStatement;
    // The last answer's log line is not yet known to be on the disk.
    bool m_answerOwedToDisk = false;

    QLabel* m_secondsLabel = nullptr;
    // Empty until the review shows the correct answer in it.
    QLabel* m_correctAnswer = nullptr;
    ProblemView* m_view = nullptr;
};

// The window of problem p over its row of the record's variant.
std::unique_ptr<ProblemWindow> makeProblemWindow(int p, RunRecord& record,
                                                 QWidget* parent = nullptr);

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
