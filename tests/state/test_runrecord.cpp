// SPDX-License-Identifier: GPL-3.0-or-later
#include "problems/registry.h"
#include "problems/variant.h"
#include "state/runrecord.h"

#include <QTest>

#include <vector>

using namespace mech;

namespace {

// Hands out the given draws in order and records what was asked: 'i' with its range for an
// integer draw, 'r' for a real draw. Integer draws beyond the script give n - 1, the top value.
class ScriptedRandom : public RandomSource
{
public:
    std::vector<qint32> ints;
    std::vector<double> reals;
    QString kinds;
    std::vector<qint32> ranges;

    qint32 intDraw(qint32 n) override
    {
        kinds += QLatin1Char('i');
        ranges.push_back(n);
        const size_t i = ranges.size() - 1;
        return i < ints.size() ? ints[i] : n - 1;
    }
    double realDraw() override
    {
        kinds += QLatin1Char('r');
        const size_t i = static_cast<size_t>(kinds.count(QLatin1Char('r'))) - 1;
        return i < reals.size() ? reals[i] : 0.0;
    }
};

} // namespace

class TestRunRecord : public QObject
{
    Q_OBJECT
    RunRecord m_record;
private Q_SLOTS:
    void init()
    {
        m_record.slotGivenAnswer = {};
        m_record.resetScores();
    }

    void drawsInTheGivenOrder()
    {
        ScriptedRandom random;
        random.ints = {47};
        random.reals = {0.2, 0.7, 0.5, 0.99, 0.49};
        drawVariant(m_record, random);

        QCOMPARE(random.kinds, QString("irrrrr") + QString(90, QLatin1Char('i')));
        QCOMPARE(random.ranges.front(), 89);
        for (int p = 1; p <= 10; ++p) {
            for (int c = 1; c <= 9; ++c)
                QCOMPARE(random.ranges[static_cast<size_t>(1 + (p - 1) * 9 + (c - 1))],
                         qint32(problemEntry(p).ranges[c]));
        }
        QCOMPARE(int(m_record.variantNumber), 57);
        // 0.5 rounds half to even, to 0: the first alternative.
        const std::array<int, 6> expected{0, 1, 4, 5, 10, 6};
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(int(m_record.slotProblem[k]), expected[k]);
        // Past the script every integer draw is n - 1, so every entry is its range.
        for (int p = 1; p <= 10; ++p) {
            for (int c = 1; c <= 9; ++c)
                QCOMPARE(m_record.variantParams[p][c], problemEntry(p).ranges[c]);
        }
    }

    void lowestDrawsGiveOnes()
    {
        ScriptedRandom random;
        random.ints = std::vector<qint32>(91, 0);
        random.reals = {0.0, 0.0, 0.0, 0.0, 0.0};
        drawVariant(m_record, random);
        QCOMPARE(int(m_record.variantNumber), 10);
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(int(m_record.slotProblem[k]), slotAlternatives(k)[0]);
        QCOMPARE(m_record.variantParams[7], firstParams());
    }

    // Many seeded runs: every entry within its range, the variant number within 10..98, each
    // slot one of its own two problems, and both alternatives do occur.
    void seededRunsStayInRange()
    {
        std::array<std::array<bool, 2>, 6> seen{};
        for (quint32 seed = 1; seed <= 300; ++seed) {
            SeededRandom random(seed);
            drawVariant(m_record, random);
            QVERIFY(m_record.variantNumber >= 10 && m_record.variantNumber <= 98);
            for (int k = 1; k <= 5; ++k) {
                const int p = m_record.slotProblem[k];
                QVERIFY2(p == slotAlternatives(k)[0] || p == slotAlternatives(k)[1],
                         qPrintable(QString::number(k)));
                seen[k][p == slotAlternatives(k)[1] ? 1 : 0] = true;
            }
            for (int p = 1; p <= 10; ++p) {
                for (int c = 1; c <= 9; ++c) {
                    const int v = m_record.variantParams[p][c];
                    QVERIFY(v >= 1 && v <= problemEntry(p).ranges[c]);
                }
            }
        }
        for (int k = 1; k <= 5; ++k)
            QVERIFY(seen[k][0] && seen[k][1]);
    }

    void sameSeedSameVariant()
    {
        SeededRandom first(1234);
        drawVariant(m_record, first);
        const auto params = m_record.variantParams;
        const auto slots = m_record.slotProblem;
        SeededRandom second(1234);
        drawVariant(m_record, second);
        QVERIFY(m_record.variantParams == params);
        QVERIFY(m_record.slotProblem == slots);
    }

    void initResetsSlots()
    {
        m_record.recordAnswer(2, 3, 1, 2, "x");
        m_record.resetScores();
        for (int k = 1; k <= 5; ++k) {
            QCOMPARE(m_record.slotScore[k], 0);
            QCOMPARE(m_record.slotPenalty[k], 0);
            QCOMPARE(m_record.slotAttempts[k], 0);
            QCOMPARE(m_record.slotSolution[k], QString("-"));
        }
    }

    // Answers to slot 3 (problem 9, expected 12) as a string of r(ight) and w(rong).
    void scoring_data()
    {
        QTest::addColumn<QString>("answers");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("penalty");
        QTest::newRow("none") << "" << 0 << 0 << 0;
        QTest::newRow("wrong wrong right") << "wwr" << 3 << 5 << -2;
        QTest::newRow("right wrong") << "rw" << 4 << 5 << -1;
        QTest::newRow("right right") << "rr" << 5 << 5 << 0;
        QTest::newRow("seven wrong") << "wwwwwww" << -7 << 0 << -7;
    }
    void scoring()
    {
        QFETCH(QString, answers);
        QFETCH(int, points);
        QFETCH(int, score);
        QFETCH(int, penalty);
        for (const QChar c : answers)
            m_record.recordAnswer(3, 9, c == QLatin1Char('r') ? 12 : 13, 12, "S");
        QCOMPARE(m_record.slotPoints(3), points);
        QCOMPARE(m_record.slotScore[3], score);
        QCOMPARE(m_record.slotPenalty[3], penalty);
        QCOMPARE(m_record.slotAttempts[3], int(answers.size()));
        QCOMPARE(m_record.totalPoints(), points);
        if (!answers.isEmpty()) {
            QCOMPARE(m_record.slotGivenAnswer[3], answers.endsWith(QLatin1Char('r')) ? 12 : 13);
            QCOMPARE(m_record.slotSolution[3], QString("S"));
        }
    }

    void totalSumsSlotsAndCanBeNegative()
    {
        for (int k = 1; k <= 5; ++k)
            m_record.recordAnswer(k, slotAlternatives(k)[0], 1, 2, "S");
        QCOMPARE(m_record.totalPoints(), -5);
        m_record.recordAnswer(5, 8, 7, 7, "S");
        QCOMPARE(m_record.totalPoints(), 0); // slot 5 now 5 - 1, the other four -1 each
    }

    void slotOfProblem()
    {
        const std::array<int, 11> slots{0, 1, 1, 2, 2, 3, 5, 4, 5, 3, 4};
        for (int p = 1; p <= 10; ++p)
            QCOMPARE(mech::slotOfProblem(p), slots[p]);
    }
};

QTEST_APPLESS_MAIN(TestRunRecord)
#include "test_runrecord.moc"
