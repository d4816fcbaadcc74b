// SPDX-License-Identifier: GPL-3.0-or-later
#include "problemwindow.h"

#include "answerfield.h"
#include "platform/fonts.h"
#include "platform/paintbox.h"
#include "platform/regularfile.h"
#include "platform/runfiles.h"
#include "platform/services.h"
#include "platform/strtoint.h"
#include "platform/textfile.h"
#include "problems/problem.h"
#include "problems/registry.h"
#include "state/logformat.h"
#include "state/runrecord.h"
#include "state/runwitness.h"
#include "state/testlog.h"
#include "text/rtfreader.h"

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

} // namespace

QString fileErrorMessage(const QString& fileName, const QString& reason)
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

QString testLogTrouble(TextFileWriter& log)
{
    QStringList told;
    if (log.takeFailureToReport())
        told << fileErrorMessage(testLogName(), log.errorString()) +
                    QStringLiteral("\nЗаписи протокола сохранены в памяти программы и будут "
                                   "дописаны в файл, как только запись снова станет возможной.");
    const QString unwritable = log.takeUnwritableCharacters();
    if (!unwritable.isEmpty())
        told << QStringLiteral("В файле \"%1\" знаком \"?\" записаны символы, которых нет в "
                               "кодировке Windows-1251: %2")
                    .arg(testLogName(), unwritable);
    return told.join(QStringLiteral("\n\n"));
}

QString answerAcceptedText()
{
    return QStringLiteral("Ответ принят");
}

QString answerKeptText()
{
    return QStringLiteral("Ответ пока только в памяти");
}

QString answerKeptMessage(const QString& reason)
{
    return QStringLiteral("Ответ учтён, но не записан в протокол тестирования (файл \"%1\"): "
                          "%2.\n\nОтвет хранится в памяти программы и будет записан, как только "
                          "запись снова станет возможной (например, освободится место на диске). "
                          "Не закрывайте программу и сообщите преподавателю или администратору: "
                          "если программа закроется раньше, ответ будет потерян.")
        .arg(testLogName(), reason);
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

ProblemWindow::ProblemWindow(const WindowTraits& traits, RunRecord& record,
                             std::unique_ptr<Problem> problem, QWidget* parent)
    : QWidget(parent, Qt::Dialog), m_traits(traits), m_record(record), m_problem(std::move(problem))
{
    setObjectName(QStringLiteral("problemWindow%1").arg(m_traits.problem));
    setAccessibleName(m_traits.caption.trimmed());

    // The seconds label first, so that every other control lies above it where they meet.
    m_secondsLabel = new QLabel(this);
    m_figurePanel = new QFrame(this);
    m_figureBox = new PaintBox(m_figurePanel);
    m_correctAnswer = new QLabel(this);
    m_answerStatus = new QLabel(this);
    // Above the correct answer, which in the stacked layout lies under it.
    m_answerField = new AnswerField(this);
    m_okButton = new QPushButton(this);
    m_nextButton = new QPushButton(this);
    m_statementView = new QTextEdit(this);

    const std::pair<QWidget*, const char*> names[] = {
        {m_secondsLabel, "secondsLabel"},   {m_figurePanel, "figurePanel"},
        {m_figureBox, "figureBox"},         {m_answerStatus, "answerStatus"},
        {m_correctAnswer, "correctAnswer"}, {m_answerField, "answerField"},
        {m_okButton, "okButton"},           {m_nextButton, "nextButton"},
        {m_statementView, "statementView"},
    };
    for (const auto& [widget, name] : names)
        widget->setObjectName(QString::fromLatin1(name));

    layOut();

    // Return and Enter press the focused button, as Space does.
    for (QPushButton* button : {m_okButton, m_nextButton})
        button->setAutoDefault(true);
    acceptReturnOnlyByChoice(m_nextButton);
    connect(m_answerField, &QLineEdit::textChanged, this, [this] { answerEdited(); });
    connect(m_okButton, &QPushButton::clicked, this, [this] { submitAnswer(); });
    connect(m_nextButton, &QPushButton::clicked, this, [this] { hideProblemWindow(); });
    m_figureBox->setHandler([this](Canvas& canvas) { paintFigure(canvas); });
}

ProblemWindow::~ProblemWindow() = default;

ProblemControlsPlace layOutProblemControls(const WindowTraits& traits,
                                           const ProblemControls& controls)
{
    const int width = 800;

    // The figure panel.
    const int panelWidth = panelSize(traits).width();
    const int panelHeight = panelSize(traits).height();
    controls.figurePanel->setGeometry(5, 5, panelWidth, panelHeight);
    controls.figurePanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    controls.figurePanel->setAutoFillBackground(true);
    QPalette white = controls.figurePanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    controls.figurePanel->setPalette(white);

    // The paint box has the panel's size but starts at its own origin, so it reaches past the
    // panel's right and lower edges; the panel clips it.
    controls.figureBox->setGeometry(traits.paintBoxOrigin.x(), traits.paintBoxOrigin.y(),
                                    panelWidth, panelHeight);
    // The box stays inside the panel's bevel, which then shows whole on all four sides.
    controls.figureBox->setMask(figureBoxMask(*controls.figurePanel, traits.paintBoxOrigin));
    controls.figureBox->setBaseFont(
        paintBoxFont(traits, controls.figureBox->palette().color(QPalette::WindowText)));

    // The column right of the panel; the statement view fills the lower half of it.
    const int x0 = panelWidth + 10;
    int statementHeight = panelHeight / 2 + traits.statementTopShift;
    int statementTop = panelHeight / 2 - traits.statementTopShift;

    // Texts, after the fonts so that the labels fit them.
    if (traits.statusBold)
        controls.answerStatus->setFont(qtPixelFont(kFace, traits.fontPixels, true));
    setLabelText(controls.answerStatus, QStringLiteral("Введите ответ:"));
    controls.okButton->setText(QStringLiteral("Ok"));
    controls.nextButton->setText(QStringLiteral("Далее.."));

    // Answer field, buttons and the status label.
    int editTop = traits.editTop;
    int statusTop = traits.statusTop;
    QRect okRect(x0, traits.okTop, traits.okWidth, 25);
    QRect nextRect;
    switch (traits.layout) {
    case ButtonLayout::Column:
        nextRect = QRect(x0, okRect.top() - 30, traits.nextWidth, 25);
        break;
    case ButtonLayout::Row:
        okRect.moveTo(x0 + 50, editTop);
        nextRect = QRect(okRect.left() + 50, editTop, traits.nextWidth, 25);
        break;
    case ButtonLayout::Stacked:
        nextRect = QRect(x0, 10, traits.nextWidth, 25);
        okRect.moveTo(x0, 45);
        statusTop = 80;
        editTop = 115;
        statementHeight = panelHeight / 2 + 80;
        statementTop = panelHeight - statementHeight;
        break;
    }
    // The field shows six characters with the minus; in the row layout the buttons move right
    // by what it grew.
    const int editWidth = std::max(traits.editWidth, controls.answerField->readableWidth());
    if (traits.layout == ButtonLayout::Row) {
        okRect.translate(editWidth - traits.editWidth, 0);
        nextRect.translate(editWidth - traits.editWidth, 0);
    }
    controls.answerField->setGeometry(x0, editTop, editWidth, traits.editHeight);
    controls.okButton->setGeometry(okRect);
    controls.nextButton->setGeometry(nextRect);
    controls.answerStatus->move(x0, statusTop);
    controls.statementView->setGeometry(x0, statementTop, width - x0 - traits.statementRightMargin,
                                        statementHeight);

    // A read-only view of rich text. Read, not typed into: Tab goes from the answer field to
    // the buttons; a click still selects text to copy.
    controls.statementView->setReadOnly(true);
    controls.statementView->setAcceptRichText(true);
    controls.statementView->setFocusPolicy(Qt::ClickFocus);
    return {x0, editTop, statusTop};
}

void ProblemWindow::layOut()
{
    // The window's 800 x height is taken as its client area: every position below counts
    // from the client area's top-left corner, and the frame the desktop adds goes outside.
    const int width = 800;
    const int height = m_traits.height;

    // 1. The answer field starts empty (problem 9: one blank, which a typed answer follows).
    m_answerField->setText(m_traits.initialAnswer);

    // 2. Fixed size, "Ok" disabled, caption.
    setFixedSize(width, height);
    m_okButton->setEnabled(false);
    setWindowTitle(m_traits.caption);

    const QFont windowFont = qtPixelFont(kFace, m_traits.fontPixels, m_traits.fontBold);
    setFont(windowFont);

    const ProblemControlsPlace place =
        layOutProblemControls(m_traits, {m_figurePanel, m_figureBox, m_statementView, m_answerField,
                                         m_okButton, m_nextButton, m_answerStatus});
    setLabelText(m_correctAnswer, QString());
    // In the stacked layout the correct answer lies under the answer field and shows once the
    // review hides the field.
    m_correctAnswer->move(place.column, m_traits.layout == ButtonLayout::Stacked
                                            ? place.editTop
                                            : place.statusTop - m_traits.correctAbove);

    // The seconds label: bold, along the right edge over the window's whole height, its text
    // at the top. It keeps one size, wide enough for the widest text it shows, so that a new
    // text lays nothing out; its mask is the line of text, so that a new text repaints that
    // line alone and not the statement view or the controls the label's strip crosses.
    m_secondsLabel->setFont(qtPixelFont(kFace, 17, true));
    m_secondsLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_secondsLabel->setTextFormat(Qt::PlainText);
    const QFontMetrics seconds(m_secondsLabel->font());
    const int secondsWidth = std::max(seconds.horizontalAdvance(QStringLiteral("Тест завершен")),
                                      seconds.horizontalAdvance(QStringLiteral("0000"))) +
                             2;
    m_secondsLabel->setGeometry(width - secondsWidth, 0, secondsWidth, height);
    m_secondsLabel->setFixedSize(secondsWidth, height);
    m_secondsLabel->setMask(QRect(0, 0, secondsWidth, seconds.height() + 2));
    setSecondsText(QString());

    if (m_traits.showsTooltips) {
        m_okButton->setToolTip(QStringLiteral("Можно еще вернуться!"));
        m_figurePanel->setToolTip(m_traits.panelTooltip);
        setToolTip(m_traits.windowTooltip);
    }

    m_figurePanel->setAccessibleName(QStringLiteral("Рисунок"));
    m_figureBox->setAccessibleName(QStringLiteral("Рисунок задачи"));
    m_answerField->setAccessibleName(QStringLiteral("Ответ"));
    m_okButton->setAccessibleName(m_okButton->text());
    m_nextButton->setAccessibleName(m_nextButton->text());
    m_answerStatus->setAccessibleName(QStringLiteral("Состояние ответа"));
    m_correctAnswer->setAccessibleName(QStringLiteral("Правильный ответ"));
    m_statementView->setAccessibleName(QStringLiteral("Условие задачи"));
    m_secondsLabel->setAccessibleName(QStringLiteral("Осталось секунд"));
}

void ProblemWindow::setSecondsText(const QString& text)
{
    // Nothing more: the label's size is fixed and a hidden window paints nothing, so a hidden
    // window just keeps the text for its next showing.
    m_secondsLabel->setText(text);
    // A statement file the disk refused is written again with the next tick, which repaints
    // the seconds line, rather than only when the figure is uncovered: the file is the
    // statement the teacher's review reads.
    if (!m_owedStatement.isEmpty())
        writeOwedStatement();
    // So is an answer kept in memory: once its line is on the disk the status says
    // "Ответ принят" (after the review it keeps the given answer).
    if (m_answerOwedToDisk && m_record.log.sync()) {
        m_answerOwedToDisk = false;
        if (!m_answersClosed)
            setLabelText(m_answerStatus, answerAcceptedText());
    }
}

void ProblemWindow::writeOwedStatement()
{
    const QString name = statementFileName(m_traits.slot);
    QByteArray bytes;
    if (!writeFileBytes(name, m_owedStatement) || !readRegularFile(name, &bytes) ||
        bytes != m_owedStatement)
        return;
    m_owedStatement.clear();
    m_statementFailureShown = false;
}

void ProblemWindow::answerEdited()
{
    // After the review no answer is taken any more and m_answerStatus holds the given answer,
    // whatever happens to the field.
    if (m_answersClosed)
        return;
    m_okButton->setEnabled(true);
    setLabelText(m_answerStatus, QString());
}

void ProblemWindow::acceptAnswer(int k, int p, qint32 e, const QString& s)
{
    if (m_answersClosed)
        return;
    // 1. "-" alone counts as 0; the change runs answerEdited, which the steps below override.
    if (m_answerField->text() == QLatin1String("-"))
        m_answerField->setText(QStringLiteral("0"));
    // 2. Anything but a 32-bit integer is refused and left in the field for correction.
    const std::optional<qint32> a = textToInt(m_answerField->text());
    if (!a) {
        Services::current().error(this, notAnIntegerMessage(m_answerField->text()));
        m_answerField->setFocus(Qt::OtherFocusReason);
        return;
    }
    // 3.-6. Score, given answer, solution, attempts.
    m_record.recordAnswer(k, *a, e, s);
    Q_EMIT attemptsChanged(k, QString::number(m_record.slotAttempts[k]) + m_traits.attemptsSuffix);
    m_record.slotAnswerText[k] = m_answerField->text();
    // 8. After the scoring, so that the answer counts even if its log line is lost, and
    // before "Ответ принят": the line is on the disk and its witness in the system journal
    // when the student reads it.
    const QString time = Services::current().timeOfDay();
    const bool onDisk = logAnswer(m_record, logLabel(k), m_answerField->text(), time);
    if (m_record.witness)
        m_record.witness->answer(k, p, m_answerField->text(), m_record.answerSerial, time);
    // 7. An answer the disk did not take is never called accepted: the student is told each
    // time that it is kept and not yet written, and the status says so until it is. The field
    // takes the focus before "Ok" is disabled, which would pass it on to "Далее..": the next
    // answer is typed over this one, and Return does not hide the window.
    keepTypingInField();
    m_okButton->setEnabled(false);
    m_answerOwedToDisk = !onDisk;
    setLabelText(m_answerStatus, onDisk ? answerAcceptedText() : answerKeptText());
    QStringList told;
    if (!onDisk) {
        told << answerKeptMessage(m_record.log.errorString());
        m_record.log.takeFailureToReport(); // said above, in the words for an answer
    }
    if (const QString trouble = testLogTrouble(m_record.log); !trouble.isEmpty())
        told << trouble;
    if (!told.isEmpty())
        Services::current().error(this, told.join(QStringLiteral("\n\n")));
}

void ProblemWindow::keepTypingInField()
{
    if (m_answerField->isHidden())
        return;
    m_answerField->setFocus(Qt::OtherFocusReason);
    m_answerField->selectAll();
}

void ProblemWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window shown again starts in the answer field, not on the button that hid it.
    if (!m_answersClosed)
        m_answerField->setFocus(Qt::OtherFocusReason);
}

void ProblemWindow::restoreAnswer(const QString& text)
{
    if (m_answersClosed)
        return;
    m_answerField->setText(text);
    m_okButton->setEnabled(false);
    setLabelText(m_answerStatus, answerAcceptedText());
}

void ProblemWindow::submitAnswer()
{
    const qint32 e = m_problem ? m_problem->expectedAnswer() : 0;
    const QString s = m_problem ? m_problem->solutionText() : QString();
    acceptAnswer(m_traits.slot, m_traits.problem, e, s);
}

void ProblemWindow::hideProblemWindow()
{
    hide();
    // Once the review has ended answering, the answer status shows the given answer: "Далее.." must
    // not wipe it nor promise a correction that can no longer be made.
    if (m_answersClosed)
        return;
    switch (m_traits.hideExtra) {
    case HideExtra::None:
        break;
    case HideExtra::ClearStatus:
        setLabelText(m_answerStatus, QString());
        break;
    case HideExtra::MayCorrect:
        setLabelText(m_answerStatus, QStringLiteral("Ответ можно исправить"));
        break;
    }
}

void ProblemWindow::paintFigure(Canvas& canvas)
{
    if (!m_problem)
        return;
    m_problem->paint(canvas);
    showStatement(m_traits.slot, m_problem->statementLines());
}

bool ProblemWindow::showStatement(int k, const QStringList& lines)
{
    const QString name = statementFileName(k);
    const QByteArray built = encodeLines(lines);
    QString error;
    QByteArray bytes;
    const bool ok = writeFileBytes(name, built, &error) && readRegularFile(name, &bytes, &error);
    if (ok) {
        m_statementFailureShown = false;
        m_owedStatement.clear();
    } else {
        m_owedStatement = built;
        // The student still reads the statement: the bytes the file would hold, through the
        // same reader.
        reportStatementFailure(fileErrorMessage(name, error));
        bytes = built;
    }
    // The file is written and read back on every paint, but the view is rebuilt only when the
    // bytes differ from what it shows: laying out the same statement again would cost a paint
    // more than its whole figure and show nothing new.
    if (bytes != m_loadedStatement) {
        loadRtf(bytes, *m_statementView->document());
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
    m_answerField->hide();
    m_okButton->setEnabled(false);
}

void ProblemWindow::setReviewTexts(const QString& given, const QString& correct)
{
    setLabelText(m_answerStatus, given);
    setLabelText(m_correctAnswer, correct);
}

} // namespace mech

namespace mech {

std::unique_ptr<ProblemWindow> makeProblemWindow(int p, RunRecord& record, QWidget* parent)
{
    return std::make_unique<ProblemWindow>(windowTraits(p), record,
                                           makeProblem(p, record.variantParams[p]), parent);
}

} // namespace mech
