// SPDX-License-Identifier: GPL-3.0-or-later
// The earlier logs' names as the exam gives them and the review reads them back.
#include "platform/runfiles.h"

#include <QTest>

using namespace mech;

// Checks that the number read out of an earlier log's name is the one earlierLogName was given,
// and that names of another form yield none.
class TestRunFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void earlierLogNumber_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number"); // 0: not an earlier log

        QTest::newRow("first") << earlierLogName(1) << 1;
        QTest::newRow("oldest kept") << earlierLogName(20) << 20;
        QTest::newRow("six digits") << earlierLogName(999999) << 999999;
        // One digit more than the reader accepts, even though the name comes from earlierLogName
        // itself.
        QTest::newRow("seven digits") << earlierLogName(1000000) << 0;
        QTest::newRow("the log itself") << testLogName() << 0;
        QTest::newRow("no number") << QStringLiteral("log..txt") << 0;
        QTest::newRow("a copy beside it") << earlierLogName(1) + QStringLiteral(".bak") << 0;
        QTest::newRow("capitals") << QStringLiteral("LOG.1.TXT") << 0;
        QTest::newRow("a statement") << statementFileName(1) << 0;
    }
    void earlierLogNumber()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        // The qualifier is needed because this slot has the same name and hides the function; an
        // empty result becomes 0.
        QCOMPARE(mech::earlierLogNumber(name).value_or(0), number);
    }
};

QTEST_APPLESS_MAIN(TestRunFiles)
#include "test_runfiles.moc"
