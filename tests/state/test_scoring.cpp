// SPDX-License-Identifier: GPL-3.0-or-later
// The one scoring rule, which the exam and the review both apply: answers as a string of
// r(ight) and w(rong), folded through scoreAnswer.
#include "state/scoring.h"

#include <QTest>

using namespace mech;

class TestScoring : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scoreAnswer_data()
    {
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("penalty");
        QTest::addColumn<int>("points");

        QTest::newRow("no answer") << 1 << "" << 0 << 0 << 0;
        QTest::newRow("right at once") << 1 << "r" << 5 << 0 << 5;
        QTest::newRow("three wrong, then right") << 6 << "wwwr" << 5 << -3 << 2;
        QTest::newRow("a wrong one after the right one still costs") << 10 << "rw" << 5 << -1 << 4;
        QTest::newRow("right twice counts once") << 9 << "rr" << 5 << 0 << 5;
        QTest::newRow("wrong only goes below zero") << 3 << "ww" << 0 << -2 << -2;
    }
    void scoreAnswer()
    {
        QFETCH(int, problem);
        QFETCH(QString, answers);
        QFETCH(int, score);
        QFETCH(int, penalty);
        QFETCH(int, points);

        SlotScore slot;
        for (const QChar c : answers)
            slot = mech::scoreAnswer(slot, problem, c == QLatin1Char('r'));
        QCOMPARE(slot.score, score);
        QCOMPARE(slot.penalty, penalty);
        QCOMPARE(slot.points(), points);
    }
};

QTEST_APPLESS_MAIN(TestScoring)
#include "test_scoring.moc"
