// SPDX-License-Identifier: GPL-3.0-or-later
// The one scoring rule, which the exam and the review both apply: answers as a string of
// r(ight) and w(rong), folded through scoreAnswer.
#include "state/scoring.h"

#include <QTest>

using namespace mech;

// Folds each row's answers into a default SlotScore one letter at a time, then compares the score,
// penalty and points that come out. A row is one slot's whole history, so the rows pin down how
// earlier answers bear on later ones.
class TestScoring : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scoreAnswer_data()
    {
        QTest::addColumn<QString>("answers");
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("penalty");
        QTest::addColumn<int>("points");

        QTest::newRow("no answer") << "" << 0 << 0 << 0;
        QTest::newRow("right at once") << "r" << 5 << 0 << 5;
        // Each wrong answer takes one off the penalty: three give -3, and 5 - 3 leaves 2 points.
        QTest::newRow("three wrong, then right") << "wwwr" << 5 << -3 << 2;
        QTest::newRow("a wrong one after the right one still costs") << "rw" << 5 << -1 << 4;
        QTest::newRow("right twice counts once") << "rr" << 5 << 0 << 5;
        QTest::newRow("wrong only goes below zero") << "ww" << 0 << -2 << -2;
    }
    void scoreAnswer()
    {
        QFETCH(QString, answers);
        QFETCH(int, score);
        QFETCH(int, penalty);
        QFETCH(int, points);

        SlotScore slot;
        // The call needs mech:: because the plain name would find this test slot.
        for (const QChar c : answers)
            slot = mech::scoreAnswer(slot, c == QLatin1Char('r'));
        QCOMPARE(slot.score, score);
        QCOMPARE(slot.penalty, penalty);
        QCOMPARE(slot.points(), points);
    }
};

QTEST_APPLESS_MAIN(TestScoring)
#include "test_scoring.moc"
