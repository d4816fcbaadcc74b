// SPDX-License-Identifier: GPL-3.0-or-later
#include "problemwindow.h"

#include "answerfield.h"
#include "platform/fonts.h"
#include "platform/paintbox.h"
#include "platform/regularfile.h"
#include "platform/runfiles.h"
#include "platform/services.h"
#include "platform/strtoint.h"
#include "problems/problem.h"
#include "problems/registry.h"
#include "state/logformat.h"
#include "state/runrecord.h"
#include "state/runwitness.h"
#include "state/testlog.h"
#include "text/rtfreader.h"
#include "text/textfile.h"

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

// --- ProblemWindow -------------------------------------------------------------------------

ProblemWindow::ProblemWindow(const WindowTraits& traits, RunRecord& record,
                             std::unique_ptr<Problem> problem, QWidget* parent)
    : QWidget(parent, Qt::Dialog), m_traits(traits), m_record(record), m_problem(std::move(problem))
{
    setObjectName(QStringLiteral("problemWindow%1").arg(m_traits.problem));
    setAccessibleName(m_traits.caption.trimmed());

    // The seconds label first, so that every other control lies above it where they meet;
    // then the correct answer, which in the stacked layout lies under the answer field.
    m_secondsLabel = new QLabel(this);
    m_secondsLabel->setObjectName(QStringLiteral("secondsLabel"));
    m_correctAnswer = new QLabel(this);
    m_correctAnswer->setObjectName(QStringLiteral("correctAnswer"));
    m_view = new ProblemView(m_traits, this);

    layOut();

    m_view->setProblem(m_problem.get());
    m_view->setStatementShower(
        [this](const QStringList& lines) { showStatement(m_traits.slot, lines); });
    connect(m_view, &ProblemView::submitted, this, [this] { submitAnswer(); });
    connect(m_view, &ProblemView::nextRequested, this, [this] { hideProblemWindow(); });
}

ProblemWindow::~ProblemWindow() = default;

void ProblemWindow::layOut()
{
    // The window's 800 x height is taken as its client area: every position below counts
    // from the client area's top-left corner, and the frame the desktop adds goes outside.
    const int width = 800;
    const int height = m_traits.height;

    setFixedSize(width, height);
    setWindowTitle(m_traits.caption);
    setFont(qtPixelFont(kFace, m_traits.fontPixels, m_traits.fontBold));

    const ProblemControlsPlace& place = m_view->place();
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
        m_view->okButton()->setToolTip(QStringLiteral("Можно еще вернуться!"));
        m_view->figurePanel()->setToolTip(m_traits.panelTooltip);
        setToolTip(m_traits.windowTooltip);
    }
    m_correctAnswer->setAccessibleName(QStringLiteral("Правильный ответ"));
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
        if (!m_view->answeringEnded())
            m_view->setStatus(answerAcceptedText());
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

void ProblemWindow::acceptAnswer(int k, int p, qint32 e, const QString& s)
{
    if (m_view->answeringEnded())
        return;
    // 1.-2. "-" alone counts as 0; anything but a 32-bit integer is refused and left in the
    // field for correction.
    const std::optional<qint32> a = m_view->takeAnswer();
    const QString text = m_view->answerField()->text();
    if (!a) {
        Services::current().error(this, notAnIntegerMessage(text));
        m_view->focusAnswerField();
        return;
    }
    // 3.-6. Score, given answer, solution, attempts.
    m_record.recordAnswer(k, *a, e, s);
    Q_EMIT attemptsChanged(k, QString::number(m_record.slotAttempts[k]) + m_traits.attemptsSuffix);
    m_record.slotAnswerText[k] = text;
    // 8. After the scoring, so that the answer counts even if its log line is lost, and
    // before "Ответ принят": the line is on the disk and its witness in the system journal
    // when the student reads it.
    const QString time = Services::current().timeOfDay();
    const bool onDisk = logAnswer(m_record, logLabel(k), text, time);
    if (m_record.witness)
        m_record.witness->answer(k, p, text, m_record.answerSerial, time, onDisk);
    // 7. An answer the disk did not take is never called accepted: the student is told each
    // time that it is kept and not yet written, and the status says so until it is. The field
    // takes the focus before "Ok" is disabled, which would pass it on to "Далее..": the next
    // answer is typed over this one, and Return does not hide the window.
    m_answerOwedToDisk = !onDisk;
    m_view->answerTaken(onDisk ? answerAcceptedText() : answerKeptText());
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

void ProblemWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window shown again starts in the answer field, not on the button that hid it.
    if (!m_view->answeringEnded())
        m_view->focusAnswerField();
}

void ProblemWindow::restoreAnswer(const QString& text)
{
    if (m_view->answeringEnded())
        return;
    m_view->showTakenAnswer(text, answerAcceptedText());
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
    if (m_view->answeringEnded())
        return;
    switch (m_traits.hideExtra) {
    case HideExtra::None:
        break;
    case HideExtra::ClearStatus:
        m_view->setStatus(QString());
        break;
    case HideExtra::MayCorrect:
        m_view->setStatus(QStringLiteral("Ответ можно исправить"));
        break;
    }
}

void ProblemWindow::paintFigure(Canvas& canvas)
{
    m_view->paintFigure(canvas);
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
    // The file is written and read back on every paint; the view is rebuilt only when the
    // bytes differ from what it shows.
    m_view->loadStatement(bytes);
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
    m_view->endAnswering();
}

void ProblemWindow::setReviewTexts(const QString& given, const QString& correct)
{
    m_view->setStatus(given);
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
