// SPDX-License-Identifier: GPL-3.0-or-later
#include "problemview.h"

#include "answerfield.h"
#include "platform/fonts.h"
#include "platform/paintbox.h"
#include "platform/strtoint.h"
#include "problems/problem.h"
#include "state/scoring.h"
#include "text/rtfreader.h"
#include "text/textfile.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>

namespace mech {

namespace {

const QString kFace = QStringLiteral("MS Sans Serif");

} // namespace

void setLabelText(QLabel* label, const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    label->setText(shown);
    label->adjustSize();
}

ProblemView::ProblemView(const WindowTraits& traits, QWidget* parent)
    : QWidget(parent), m_traits(traits)
{
    setObjectName(QStringLiteral("problemView"));
    m_figurePanel = new QFrame(this);
    m_figureBox = new PaintBox(m_figurePanel);
    m_answerStatus = new QLabel(this);
    m_answerField = new AnswerField(this);
    m_okButton = new QPushButton(this);
    m_nextButton = new QPushButton(this);
    m_statementView = new QTextEdit(this);
    const std::pair<QWidget*, const char*> names[] = {
        {m_figurePanel, "figurePanel"},     {m_figureBox, "figureBox"},
        {m_answerStatus, "answerStatus"},   {m_answerField, "answerField"},
        {m_okButton, "okButton"},           {m_nextButton, "nextButton"},
        {m_statementView, "statementView"},
    };
    for (const auto& [widget, name] : names)
        widget->setObjectName(QString::fromLatin1(name));

    setFixedSize(800, m_traits.height);
    // The exam window's face (problem 5's is bold); the labels are fitted to it.
    setFont(qtPixelFont(kFace, m_traits.fontPixels, m_traits.fontBold));
    // The answer field starts empty (problem 9: one blank, which a typed answer follows).
    m_answerField->setText(m_traits.initialAnswer);
    m_okButton->setEnabled(false);
    layOut();
    m_figurePanel->setAccessibleName(QStringLiteral("Рисунок"));
    m_figureBox->setAccessibleName(QStringLiteral("Рисунок задачи"));
    m_answerField->setAccessibleName(QStringLiteral("Ответ"));
    m_okButton->setAccessibleName(m_okButton->text());
    m_nextButton->setAccessibleName(m_nextButton->text());
    m_answerStatus->setAccessibleName(QStringLiteral("Состояние ответа"));
    m_statementView->setAccessibleName(QStringLiteral("Условие задачи"));

    // Return and Enter press the focused button, as Space does; «Далее..» takes Return only
    // when the student put the focus on it.
    for (QPushButton* button : {m_okButton, m_nextButton})
        button->setAutoDefault(true);
    acceptReturnOnlyByChoice(m_nextButton);
    // Every change of the answer text enables "Ok" and empties the answer status, until no
    // more answers are taken.
    connect(m_answerField, &QLineEdit::textChanged, this, [this] {
        if (m_answersClosed)
            return;
        m_okButton->setEnabled(true);
        setLabelText(m_answerStatus, QString());
    });
    connect(m_okButton, &QPushButton::clicked, this, &ProblemView::submitted);
    connect(m_nextButton, &QPushButton::clicked, this, &ProblemView::nextRequested);
    m_figureBox->setHandler([this](Canvas& canvas) { paintFigure(canvas); });
}

ProblemView::~ProblemView() = default;

void ProblemView::layOut()
{
    const WindowTraits& traits = m_traits;
    const int width = 800;

    // The figure panel.
    const int panelWidth = panelSize(traits).width();
    const int panelHeight = panelSize(traits).height();
    m_figurePanel->setGeometry(5, 5, panelWidth, panelHeight);
    m_figurePanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_figurePanel->setAutoFillBackground(true);
    QPalette white = m_figurePanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_figurePanel->setPalette(white);

    // The paint box has the panel's size but starts at its own origin, so it reaches past the
    // panel's right and lower edges; the panel clips it.
    m_figureBox->setGeometry(traits.paintBoxOrigin.x(), traits.paintBoxOrigin.y(), panelWidth,
                             panelHeight);
    // The box stays inside the panel's bevel, which then shows whole on all four sides.
    m_figureBox->setMask(figureBoxMask(*m_figurePanel, traits.paintBoxOrigin));
    m_figureBox->setBaseFont(
        paintBoxFont(traits, m_figureBox->palette().color(QPalette::WindowText)));

    // The column right of the panel; the statement view fills the lower half of it.
    const int x0 = panelWidth + 10;
    int statementHeight = panelHeight / 2 + traits.statementTopShift;
    int statementTop = panelHeight / 2 - traits.statementTopShift;

    // Texts, after the fonts so that the labels fit them.
    if (traits.statusBold)
        m_answerStatus->setFont(qtPixelFont(kFace, traits.fontPixels, true));
    setLabelText(m_answerStatus, QStringLiteral("Введите ответ:"));
    m_okButton->setText(QStringLiteral("Ok"));
    m_nextButton->setText(QStringLiteral("Далее.."));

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
    const int editWidth = std::max(traits.editWidth, m_answerField->readableWidth());
    if (traits.layout == ButtonLayout::Row) {
        okRect.translate(editWidth - traits.editWidth, 0);
        nextRect.translate(editWidth - traits.editWidth, 0);
    }
    m_answerField->setGeometry(x0, editTop, editWidth, traits.editHeight);
    m_okButton->setGeometry(okRect);
    m_nextButton->setGeometry(nextRect);
    m_answerStatus->move(x0, statusTop);
    m_statementView->setGeometry(x0, statementTop, width - x0 - traits.statementRightMargin,
                                 statementHeight);

    // A read-only view of rich text. Read, not typed into: Tab goes from the answer field to
    // the buttons; a click still selects text to copy.
    m_statementView->setReadOnly(true);
    m_statementView->setAcceptRichText(true);
    m_statementView->setFocusPolicy(Qt::ClickFocus);
    m_place = {x0, editTop, statusTop};
}

void ProblemView::setProblem(const Problem* problem)
{
    m_problem = problem;
    m_figureBox->update();
}

void ProblemView::paintFigure(Canvas& canvas)
{
    if (!m_problem)
        return;
    m_problem->draw(canvas);
    const QStringList lines = m_problem->statementLines();
    if (m_showStatement)
        m_showStatement(lines);
    else
        loadStatement(encodeLines(lines));
}

void ProblemView::loadStatement(const QByteArray& bytes)
{
    if (bytes == m_loadedStatement)
        return;
    loadRtf(bytes, *m_statementView->document());
    m_loadedStatement = bytes;
}

std::optional<qint32> ProblemView::takeAnswer()
{
    const QString taken = takenAnswerText(m_answerField->text());
    // The field shows what counts; the change runs the edit's reaction, which the caller's
    // answerTaken overrides.
    if (taken != m_answerField->text())
        m_answerField->setText(taken);
    return textToInt(taken);
}

void ProblemView::answerTaken(const QString& status)
{
    if (!m_answerField->isHidden()) {
        m_answerField->setFocus(Qt::OtherFocusReason);
        m_answerField->selectAll();
    }
    m_okButton->setEnabled(false);
    setLabelText(m_answerStatus, status);
}

void ProblemView::showTakenAnswer(const QString& text, const QString& status)
{
    m_answerField->setText(text);
    m_okButton->setEnabled(false);
    setLabelText(m_answerStatus, status);
}

void ProblemView::focusAnswerField()
{
    m_answerField->setFocus(Qt::OtherFocusReason);
}

void ProblemView::setStatus(const QString& text)
{
    setLabelText(m_answerStatus, text);
}

void ProblemView::endAnswering()
{
    m_answersClosed = true;
    m_answerField->hide();
    m_okButton->setEnabled(false);
}

void ProblemView::startAnswering()
{
    m_answerField->setText(m_traits.initialAnswer);
    m_okButton->setEnabled(false);
    setLabelText(m_answerStatus, QStringLiteral("Введите ответ:"));
}

} // namespace mech
