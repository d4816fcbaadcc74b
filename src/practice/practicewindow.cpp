// SPDX-License-Identifier: GPL-3.0-or-later
#include "practicewindow.h"

#include "platform/fonts.h"
#include "platform/paintbox.h"
#include "platform/services.h"
#include "problems/evaluation.h"
#include "problems/frame/answerfield.h"
#include "problems/frame/problemview.h"
#include "problems/registry.h"
#include "state/countdown.h"
#include "text/rtfreader.h"
#include "text/textfile.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace mech {

namespace {

const QString kFace = QStringLiteral("MS Sans Serif");
// The strip under the exam's window that holds the practice's own controls.
constexpr int kStripHeight = 40;
// The worked solution's pane: wide enough for a step's formula on one line, in a regular face
// a little larger than the window's.
constexpr int kSolutionWidth = 600;
constexpr int kSolutionPixels = 15;
constexpr int kSolutionScriptPixels = 11;

QString triesText(int n)
{
    return countedNoun(n, "попытка", "попытки", "попыток");
}

// Rich text draws sub- and superscripts at two thirds of the text's size: they are set on the
// line at kSolutionScriptPixels and lowered or raised instead, as the statement's are.
void readableScripts(QTextDocument& document)
{
    struct Script
    {
        int position;
        int length;
        QTextCharFormat format;
    };
    // Collected first: setting a format merges fragments under the walk.
    QList<Script> scripts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            const auto alignment = format.verticalAlignment();
            if (alignment != QTextCharFormat::AlignSubScript &&
                alignment != QTextCharFormat::AlignSuperScript)
                continue;
            format.setVerticalAlignment(QTextCharFormat::AlignNormal);
            format.setBaselineOffset(alignment == QTextCharFormat::AlignSubScript ? -25 : 33);
            format.setProperty(QTextFormat::FontPixelSize, kSolutionScriptPixels);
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
    : QWidget(parent, Qt::Window), m_traits(windowTraits(p)), m_session(p, random, tally)
{
    setObjectName(QStringLiteral("practiceWindow%1").arg(p));
    m_examArea = new QWidget(this);
    m_view = new ProblemView(m_traits, m_examArea);
    m_newDataButton = new QPushButton(QStringLiteral("Новые данные"), m_examArea);
    m_solutionButton = new QPushButton(QStringLiteral("Показать решение"), m_examArea);
    m_verdict = new QLabel(m_examArea);
    m_solutionView = new QTextBrowser(this);
    const std::pair<QWidget*, const char*> names[] = {
        {m_examArea, "examArea"},
        {m_newDataButton, "newDataButton"},
        {m_solutionButton, "solutionButton"},
        {m_verdict, "verdict"},
        {m_solutionView, "solutionView"},
    };
    for (const auto& [widget, name] : names)
        widget->setObjectName(QString::fromLatin1(name));

    layOut();

    for (QPushButton* button : {m_newDataButton, m_solutionButton})
        button->setAutoDefault(true);
    m_view->answerField()->setWindowKeys(true);
    // Return is "Ok": it judges an answer once, until the field changes again.
    connect(m_view->answerField(), &AnswerField::submitRequested, this, [this] {
        if (m_view->okButton()->isEnabled())
            submitAnswer();
    });
    connect(m_view, &ProblemView::submitted, this, [this] { submitAnswer(); });
    connect(m_view, &ProblemView::nextRequested, this, [this] { hide(); });
    connect(m_newDataButton, &QPushButton::clicked, this, [this] { newData(); });
    connect(m_solutionButton, &QPushButton::clicked, this, [this] { showSolution(); });
    // Nothing is written: the statement goes to the view from memory.
    m_view->setProblem(&m_session.problem());
    m_view->loadStatement(encodeLines(m_session.statementLines()));
}

PracticeWindow::~PracticeWindow() = default;

void PracticeWindow::layOut()
{
    // The exam's window, taken as the client area, with the practice's strip under it; the
    // solution pane to its right takes whatever the window is given beyond that.
    const int width = 800;
    const int height = m_traits.height;
    m_examArea->setFixedSize(width, height + kStripHeight);
    setWindowTitle(m_traits.caption.trimmed() + QStringLiteral(" — тренировка"));
    // The exam window's face (problem 5's is bold) stays with its controls.
    m_examArea->setFont(qtPixelFont(kFace, m_traits.fontPixels, m_traits.fontBold));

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

    // Read with the keys as well as the mouse: Tab reaches the pane, the arrows and the page
    // keys scroll it.
    m_solutionView->setFont(qtPixelFont(kFace, kSolutionPixels, false));
    m_solutionView->setFocusPolicy(Qt::StrongFocus);
    m_solutionView->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                            Qt::TextSelectableByKeyboard);
    m_solutionView->setMinimumWidth(320);
    m_solutionView->hide();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 5, 5);
    row->setSpacing(5);
    row->addWidget(m_examArea, 0, Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(m_solutionView, 1);
    resize(width, height + kStripHeight);

    setTabOrder(m_view->answerField(), m_view->okButton());
    setTabOrder(m_view->okButton(), m_view->nextButton());
    setTabOrder(m_view->nextButton(), m_newDataButton);
    setTabOrder(m_newDataButton, m_solutionButton);
    setTabOrder(m_solutionButton, m_solutionView);

    m_verdict->setAccessibleName(QStringLiteral("Проверка ответа"));
    m_solutionView->setAccessibleName(QStringLiteral("Решение задачи"));
}

void PracticeWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window shown again starts in the answer field, not on the button that hid it.
    m_view->focusAnswerField();
}

void PracticeWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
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
    m_view->startAnswering();
    setVerdict(QString(), Qt::black);
    m_solutionShown = false;
    m_solutionView->clear();
    m_solutionView->hide();
    m_view->setProblem(&m_session.problem());
    m_view->loadStatement(encodeLines(m_session.statementLines()));
    m_view->focusAnswerField();
}

void PracticeWindow::submitAnswer()
{
    m_view->takeAnswer();
    const QString text = m_view->answerField()->text();
    const Verdict verdict = m_session.judge(text);
    switch (verdict) {
    case Verdict::NotANumber:
        // Said on the verdict line, with no box to dismiss: the student corrects and goes on.
        setVerdict(text.trimmed().isEmpty()
                       ? QStringLiteral("Введите ответ — целое число.")
                       : QStringLiteral("«%1» — не целое число. Исправьте ответ.").arg(text),
                   Qt::red);
        m_view->focusAnswerField();
        return;
    case Verdict::Right:
        setVerdict(QStringLiteral("Верно! Ответ %1 правильный (%2 на эти данные).")
                       .arg(text.trimmed(), triesText(m_session.tries())),
                   QColor(0, 128, 0));
        break;
    case Verdict::Wrong:
        setVerdict(QStringLiteral("Неверно: %1 на эти данные.").arg(triesText(m_session.tries())) +
                       (m_session.offersSolution() && !m_solutionShown
                            ? QStringLiteral(" Посмотрите решение: «Показать решение».")
                            : QStringLiteral(" Попробуйте ещё раз.")),
                   Qt::red);
        break;
    }
    m_view->answerTaken(QStringLiteral("Ответ проверен"));
    Q_EMIT tallied();
}

void PracticeWindow::showSolution()
{
    m_session.noteSolutionShown();
    if (!m_solutionShown) {
        m_solutionView->setHtml(QStringLiteral("<p><b>Правильный ответ: %1</b></p>")
                                    .arg(QString::number(m_session.answer())
                                             .replace(QLatin1Char('-'), QStringLiteral("−"))) +
                                m_session.workedSolution().html());
        readableScripts(*m_solutionView->document());
        m_solutionShown = true;
        // The hint that sent the student here has done its work.
        if (m_verdict->text().contains(QStringLiteral("Показать решение")))
            setVerdict(QString(), Qt::black);
    }
    if (m_solutionView->isHidden()) {
        m_solutionView->show();
        // The window grows by the pane, as far as the screen allows.
        int wanted = m_examArea->width() + kSolutionWidth + 10;
        if (const QScreen* where = screen())
            wanted = std::min(wanted, where->availableGeometry().width());
        if (width() < wanted)
            resize(wanted, height());
    }
    m_solutionView->moveCursor(QTextCursor::Start);
}

// --- PracticeMenu -----------------------------------------------------------------------------

QString practiceTitle(int p)
{
    const QString caption = windowTraits(p).caption.trimmed();
    // Both trusses are «Ферма»; what each gives tells them apart.
    switch (p) {
    case 6:
        return caption + QStringLiteral(": две прямоугольные панели, одна сила F");
    case 8:
        return caption + QStringLiteral(": наклонный верхний пояс, силы F и P");
    default:
        return caption;
    }
}

QString progressText(const PracticeProgress& progress)
{
    if (progress.tries == 0)
        return QString();
    QStringList parts;
    if (progress.solvedUnaided > 0)
        parts << QStringLiteral("✓ %1").arg(progress.solvedUnaided);
    if (progress.solvedWithHelp > 0)
        parts << QStringLiteral("с решением %1").arg(progress.solvedWithHelp);
    parts << triesText(progress.tries);
    return parts.join(QStringLiteral(", "));
}

QString tallyText(const PracticeProgress& total)
{
    return QStringLiteral("Решено самостоятельно: %1. Решено после просмотра решения: %2. "
                          "Попыток: %3.")
        .arg(total.solvedUnaided)
        .arg(total.solvedWithHelp)
        .arg(total.tries);
}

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
    auto* problems = new QGridLayout;
    for (int p = 1; p <= problemCount(); ++p) {
        auto* button = new QPushButton(QStringLiteral("%1. %2").arg(p).arg(practiceTitle(p)), this);
        button->setObjectName(QStringLiteral("problemButton%1").arg(p));
        button->setAutoDefault(true);
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 3px 8px;"));
        connect(button, &QPushButton::clicked, this, [this, p] { openProblem(p); });
        auto* progress = new QLabel(this);
        progress->setObjectName(QStringLiteral("progressLabel%1").arg(p));
        progress->setTextFormat(Qt::PlainText);
        progress->setMinimumWidth(160);
        m_progressLabels[p] = progress;
        problems->addWidget(button, p - 1, 0);
        problems->addWidget(progress, p - 1, 1);
    }
    layout->addLayout(problems);
    m_tallyLabel = new QLabel(this);
    m_tallyLabel->setObjectName(QStringLiteral("tallyLabel"));
    m_tallyLabel->setWordWrap(true);
    layout->addWidget(m_tallyLabel);
    showTally();
}

PracticeMenu::~PracticeMenu()
{
    for (PracticeWindow* window : m_windows)
        delete window;
}

void PracticeMenu::closeEvent(QCloseEvent* event)
{
    // The problem windows are windows of their own; left open, they would keep the program
    // running with no list to come back to.
    for (PracticeWindow* window : m_windows) {
        if (window)
            window->close();
    }
    event->accept();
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
    m_tallyLabel->setText(tallyText(m_tally.total));
    for (int p = 1; p <= problemCount(); ++p)
        m_progressLabels[p]->setText(progressText(m_tally.problems[p]));
}

} // namespace mech
