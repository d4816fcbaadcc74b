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
class PaintBox;
class Problem;

// Where the answer field and the two buttons go.
enum class ButtonLayout
{
    Column,  // "Далее.." 30 px above "Ok", both at the column's left edge
    Row,     // answer field, "Ok" and "Далее.." side by side, 50 px apart
    Stacked, // "Далее..", "Ok", Label1 and the answer field stacked from the top
};

// What "Далее.." leaves in Label1 after hiding the window.
enum class HideExtra
{
    None,
    ClearLabel1,
    MayCorrect
};

// Everything in which the ten problem windows differ. The tops and sizes marked "form" are the
// windows' designed values; LayoutProblemWindow derives the rest from the window size.
struct WindowTraits
{
    QString className;
    int problem = 0; // p
    int slot = 0;    // k
    QString caption;
    int height = 600;             // the window is 800 wide
    int dh = 40, dw = 250;        // the figure panel is (width - dw) x (height - dh)
    QPoint paintBoxOrigin{10, 5}; // inside the panel
    ButtonLayout layout = ButtonLayout::Column;
    int editTop = 0;          // form
    int editWidth = 121;      // form
    int editHeight = 24;      // form
    int button1Top = 0;       // form, column layout
    int button1Width = 75;    // form
    int button2Width = 75;    // form
    int label1Top = 0;        // form
    int label2Above = 20;     // Label2 lies this much above Label1
    int richRightMargin = 10; // between the statement view and the window's right edge
    int richTopShift = 0;     // the statement view starts this much above mid-panel
    int fontPixels = 13;
    bool fontBold = false;
    bool label1Bold = false;
    bool showsTooltips = false;
    QString panelTooltip;
    QString windowTooltip;
    QString attemptsSuffix = QStringLiteral("/");
    QString reviewPrefix; // before the solution text in the review's Label2
    HideExtra hideExtra = HideExtra::None;
    QString initialAnswer;
};

// The window of problem p (1..10).
const WindowTraits& windowTraits(int p);

// The font every paint of the window's figure starts with.
Font PaintBoxFont(const WindowTraits& traits, const QColor& windowText);

// The figure panel's size; the paint box has the same size.
inline QSize PanelSize(const WindowTraits& traits)
{
    return QSize(800 - traits.dw, traits.height - traits.dh);
}

// "textK.rtf": the statement file of slot k, shared by the slot's two problems.
QString StatementFileName(int k);

// " задача K. Дан ответ ": what the log writes between the time and the answer.
QString LogLabel(int k);

// The frame every problem window shares: figure panel, answer acceptance, "Далее..", the
// statement file and the seconds label; the answer field is a unit of its own (AnswerField). The
// problem supplies the figure, the expected answer, the statement lines and the solution text.
class ProblemWindow : public QWidget
{
    Q_OBJECT
public:
    // problem may be null: the window then draws nothing and writes no statement.
    ProblemWindow(const WindowTraits& traits, std::unique_ptr<Problem> problem,
                  QWidget* parent = nullptr);
    ~ProblemWindow() override;

    const WindowTraits& traits() const { return m_traits; }

    // Every change of the answer text enables "Ok" and empties Label1.
    void AnswerEdited();
    // Converts, scores, counts and logs the answer in the field (see the definition).
    void AcceptAnswer(int k, int p, qint32 e, const QString& s);
    void HideProblemWindow();
    // Writes the statement file of slot k and loads it into the statement view. False when
    // the file could not be written or read back (reported once until a later write works);
    // the view then shows the statement as built, the bytes the file would have held.
    bool StatementFile(int k, const QStringList& lines);
    void PaintBox1Paint(Canvas& canvas);
    void Button1Click();
    void Button2Click() { HideProblemWindow(); }

    // The seconds label L3, written by the main window's tick.
    void setSecondsText(const QString& text);
    // The review: the answer field goes away and "Ok" stays disabled from now on.
    void endAnswering();
    // The review's given answer (Label1) and correct answer (Label2).
    void setReviewTexts(const QString& given, const QString& correct);

Q_SIGNALS:
    // The main window's attempts label of slot k gets this text.
    void attemptsChanged(int k, const QString& text);

private:
    void LayoutProblemWindow();
    void reportStatementFailure(const QString& message);

    WindowTraits m_traits;
    std::unique_ptr<Problem> m_problem;
    bool m_answersClosed = false;
    // Set after a failed statement file has been reported; cleared by the next success.
    bool m_statementFailureShown = false;
    // The statement file's bytes that RichEdit1 shows.
    QByteArray m_loadedStatement;

    QFrame* Panel1 = nullptr;
    PaintBox* PaintBox1 = nullptr;
    AnswerField* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QLabel* L3 = nullptr;
};

// Sets an auto-sized label's text and fits the label to it. A carriage return in the text
// starts a new line, as it does in the solution of problem 1.
void setLabelText(QLabel* label, const QString& text);

// The box text for a file that could not be written.
QString FileErrorMessage(const QString& fileName, const QString& reason);

// What the student is told about the log after writing to it: the first failure of a spell of
// failed writes (the lines are kept and written later), and characters the code page could
// not write. Empty when there is nothing new to tell.
QString TestLogTrouble();

} // namespace mech
