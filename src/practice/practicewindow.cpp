// SPDX-License-Identifier: GPL-3.0-or-later
#include "practicewindow.h"

#include "platform/fonts.h"
#include "platform/paintbox.h"
#include "platform/services.h"
#include "platform/textfile.h"
#include "problems/evaluation.h"
#include "problems/frame/answerfield.h"
#include "problems/frame/problemwindow.h"
#include "problems/registry.h"
#include "state/countdown.h"
#include "text/rtfreader.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace mech {

namespace {

const QString kFace = QStringLiteral("MS Sans Serif");
// The strip under the exam's window that holds the practice's own controls.
constexpr int kStripHeight = 40;

QString triesText(int n)
{
    return countedNoun(n, "попытка", "попытки", "попыток");
}

// Rich text draws sub- and superscripts two thirds of the text's size, 8 pixels in the view's
// 13-pixel font: from position on, they are set on the line at 10 pixels (7.5 points at 96 dpi)
// and lowered or raised instead, as the statement's are.
void readableScripts(QTextDocument& document, int position)
{
    struct Script
    {
        int position;
        int length;
        QTextCharFormat format;
    };
    // Collected first: setting a format merges fragments under the walk.
    QList<Script> scripts;
    for (QTextBlock block = document.findBlock(position); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            const auto alignment = format.verticalAlignment();
            if (alignment != QTextCharFormat::AlignSubScript &&
                alignment != QTextCharFormat::AlignSuperScript)
                continue;
            format.setVerticalAlignment(QTextCharFormat::AlignNormal);
            format.setBaselineOffset(alignment == QTextCharFormat::AlignSubScript ? -25 : 33);
            format.setFontPointSize(7.5);
            scripts.append({fragment.position(), fragment.length(), format});
        }
    }
    QTextCursor cursor(&document);
    for (const Script& script : std::as_const(scripts)) {
        cursor.setPosition(script.position);
        cursor.setPosition(script.position + script.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(script.format);
    }
}

} // namespace

PracticeWindow::PracticeWindow(int p, RandomSource& random, PracticeTally& tally, QWidget* parent)
    : QWidget(parent, Qt::Dialog), m_traits(windowTraits(p)), m_session(p, random, tally)
{
    setObjectName(QStringLiteral("practiceWindow%1").arg(p));
    m_figurePanel = new QFrame(this);
    m_figureBox = new PaintBox(m_figurePanel);
    m_answerStatus = new QLabel(this);
    m_answerField = new AnswerField(this);
    m_okButton = new QPushButton(this);
    m_nextButton = new QPushButton(this);
    m_statementView = new QTextEdit(this);
    m_newDataButton = new QPushButton(QStringLiteral("Новые данные"), this);
    m_solutionButton = new QPushButton(QStringLiteral("Показать решение"), this);
    m_verdict = new QLabel(this);
    const std::pair<QWidget*, const char*> names[] = {
        {m_figurePanel, "figurePanel"},
        {m_figureBox, "figureBox"},
        {m_answerStatus, "answerStatus"},
        {m_answerField, "answerField"},
        {m_okButton, "okButton"},
        {m_nextButton, "nextButton"},
        {m_statementView, "statementView"},
        {m_newDataButton, "newDataButton"},
        {m_solutionButton, "solutionButton"},
        {m_verdict, "verdict"},
    };
    for (const auto& [widget, name] : names)
        widget->setObjectName(QString::fromLatin1(name));

    layOut();

    for (QPushButton* button : {m_okButton, m_nextButton, m_newDataButton, m_solutionButton})
        button->setAutoDefault(true);
    connect(m_answerField, &QLineEdit::textChanged, this, [this] {
        m_okButton->setEnabled(true);
        m_answerStatus->clear();
    });
    connect(m_okButton, &QPushButton::clicked, this, [this] { submitAnswer(); });
    connect(m_nextButton, &QPushButton::clicked, this, [this] { hide(); });
    connect(m_newDataButton, &QPushButton::clicked, this, [this] { newData(); });
    connect(m_solutionButton, &QPushButton::clicked, this, [this] { showSolution(); });
    m_figureBox->setHandler([this](Canvas& canvas) { paintFigure(canvas); });
    showStatement();
}

PracticeWindow::~PracticeWindow() = default;

void PracticeWindow::layOut()
{
    // The exam's window, taken as the client area, with the practice's strip under it.
    const int width = 800;
    const int height = m_traits.height;
    setFixedSize(width, height + kStripHeight);
    setWindowTitle(m_traits.caption.trimmed() + QStringLiteral(" — тренировка"));
    setFont(qtPixelFont(kFace, m_traits.fontPixels, m_traits.fontBold));
    m_answerField->setText(m_traits.initialAnswer);
    m_okButton->setEnabled(false);

    layOutProblemControls(m_traits, {m_figurePanel, m_figureBox, m_statementView, m_answerField,
                                     m_okButton, m_nextButton, m_answerStatus});

    // The strip keeps the usual 13-pixel face whatever the exam's window uses.
    const int stripTop = height + 5;
    const QFont stripFont = qtPixelFont(kFace, 13, false);
    int left = 5;
    for (QPushButton* button : {m_newDataButton, m_solutionButton}) {
        button->setFont(stripFont);
        const int buttonWidth = std::max(130, button->sizeHint().width());
        button->setGeometry(left, stripTop, buttonWidth, 28);
        left += buttonWidth + 10;
    }
    m_verdict->setFont(stripFont);
    m_verdict->setGeometry(left, stripTop, width - left - 5, 28);
    m_verdict->setTextFormat(Qt::PlainText);

    setTabOrder(m_answerField, m_okButton);
    setTabOrder(m_okButton, m_nextButton);
    setTabOrder(m_nextButton, m_newDataButton);
    setTabOrder(m_newDataButton, m_solutionButton);

    m_figurePanel->setAccessibleName(QStringLiteral("Рисунок"));
    m_answerField->setAccessibleName(QStringLiteral("Ответ"));
    m_statementView->setAccessibleName(QStringLiteral("Условие задачи"));
    m_verdict->setAccessibleName(QStringLiteral("Проверка ответа"));
}

void PracticeWindow::paintFigure(Canvas& canvas)
{
    m_session.problem().paint(canvas);
    showStatement();
}

void PracticeWindow::showStatement()
{
    // The bytes a statement file would hold, read by the exam's reader, without the file.
    const QByteArray bytes = encodeLines(m_session.statementLines());
    if (bytes == m_loadedStatement)
        return;
    loadRtf(bytes, *m_statementView->document());
    m_loadedStatement = bytes;
    m_solutionShown = false;
}

void PracticeWindow::setVerdict(const QString& text, const QColor& color)
{
    QPalette palette = m_verdict->palette();
    palette.setColor(QPalette::WindowText, color);
    m_verdict->setPalette(palette);
    m_verdict->setText(text);
}

void PracticeWindow::newData()
{
    m_session.newRow();
    m_answerField->setText(m_traits.initialAnswer);
    m_okButton->setEnabled(false);
    m_answerStatus->setText(QStringLiteral("Введите ответ:"));
    m_answerStatus->adjustSize();
    setVerdict(QString(), Qt::black);
    m_loadedStatement.clear();
    showStatement();
    m_figureBox->update();
    m_answerField->setFocus();
}

void PracticeWindow::submitAnswer()
{
    if (m_answerField->text() == QLatin1String("-"))
        m_answerField->setText(QStringLiteral("0"));
    const QString text = m_answerField->text();
    const Verdict verdict = m_session.judge(text);
    switch (verdict) {
    case Verdict::NotANumber:
        Services::current().error(this, notAnIntegerMessage(text));
        return;
    case Verdict::Right:
        setVerdict(QStringLiteral("Верно! Ответ %1 правильный (%2 на эти данные).")
                       .arg(text.trimmed(), triesText(m_session.tries())),
                   QColor(0, 128, 0));
        break;
    case Verdict::Wrong:
        setVerdict(QStringLiteral("Неверно: %1 на эти данные.").arg(triesText(m_session.tries())) +
                       (m_session.offersSolution()
                            ? QStringLiteral(" Посмотрите решение: «Показать решение».")
                            : QStringLiteral(" Попробуйте ещё раз.")),
                   Qt::red);
        if (m_session.offersSolution())
            m_solutionButton->setFocus();
        break;
    }
    m_okButton->setEnabled(false);
    m_answerStatus->setText(QStringLiteral("Ответ проверен"));
    m_answerStatus->adjustSize();
    Q_EMIT tallied();
}

void PracticeWindow::showSolution()
{
    if (m_solutionShown)
        return;
    QTextCursor cursor(m_statementView->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    const int start = cursor.position();
    cursor.insertHtml(QStringLiteral("<hr><p><b>Правильный ответ: %1</b></p>")
                          .arg(QString::number(m_session.answer())
                                   .replace(QLatin1Char('-'), QStringLiteral("−"))) +
                      m_session.workedSolution().html());
    readableScripts(*m_statementView->document(), start);
    m_solutionShown = true;
    // The solution's first line at the top of the view.
    QTextCursor top(m_statementView->document());
    top.setPosition(start);
    m_statementView->setTextCursor(top);
    const QRect line = m_statementView->cursorRect(top);
    m_statementView->verticalScrollBar()->setValue(m_statementView->verticalScrollBar()->value() +
                                                   line.top());
}

// --- PracticeMenu -----------------------------------------------------------------------------

PracticeMenu::PracticeMenu(RandomSource& random, QWidget* parent)
    : QWidget(parent), m_random(random)
{
    setObjectName(QStringLiteral("practiceMenu"));
    setWindowTitle(QStringLiteral("Тренировка по механике"));
    // Wide enough for the caption in the title bar.
    setMinimumWidth(420);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(
        QStringLiteral("Выберите задачу. Данные каждый раз новые; ответ проверяется сразу, "
                       "решение можно посмотреть."),
        this);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    for (int p = 1; p <= kProblemCount; ++p) {
        auto* button = new QPushButton(
            QStringLiteral("%1. %2").arg(p).arg(windowTraits(p).caption.trimmed()), this);
        button->setObjectName(QStringLiteral("problemButton%1").arg(p));
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, this, [this, p] { openProblem(p); });
        layout->addWidget(button);
    }
    m_tallyLabel = new QLabel(this);
    m_tallyLabel->setObjectName(QStringLiteral("tallyLabel"));
    layout->addWidget(m_tallyLabel);
    showTally();
}

PracticeMenu::~PracticeMenu()
{
    for (PracticeWindow* window : m_windows)
        delete window;
}

PracticeWindow* PracticeMenu::openProblem(int p)
{
    if (!isProblem(p))
        return nullptr;
    PracticeWindow*& window = m_windows[p];
    if (!window) {
        window = new PracticeWindow(p, m_random, m_tally);
        window->setWindowIcon(windowIcon());
        connect(window, &PracticeWindow::tallied, this, [this] { showTally(); });
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void PracticeMenu::showTally()
{
    m_tallyLabel->setText(
        QStringLiteral("Решено задач: %1. Попыток: %2.").arg(m_tally.solved).arg(m_tally.tries));
}

} // namespace mech
