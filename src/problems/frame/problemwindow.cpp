#include "problemwindow.h"

#include "answerfield.h"
#include "platform/fonts.h"
#include "platform/paintbox.h"
#include "platform/regularfile.h"
#include "platform/rtfreader.h"
#include "platform/services.h"
#include "platform/strtoint.h"
#include "platform/textfile.h"
#include "problems/problem.h"
#include "state/testlog.h"
#include "state/teststate.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <array>

namespace mech {

namespace {

const QString kFace = QStringLiteral("MS Sans Serif");

std::array<WindowTraits, 11> makeTraits()
{
    std::array<WindowTraits, 11> s;

    WindowTraits& w1 = s[1];
    w1.className = QStringLiteral("Tprobl1");
    w1.problem = 1;
    w1.slot = 1;
    w1.caption = QStringLiteral("Пространственная статика");
    w1.paintBoxOrigin = {64, 80};
    w1.editTop = 136;
    w1.button1Top = 40;
    w1.label1Top = 120;
    w1.label2Above = 40; // room for the two lines of the review's solution
    w1.label1Bold = true;
    w1.showsTooltips = true;
    w1.panelTooltip = QStringLiteral("Смотри внимательно рисунок!");
    w1.reviewPrefix = QStringLiteral("Правильный ответ ");

    WindowTraits& w2 = s[2];
    w2.className = QStringLiteral("Tprobl2");
    w2.problem = 2;
    w2.slot = 1;
    w2.caption = QStringLiteral("Момент силы");
    w2.paintBoxOrigin = {24, 16};
    w2.editTop = 152;
    w2.button1Top = 112;
    w2.label1Top = 56;
    w2.showsTooltips = true;

    WindowTraits& w3 = s[3];
    w3.className = QStringLiteral("Tprobl3");
    w3.problem = 3;
    w3.slot = 2;
    w3.caption = QStringLiteral(" Уравнение 3-х угловых скоростей ");
    w3.editTop = 72;
    w3.button1Top = 40;
    w3.label1Top = 168;
    w3.richTopShift = 50;
    w3.showsTooltips = true;

    WindowTraits& w4 = s[4];
    w4.className = QStringLiteral("Tprobl4");
    w4.problem = 4;
    w4.slot = 2;
    w4.caption = QStringLiteral("Сложное движение точки");
    w4.dh = 50;
    w4.dw = 400;
    w4.layout = ButtonLayout::Row;
    w4.editTop = 144;
    w4.editWidth = 40;
    w4.button1Width = 40;
    w4.label1Top = 112;
    w4.richRightMargin = 20;

    WindowTraits& w5 = s[5];
    w5.className = QStringLiteral("Tprobl5");
    w5.problem = 5;
    w5.slot = 3;
    w5.caption = QStringLiteral("Кинематика плоского движения");
    w5.dw = 350;
    w5.editTop = 128;
    w5.editHeight = 28;
    w5.button1Top = 88;
    w5.label1Top = 192;
    w5.fontPixels = 17;
    w5.fontBold = true;
    w5.hideExtra = HideExtra::ClearLabel1;

    WindowTraits& w6 = s[6];
    w6.className = QStringLiteral("Tprobl6");
    w6.problem = 6;
    w6.slot = 5;
    w6.caption = QStringLiteral("Ферма");
    w6.layout = ButtonLayout::Row;
    w6.editTop = 152;
    w6.editWidth = 40;
    w6.button1Width = 40;
    w6.label1Top = 80;
    w6.showsTooltips = true;
    w6.panelTooltip = QStringLiteral("Не забывайте про знак усилия!");
    w6.windowTooltip = QStringLiteral("Используйте метод Риттера!");
    w6.attemptsSuffix = QStringLiteral("/ ");
    w6.hideExtra = HideExtra::MayCorrect;

    WindowTraits& w7 = s[7];
    w7.className = QStringLiteral("Tprobl7");
    w7.problem = 7;
    w7.slot = 4;
    w7.caption = QStringLiteral("Уравнение Лагранжа 2-го рода    ");
    w7.height = 590;
    w7.dw = 215;
    w7.layout = ButtonLayout::Stacked;
    w7.editTop = 115;
    w7.button1Top = 45;
    w7.label1Top = 80;

    WindowTraits& w8 = s[8];
    w8.className = QStringLiteral("Tpr8");
    w8.problem = 8;
    w8.slot = 5;
    w8.caption = QStringLiteral("Ферма");
    w8.editTop = 184;
    w8.button1Top = 112;
    w8.label1Top = 232;
    w8.hideExtra = HideExtra::ClearLabel1;

    WindowTraits& w9 = s[9];
    w9.className = QStringLiteral("Tprobl9");
    w9.problem = 9;
    w9.slot = 3;
    w9.caption = QStringLiteral("Плоское движение");
    w9.dh = 50;
    w9.dw = 270;
    w9.layout = ButtonLayout::Row;
    w9.editTop = 160;
    w9.editWidth = 40;
    w9.button1Width = 40;
    w9.label1Top = 72;
    w9.richRightMargin = 20;
    w9.showsTooltips = true;
    w9.initialAnswer = QStringLiteral(" ");

    WindowTraits& w10 = s[10];
    w10.className = QStringLiteral("Tpr10");
    w10.problem = 10;
    w10.slot = 4;
    w10.caption = QStringLiteral("Кинетическая энергия");
    w10.dw = 320;
    w10.layout = ButtonLayout::Row;
    w10.editTop = 110;
    w10.editWidth = 41;
    w10.button1Width = 41;
    w10.button2Width = 73;
    w10.label1Top = 64;
    w10.label2Above = 30;
    w10.richTopShift = 70;
    w10.hideExtra = HideExtra::ClearLabel1;

    return s;
}

} // namespace

const WindowTraits& windowTraits(int p)
{
    static const std::array<WindowTraits, 11> traits = makeTraits();
    return traits[(p >= 1 && p <= 10) ? p : 8];
}

Font PaintBoxFont(const WindowTraits& traits, const QColor& windowText)
{
    // The window's font in points: 13 px is 8 pt and the bold 17 px is 10 pt at 120 dpi.
    Font font;
    font.face = kFace;
    font.size = traits.fontBold ? 10 : 8;
    font.bold = traits.fontBold;
    font.color = windowText;
    return font;
}

QString StatementFileName(int k)
{
    return QStringLiteral("text%1.rtf").arg(k);
}

QString LogLabel(int k)
{
    return QStringLiteral(" задача %1. Дан ответ ").arg(k);
}

QString FileErrorMessage(const QString& fileName, const QString& reason)
{
    // The reason is written as a sentence of its own.
    QString sentence = reason;
    if (!sentence.isEmpty()) {
        sentence[0] = sentence[0].toUpper();
        if (!sentence.endsWith(QLatin1Char('.')))
            sentence += QLatin1Char('.');
    }
    return QStringLiteral("Ошибка ввода-вывода: файл \"%1\" не удалось записать.\n%2")
        .arg(fileName, sentence);
}

QString TestLogTrouble()
{
    TextFileWriter& log = TestState.TestLog;
    QStringList told;
    if (log.takeFailureToReport())
        told << FileErrorMessage(TestLogName(), log.errorString()) +
                    QStringLiteral("\nЗаписи протокола сохранены в памяти программы и будут "
                                   "дописаны в файл, как только запись снова станет возможной.");
    const QString unwritable = log.takeUnwritableCharacters();
    if (!unwritable.isEmpty())
        told << QStringLiteral("В файле \"%1\" знаком \"?\" записаны символы, которых нет в "
                               "кодировке Windows-1251: %2")
                    .arg(TestLogName(), unwritable);
    return told.join(QStringLiteral("\n\n"));
}

void setLabelText(QLabel* label, const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    label->setText(shown);
    label->adjustSize();
}

// --- ProblemWindow -------------------------------------------------------------------------

ProblemWindow::ProblemWindow(const WindowTraits& traits, std::unique_ptr<Problem> problem,
                             QWidget* parent)
    : QWidget(parent, Qt::Dialog), m_traits(traits), m_problem(std::move(problem))
{
    setObjectName(m_traits.className);
    setAccessibleName(m_traits.caption.trimmed());

    // L3 first, so that every other control lies above it where they meet.
    L3 = new QLabel(this);
    Panel1 = new QFrame(this);
    PaintBox1 = new PaintBox(Panel1);
    Label2 = new QLabel(this);
    Label1 = new QLabel(this);
    Edit1 = new AnswerField(this); // above Label2, which in Tprobl7 lies under it
    Button1 = new QPushButton(this);
    Button2 = new QPushButton(this);
    RichEdit1 = new QTextEdit(this);

    const std::pair<QWidget*, const char*> names[] = {
        {L3, "L3"},           {Panel1, "Panel1"},   {PaintBox1, "PaintBox1"},
        {Label1, "Label1"},   {Label2, "Label2"},   {Edit1, "Edit1"},
        {Button1, "Button1"}, {Button2, "Button2"}, {RichEdit1, "RichEdit1"},
    };
    for (const auto& [widget, name] : names)
        widget->setObjectName(QString::fromLatin1(name));

    LayoutProblemWindow();

    // Return and Enter press the focused button, as Space does.
    for (QPushButton* button : {Button1, Button2})
        button->setAutoDefault(true);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { AnswerEdited(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    PaintBox1->setHandler([this](Canvas& canvas) { PaintBox1Paint(canvas); });
}

ProblemWindow::~ProblemWindow() = default;

void ProblemWindow::LayoutProblemWindow()
{
    // The window's 800 x height is taken as its client area: every position below counts
    // from the client area's top-left corner, and the frame the desktop adds goes outside.
    const int width = 800;
    const int height = m_traits.height;

    // 1. The answer field starts empty (Tprobl9: one blank, which a typed answer follows).
    Edit1->setText(m_traits.initialAnswer);

    // 2. Fixed size, "Ok" disabled, caption.
    setFixedSize(width, height);
    Button1->setEnabled(false);
    setWindowTitle(m_traits.caption);

    const QFont windowFont = qtPixelFont(kFace, m_traits.fontPixels, m_traits.fontBold);
    setFont(windowFont);

    // 3. The figure panel.
    const int panelWidth = PanelSize(m_traits).width();
    const int panelHeight = PanelSize(m_traits).height();
    Panel1->setGeometry(5, 5, panelWidth, panelHeight);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);

    // 4. The paint box has the panel's size but starts at its own origin, so it reaches past
    // the panel's right and lower edges; the panel clips it.
    PaintBox1->setGeometry(m_traits.paintBoxOrigin.x(), m_traits.paintBoxOrigin.y(), panelWidth,
                           panelHeight);
    PaintBox1->setBaseFont(
        PaintBoxFont(m_traits, PaintBox1->palette().color(QPalette::WindowText)));

    // 5. The column right of the panel; the statement view fills the lower half of it.
    const int x0 = panelWidth + 10;
    int richHeight = panelHeight / 2 + m_traits.richTopShift;
    int richTop = panelHeight / 2 - m_traits.richTopShift;

    // 6. Texts, after the fonts so that the labels fit them.
    if (m_traits.label1Bold)
        Label1->setFont(qtPixelFont(kFace, m_traits.fontPixels, true));
    setLabelText(Label1, QStringLiteral("Введите ответ:"));
    Button1->setText(QStringLiteral("Ok"));
    Button2->setText(QStringLiteral("Далее.."));
    setLabelText(Label2, QString());

    // 7. Answer field, buttons and labels.
    int editTop = m_traits.editTop;
    int label1Top = m_traits.label1Top;
    QRect button1(x0, m_traits.button1Top, m_traits.button1Width, 25);
    QRect button2;
    switch (m_traits.layout) {
    case ButtonLayout::Column:
        button2 = QRect(x0, button1.top() - 30, m_traits.button2Width, 25);
        break;
    case ButtonLayout::Row:
        button1.moveTo(x0 + 50, editTop);
        button2 = QRect(button1.left() + 50, editTop, m_traits.button2Width, 25);
        break;
    case ButtonLayout::Stacked:
        button2 = QRect(x0, 10, m_traits.button2Width, 25);
        button1.moveTo(x0, 45);
        label1Top = 80;
        editTop = 115;
        richHeight = panelHeight / 2 + 80;
        richTop = panelHeight - richHeight;
        break;
    }
    Edit1->setGeometry(x0, editTop, m_traits.editWidth, m_traits.editHeight);
    Button1->setGeometry(button1);
    Button2->setGeometry(button2);
    Label1->move(x0, label1Top);
    // Tprobl7's Label2 lies under the answer field and shows once the review hides the field.
    Label2->move(x0, m_traits.layout == ButtonLayout::Stacked ? editTop
                                                              : label1Top - m_traits.label2Above);
    RichEdit1->setGeometry(x0, richTop, width - x0 - m_traits.richRightMargin, richHeight);

    // 8. A read-only view of rich text.
    RichEdit1->setReadOnly(true);
    RichEdit1->setAcceptRichText(true);

    // The seconds label: bold, along the right edge over the window's whole height, its text
    // at the top. It keeps one size, wide enough for the widest text it shows, so that a new
    // text lays nothing out; its mask is the line of text, so that a new text repaints that
    // line alone and not the statement view or the controls the label's strip crosses.
    L3->setFont(qtPixelFont(kFace, 17, true));
    L3->setAlignment(Qt::AlignRight | Qt::AlignTop);
    L3->setTextFormat(Qt::PlainText);
    const QFontMetrics seconds(L3->font());
    const int secondsWidth = std::max(seconds.horizontalAdvance(QStringLiteral("Тест завершен")),
                                      seconds.horizontalAdvance(QStringLiteral("0000"))) +
                             2;
    L3->setGeometry(width - secondsWidth, 0, secondsWidth, height);
    L3->setFixedSize(secondsWidth, height);
    L3->setMask(QRect(0, 0, secondsWidth, seconds.height() + 2));
    setSecondsText(QString());

    if (m_traits.showsTooltips) {
        Button1->setToolTip(QStringLiteral("Можно еще вернуться!"));
        Panel1->setToolTip(m_traits.panelTooltip);
        setToolTip(m_traits.windowTooltip);
    }

    Panel1->setAccessibleName(QStringLiteral("Рисунок"));
    PaintBox1->setAccessibleName(QStringLiteral("Рисунок задачи"));
    Edit1->setAccessibleName(QStringLiteral("Ответ"));
    Button1->setAccessibleName(Button1->text());
    Button2->setAccessibleName(Button2->text());
    Label1->setAccessibleName(QStringLiteral("Состояние ответа"));
    Label2->setAccessibleName(QStringLiteral("Правильный ответ"));
    RichEdit1->setAccessibleName(QStringLiteral("Условие задачи"));
    L3->setAccessibleName(QStringLiteral("Осталось секунд"));
}

void ProblemWindow::setSecondsText(const QString& text)
{
    // Nothing more: the label's size is fixed and a hidden window paints nothing, so a hidden
    // window just keeps the text for its next showing.
    L3->setText(text);
}

void ProblemWindow::AnswerEdited()
{
    // After the review no answer is taken any more and Label1 holds the given answer,
    // whatever happens to the field.
    if (m_answersClosed)
        return;
    Button1->setEnabled(true);
    setLabelText(Label1, QString());
}

void ProblemWindow::AcceptAnswer(int k, int p, qint32 e, const QString& s)
{
    if (m_answersClosed)
        return;
    // 1. "-" alone counts as 0; the change runs AnswerEdited, which the steps below override.
    if (Edit1->text() == QLatin1String("-"))
        Edit1->setText(QStringLiteral("0"));
    // 2. Anything but a 32-bit integer is refused and left in the field for correction.
    const std::optional<qint32> a = textToInt(Edit1->text());
    if (!a) {
        Services::current().error(this, invalidIntegerMessage(Edit1->text()));
        return;
    }
    // 3.-6. Score, given answer, solution, attempts.
    RecordAnswer(k, p, *a, e, s);
    Q_EMIT attemptsChanged(k, QString::number(TestState.SlotAttempts[k]) + m_traits.attemptsSuffix);
    // 7.
    Button1->setEnabled(false);
    setLabelText(Label1, QStringLiteral("Ответ принят"));
    // 8. Last, so that the answer counts even if its log line is lost.
    LogAnswer(LogLabel(k), Edit1->text(), Services::current().timeOfDay());
    if (const QString trouble = TestLogTrouble(); !trouble.isEmpty())
        Services::current().error(this, trouble);
}

void ProblemWindow::Button1Click()
{
    const qint32 e = m_problem ? m_problem->expectedAnswer() : 0;
    const QString s = m_problem ? m_problem->solutionText() : QString();
    AcceptAnswer(m_traits.slot, m_traits.problem, e, s);
}

void ProblemWindow::HideProblemWindow()
{
    hide();
    // Once the review has ended answering, Label1 shows the given answer: "Далее.." must not
    // wipe it nor promise a correction that can no longer be made.
    if (m_answersClosed)
        return;
    switch (m_traits.hideExtra) {
    case HideExtra::None:
        break;
    case HideExtra::ClearLabel1:
        setLabelText(Label1, QString());
        break;
    case HideExtra::MayCorrect:
        setLabelText(Label1, QStringLiteral("Ответ можно исправить"));
        break;
    }
}

void ProblemWindow::PaintBox1Paint(Canvas& canvas)
{
    if (!m_problem)
        return;
    m_problem->paint(canvas);
    StatementFile(m_traits.slot, m_problem->statementLines());
}

bool ProblemWindow::StatementFile(int k, const QStringList& lines)
{
    const QString name = StatementFileName(k);
    const QByteArray built = encodeLines(lines);
    QString error;
    QByteArray bytes;
    const bool ok = writeFileBytes(name, built, &error) && readRegularFile(name, &bytes, &error);
    if (ok) {
        m_statementFailureShown = false;
    } else {
        // The student still reads the statement: the bytes the file would hold, through the
        // same reader.
        reportStatementFailure(FileErrorMessage(name, error));
        bytes = built;
    }
    // The file is written and read back on every paint, but the view is rebuilt only when the
    // bytes differ from what it shows: laying out the same statement again would cost a paint
    // more than its whole figure and show nothing new.
    if (bytes != m_loadedStatement) {
        loadRtf(bytes, *RichEdit1->document());
        m_loadedStatement = bytes;
    }
    return ok;
}

void ProblemWindow::reportStatementFailure(const QString& message)
{
    // Every paint writes the file again, and a box over the window brings a new paint when it
    // closes: one box until a later write succeeds. The box is posted, never opened from
    // inside the paint.
    if (m_statementFailureShown)
        return;
    m_statementFailureShown = true;
    QTimer::singleShot(0, this, [this, message] { Services::current().error(this, message); });
}

void ProblemWindow::endAnswering()
{
    m_answersClosed = true;
    Edit1->hide();
    Button1->setEnabled(false);
}

void ProblemWindow::setReviewTexts(const QString& given, const QString& correct)
{
    setLabelText(Label1, given);
    setLabelText(Label2, correct);
}

} // namespace mech
