// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakeservices.h"
#include "platform/programicon.h"
#include "practice/practicewindow.h"
#include "problems/frame/answerfield.h"
#include "problems/registry.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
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
    void refusesWhatIsNoNumber();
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
    for (int p = 1; p <= kProblemCount; ++p)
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
    QCOMPARE(menu.tally().solved, 1);
    QCOMPARE(menu.tally().tries, 4);
    QCOMPARE(child<QLabel>(&menu, "tallyLabel")->text(),
             QStringLiteral("Решено задач: 1. Попыток: 4."));

    QTest::mouseClick(child<QPushButton>(window, "solutionButton"), Qt::LeftButton);
    const QString withSolution = view->toPlainText();
    QVERIFY(withSolution.startsWith(statement));
    QVERIFY(withSolution.contains(QStringLiteral("Правильный ответ: ") + shown(right)));
    QVERIFY(withSolution.contains(QStringLiteral("Решение.")));
    QVERIFY(withSolution.contains(QStringLiteral("Ответ: ")));
    QVERIFY(services.errors.isEmpty());
    // The solution's sub- and superscripts sit on the line at 10 pixels, not shrunk.
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            QCOMPARE(int(format.verticalAlignment()), int(QTextCharFormat::AlignNormal));
            if (format.baselineOffset() != 0)
                QVERIFY(format.fontPointSize() >= 7.5);
        }
    }

    QTest::mouseClick(child<QPushButton>(window, "newDataButton"), Qt::LeftButton);
    window->grab();
    QVERIFY(!view->toPlainText().contains(QStringLiteral("Решение.")));
    QCOMPARE(window->session().tries(), 0);
    QVERIFY(verdict(window).isEmpty());
    QCOMPARE(child<AnswerField>(window, "answerField")->text(), windowTraits(p).initialAnswer);
    // A right answer to the new row counts as one more problem solved.
    answer(window, QString::number(window->session().answer()));
    QCOMPARE(menu.tally().solved, 2);
    QCOMPARE(menu.tally().tries, 5);
}

// "--" is no try: a Russian box says why and the text stays for correction; "-" counts as 0.
void TestPractice::refusesWhatIsNoNumber()
{
    FakeServices services;
    SeededRandom random(5);
    PracticeMenu menu(random);
    PracticeWindow* window = menu.openProblem(1);
    answer(window, QStringLiteral("--"));
    QCOMPARE(services.errors, QStringList{QStringLiteral("\"--\" не является целым числом")});
    QCOMPARE(menu.tally().tries, 0);
    QVERIFY(child<QPushButton>(window, "okButton")->isEnabled());
    answer(window, QStringLiteral("-"));
    QCOMPARE(child<AnswerField>(window, "answerField")->text(), QStringLiteral("0"));
    QCOMPARE(menu.tally().tries, 1);
}

void TestPractice::drawsEveryColumnInRange()
{
    SeededRandom random(9);
    for (int p = 1; p <= kProblemCount; ++p) {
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
