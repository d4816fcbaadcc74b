// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recordingcanvas.h"
#include "problems/problem.h"
#include "problems/registry.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <thread>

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

// Problem p's figure for each row, each painted on a canvas of its own.
QList<QList<DrawCall>> figures(int p, const QList<ParamRow>& rows)
{
    QList<QList<DrawCall>> out;
    for (const ParamRow& row : rows) {
        const std::unique_ptr<Problem> problem = makeProblem(p, row);
        RecordingCanvas canvas(600, 600);
        problem->draw(canvas);
        out.append(canvas.calls());
    }
    return out;
}

bool samePrimitives(const QList<DrawCall>& a, const QList<DrawCall>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const DrawCall& u, const DrawCall& v) {
                          return u.kind == v.kind && u.points == v.points && u.text == v.text &&
                                 u.pen == v.pen && u.brush == v.brush && u.font == v.font;
                      });
}

} // namespace

// What every problem owes the window behind the one interface.
class TestProblems : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The registry has a complete row for every problem, in number order, and each slot its
    // problems whose statements it can read back.
    void registryRows()
    {
        for (int p = 1; p <= problemCount(); ++p) {
            const ProblemEntry& entry = problemEntry(p);
            QCOMPARE(entry.window.problem, p);
            QVERIFY(entry.make && entry.narrow);
            QVERIFY(!entry.window.caption.trimmed().isEmpty());
            QVERIFY(!entry.columns.isEmpty());
            for (int c = 1; c <= kParamColumns; ++c)
                QVERIFY(entry.ranges[c] >= 1);
            QVERIFY(entry.drawnSince >= 1 && entry.drawnSince <= kDrawProtocol);
        }
        // Every problem is in one slot, and every slot has a choice of problems, each of
        // which the exam's protocol draws.
        int inSlots = 0;
        for (int k = 1; k <= kSlotCount; ++k) {
            const QList<int> alternatives = slotAlternatives(k);
            QVERIFY(alternatives.size() >= 2);
            QCOMPARE(slotAlternatives(k, kDrawProtocol), alternatives);
            QVERIFY(std::is_sorted(alternatives.begin(), alternatives.end()));
            inSlots += int(alternatives.size());
        }
        QCOMPARE(inSlots, problemCount());
        // The exam draws the newest protocol the registry knows.
        QCOMPARE(newestDrawProtocol(), kDrawProtocol);
    }

    void answerKnownWhenMade_data()
    {
        QTest::addColumn<int>("p");
        for (int p = 1; p <= problemCount(); ++p)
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
            RecordingCanvas canvas(600, 600);
            problem->draw(canvas);
            QCOMPARE(made, problem->expectedAnswer());
            QCOMPARE(statement, problem->statementLines());
            QCOMPARE(solution, problem->solutionText());
            someNonZero = someNonZero || made != 0;
        }
        QVERIFY(someNonZero);
    }

    // A figure keeps its nodes to itself: every figure painted on two threads at once come
    // out as each does alone. One thread goes up the problems and the other down, so that
    // different figures overlap.
    void figuresOnTwoThreads()
    {
        QList<QList<ParamRow>> sample(problemCount() + 1);
        QList<QList<QList<DrawCall>>> alone(problemCount() + 1);
        for (int p = 1; p <= problemCount(); ++p) {
            sample[p] = sampleRows(p);
            alone[p] = figures(p, sample[p]);
        }
        const QList<QList<ParamRow>>& rows = sample;
        const QList<QList<QList<DrawCall>>>& expected = alone;
        std::atomic<int> differing = 0;
        const auto paintAll = [&](bool up) {
            for (int round = 0; round < 40; ++round) {
                for (int i = 1; i <= problemCount(); ++i) {
                    const int p = up ? i : problemCount() + 1 - i;
                    const QList<QList<DrawCall>> drawn = figures(p, rows[p]);
                    for (qsizetype r = 0; r < drawn.size(); ++r) {
                        if (!samePrimitives(drawn[r], expected[p][r]))
                            ++differing;
                    }
                }
            }
        };
        std::thread other(paintAll, false);
        paintAll(true);
        other.join();
        QCOMPARE(differing.load(), 0);
    }
};

QTEST_GUILESS_MAIN(TestProblems)
#include "test_problems.moc"
