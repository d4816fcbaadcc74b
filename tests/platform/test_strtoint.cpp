// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/strtoint.h"

#include <QTest>

using namespace mech;

// Pins which texts are read as a 32-bit integer and how a refused one is reported. A refused row
// carries 0 as a filler that is not compared.
class TestStrToInt : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void textToInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("minus alone") << "-" << false << 0;
        QTest::newRow("two minus") << "--1" << false << 0;
        QTest::newRow("minus inside") << "1-2" << false << 0;
        QTest::newRow("leading blank") << " 12" << true << 12;
        QTest::newRow("trailing blank") << "12 " << false << 0;
        QTest::newRow("leading zeros") << "007" << true << 7;
        QTest::newRow("minus zero") << "-0" << true << 0;
        QTest::newRow("max") << "2147483647" << true << 2147483647;
        QTest::newRow("max + 1") << "2147483648" << false << 0;
        // The minus applies to 2147483648, which no int holds, so the literal is a long long and
        // is narrowed afterwards.
        QTest::newRow("min") << "-2147483648" << true << int(-2147483648LL);
        QTest::newRow("min - 1") << "-2147483649" << false << 0;
        QTest::newRow("plus sign") << "+5" << true << 5;
        QTest::newRow("blank only") << " " << false << 0;
        // Twenty digits overflow even 64 bits, so a range check made only after summing up in a
        // 64-bit integer would come too late.
        QTest::newRow("huge") << "99999999999999999999" << false << 0;
        QTest::newRow("letter") << "1a" << false << 0;
        // Unicode counts this character as a digit; a parser built on QChar::isDigit would let it
        // through.
        QTest::newRow("arabic-indic digit") << QString::fromUtf16(u"\u0661") << false << 0;
    }
    void textToInt()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        // The qualification is needed: inside the class the plain name finds this test slot, which
        // takes no argument.
        const auto result = mech::textToInt(text);
        QCOMPARE(result.has_value(), valid);
        if (valid)
            QCOMPARE(*result, value);
    }
    void invalidMessage()
    {
        QCOMPARE(invalidIntegerMessage("1-2"), QString("'1-2' is not a valid integer value"));
        QCOMPARE(invalidIntegerMessage(""), QString("'' is not a valid integer value"));
    }
};

QTEST_MAIN(TestStrToInt)
#include "test_strtoint.moc"
