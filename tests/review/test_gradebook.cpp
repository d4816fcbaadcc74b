// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's grade book: marks at their thresholds, the time a run took and how it ended,
// CSV fields a spreadsheet reads back as written, groups for every folder level and names that
// tell two students of one name apart; and the review program writing only its CSV to standard
// output.
#include "examrun.h"
#include "review/gradebook.h"
#include "review/report.h"
#include "review/xlsx.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace mech;
using namespace mech::review;

namespace {

// A run as the review leaves it, for the reports alone.
RunReview closedRun(const QString& name, const QString& start, const QString& end,
                    std::optional<qint32> total)
{
    RunReview run;
    // The folder is only a label under /runs: nothing is created on disk, so these runs suit the
    // report functions and not the code that reads folders.
    run.folder = QStringLiteral("/runs/") + name;
    run.shownFolder = run.folder;
    run.name = name;
    run.group = QStringLiteral("/runs");
    run.read = true;
    run.log.variant = 57;
    run.log.start = start;
    run.log.end = end;
    // An empty end stands for a run that never finished: closedRun("b", "9:00:00", "", 10) yields
    // an open log that still carries a total.
    run.log.closed = !end.isEmpty();
    run.total = total;
    // Slots are indexed from 1, and index 0 is left as constructed. The problem numbers are odd
    // and distinct: slot 1 gets problem 1, slot 2 problem 3, slot 3 problem 5.
    for (int k = 1; k <= kSlotCount; ++k) {
        run.slots[k].slot = k;
        run.slots[k].problem = 2 * k - 1;
        run.slots[k].attempts = 1;
    }
    return run;
}

// RFC 4180 read back: fields split at the separator outside quotes, quotes undoubled.
QList<QStringList> readCsv(const QByteArray& bytes, QChar separator)
{
    QString text = QString::fromUtf8(bytes);
    // The byte order mark is dropped here, otherwise it would stick to the first header name and
    // column() would not find "folder".
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    // One pass with a single state, quoted. Inside quotes the separator and line breaks are plain
    // text; outside them they end a field or a row. A row is added only at its CRLF, so a last
    // line without one is not returned, and the row counts in the tests also check that the report
    // ends every row.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the single one, or its first half would
            // end the field. For "a""b" the reader takes a, then one quote for the pair, then b.
            // The extra ++i skips the second quote of the pair.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == separator) {
            row << field;
            // The separator's branch clears the field but not the row, so two separators in a row
            // give an empty cell and the later columns keep their places.
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            // The last field of a row has no separator after it, so it is added here, before the
            // row itself. A lone CR or LF does not match and falls through to the field's text,
            // which makes a wrong line ending show up as a wrong row count.
            row << field;
            field.clear();
            rows << row;
            row.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return rows;
}

// The value of the named column in each row after the header.
QStringList column(const QList<QStringList>& rows, const QString& name)
{
    // Needs at least the header row. An unknown name gives -1, and each row then yields
    // "<missing>" instead of an index out of range; the same mark stands for a row that is too
    // short, so neither can be mistaken for an empty cell.
    const qsizetype at = rows.first().indexOf(name);
    QStringList values;
    for (qsizetype r = 1; r < rows.size(); ++r)
        values << (at >= 0 && at < rows[r].size() ? rows[r][at] : QStringLiteral("<missing>"));
    return values;
}

} // namespace

// A slot named with _data fills the table for the slot of the same name, which runs once per table
// row. Most tests build runs with closedRun and read the report back through readCsv and column;
// the last two start the review program itself, and only csvOnStandardOutputAlone needs runs on
// disk for it.
class TestGradebook : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void marksAtThresholds_data()
    {
        // The names and types of these columns must match the QFETCH lines of the test, which
        // looks them up at run time.
        QTest::addColumn<QString>("scale");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("mark");
        // The thresholds stand in the order 5, 4, 3, and reaching one is enough: 22 gives 5 and 21
        // gives 4. Below the last threshold the mark is 2, for a negative total too.
        QTest::newRow("points: at 5") << "22,17,12" << 22 << 5;
        QTest::newRow("points: just below 5") << "22,17,12" << 21 << 4;
        QTest::newRow("points: at 4") << "22,17,12" << 17 << 4;
        QTest::newRow("points: at 3") << "22,17,12" << 12 << 3;
        QTest::newRow("points: just below 3") << "22,17,12" << 11 << 2;
        QTest::newRow("points: nothing right") << "22,17,12" << -3 << 2;
        // Equal thresholds are accepted, and a total that reaches all three gets the highest mark.
        QTest::newRow("points: the maximum") << "25,25,25" << 25 << 5;
        // 85 % of 25 is 21.25: 21 is below it.
        QTest::newRow("share: between points") << "85%,70%,50%" << 21 << 4;
        QTest::newRow("share: above") << "85%,70%,50%" << 22 << 5;
        // 70 % of 25 is 17.5, so 17 misses the 4; 50 % is 12.5, which it passes, hence 3. Rounding
        // the share down to 17 would wrongly give 4.
        QTest::newRow("share: 70 % is 17.5") << "85%,70%,50%" << 17 << 3;
        // 80 % of 25 is exactly 20, so the total must count as reaching it. A comparison that lets
        // a rounding error in would turn this 5 into a 4.
        QTest::newRow("share: exactly 80 % of 25") << "80%,60%,40%" << 20 << 5;
        QTest::newRow("share: just below 40 %") << "80%,60%,40%" << 9 << 2;
        // Shares and points may be mixed in one scale, with blanks around them. 90 % is 22.5,
        // which 15 does not reach; the second threshold is 15 points, which it just does.
        QTest::newRow("mixed, blanks") << " 90% , 15 ,10" << 15 << 4;
    }
    void marksAtThresholds()
    {
        QFETCH(QString, scale);
        QFETCH(int, total);
        QFETCH(int, mark);
        QString why;
        const std::optional<MarkScale> parsed = parseMarkScale(scale, &why);
        // This check returns from the test on failure, so the empty optional is not dereferenced
        // below.
        QVERIFY2(parsed, qPrintable(why));
        QCOMPARE(markOf(total, *parsed), mark);
    }

    void marksRefused_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QString>("says");
        // Only a fragment of the message is given, enough to tell which rule refused the scale;
        // the rest of the wording may change.
        QTest::newRow("two thresholds") << "22,17"
                                        << "три порога";
        QTest::newRow("words") << "пять,4,3"
                               << "не число";
        // The order is highest first, so 12,17,22 is refused although each number is a possible
        // total.
        QTest::newRow("rising") << "12,17,22"
                                << "не растут";
        QTest::newRow("above the maximum") << "26,17,12"
                                           << "выше наибольшей суммы (25";
        QTest::newRow("above 100 %") << "101%,50%,40%"
                                     << "выше наибольшей";
        // A total may be below zero, but a threshold may not: -1 is refused as not being a number.
        QTest::newRow("negative") << "22,17,-1"
                                  << "не число";
        QTest::newRow("empty") << ""
                               << "три порога";
    }
    void marksRefused()
    {
        QFETCH(QString, scale);
        QFETCH(QString, says);
        QString why;
        // The refusal and its reason are checked separately, since a scale refused for another
        // reason would pass this line alone.
        QVERIFY(!parseMarkScale(scale, &why));
        QVERIFY2(why.contains(says), qPrintable(why));
    }

    // The columns a teacher reads, for runs that ended each way. 40 minutes allowed unless the
    // record says otherwise; the finish is allowed from minute 21.
    void timingColumns_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("minutes"); // 0: no record
        QTest::addColumn<bool>("continued");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QString>("ended");
        // Exactly the allowance already counts as time up: 40 minutes taken of 40.
        QTest::newRow("time up") << "10:00:00"
                                 << "10:40:00" << 40 << false << "40"
                                 << "time-up";
        // Minutes are cut, not rounded: 32 minutes 59 seconds count as 32.
        QTest::newRow("finished early") << "10:00:00"
                                        << "10:32:59" << 40 << false << "32"
                                        << "early";
        // With no record the minutes cell is empty and the usual allowance applies. 21 minutes is
        // the first moment that counts as an early finish; the next row, one second shorter, is a
        // closed window.
        QTest::newRow("finish just allowed") << "10:00:00"
                                             << "10:21:00" << 0 << false << "21"
                                             << "early";
        QTest::newRow("window shut before the finish") << "10:00:00"
                                                       << "10:20:59" << 0 << false << "20"
                                                       << "closed";
        // The record's own allowance decides: 30 minutes would be an early finish out of 40, but
        // is time up out of 30.
        QTest::newRow("shorter allowance, time up") << "10:00:00"
                                                    << "10:30:00" << 30 << false << "30"
                                                    << "time-up";
        // An end earlier on the clock than the start belongs to the next day: 10 minutes to
        // midnight and 31 after it make 41. The hour here also has a single digit.
        QTest::newRow("past midnight") << "23:50:00"
                                       << "0:31:00" << 40 << false << "41"
                                       << "time-up";
        QTest::newRow("cut") << "10:00:00"
                             << "" << 40 << false << ""
                             << "cut";
        // A continuation does not restart the count: the time still runs from the first start, and
        // only the continued column changes.
        QTest::newRow("continued after a crash") << "10:00:00"
                                                 << "10:40:00" << 40 << true << "40"
                                                 << "time-up";
    }
    void timingColumns()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, minutes);
        QFETCH(bool, continued);
        QFETCH(QString, taken);
        QFETCH(QString, ended);
        RunReview run = closedRun(QStringLiteral("a"), start, end, 20);
        // For 0 the record stays unset, which is a different case from a record that holds 0
        // minutes.
        if (minutes > 0) {
            run.record = RunInfo{};
            run.record->minutes = minutes;
        }
        if (continued)
            run.log.continued << QStringLiteral("10:12:00");
        const QList<QStringList> rows = readCsv(csvReport({run}), u',');
        QCOMPARE(rows.size(), 2);
        // Equal widths come first, because column() finds cells by the header's index and a
        // shifted row would give it the wrong ones.
        QCOMPARE(rows[1].size(), rows[0].size());
        QCOMPARE(column(rows, "minutes"), QStringList{minutes ? QString::number(minutes) : ""});
        QCOMPARE(column(rows, "taken_minutes"), QStringList{taken});
        QCOMPARE(column(rows, "continued"), QStringList{continued ? "1" : "0"});
        QCOMPARE(column(rows, "ended"), QStringList{ended});
        // The earlier columns keep their names and places.
        QCOMPARE(rows[0].mid(0, 4), (QStringList{"folder", "variant", "start", "end"}));
        // The fixed index guards sheets that address columns by position: a new column placed
        // before account would move it and fail here.
        QCOMPARE(rows[0].indexOf("account"), 27);
    }

    // A folder without a log has nothing to count: empty cells, not zeros; no mark.
    void nothingToCountIsEmpty()
    {
        RunReview run = closedRun(QStringLiteral("nolog"), {}, {}, std::nullopt);
        // closedRun has already filled in a log and one attempt per slot. The log is reset but the
        // slots keep their attempts, so the empty attempts1 cell shows that the report does not
        // simply print what the slots hold.
        run.read = false;
        run.log = RunLog{};
        run.flags << Flag{FlagCode::NoLog, {}};
        ReportOptions options;
        // A scale is set so that the empty mark comes from the absent total. The mark column
        // itself must be there, since column() would otherwise return "<missing>".
        options.marks = parseMarkScale(QStringLiteral("22,17,12"));
        const QList<QStringList> rows = readCsv(csvReport({run}, options), u',');
        for (const char* name : {"attempts1", "attempts5", "points1", "total", "continued", "ended",
                                 "taken_minutes", "mark"})
            QCOMPARE(column(rows, name), QStringList{QString()});
    }

    // What the student or the folder wrote reaches the spreadsheet as text: formulas inert,
    // the separator and quotes inside a field kept, every row as wide as the header.
    void csvReadsBack_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::newRow("comma") << QChar(u',');
        QTest::newRow("semicolon") << QChar(u';');
        QTest::newRow("tab") << QChar(u'\t');
    }
    void csvReadsBack()
    {
        QFETCH(QChar, separator);
        RunReview run = closedRun(QStringLiteral("=1+2"), "10:00:00", "10:40:00", 23);
        run.record = RunInfo{};
        run.record->minutes = 40;
        // One name holds all three separators under test, quotes and a leading plus, so whichever
        // separator a table row picks also occurs inside a field.
        run.record->fullName = QStringLiteral("+Иванов; \"Ваня\", 11\tА");
        run.record->account = QStringLiteral("@cmd");
        run.group = QStringLiteral("-группа");
        ReportOptions options;
        options.separator = separator;
        options.marks = parseMarkScale(QStringLiteral("85%,70%,50%"));
        // The second run has no end and no record, so it checks that a sparse row is as wide as a
        // full one. Its total of 10 is below 50 % of 25, hence mark 2; the first run's 23 is above
        // 21.25, hence 5.
        const QByteArray csv = csvReport({run, closedRun("b", "9:00:00", "", 10)}, options);
        // The three bytes are the UTF-8 byte order mark. It is checked on the raw bytes because
        // readCsv removes it.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> rows = readCsv(csv, separator);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[1].size(), rows[0].size());
        QCOMPARE(rows[2].size(), rows[0].size());
        // The apostrophe in front keeps a spreadsheet from reading the cell as a formula. It is
        // expected for each of the leading characters =, +, @ and -.
        QCOMPARE(column(rows, "name").first(), QStringLiteral("'=1+2"));
        QCOMPARE(column(rows, "student").first(), QStringLiteral("'+Иванов; \"Ваня\", 11\tА"));
        QCOMPARE(column(rows, "account").first(), QStringLiteral("'@cmd"));
        QCOMPARE(column(rows, "group").first(), QStringLiteral("'-группа"));
        QCOMPARE(column(rows, "mark"), (QStringList{"5", "2"}));
        QCOMPARE(rows[0].last(), QStringLiteral("mark"));
        // Numbers stay numbers: a negative total is not text.
        RunReview negative = closedRun("c", "10:00:00", "10:40:00", -2);
        QCOMPARE(column(readCsv(csvReport({negative}, options), separator), "total"),
                 QStringList{"-2"});
    }

    // A class given as one PATH with two classes inside: each folder level is a group, listed
    // after its last run, inner first; a name two PATHs share shows its group.
    void nestedGroups()
    {
        QList<RunReview> runs;
        for (const char* name : {"11A/ivanov", "11A/petrov", "11B/ivanov", "11B/lab/sidorov"})
            runs << closedRun(QString::fromUtf8(name), "10:00:00", "10:40:00", 20);
        // Replaces the /runs that closedRun sets, so that all four runs come from one PATH and
        // differ only in the folders within their names.
        for (RunReview& run : runs)
            run.group = QStringLiteral("classes");
        // The last part of a name is the run's own folder and makes no group: 11B/lab/sidorov adds
        // 11B and lab to classes, outermost first.
        QCOMPARE(groupsOf(runs[3]), (QStringList{"classes", "classes/11B", "classes/11B/lab"}));
        QStringList order;
        for (const RunGroup& g : runGroups(runs)) {
            QStringList members;
            for (int i : g.members)
                members << QString::number(i);
            // Each group becomes one string, path:indices, so a single comparison covers the order
            // of the groups and their members.
            order << g.path + u':' + members.join(u' ');
        }
        // A group also holds the runs of the folders inside it: 11B has 2 and 3, though 3 lies in
        // lab. Run 3 is the last of lab, 11B and classes alike, so these three follow each other
        // from the inside out.
        QCOMPARE(order, (QStringList{"classes/11A:0 1", "classes/11B/lab:3", "classes/11B:2 3",
                                     "classes:0 1 2 3"}));
        // Distinct below one PATH; the same name under two PATHs is told apart by the group.
        QCOMPARE(shownRunNames(runs)[0], QStringLiteral("11A/ivanov"));
        QList<RunReview> twoPaths{closedRun("ivanov", "10:00:00", "", 1),
                                  closedRun("ivanov", "10:00:00", "", 2),
                                  closedRun("petrov", "10:00:00", "", 3)};
        twoPaths[0].group = QStringLiteral("classes/11A");
        twoPaths[1].group = QStringLiteral("classes/11B");
        // Only the names that clash get their group in brackets; petrov is unique and stays bare.
        QCOMPARE(shownRunNames(twoPaths),
                 (QStringList{"ivanov (classes/11A)", "ivanov (classes/11B)", "petrov"}));
        // The subgroup cell holds the innermost group alone, the last entry that groupsOf gives
        // for the run.
        QCOMPARE(column(readCsv(csvReport(runs), u','), "subgroup"),
                 (QStringList{"classes/11A", "classes/11A", "classes/11B", "classes/11B/lab"}));
    }

    // The workbook: the day a date cell, a formula-looking name a text cell and never a
    // formula, the summary rows' mean of the totals, and a sheet of the groups.
    void workbookReadsBack()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QFAIL("unzip is needed");
        QList<RunReview> runs{closedRun("11A/=1+2", "10:00:00", "10:40:00", 20),
                              closedRun("11B/b", "10:00:00", "10:30:00", 11)};
        runs[0].record = RunInfo{};
        // Only this run has a record with a start, which is where the date in row 2 comes from.
        runs[0].record->started = QDateTime(QDate(2026, 12, 17), QTime(10, 0));
        runs[0].record->minutes = 40;
        QTemporaryDir dir;
        const QString path = dir.filePath("r.xlsx");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        ReportOptions options;
        options.marks = parseMarkScale(QStringLiteral("20,15,10"));
        QVERIFY(writeXlsxReport(runs, file, options));
        // Closing flushes the workbook to disk before unzip, a separate process, opens it by path.
        file.close();
        // With -p unzip writes the member to its standard output. If it fails the text is empty,
        // and the contains checks below then fail.
        const auto member = [&path](const QString& name) {
            QProcess unzip;
            unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, name});
            unzip.waitForFinished();
            return QString::fromUtf8(unzip.readAllStandardOutput());
        };
        const QString sheet = member("xl/worksheets/sheet1.xml");
        const QString strings = member("xl/sharedStrings.xml");
        // 2026-12-17 is day 46373 of the spreadsheet's calendar, in a date format.
        QVERIFY2(sheet.contains(QRegularExpression("<c r=\"C2\" s=\"\\d+\"><v>46373</v>")),
                 qPrintable(sheet));
        // An empty sheet would pass this check as well, so it stands after the date check, which
        // needs real content.
        QVERIFY(!sheet.contains(QStringLiteral("<f>")));
        // The text is stored as it is, without the apostrophe the CSV needs, because a cell's type
        // already tells text from a formula.
        QVERIFY(strings.contains(QStringLiteral(">11A/=1+2<")));
        // Under the runs and a blank row: the mean of 20 and 11 in the total's column V.
        QVERIFY(strings.contains(QStringLiteral(">Среднее<")));
        // Row 1 is the header, rows 2 and 3 the runs and row 4 is blank, so the mean lands in row
        // 5: (20 + 11) / 2 = 15.5.
        QVERIFY2(sheet.contains(QRegularExpression("<c r=\"V5\"[^>]*><v>15.5</v>")),
                 qPrintable(sheet));
        QVERIFY(member("xl/workbook.xml").contains(QStringLiteral("name=\"Группы\"")));
        const QString groups = member("xl/worksheets/sheet2.xml");
        QVERIFY(strings.contains(QStringLiteral(">/runs/11A<")));
        QCOMPARE(groups.count(QStringLiteral("<row ")), 4); // the header, /runs, 11A, 11B
    }

    // `--csv -` puts the CSV and nothing else on standard output, byte for byte the file's;
    // the runs' lines go to standard error.
    void csvOnStandardOutputAlone()
    {
        QTemporaryDir dir;
        examrun::Script script;
        script.seed = 36000031;
        script.answers[1] << QStringLiteral("R");
        examrun::runExam(dir.filePath(QStringLiteral("class/a")), script);
        script.seed = 36000032;
        // The script is reused, so run b keeps the answer of run a; it differs in its seed and in
        // being left unclosed.
        script.close = false;
        examrun::runExam(dir.filePath(QStringLiteral("class/b")), script);
        const QString csv = dir.filePath(QStringLiteral("r.csv"));
        // Both calls share these arguments and differ only in where the CSV goes, so any
        // difference in the bytes comes from that.
        const QStringList common{dir.filePath(QStringLiteral("class")), "--separator", ";",
                                 "--marks", "20,15,10"};
        QProcess toFile;
        toFile.start(QStringLiteral(MECHANICS_REVIEW), common + QStringList{"--csv", csv});
        QVERIFY(toFile.waitForFinished(60000));
        QCOMPARE(toFile.exitCode(), 0);
        // With the CSV in a file the runs' lines stay on standard output. The tab after the name
        // marks a run's line.
        QVERIFY(toFile.readAllStandardOutput().contains("/a\t"));
        QProcess toStdout;
        toStdout.start(QStringLiteral(MECHANICS_REVIEW), common + QStringList{"--csv", "-"});
        QVERIFY(toStdout.waitForFinished(60000));
        QCOMPARE(toStdout.exitCode(), 0);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        // Shows that the separator and the scale took effect, and that the comparison below is not
        // between two empty outputs.
        QVERIFY(written.contains(";mark\r\n"));
        // Compared as bytes, so the byte order mark and the line endings must match too.
        QCOMPARE(toStdout.readAllStandardOutput(), written);
        const QString err = QString::fromUtf8(toStdout.readAllStandardError());
        QVERIFY2(err.contains(u"/a\t") && err.contains(u"/b\t"), qPrintable(err));
    }

    // The parser's own complaints are told in Russian.
    void commandLineInRussian_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says");
        QTest::newRow("value missing") << QStringList{"--csv"} << "после --csv нужно значение";
        // The misspelt option has to be named back as typed, and not taken for a path.
        QTest::newRow("unknown") << QStringList{"--cvs", "x", "."}
                                 << "неизвестный параметр «--cvs»";
        QTest::newRow("marks") << QStringList{"--marks", "5,4", "."} << "--marks: нужны три порога";
        QTest::newRow("separator") << QStringList{"--separator", "|", "."} << "--separator";
    }
    void commandLineInRussian()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        QProcess review;
        review.start(QStringLiteral(MECHANICS_REVIEW), arguments);
        QVERIFY(review.waitForFinished(60000));
        // A refused command line ends with exit code 1, unlike the 0 of a finished review.
        QCOMPARE(review.exitCode(), 1);
        const QString err = QString::fromUtf8(review.readAllStandardError());
        QVERIFY2(err.contains(says), qPrintable(err));
        // Finding the Russian text does not rule out an English message printed beside it, so the
        // English words are looked for separately.
        QVERIFY2(!err.contains(QLatin1String("Missing")) && !err.contains(QLatin1String("Unknown")),
                 qPrintable(err));
    }
};

// Supplies main(), which runs the private slots in the order they are declared. The .moc include
// after it is needed because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestGradebook)
#include "test_gradebook.moc"
