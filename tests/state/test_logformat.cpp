// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of log line built and read back, and read from the bytes a run wrote.
#include "codepage.h"

#include "state/logformat.h"

#include <QStringDecoder>
#include <QTest>

using namespace mech;

namespace {

using test::cp1251;

enum class LineKind
{
    Header,
    Start,
    Answer,
    End,
    SolutionsHeading,
    Solution,
};

// The line's fields as its kind's parser gives them; empty when it does not take the line.
QStringList fieldsOf(LineKind kind, const QString& line)
{
    switch (kind) {
    case LineKind::Header:
        if (const auto variant = parseHeaderLine(line))
            return {*variant};
        break;
    case LineKind::Start:
        if (const auto time = parseStartLine(line))
            return {*time};
        break;
    case LineKind::Answer:
        if (const auto a = parseAnswerLine(line))
            return {a->serial, a->time, a->slot, a->text};
        break;
    case LineKind::End:
        if (const auto time = parseEndLine(line))
            return {*time};
        break;
    case LineKind::SolutionsHeading:
        if (isSolutionsHeading(line))
            return {line};
        break;
    case LineKind::Solution:
        if (const auto s = parseSolutionLine(line))
            return {s->slot, s->solution};
        break;
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(LineKind)

class TestLogFormat : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // built: the builder's line; recorded: the bytes of that line in a log the exam wrote,
    // without CR LF, as Qt's own codec spells them; fields: what the parser gives back.
    void roundTrip_data()
    {
        QTest::addColumn<LineKind>("kind");
        QTest::addColumn<QString>("built");
        QTest::addColumn<QByteArray>("recorded");
        QTest::addColumn<QStringList>("fields");

        QTest::newRow("header") << LineKind::Header << headerLine(57)
                                << QByteArray("****** 57 *********") << QStringList{"57"};
        QTest::newRow("start") << LineKind::Start << startLine("10:00:00")
                               << cp1251("Начало тестирования 10:00:00") << QStringList{"10:00:00"};
        QTest::newRow("answer") << LineKind::Answer << answerLine(1, "10:01:02", logLabel(2), "-12")
                                << "1) 10:01:02" + cp1251(" задача 2. Дан ответ -12")
                                << QStringList{"1", "10:01:02", "2", "-12"};
        // A long time format with blanks of its own; the serial after 254 answers.
        QTest::newRow("answer, time with blanks")
            << LineKind::Answer << answerLine(255, "9:05:07 PM", logLabel(5), "2147483647")
            << "255) 9:05:07 PM" + cp1251(" задача 5. Дан ответ 2147483647")
            << QStringList{"255", "9:05:07 PM", "5", "2147483647"};
        // The time is the shortest that leaves a label after it: the label's words inside a
        // time stay in the time.
        QTest::newRow("answer, time holding the label's words")
            << LineKind::Answer
            << answerLine(3, "9 задача x", logLabel(2), " задача 1. Дан ответ 4")
            << "3) 9" + cp1251(" задача x задача 2. Дан ответ  задача 1. Дан ответ 4")
            << QStringList{"3", "9 задача x", "2", " задача 1. Дан ответ 4"};
        QTest::newRow("end") << LineKind::End << endLine("10:40:00")
                             << cp1251("Конец тестирования 10:40:00") << QStringList{"10:40:00"};
        QTest::newRow("solutions heading")
            << LineKind::SolutionsHeading << solutionsHeading() << cp1251("Правильные ответы")
            << QStringList{"Правильные ответы"};
        // Problem 1's solution opens with a carriage return, kept inside the line.
        QTest::newRow("solution with CR")
            << LineKind::Solution << solutionLine(1, "\r I= -36+(168)+(0)= 132")
            << QByteArray("  1)\r I= -36+(168)+(0)= 132")
            << QStringList{"1", "\r I= -36+(168)+(0)= 132"};
        QTest::newRow("solution") << LineKind::Solution << solutionLine(2, " w= 4")
                                  << QByteArray("  2) w= 4") << QStringList{"2", " w= 4"};
        QTest::newRow("unanswered") << LineKind::Solution << solutionLine(3, unansweredSolution())
                                    << QByteArray("  3)-") << QStringList{"3", "-"};
    }
    void roundTrip()
    {
        QFETCH(LineKind, kind);
        QFETCH(QString, built);
        QFETCH(QByteArray, recorded);
        QFETCH(QStringList, fields);

        QCOMPARE(cp1251(built), recorded);
        QCOMPARE(fieldsOf(kind, built), fields);
        QStringDecoder decoder("windows-1251");
        QCOMPARE(fieldsOf(kind, decoder.decode(recorded)), fields);
    }

    // Lines a parser must not take for its kind: near misses of each.
    void refused_data()
    {
        QTest::addColumn<LineKind>("kind");
        QTest::addColumn<QString>("line");

        QTest::newRow("header, five stars") << LineKind::Header << "***** 57 *********";
        QTest::newRow("header, no number") << LineKind::Header << "******  *********";
        QTest::newRow("header, trailing blank") << LineKind::Header << "****** 57 ********* ";
        QTest::newRow("start without its blank") << LineKind::Start << "Начало тестирования";
        QTest::newRow("end as start") << LineKind::Start << endLine("10:40:00");
        QTest::newRow("start as end") << LineKind::End << startLine("10:00:00");
        QTest::newRow("answer without serial")
            << LineKind::Answer << ") 10:01:02 задача 2. Дан ответ 1";
        QTest::newRow("answer without label") << LineKind::Answer << "1) 10:01:02 2 1";
        QTest::newRow("answer without slot")
            << LineKind::Answer << "1) 10:01:02 задача . Дан ответ 1";
        QTest::newRow("answer, ten-digit serial")
            << LineKind::Answer << "1234567890) 10:01:02 задача 2. Дан ответ 1";
        QTest::newRow("answer, ten-digit slot")
            << LineKind::Answer << "1) 10:01:02 задача 1234567890. Дан ответ 1";
        QTest::newRow("answer, two minuses")
            << LineKind::Answer << "1) 10:01:02 задача --2. Дан ответ 1";
        QTest::newRow("header, ten digits") << LineKind::Header << "****** 1234567890 *********";
        QTest::newRow("solution, ten digits") << LineKind::Solution << "  1234567890)S = 3";
        QTest::newRow("heading with blank") << LineKind::SolutionsHeading << "Правильные ответы ";
        QTest::newRow("solution without bracket") << LineKind::Solution << "  1 S = 3";
        QTest::newRow("solution after text") << LineKind::Solution << "x 1)S = 3";
    }
    void refused()
    {
        QFETCH(LineKind, kind);
        QFETCH(QString, line);
        QCOMPARE(fieldsOf(kind, line), QStringList());
    }
};

QTEST_APPLESS_MAIN(TestLogFormat)
#include "test_logformat.moc"
