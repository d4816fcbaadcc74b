// SPDX-License-Identifier: GPL-3.0-or-later
// Ends from outside reach the program's event loop: SIGTERM and SIGHUP arrive there as
// ordinary events, one each, whatever the program was doing when they came.
#include "platform/endguard.h"

#include <QCoreApplication>
#include <QTest>

#include <csignal>

using namespace mech;

class TestEndGuard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signalReachesTheEventLoop_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void signalReachesTheEventLoop()
    {
        QFETCH(int, signal);
        int flushes = 0;
        QList<int> arrived;
        EndGuard guard([&] { ++flushes; });
        guard.setSignalAction([&](int s) { arrived << s; });
        std::raise(signal);
        // The handler only writes to the pipe: nothing runs until the loop reads it.
        QCOMPARE(arrived, QList<int>());
        QTRY_COMPARE(arrived, QList<int>{signal});
        std::raise(signal);
        std::raise(signal);
        QTRY_COMPARE(arrived.size(), 3);
        QCOMPARE(flushes, 0);
    }
};

QTEST_GUILESS_MAIN(TestEndGuard)
#include "test_endguard.moc"
