// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakeservices.h"
#include "platform/programicon.h"
#include "practice/practicewindow.h"
#include "problems/frame/answerfield.h"
#include "problems/registry.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

using namespace mech;

namespace {

template <typename T> T* child(QWidget* window, const char* name)
{
    return window->findChild<T*>(QString::fromLatin1(name));
}

// Types the text into the emptied answer field and presses "Ok".
void answer(PracticeWindow* window, const QString& text)
{
    auto* field = child<AnswerField>(window, "answerField");
    field->clear();
    QTest::keyClicks(field, text);
    auto* ok = child<QPushButton>(window, "okButton");
    QVERIFY(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
}

QString verdict(PracticeWindow* window)
{
    return child<QLabel>(window, "verdict")->text();
}

// What the view shows of a number: the minus is the typographic one.
QString shown(qint32 n)
{
    return QString::number(n).replace(QLatin1Char('-'), QStringLiteral("−"));
}

} // namespace

class TestPractice : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void flow_data();
    void flow();
    void refusesWhatIsNoNumber_data();
    void refusesWhatIsNoNumber();
    void keyboard();
    void nextTakesReturnOnlyByChoice();
    void tally_data();
    void tally();
    void menu();
    void drawsEveryColumnInRange();
    void programIcons();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_oldFolder;
};

// Every test runs in an empty folder of its own, which must stay empty.
void TestPractice::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_oldFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_folder->path()));
}

void TestPractice::cleanup()
{
    const QStringList left =
        QDir(m_folder->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QDir::setCurrent(m_oldFolder);
    m_folder.reset();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
}

void TestPractice::flow_data()
{
    QTest::addColumn<int>("p");
    for (int p = 1; p <= problemCount(); ++p)
        QTest::addRow("problem %d", p) << p;
}

// A problem opened from the menu: three wrong answers, the solution offered, a right one, the
// solution under the statement, then new data. The tally follows.
void TestPractice::flow()
{
    QFETCH(int, p);
    FakeServices services;
    SeededRandom random(quint32(77 + p));
    PracticeMenu menu(random);
    menu.show();
    QTest::mouseClick(
        child<QPushButton>(&menu, qPrintable(QStringLiteral("problemButton%1").arg(p))),
        Qt::LeftButton);
    PracticeWindow* window = menu.findChild<PracticeWindow*>();
    if (!window)
        window = menu.openProblem(p);
    QVERIFY(window && window->isVisible());
    // The first paint shows the figure and the statement.
    window->grab();
    auto* view = child<QTextEdit>(window, "statementView");
    const QString statement = view->toPlainText();
    QVERIFY(!statement.isEmpty());
    QVERIFY(!(view->focusPolicy() & Qt::TabFocus));

    const qint32 right = window->session().answer();
    const QString wrong = QString::number(right == 1 ? 2 : 1);
    for (int i = 1; i <= 3; ++i) {
        answer(window, wrong);
        QVERIFY2(verdict(window).startsWith(QStringLiteral("Неверно")),
                 qPrintable(verdict(window)));
        QCOMPARE(window->session().offersSolution(), i == 3);
    }
    QVERIFY(verdict(window).contains(QStringLiteral("3 попытки")));
    QVERIFY(verdict(window).contains(QStringLiteral("Показать решение")));
    answer(window, QString::number(right));
    QVERIFY(verdict(window).startsWith(QStringLiteral("Верно")));
    QCOMPARE(menu.tally().total.solvedUnaided, 1);
    QCOMPARE(menu.tally().total.tries, 4);
    QCOMPARE(child<QLabel>(&menu, "tallyLabel")->text(),
             QStringLiteral("Решено самостоятельно: 1. Решено после просмотра решения: 0. "
                            "Попыток: 4."));
    QCOMPARE(child<QLabel>(&menu, qPrintable(QStringLiteral("progressLabel%1").arg(p)))->text(),
             QStringLiteral("✓ 1, 4 попытки"));

    auto* pane = child<QTextEdit>(window, "solutionView");
    QVERIFY(pane->isHidden());
    const int narrow = window->width();
    QTest::mouseClick(child<QPushButton>(window, "solutionButton"), Qt::LeftButton);
    // The solution in its own pane beside the exam's window, which grows by it; the
    // statement stays as it was.
    QVERIFY(pane->isVisible());
    QVERIFY(window->width() > narrow);
    QVERIFY(pane->width() >= 320);
    QCOMPARE(view->toPlainText(), statement);
    const QString solution = pane->toPlainText();
    QVERIFY(solution.contains(QStringLiteral("Правильный ответ: ") + shown(right)));
    QVERIFY(solution.contains(QStringLiteral("Решение.")));
    QVERIFY(solution.contains(QStringLiteral("Ответ: ")));
    QVERIFY(services.errors.isEmpty());
    for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Sub- and superscripts sit on the line at a readable size, not shrunk.
            QCOMPARE(int(format.verticalAlignment()), int(QTextCharFormat::AlignNormal));
            if (format.baselineOffset() != 0)
                QVERIFY(format.intProperty(QTextFormat::FontPixelSize) >= 11);
        }
    }
    // Regular weight, whatever the exam's window uses (problem 5's is bold): the method after
    // the bold heading is not bold.
    QVERIFY(!pane->font().bold());
    for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
        if (!block.text().startsWith(QStringLiteral("Решение.")))
            continue;
        auto it = block.begin();
        QVERIFY(it.fragment().charFormat().fontWeight() > QFont::Normal);
        ++it;
        QVERIFY(!it.atEnd());
        QVERIFY2(it.fragment().charFormat().font().resolve(pane->font()).weight() == QFont::Normal,
                 qPrintable(it.fragment().text()));
    }

    QTest::mouseClick(child<QPushButton>(window, "newDataButton"), Qt::LeftButton);
    window->grab();
    QVERIFY(pane->isHidden());
    QCOMPARE(window->session().tries(), 0);
    QVERIFY(verdict(window).isEmpty());
    QCOMPARE(child<AnswerField>(window, "answerField")->text(), windowTraits(p).initialAnswer);
    // A right answer to the new row counts as one more problem solved.
    answer(window, QString::number(window->session().answer()));
    QCOMPARE(menu.tally().total.solvedUnaided, 2);
    QCOMPARE(menu.tally().total.tries, 5);
    QCOMPARE(menu.tally().problems[p].solvedUnaided, 2);
}

// What is no number is no try: the verdict line asks for one in Russian, with no box to
// dismiss, and the text stays for correction; "-" counts as 0.
void TestPractice::refusesWhatIsNoNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("said");
    QTest::newRow("empty") << ""
                           << "Введите ответ — целое число.";
    QTest::newRow("two minus signs") << "--"
                                     << "«--» — не целое число. Исправьте ответ.";
}

void TestPractice::refusesWhatIsNoNumber()
{
    QFETCH(QString, typed);
    QFETCH(QString, said);
    FakeServices services;
    SeededRandom random(5);
    PracticeMenu menu(random);
    PracticeWindow* window = menu.openProblem(1);
    auto* field = child<AnswerField>(window, "answerField");
    QTest::keyClicks(field, typed.isEmpty() ? QStringLiteral("1") : typed);
    if (typed.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(verdict(window), said);
    QVERIFY(services.errors.isEmpty());
    QCOMPARE(field->text(), typed);
    QCOMPARE(menu.tally().total.tries, 0);
    QVERIFY(child<QPushButton>(window, "okButton")->isEnabled());
    answer(window, QStringLiteral("-"));
    QCOMPARE(field->text(), QStringLiteral("0"));
    QCOMPARE(menu.tally().total.tries, 1);
}

// A student at the keyboard: Return judges, the focus stays in the answer field with the
// answer selected so the next one is typed over it, "Далее.." is never pressed by a Return
// meant for the field, Tab reaches the solution pane and the keys scroll it, Escape closes.
void TestPractice::keyboard()
{
    FakeServices services;
    SeededRandom random(21);
    PracticeMenu menu(random);
    menu.show();
    PracticeWindow* window = menu.openProblem(5);
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto* field = child<AnswerField>(window, "answerField");
    QCOMPARE(QApplication::focusWidget(), field);
    const qint32 right = window->session().answer();
    const QString wrong = QString::number(right == 1 ? 2 : 1);

    QTest::keyClicks(field, wrong);
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(verdict(window).startsWith(QStringLiteral("Неверно")));
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->selectedText(), wrong);
    // Return once more: the field is not changed, so nothing is judged, and the window stays.
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(window->isVisible());
    QCOMPARE(menu.tally().total.tries, 1);
    // The next answer replaces the last: no digit is lost.
    QTest::keyClicks(field, QString::number(right));
    QCOMPARE(field->text(), QString::number(right));
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(verdict(window).startsWith(QStringLiteral("Верно")));
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(services.beeps, 0);

    // "Ok" pressed from the keyboard keeps the focus in the field as well.
    QTest::keyClicks(field, wrong);
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(window, "okButton"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(menu.tally().total.tries, 3);
    QCOMPARE(QApplication::focusWidget(), field);

    QTest::mouseClick(child<QPushButton>(window, "solutionButton"), Qt::LeftButton);
    auto* pane = child<QTextEdit>(window, "solutionView");
    // Tab from the answer field: Ok is disabled, then «Далее..», «Новые данные», «Показать
    // решение», the pane.
    field->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < 8 && QApplication::focusWidget() != pane; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), pane);
    pane->resize(pane->width(), 120);
    QVERIFY(pane->verticalScrollBar()->maximum() > 0);
    QCOMPARE(pane->verticalScrollBar()->value(), 0);
    QTest::keyClick(pane, Qt::Key_PageDown);
    QVERIFY(pane->verticalScrollBar()->value() > 0);

    QTest::keyClick(pane, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QVERIFY(menu.isVisible());
}

// «Далее..» takes Return only when the student has put the focus on it.
void TestPractice::nextTakesReturnOnlyByChoice()
{
    FakeServices services;
    SeededRandom random(3);
    PracticeMenu menu(random);
    PracticeWindow* window = menu.openProblem(2);
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto* next = child<QPushButton>(window, "nextButton");
    next->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(next, Qt::Key_Return);
    QVERIFY(window->isVisible());
    auto* field = child<AnswerField>(window, "answerField");
    field->setFocus(Qt::OtherFocusReason);
    // "Ok" is disabled with nothing typed: Tab goes on to «Далее..».
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
    QTest::keyClick(next, Qt::Key_Return);
    QVERIFY(!window->isVisible());
}

// The tally's three counts and each problem's own: a row counts as solved without help only
// when its solution was not shown before the right answer.
void TestPractice::tally_data()
{
    QTest::addColumn<QString>("steps"); // w: a wrong answer, r: the right one, s: the solution
    QTest::addColumn<int>("unaided");
    QTest::addColumn<int>("withHelp");
    QTest::addColumn<int>("tries");
    QTest::newRow("right at once") << "r" << 1 << 0 << 1;
    QTest::newRow("wrong, then right") << "wr" << 1 << 0 << 2;
    QTest::newRow("solution before any try") << "sr" << 0 << 1 << 1;
    QTest::newRow("wrong, solution, right") << "wwsr" << 0 << 1 << 3;
    QTest::newRow("solution after solving") << "rsr" << 1 << 0 << 2;
    QTest::newRow("tried only") << "ww" << 0 << 0 << 2;
}

void TestPractice::tally()
{
    QFETCH(QString, steps);
    QFETCH(int, unaided);
    QFETCH(int, withHelp);
    QFETCH(int, tries);
    FakeServices services;
    SeededRandom random(11);
    PracticeMenu menu(random);
    PracticeWindow* window = menu.openProblem(7);
    const qint32 right = window->session().answer();
    for (const QChar step : steps) {
        if (step == u's')
            window->showSolution();
        else
            answer(window, QString::number(step == u'r' ? right : right + 1));
    }
    const PracticeProgress& total = menu.tally().total;
    QCOMPARE(total.solvedUnaided, unaided);
    QCOMPARE(total.solvedWithHelp, withHelp);
    QCOMPARE(total.tries, tries);
    QCOMPARE(menu.tally().problems[7].solvedWithHelp, withHelp);
    QCOMPARE(menu.tally().problems[6].tries, 0);
    QCOMPARE(child<QLabel>(&menu, "tallyLabel")->text(), tallyText(total));
    QCOMPARE(child<QLabel>(&menu, "progressLabel7")->text(), progressText(total));
    QCOMPARE(child<QLabel>(&menu, "progressLabel6")->text(), QString());
}

// The list: each problem's progress beside it, the two trusses told apart; closing the list
// closes the problem windows, so the program ends.
void TestPractice::menu()
{
    QCOMPARE(progressText({}), QString());
    QCOMPARE(progressText({2, 1, 5}), QStringLiteral("✓ 2, с решением 1, 5 попыток"));
    QCOMPARE(progressText({0, 0, 1}), QStringLiteral("1 попытка"));
    QVERIFY(practiceTitle(6) != practiceTitle(8));
    QVERIFY(practiceTitle(6).startsWith(QStringLiteral("Ферма")));

    FakeServices services;
    SeededRandom random(2);
    PracticeMenu menu(random);
    menu.show();
    PracticeWindow* first = menu.openProblem(3);
    PracticeWindow* second = menu.openProblem(8);
    QVERIFY(first->isVisible() && second->isVisible());
    QVERIFY(menu.close());
    QVERIFY(!first->isVisible());
    QVERIFY(!second->isVisible());
}

void TestPractice::drawsEveryColumnInRange()
{
    SeededRandom random(9);
    for (int p = 1; p <= problemCount(); ++p) {
        std::array<bool, 10> reachedTop{};
        for (int i = 0; i < 400; ++i) {
            const ParamRow row = drawRow(p, random);
            for (int c = 1; c <= 9; ++c) {
                QVERIFY(row[c] >= 1 && row[c] <= problemEntry(p).ranges[c]);
                reachedTop[c] = reachedTop[c] || row[c] == problemEntry(p).ranges[c];
            }
        }
        for (int c = 1; c <= 9; ++c)
            QVERIFY2(reachedTop[c],
                     qPrintable(QStringLiteral("problem %1 column %2").arg(p).arg(c)));
    }
}

// Both programs' icons are compiled in, in every size a title bar or task switcher asks for.
void TestPractice::programIcons()
{
    for (const QString& name :
         {QStringLiteral("mechanics-test"), QStringLiteral("mechanics-practice")}) {
        const QIcon icon = programIcon(name);
        QVERIFY2(!icon.isNull(), qPrintable(name));
        for (int size : {16, 24, 32, 48, 64}) {
            QVERIFY(icon.availableSizes().contains(QSize(size, size)));
            QCOMPARE(icon.pixmap(size).size(), QSize(size, size));
        }
    }
    QVERIFY(programIcon(QStringLiteral("no-such-program")).isNull());
}

QTEST_MAIN(TestPractice)
#include "test_practice.moc"
