// SPDX-License-Identifier: GPL-3.0-or-later
// The log reader on logs made by hand, the statement generator run backwards over rows of every
// problem, and the discrimination index on a small class checked by hand.
#include "problems/evaluation.h"
#include "problems/problem.h"
#include "problems/registry.h"
#include "review/identify.h"
#include "review/redraw.h"
#include "review/review.h"
#include "review/runlog.h"
#include "state/runrecord.h"
#include "text/textfile.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

#include <cmath>

using namespace mech;
using namespace mech::review;

namespace {

// Variant 57 in this line is the number fieldsOfALog and the converted logs expect to read back.
const QString kHeader = QStringLiteral("****** 57 *********");
const QString kStart = QStringLiteral("Начало тестирования 9:00:00");

// Seven lines in the order the reader wants them: the end, the heading, then one solution for each
// slot from 1 to 5. Tests cut them with mid(): mid(0, 1) is the end line alone, mid(0, 2) adds the
// heading, mid(0, 4) stops after slot 2's solution. The text of slot2 follows the bracket
// directly, so a caller that wants a space there passes it, as in " a = 12".
QStringList closing(const QString& slot2 = QStringLiteral("-"))
{
    return {QStringLiteral("Конец тестирования 9:40:00"),
            QStringLiteral("Правильные ответы"),
            QStringLiteral("  1)-"),
            QStringLiteral("  2)") + slot2,
            QStringLiteral("  3)-"),
            QStringLiteral("  4)-"),
            QStringLiteral("  5)-")};
}

// The last digit of the serial serves as the minute, so serial 12 is stamped 9:02:00 and times run
// backwards after each ninth answer. The text goes in with the last arg(), so a percent sign and
// digit inside it would not be taken for a place marker.
QString answer(int serial, int slot, const QString& text)
{
    return QStringLiteral("%1) 9:0%2:00 задача %3. Дан ответ %4")
        .arg(serial)
        .arg(serial % 10)
        .arg(slot)
        .arg(text);
}

// Keeps the order in which the reader raised the flags. The lists are compared whole, so the tests
// fix that order and the number of flags as well as their kinds.
QStringList codes(const RunLog& log)
{
    QStringList list;
    for (const Flag& f : log.flags)
        list << flagCodeName(f.code);
    return list;
}

} // namespace

// Qt Test runs the private slots as tests. One whose name ends in _data fills the table for its
// namesake, which then runs once for each row and fetches the columns by name, so the names and
// types in QFETCH must match those in addColumn.
class TestRunLog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decodesWindows1251()
    {
        QByteArray all;
        // The counter is an int because an eight-bit one would wrap before reaching 256 and the
        // loop would not end.
        for (int b = 0; b < 256; ++b)
            all += char(b);
        QStringDecoder qt("windows-1251");
        const QString expected = qt.decode(all);
        const QString got = decodeCp1251(all);
        // One byte must give exactly one UTF-16 unit; the index b below stands for both the byte
        // and its character only because of this.
        QCOMPARE(got.size(), 256);
        for (int b = 0; b < 256; ++b) {
            // 0x98 is the one byte Windows-1251 leaves unassigned, so decoders may differ on it
            // and it is not compared.
            if (b != 0x98)
                QCOMPARE(got[b], expected[b]);
        }
    }

    void readsALog_data()
    {
        // The columns hold the raw bytes, the flags in the order expected, the number of answers
        // kept, and whether the closing lines are complete.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<int>("answers");
        QTest::addColumn<bool>("closed");

        const QStringList head{kHeader, kStart};
        const QStringList none;
        QTest::addRow("clean, closed")
            << encodeLines(head + QStringList{answer(1, 2, "12"), answer(2, 2, "-3")} +
                           closing(" a = 12"))
            << none << 2 << true;
        QTest::addRow("no answers, closed") << encodeLines(head + closing()) << none << 0 << true;
        // The CR in the middle of slot 1's solution must not end the line: were it split, the
        // second half would be a line of no known kind.
        QTest::addRow("problem 1's solution carries a CR")
            << encodeLines(head + QStringList{answer(1, 1, "7")} + closing().mid(0, 2) +
                           QStringList{QStringLiteral("  1)\r I= 1+(2)+(3)= 6"), "  2)-", "  3)-",
                                       "  4)-", "  5)-"})
            << none << 1 << true;
        QTest::addRow("no closing lines") << encodeLines(head + QStringList{answer(1, 3, "5")})
                                          << QStringList{"not-closed"} << 1 << false;
        // The end, the heading and the solutions of slots 1 and 2 are there; without the remaining
        // solutions the log does not count as closed.
        QTest::addRow("closing lines cut short")
            << encodeLines(head + closing().mid(0, 4)) << QStringList{"not-closed"} << 0 << false;
        // The fragment has no line end and is not counted as an answer, so one answer remains
        // beside the cut-line flag.
        QTest::addRow("cut last line")
            << encodeLines(head + QStringList{answer(1, 3, "5")}) + "2) 9:0"
            << QStringList{"cut-line", "not-closed"} << 1 << false;
        // Answers on both sides of the second header are kept. Serial 1 comes twice with no
        // serial-order flag, so the numbering has to start again after a header.
        QTest::addRow("second header")
            << encodeLines(head +
                           QStringList{answer(1, 3, "5"), kHeader, kStart, answer(1, 4, "6")} +
                           closing())
            << QStringList{"second-header"} << 2 << true;
        // Serial 2 is skipped. The answer numbered 3 is still kept; the flag only reports the gap.
        QTest::addRow("serial out of sequence")
            << encodeLines(head + QStringList{answer(1, 3, "5"), answer(3, 3, "6")} + closing())
            << QStringList{"serial-order"} << 2 << true;
        // Serials run 1 to 255, then 0 for i = 256 and 1 for i = 257, as a one-byte counter does.
        // The minutes jump back many times on the way, and no flag is expected for that.
        QStringList wrap = head;
        for (int i = 1; i <= 257; ++i)
            wrap << answer(i % 256, 1, "1");
        QTest::addRow("255 is followed by 0")
            << encodeLines(wrap + closing()) << none << 257 << true;
        // Two answers with bad slots raise one flag between them, and both stay in the list.
        QTest::addRow("slot outside 1-5")
            << encodeLines(head + QStringList{answer(1, 6, "5"), answer(2, 0, "1")} + closing())
            << QStringList{"bad-slot"} << 2 << true;
        QTest::addRow("NUL inside")
            << encodeLines(head + QStringList{answer(1, 3, QStringLiteral("5") + QChar(0))} +
                           closing())
            << QStringList{"foreign-bytes"} << 1 << true;
        // Plain ASCII is valid UTF-8 too: no sign of an editor.
        QTest::addRow("the header alone")
            << encodeLines({kHeader}) << QStringList{"not-closed"} << 0 << false;
        // With no line end anywhere, the 300 bytes are one cut line, hence cut-line beside the
        // flags for the content.
        QTest::addRow("binary") << QByteArray(300, '\x01')
                                << QStringList{"not-text", "cut-line", "foreign-bytes", "no-header",
                                               "not-closed"}
                                << 0 << false;
        // No bytes means no cut line and nothing foreign. The two flags come in the opposite order
        // to the binary row's, and the comparison depends on it.
        QTest::addRow("empty") << QByteArray() << QStringList{"not-closed", "no-header"} << 0
                               << false;
        // The header is still read, so no-header is absent. The long tail has no line end, yet it
        // is reported neither as a cut line nor as an odd one.
        QTest::addRow("far too large") << encodeLines(head) + QByteArray(kMaxLogBytes + 10, 'a')
                                       << QStringList{"too-large", "not-closed"} << 0 << false;
        QTest::addRow("a line of no known kind")
            << encodeLines(head + QStringList{QStringLiteral("привет")} + closing())
            << QStringList{"odd-line"} << 0 << true;
        // The late answer is flagged and left out of the count, and the log stays closed.
        QTest::addRow("an answer appended after the closing lines")
            << encodeLines(head + QStringList{answer(1, 2, "12")} + closing(" a = 12") +
                           QStringList{answer(2, 2, "13")})
            << QStringList{"after-end"} << 1 << true;
        // The end line alone already stops answers from counting: none is kept here, though the
        // solutions that follow are still read and close the log.
        QTest::addRow("an answer between the end and the solutions")
            << encodeLines(head + closing().mid(0, 1) + QStringList{answer(1, 2, "12")} +
                           closing().mid(1))
            << QStringList{"after-end"} << 0 << true;
        // The line about continuing is a known kind, so it raises no odd-line, and the serials
        // carry on from 1 to 2 across it.
        QTest::addRow("continued after a cut")
            << encodeLines(head +
                           QStringList{answer(1, 2, "12"),
                                       QStringLiteral("Тестирование продолжено 9:20:00"),
                                       answer(2, 2, "13")} +
                           closing(" a = 12"))
            << none << 2 << true;
        // One line end of LF alone among CR LF is a line written by something else, not a log
        // saved again.
        QTest::addRow("one line without CR")
            << encodeLines(head).chopped(2) + '\n' + encodeLines(closing())
            << QStringList{"odd-line"} << 0 << true;
    }
    void readsALog()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, flags);
        QFETCH(int, answers);
        QFETCH(bool, closed);
        const RunLog log = parseRunLog(bytes);
        QCOMPARE(codes(log), flags);
        QCOMPARE(log.answers.size(), answers);
        QCOMPARE(log.closed, closed);
    }

    // A log an editor saved again, in UTF-8 or with LF line ends, is read as the exam's own
    // would be, and flagged. Problem 1's solution holds a CR inside its line, which an editor
    // may turn into a line end as well.
    void readsAConvertedLog_data()
    {
        // A conversion is a list of steps parted by spaces, applied from left to right to the
        // bytes of the exam's log.
        QTest::addColumn<QString>("conversion");
        QTest::addColumn<QString>("detail");
        const QString utf8 = QStringLiteral("UTF-8");
        const QString lf = QStringLiteral("строки кончаются LF без CR");
        const QString both = utf8 + QStringLiteral(", ") + lf;
        QTest::addRow("UTF-8") << "utf8" << utf8;
        QTest::addRow("UTF-8 with its mark") << "mark" << utf8;
        QTest::addRow("Windows-1251, LF") << "lf" << lf;
        QTest::addRow("UTF-8, LF") << "utf8 lf" << both;
        QTest::addRow("UTF-8, every CR made LF") << "utf8 lf cr" << both;
        // Once every line end is CR LF again, only the encoding gives the editor away, so the
        // detail names UTF-8 alone.
        QTest::addRow("UTF-8, every CR made CR LF") << "utf8 lf cr crlf" << utf8;
    }
    void readsAConvertedLog()
    {
        QFETCH(QString, conversion);
        QFETCH(QString, detail);
        // When the CR in slot 1's solution becomes a line end, that solution is spread over two
        // lines; the reader has to join them for the solutions to equal the original's.
        const QStringList lines =
            QStringList{kHeader, kStart, answer(1, 1, "6"), answer(2, 2, "-3")} +
            closing().mid(0, 2) +
            QStringList{QStringLiteral("  1)\r I= 1+(2)+(3)= 6"), QStringLiteral("  2) a = 12"),
                        "  3)-", "  4)-", "  5)-"};
        const QByteArray exams = encodeLines(lines);
        QByteArray bytes = exams;
        // The order of steps matters. "lf" comes before "cr", or each CR LF would become two line
        // ends, and before "crlf", or each would become CR CR LF. CR and LF are the same bytes in
        // both encodings, so these steps also work after "utf8".
        for (const QString& step : conversion.split(u' ')) {
            if (step == QLatin1String("utf8"))
                bytes = decodeCp1251(bytes).toUtf8();
            else if (step == QLatin1String("mark"))
                bytes = "\xEF\xBB\xBF" + decodeCp1251(bytes).toUtf8();
            else if (step == QLatin1String("lf"))
                bytes.replace("\r\n", "\n");
            else if (step == QLatin1String("cr"))
                bytes.replace('\r', '\n');
            else if (step == QLatin1String("crlf"))
                bytes.replace("\n", "\r\n");
        }
        const RunLog original = parseRunLog(exams);
        // The unconverted log must raise nothing, so that the flag found below can come only from
        // the conversion.
        QVERIFY(original.flags.isEmpty());
        const RunLog log = parseRunLog(bytes);
        QCOMPARE(codes(log), QStringList{"converted"});
        QCOMPARE(log.flags.first().detail, detail);
        QCOMPARE(log.variant, original.variant);
        QCOMPARE(log.start, original.start);
        // A difference in size ends the test here, before the loop could index past the shorter
        // list.
        QCOMPARE(log.answers.size(), original.answers.size());
        for (qsizetype i = 0; i < log.answers.size(); ++i) {
            QCOMPARE(log.answers[i].slot, original.answers[i].slot);
            QCOMPARE(log.answers[i].time, original.answers[i].time);
            QCOMPARE(log.answers[i].text, original.answers[i].text);
        }
        QCOMPARE(log.end, original.end);
        QCOMPARE(log.closed, true);
        QCOMPARE(log.solutions, original.solutions);
    }

    // The flags' table: what the CSV, the pages and the terminal read.
    void flagTable()
    {
        QSet<QString> names;
        QSet<QString> words;
        // Lower-case words joined by single hyphens: "not-closed" passes, while "not--closed" or a
        // name with a comma or space fails.
        const QRegularExpression code(QStringLiteral("^[a-z]+(-[a-z]+)*$"));
        // Qualified in full because this test has the same name and hides the function inside the
        // class.
        for (const FlagInfo& info : mech::review::flagTable()) {
            const QString name = info.name.toString();
            QVERIFY2(code.match(name).hasMatch(), qPrintable(name));
            QVERIFY2(!names.contains(name), qPrintable(name));
            QVERIFY2(!words.contains(info.word.toString()), qPrintable(name));
            QVERIFY2(!info.meaning.isEmpty(), qPrintable(name));
            names.insert(name);
            words.insert(info.word.toString());
            QCOMPARE(flagCodeName(info.code), name);
        }
        // Codes count from 0, so the table needs one row more than the last code's value. A new
        // code without a row, or a row without the constant moved on, fails here.
        QCOMPARE(names.size(), int(kLastFlagCode) + 1);
    }

    // The redraw's variant numbers, worked out from the generator's first output eight seeds at
    // a time, are the exam's own draw's, across the day (midnight, noon, the day's last second)
    // and at every lane of the eight.
    void variantNumbersAreTheDraws()
    {
        // Seeds are milliseconds since midnight: 43200000 is noon, and the last block ends at
        // 86399999. A block of 1000 seeds covers each remainder modulo 8 125 times.
        for (const quint32 start : {0u, 7u, 36000000u, 43200000u, 86399000u}) {
            for (quint32 seed = start; seed < start + 1000; ++seed)
                QCOMPARE(variantNumberOfSeed(seed), drawOfSeed(seed, kDrawProtocol).variant);
        }
        const QList<Draw> draws = drawsOfVariant(seedWindow(36000), 57, kDrawProtocol);
        QVERIFY(!draws.isEmpty());
        for (const Draw& d : draws) {
            QCOMPARE(d.variant, 57);
            // The window for second 36000 spans two seconds, the one before it and the second
            // itself: 36000 * 1000 - 1000 up to 36000 * 1000 + 999.
            QVERIFY(d.seed >= 35999000 && d.seed <= 36000999);
        }
    }

    void fieldsOfALog()
    {
        // The first answer has two spaces before 12. One belongs to the line's format and the
        // other to the answer, so the text read must be " 12".
        const QStringList lines{kHeader, kStart,
                                QStringLiteral("1) 9:01:02 задача 2. Дан ответ  12"),
                                QStringLiteral("2) 9:03:04 задача 5. Дан ответ 0")};
        const RunLog log = parseRunLog(encodeLines(lines + closing(QStringLiteral(" a = 12"))));
        QCOMPARE(log.variant.value_or(0), 57);
        QCOMPARE(log.start, QStringLiteral("9:00:00"));
        QCOMPARE(log.end, QStringLiteral("9:40:00"));
        QCOMPARE(log.answers[0].time, QStringLiteral("9:01:02"));
        QCOMPARE(log.answers[0].slot, 2);
        QCOMPARE(log.answers[0].text, QStringLiteral(" 12"));
        QCOMPARE(log.answers[1].slot, 5);
        // Solutions are indexed by slot number, from 1, and keep all that follows the bracket, the
        // leading space included.
        QCOMPARE(log.solutions[2].value_or(QString()), QStringLiteral(" a = 12"));
        QCOMPARE(log.solutions[1].value_or(QString()), QStringLiteral("-"));
    }

    // Every row of every problem but 7, and a spread of problem 7's 1.5 million, is found again
    // from its statement alone, with only rows that give the same bytes beside it.
    void findsTheRowFromItsStatement_data()
    {
        QTest::addColumn<int>("problem");
        QTest::addColumn<int>("stride");
        // Problem 7 is tested at every 997th row, about 1500 in all; problems 3 and 10 at every
        // seventh; the others in full.
        for (int p = 1; p <= problemCount(); ++p)
            QTest::addRow("problem %d", p) << p << (p == 7 ? 997 : p == 10 || p == 3 ? 7 : 1);
    }
    void findsTheRowFromItsStatement()
    {
        QFETCH(int, problem);
        QFETCH(int, stride);
        ProblemEvaluator evaluator(problem);
        int index = 0;
        int checked = 0;
        forEachCombination(problem, [&](const ParamRow& row) {
            // A failed QCOMPARE leaves only this lambda, not the enumeration, so the remaining
            // rows are skipped by asking whether the test has failed. The index moves on for
            // skipped rows too, which makes the number in the message below count from 1.
            if (index++ % stride != 0 || QTest::currentTestFailed())
                return;
            ++checked;
            evaluator.evaluate(row);
            const QString statement = joinStatement(evaluator.statementLines());
            const qint32 answer = evaluator.answer();
            const SlotIdentity identity =
                identifyStatement(slotOfProblem(problem), TextFileWriter::encode(statement));
            QCOMPARE(identity.problem, problem);
            bool found = false;
            // Several rows may share one statement. Each row returned must reproduce it exactly,
            // and one of them must be the row we began with, in normalised form and with the same
            // answer.
            for (const RowOutcome& r : identity.rows) {
                found = found || (r.row == normaliseRow(problem, row) && r.answer == answer);
                ProblemEvaluator again(problem);
                again.evaluate(r.row);
                QCOMPARE(joinStatement(again.statementLines()), statement);
            }
            QVERIFY2(found, qPrintable(QStringLiteral("row %1 not found").arg(index)));
        });
        // Guards against an enumeration that yields few rows or none, which would otherwise pass
        // without testing anything.
        QVERIFY(checked > 100);
    }

    void unknownStatements()
    {
        ProblemEvaluator evaluator(6);
        evaluator.evaluate(firstParams());
        QByteArray bytes = TextFileWriter::encode(joinStatement(evaluator.statementLines()));
        QCOMPARE(identifyStatement(5, bytes).problem, 6);
        QCOMPARE(identifyStatement(4, bytes).problem, 0); // not a statement of slot 4
        // One extra space is enough to lose the match. If the statement did not contain this text,
        // nothing would be replaced and the next check would fail by finding problem 6.
        bytes.replace("F} =", "F} = ");
        QCOMPARE(identifyStatement(5, bytes).problem, 0);
        QCOMPARE(identifyStatement(5, QByteArray("{\\rtf1 }")).problem, 0);
        QCOMPARE(identifyStatement(5, QByteArray()).problem, 0);
    }

    // Points of one problem against the total of the other four slots, worked by hand.
    void discriminationIndex_data()
    {
        QTest::addColumn<QList<qint32>>("points");
        QTest::addColumn<QList<qint32>>("others");
        QTest::addColumn<double>("expected"); // NaN: "—"
        // NaN marks the rows where no index may be given; the test asks std::isnan, since NaN
        // equals nothing, itself included.
        const double none = std::nan("");
        // Means 3 and 12; deviations (-3,2,-3,2,2) and (-2,0,-4,4,2): 30 / sqrt(30 * 40) = √3/2.
        QTest::addRow("five runs") << QList<qint32>{0, 5, 0, 5, 5}
                                   << QList<qint32>{10, 12, 8, 16, 14} << std::sqrt(3.0) / 2;
        QTest::addRow("strong do it, weak fail")
            << QList<qint32>{5, 5, -1, -1, -2} << QList<qint32>{20, 20, 5, 5, 2} << 0.9998;
        QTest::addRow("the weak do it")
            << QList<qint32>{0, 0, 5, 5, 5} << QList<qint32>{15, 20, 5, 2, 0} << -0.9573;
        // The first four runs of the row worked out above: one run fewer and the index must be
        // absent.
        QTest::addRow("four runs are too few")
            << QList<qint32>{0, 5, 0, 5} << QList<qint32>{10, 12, 8, 16} << none;
        // Equal points have zero deviation, so the correlation would divide by zero; no index is
        // expected.
        QTest::addRow("everyone alike")
            << QList<qint32>{5, 5, 5, 5, 5} << QList<qint32>{10, 12, 8, 16, 14} << none;
    }
    void discriminationIndex()
    {
        QFETCH(QList<qint32>, points);
        QFETCH(QList<qint32>, others);
        QFETCH(double, expected);
        // A class in which slot 5 drew problem 8 every time; the other slots hold the rest.
        QList<RunReview> runs;
        for (qsizetype i = 0; i < points.size(); ++i) {
            RunReview run;
            run.slots[5].problem = 8;
            run.slots[5].statementPresent = true;
            run.slots[5].points = points[i];
            run.slots[1].problem = 1;
            run.slots[1].points = others[i];
            for (int k = 2; k <= 4; ++k)
                run.slots[k].points = 0;
            // The total is the sum of all slots, so taking slot 5's points away gives back exactly
            // others[i].
            run.total = points[i] + others[i];
            runs.append(run);
        }
        const ClassStats stats = classStats(runs);
        QCOMPARE(stats.problems[8].runs, int(points.size()));
        const std::optional<double> d = stats.problems[8].discrimination;
        if (std::isnan(expected)) {
            QVERIFY(!d);
        } else {
            QVERIFY(d);
            // The expected values are rounded to four decimals, so the tolerance is a little wider
            // than that rounding.
            QVERIFY2(std::abs(*d - expected) < 5e-4, qPrintable(QString::number(*d)));
        }
    }

    void classFigures()
    {
        QList<RunReview> runs;
        for (qint32 total : {7, -2, 25, 10}) {
            RunReview run;
            run.total = total;
            runs.append(run);
        }
        // Counts as a run but not as a scored one. Taken for 0, it would pull the mean from 40 / 4
        // = 10 down to 8 and the median from (7 + 10) / 2 = 8.5 to 7.
        runs.append(RunReview{}); // total unknown
        const ClassStats stats = classStats(runs);
        QCOMPARE(stats.runs, 5);
        QCOMPARE(stats.scored, 4);
        QCOMPARE(stats.mean, 10.0);
        QCOMPARE(stats.median, 8.5);
        QCOMPARE(stats.lowest, -2);
        QCOMPARE(stats.highest, 25);
    }
};

// The class with Q_OBJECT is declared in a .cpp, so the moc output has to be included after it for
// the meta-object code to be compiled.
QTEST_MAIN(TestRunLog)
#include "test_runlog.moc"
