// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/countdown.h"

#include <QTest>

using namespace mech;

// Checks the Russian wording of the countdown: the caption for the minutes left, the seconds text
// for a tick, and the delay before early finish. Qt Test fills a table from each _data slot, then
// runs the slot of the same name once per row. The strings must match exactly, blanks included.
class TestCountdown : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every M the run passes through, 40 down to 0, and the ending each one takes.
    void caption_data()
    {
        QTest::addColumn<int>("m");
        QTest::addColumn<QString>("caption");
        const QString prefix = "Зарикон.  До окончания теста ";
        for (int m = 40; m >= 1; --m) {
            const int units = m % 10;
            QString text;
            // The teens go first because their last digit misleads: 11 has units 1 and 12 has
            // units 2, yet both take "минут". Tested later, 11 would come out as "осталась 11
            // минута".
            if (m >= 10 && m <= 19)
                text = prefix + "осталось " + QString::number(m) + " минут";
            else if (units == 1)
                text = prefix + "осталась " + QString::number(m) + " минута";
            else if (units >= 2 && units <= 4)
                text = prefix + "осталось " + QString::number(m) + " минуты";
            else
                text = prefix + "осталось " + QString::number(m) + " минут";
            QTest::addRow("M=%d", m) << m << text;
        }
        // The closing text ends in a blank that is part of the comparison, and a count below zero
        // gives the same text as 0.
        QTest::newRow("M=0") << 0 << "Время тестирования закончилось. ";
        QTest::newRow("M=-1") << -1 << "Время тестирования закончилось. ";
    }
    void caption()
    {
        QFETCH(int, m);
        QFETCH(QString, caption);
        QCOMPARE(countdownCaption(m), caption);
    }

    // The table above derives its rows; these few are written out in full.
    void captionSamples_data()
    {
        QTest::addColumn<int>("m");
        QTest::addColumn<QString>("caption");
        QTest::newRow("21") << 21 << "Зарикон.  До окончания теста осталась 21 минута";
        QTest::newRow("14") << 14 << "Зарикон.  До окончания теста осталось 14 минут";
        QTest::newRow("11") << 11 << "Зарикон.  До окончания теста осталось 11 минут";
        QTest::newRow("22") << 22 << "Зарикон.  До окончания теста осталось 22 минуты";
        QTest::newRow("25") << 25 << "Зарикон.  До окончания теста осталось 25 минут";
        QTest::newRow("40") << 40 << "Зарикон.  До окончания теста осталось 40 минут";
        QTest::newRow("1") << 1 << "Зарикон.  До окончания теста осталась 1 минута";
    }
    // The fetches in caption() read the table of the slot now running, so this table needs the
    // same column names and types.
    void captionSamples() { caption(); }

    void secondsText_data()
    {
        QTest::addColumn<int>("tick");
        QTest::addColumn<QString>("text");
        // The text is 2400 less the tick, 40 minutes of 60 seconds: tick 1 gives 2399, and from
        // 2400 on the closing words replace the number.
        QTest::newRow("first tick") << 1 << "2399";
        QTest::newRow("last second") << 2399 << "1";
        QTest::newRow("time up") << 2400 << "Тест завершен";
        QTest::newRow("after") << 2401 << "Тест завершен";
    }
    void secondsText()
    {
        QFETCH(int, tick);
        QFETCH(QString, text);
        // The slot's own name hides the function under test, so the namespace has to be spelled
        // out.
        QCOMPARE(mech::secondsText(tick), text);
    }

    // The about box and the disabled «Результат» say when early finish opens for any
    // allowance the command line takes.
    void earlyFinishDelay_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        // The expected delay is 31.5 seconds per minute of allowance: 40 gives 1260 seconds, 21
        // minutes with no seconds part, while 22 gives 693, 11 minutes 33 seconds.
        QTest::newRow("40") << 40 << "21 минуту";
        QTest::newRow("10") << 10 << "5 минут 15 секунд";
        QTest::newRow("20") << 20 << "10 минут 30 секунд";
        QTest::newRow("80") << 80 << "42 минуты";
        QTest::newRow("24") << 24 << "12 минут 36 секунд";
        QTest::newRow("600") << 600 << "315 минут";
        QTest::newRow("around 11..14") << 22 << "11 минут 33 секунды";
    }
    void earlyFinishDelay()
    {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(mech::earlyFinishDelayText(minutes), text);
    }
};

QTEST_APPLESS_MAIN(TestCountdown)
#include "test_countdown.moc"
