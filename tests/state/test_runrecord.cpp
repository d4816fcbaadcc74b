// SPDX-License-Identifier: GPL-3.0-or-later
#include "problems/registry.h"
#include "problems/variant.h"
#include "state/runrecord.h"

#include "drawtable.h"

#include <QTest>

#include <array>
#include <cmath>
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

    // The first protocol's draws, in order, over the problems it draws; those problems and
    // their slots are fixed for good, as every run drawn with it is drawn again from its seed.
    void drawsInTheGivenOrder()
    {
        ScriptedRandom random;
        random.ints = {47};
        random.reals = {0.2, 0.7, 0.5, 0.99, 0.49};
        drawVariant(m_record, random, 1);

        QList<int> drawn;
        for (int p = 1; p <= problemCount(); ++p) {
            if (problemEntry(p).drawnSince == 1)
                drawn.append(p);
        }
        QCOMPARE(drawn.size(), 10);
        QCOMPARE(random.kinds, QString(1, QLatin1Char('i')) +
                                   QString(kSlotCount, QLatin1Char('r')) +
                                   QString(drawn.size() * kParamColumns, QLatin1Char('i')));
        QCOMPARE(random.ranges.front(), 89);
        for (qsizetype i = 0; i < drawn.size(); ++i) {
            for (int c = 1; c <= kParamColumns; ++c)
                QCOMPARE(random.ranges[static_cast<size_t>(1 + i * kParamColumns + (c - 1))],
                         qint32(problemEntry(drawn[i]).ranges[c]));
        }
        QCOMPARE(int(m_record.variantNumber), 57);
        // 0.5 rounds half to even, to 0: the first alternative.
        const PerSlot<int> expected{0, 1, 4, 5, 10, 6};
        QCOMPARE(m_record.slotProblem.size(), expected.size());
        for (int k = 1; k <= kSlotCount; ++k)
            QCOMPARE(int(m_record.slotProblem[k]), expected[k]);
        // Past the script every integer draw is n - 1, so every entry drawn is its range, and
        // a problem the protocol does not draw keeps a row of zeros.
        for (int p = 1; p <= problemCount(); ++p) {
            for (int c = 1; c <= kParamColumns; ++c)
                QCOMPARE(m_record.variantParams[p][c],
                         drawn.contains(p) ? problemEntry(p).ranges[c] : quint8(0));
        }
    }

    void lowestDrawsGiveOnes()
    {
        ScriptedRandom random;
        random.ints = std::vector<qint32>(std::size_t(1 + problemCount() * kParamColumns), 0);
        random.reals = std::vector<double>(kSlotCount, 0.0);
        drawVariant(m_record, random);
        QCOMPARE(int(m_record.variantNumber), 10);
        for (int k = 1; k <= kSlotCount; ++k)
            QCOMPARE(int(m_record.slotProblem[k]), slotAlternatives(k)[0]);
        QCOMPARE(m_record.variantParams[7], firstParams());
    }

    // Many seeded runs: every entry within its range, the variant number within 10..98, each
    // slot one of its own problems, and every alternative does occur.
    void seededRunsStayInRange()
    {
        std::vector<int> seen(std::size_t(problemCount()) + 1);
        for (quint32 seed = 1; seed <= 300; ++seed) {
            SeededRandom random(seed);
            drawVariant(m_record, random);
            QVERIFY(m_record.variantNumber >= 10 && m_record.variantNumber <= 98);
            for (int k = 1; k <= kSlotCount; ++k) {
                const int p = m_record.slotProblem[k];
                QVERIFY2(slotAlternatives(k).contains(p), qPrintable(QString::number(k)));
                ++seen.at(std::size_t(p));
            }
            for (int p = 1; p <= problemCount(); ++p) {
                for (int c = 1; c <= kParamColumns; ++c) {
                    const int v = m_record.variantParams[p][c];
                    QVERIFY(v >= 1 && v <= problemEntry(p).ranges[c]);
                }
            }
        }
        for (int p = 1; p <= problemCount(); ++p)
            QVERIFY2(seen[p] > 0, qPrintable(QString::number(p)));
    }

    // The exam's draw of a seed is the one recorded before: the review draws every earlier run
    // again from its seed.
    void drawIsTheRecordedOne_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<QByteArray>("draw");
        for (const drawtable::Recorded& r : drawtable::kDraws)
            QTest::addRow("seed %u", r.seed) << r.seed << QByteArray(r.draw);
    }
    void drawIsTheRecordedOne()
    {
        QFETCH(quint32, seed);
        QFETCH(QByteArray, draw);
        QCOMPARE(newestDrawProtocol(), kDrawProtocol);
        QCOMPARE(drawtable::drawText(seed), draw);
        // The exam's own call, without a protocol, is the same draw.
        RunRecord exam;
        SeededRandom random(seed);
        drawVariant(exam, random);
        QCOMPARE(exam.drawProtocol, kDrawProtocol);
        QCOMPARE(QByteArray::number(exam.variantNumber), draw.left(draw.indexOf(' ')));
    }
    void blocksAreTheRecordedOnes_data()
    {
        QTest::addColumn<quint32>("first");
        QTest::addColumn<QByteArray>("sha1");
        for (const drawtable::RecordedBlock& b : drawtable::kBlocks)
            QTest::addRow("seeds from %u", b.first) << b.first << QByteArray(b.sha1);
    }
    void blocksAreTheRecordedOnes()
    {
        QFETCH(quint32, first);
        QFETCH(QByteArray, sha1);
        QCOMPARE(drawtable::blockSha1(first), sha1);
    }

    // Each of n alternatives takes an equal share of the real draw; two are the coin that
    // rounds halves to even.
    void alternativeOfDraw_data()
    {
        QTest::addColumn<double>("u");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("alternative");
        QTest::newRow("coin: 0") << 0.0 << 2 << 0;
        QTest::newRow("coin: exactly a half") << 0.5 << 2 << 0;
        QTest::newRow("coin: just above a half") << std::nextafter(0.5, 1.0) << 2 << 1;
        QTest::newRow("coin: top") << std::nextafter(1.0, 0.0) << 2 << 1;
        QTest::newRow("die of 3: 0") << 0.0 << 3 << 0;
        QTest::newRow("die of 3: a third") << 1.0 / 3 << 3 << 0;
        QTest::newRow("die of 3: just above a third") << 0.3334 << 3 << 1;
        QTest::newRow("die of 3: two thirds") << 2.0 / 3 << 3 << 1;
        QTest::newRow("die of 3: top") << std::nextafter(1.0, 0.0) << 3 << 2;
        QTest::newRow("one alternative") << 0.9 << 1 << 0;
    }
    void alternativeOfDraw()
    {
        QFETCH(double, u);
        QFETCH(int, n);
        QFETCH(int, alternative);
        QCOMPARE(mech::alternativeOfDraw(u, n), alternative);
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
        m_record.recordAnswer(2, 1, 2, "x");
        m_record.resetScores();
        for (int k = 1; k <= kSlotCount; ++k) {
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
            m_record.recordAnswer(3, c == QLatin1Char('r') ? 12 : 13, 12, "S");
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
        for (int k = 1; k <= kSlotCount; ++k)
            m_record.recordAnswer(k, 1, 2, "S");
        QCOMPARE(m_record.totalPoints(), -kSlotCount);
        m_record.recordAnswer(5, 7, 7, "S");
        // Slot 5 now has the full marks less 1, every other slot -1.
        QCOMPARE(m_record.totalPoints(), kFullMarks - 1 - (kSlotCount - 1));
    }

    // Each problem's slot is the one whose alternatives hold it, 0 outside the registry; the
    // first protocol's problems keep their slots for good.
    void slotOfProblem()
    {
        for (int k = 1; k <= kSlotCount; ++k) {
            for (int p : slotAlternatives(k))
                QCOMPARE(mech::slotOfProblem(p), k);
        }
        QCOMPARE(mech::slotOfProblem(0), 0);
        QCOMPARE(mech::slotOfProblem(problemCount() + 1), 0);
        const std::array<int, 11> firstProtocolSlots{0, 1, 1, 2, 2, 3, 5, 4, 5, 3, 4};
        for (int p = 1; p <= problemCount(); ++p) {
            if (problemEntry(p).drawnSince == 1)
                QCOMPARE(mech::slotOfProblem(p), firstProtocolSlots.at(std::size_t(p)));
        }
    }
};

QTEST_APPLESS_MAIN(TestRunRecord)
#include "test_runrecord.moc"
