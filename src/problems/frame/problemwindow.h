#pragma once

#include "platform/canvas.h"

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

// Where the answer field and the two buttons go.
enum class ButtonLayout
{
    Column,  // "Далее.." 30 px above "Ok", both at the column's left edge
    Row,     // answer field, "Ok" and "Далее.." side by side, 50 px apart
    Stacked, // "Далее..", "Ok", the answer status and the answer field stacked from the top
};

// What "Далее.." leaves in the answer status after hiding the window.
enum class HideExtra
{
    None,
    ClearStatus,
    MayCorrect
};

// Everything in which the ten problem windows differ: one row of the table in
// problemwindow.cpp. The tops and sizes marked "form" are the windows' designed values;
// ProblemWindow::layOut derives the rest from the window size.
struct WindowTraits
{
    int problem = 0; // p
    int slot = 0;    // k
    QString caption;
    int height = 600;             // the window is 800 wide
    int dh = 40, dw = 250;        // the figure panel is (width - dw) x (height - dh)
    QPoint paintBoxOrigin{10, 5}; // the figure box's origin inside the panel
    ButtonLayout layout = ButtonLayout::Column;
    int editTop = 0;               // form: the answer field
    int editWidth = 121;           // form
    int editHeight = 24;           // form
    int okTop = 0;                 // form, column layout
    int okWidth = 75;              // form
    int nextWidth = 75;            // form: "Далее.."
    int statusTop = 0;             // form: the answer status
    int correctAbove = 20;         // the review's correct answer lies this much above the status
    int statementRightMargin = 10; // between the statement view and the window's right edge
    int statementTopShift = 0;     // the statement view starts this much above mid-panel
    int fontPixels = 13;
    bool fontBold = false;
    bool statusBold = false;
    bool showsTooltips = false;
    QString panelTooltip;
    QString windowTooltip;
    QString attemptsSuffix = QStringLiteral("/");
    QString reviewPrefix; // before the solution text in the review's correct answer
    HideExtra hideExtra = HideExtra::None;
    QString initialAnswer;
};

// The window of problem p (1..10); any other p gets problem 8's.
const WindowTraits& windowTraits(int p);

// The font every paint of the window's figure starts with.
Font paintBoxFont(const WindowTraits& traits, const QColor& windowText);

// The figure panel's size; the figure box has the same size.
inline QSize panelSize(const WindowTraits& traits)
{
    return QSize(800 - traits.dw, traits.height - traits.dh);
}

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

    // The seconds label, written by the main window's tick.
    void setSecondsText(const QString& text);
    // The review: the answer field goes away and "Ok" stays disabled from now on.
    void endAnswering();
    // The review's given answer (in the answer status) and correct answer.
    void setReviewTexts(const QString& given, const QString& correct);

Q_SIGNALS:
    // The main window's attempts label of slot k gets this text.
    void attemptsChanged(int k, const QString& text);

private:
    void layOut();
    void reportStatementFailure(const QString& message);

    WindowTraits m_traits;
    RunRecord& m_record;
    std::unique_ptr<Problem> m_problem;
    bool m_answersClosed = false;
    // Set after a failed statement file has been reported; cleared by the next success.
    bool m_statementFailureShown = false;
    // The statement file's bytes that the statement view shows.
    QByteArray m_loadedStatement;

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

// Sets an auto-sized label's text and fits the label to it. A carriage return in the text
// starts a new line, as it does in the solution of problem 1.
void setLabelText(QLabel* label, const QString& text);

// The box text for a file that could not be written.
QString fileErrorMessage(const QString& fileName, const QString& reason);

// What the student is told about the log after writing to it: the first failure of a spell of
// failed writes (the lines are kept and written later), and characters the code page could
// not write. Empty when there is nothing new to tell.
QString testLogTrouble(TextFileWriter& log);

} // namespace mech
