#include "platform/nullcanvas.h"
#include "problems/problem.h"
#include "problems/registry.h"

#include <QRandomGenerator>
#include <QTest>

using namespace mech;

namespace {

// Rows of problem p: all indices 1, all at their range, and a few drawn from a fixed seed.
QList<ParamRow> sampleRows(int p)
{
    QList<ParamRow> rows{firstParams(), problemEntry(p).ranges};
    QRandomGenerator random(quint32(1000 + p));
    for (int i = 0; i < 8; ++i) {
        ParamRow row = firstParams();
        for (int c = 1; c <= 9; ++c)
            row[c] = quint8(1 + random.bounded(int(problemEntry(p).ranges[c])));
        rows << row;
    }
    return rows;
}

} // namespace

// What every problem owes the window behind the one interface.
class TestProblems : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answerKnownWhenMade_data()
    {
        QTest::addColumn<int>("p");
        for (int p = 1; p <= 10; ++p)
            QTest::addRow("problem %d", p) << p;
    }
    // A problem knows its answer, statement and solution as soon as it is made: "Ok" pressed
    // before the figure's first paint compares with the same answer as after it.
    void answerKnownWhenMade()
    {
        QFETCH(int, p);
        bool someNonZero = false;
        for (const ParamRow& row : sampleRows(p)) {
            const std::unique_ptr<Problem> problem = makeProblem(p, row);
            QVERIFY(problem);
            const qint32 made = problem->expectedAnswer();
            const QStringList statement = problem->statementLines();
            const QString solution = problem->solutionText();
            NullCanvas canvas(600, 600);
            problem->paint(canvas);
            QCOMPARE(made, problem->expectedAnswer());
            QCOMPARE(statement, problem->statementLines());
            QCOMPARE(solution, problem->solutionText());
            someNonZero = someNonZero || made != 0;
        }
        QVERIFY(someNonZero);
    }
};

QTEST_GUILESS_MAIN(TestProblems)
#include "test_problems.moc"
