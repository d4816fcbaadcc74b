// SPDX-License-Identifier: GPL-3.0-or-later
// The review over run folders that the exam itself made: the same points as the exam's own
// SlotPoints and TotalPoints, and the right flag for runs killed, cut, restarted, doubled or
// edited by hand.
#include "examrun.h"
#include "platform/runfiles.h"
#include "problems/evaluation.h"
#include "problems/registry.h"

#include "platform/recordingcanvas.h"
#include "platform/runlock.h"
#include "problems/frame/problemwindow.h"
#include "review/figure.h"
#include "review/redraw.h"
#include "review/report.h"
#include "review/review.h"
#include "state/runinfo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace mech;
using namespace mech::review;
using mech::examrun::Outcome;
using mech::examrun::readAll;
using mech::examrun::Script;
using mech::examrun::writeAll;

namespace {

struct ReviewResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program; a run that does not end within the time is killed and counts as hung.
ReviewResult runReview(const QStringList& arguments, int msecs = 60000)
{
    QProcess review;
    review.start(QStringLiteral(MECHANICS_REVIEW), arguments);
    ReviewResult result;
    if (!review.waitForFinished(msecs)) {
        review.kill();
        review.waitForFinished();
        return result;
    }
    result.exitCode = review.exitStatus() == QProcess::NormalExit ? review.exitCode() : -1;
    result.out = QString::fromUtf8(review.readAllStandardOutput());
    result.err = QString::fromUtf8(review.readAllStandardError());
    return result;
}

QStringList codes(const RunReview& run)
{
    QStringList list;
    for (const Flag& f : run.flags)
        list << flagCodeName(f.code);
    return list;
}

// The answers of slots 1 to 5 separated by "|", each slot's in order separated by commas:
// "R | W,R | | W | R" ("R" right, "W" wrong, anything else typed as it stands).
Script answering(quint32 seed, const QString& answers, bool close = true)
{
    Script s;
    // The exam seeds with the milliseconds since midnight just before it logs its start, which
    // the scripted clock gives as 10:00:00: a small number stands for a millisecond of that
    // second, so the review can draw the variant again.
    s.seed = seed < 1000 ? 36000000 + seed : seed;
    const QStringList slots = answers.split(u'|');
    for (int k = 1; k <= kSlotCount && k <= slots.size(); ++k) {
        for (const QString& a : slots[k - 1].split(u',', Qt::SkipEmptyParts))
            s.answers[k] << a.trimmed();
    }
    s.close = close;
    return s;
}

} // namespace

class TestReview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pointsAreTheExamsOwn_data()
    {
        QTest::addColumn<Script>("script");
        QTest::addColumn<QStringList>("flags");
        const QStringList none;
        QTest::addRow("all right") << answering(1, "R | R | R | R | R") << none;
        QTest::addRow("wrong then right, right then wrong")
            << answering(2, "W,R | R,W | W,W,R | R,R | W") << none;
        QTest::addRow("nothing answered") << answering(3, QString()) << none;
        QTest::addRow("all wrong") << answering(4, "W | W | W | W | W") << none;
        QTest::addRow("minus alone, leading zeros") << answering(5, "- | 007 |  | -0 | R") << none;
        QTest::addRow("killed: not closed") << answering(6, "R |  | W |  | W,R", false)
                                            << QStringList{QStringLiteral("not-closed")};
        QTest::addRow("killed before any answer")
            << answering(7, QString(), false) << QStringList{QStringLiteral("not-closed")};
        Script opened = answering(8, " | R |  |  | ", false);
        opened.opened = {false, true, true, true, true, true};
        QTest::addRow("every slot opened, one answered, not closed")
            << opened << QStringList{QStringLiteral("not-closed")};
        // The exam seeds with the milliseconds since midnight: 10:00:00.123 here, the log's
        // start 10:00:00. Drawing again from the seeds that second allows tells the rows.
        QTest::addRow("killed, the draw found again")
            << answering(36000123, "R | W | R | W,R | R", false)
            << QStringList{QStringLiteral("not-closed")};
        QTest::addRow("killed, the draw found again, another")
            << answering(35999999, "W | R | W | R | W,R", false)
            << QStringList{QStringLiteral("not-closed")};
        Script many = answering(9, "W,W,W,W,W,W,R |  |  |  | ");
        QTest::addRow("seven tries") << many << none;
    }
    void pointsAreTheExamsOwn()
    {
        QFETCH(Script, script);
        QFETCH(QStringList, flags);
        QTemporaryDir dir;
        const Outcome exam = examrun::runExam(dir.path(), script);
        const RunReview run = reviewRun(dir.path());
        QVERIFY(run.read);
        QCOMPARE(run.log.variant.value_or(-1), exam.variant);
        bool unknown = false;
        for (int k = 1; k <= kSlotCount; ++k) {
            const SlotReview& s = run.slots[k];
            QCOMPARE(s.attempts, exam.attempts[k]);
            if (script.opened[k] || !script.answers[k].isEmpty()) {
                QCOMPARE(s.problem, exam.problem[k]);
                QVERIFY(!s.rows.isEmpty());
            }
            if (s.points) {
                QCOMPARE(*s.points, exam.points[k]);
                continue;
            }
            // Without the closing solution a statement that several rows with different
            // answers give (problem 7's loads are only drawn) leaves the answer unknown.
            QVERIFY(!script.close);
            QVERIFY(s.rows.size() > 1);
            unknown = true;
        }
        if (script.seed > 1000000) // seeded from the time of day: the draw tells every row
            QVERIFY(run.total);
        if (run.total)
            QCOMPARE(*run.total, exam.total);
        else
            QVERIFY(unknown);
        QStringList got = codes(run);
        QCOMPARE(got.removeAll(QStringLiteral("unknown-answer")), unknown ? 1 : 0);
        QCOMPARE(got, flags);
    }

    // A killed run whose last line was cut inside: flagged, and the lines before it count.
    void killedWithACutLine()
    {
        QTemporaryDir dir;
        examrun::runExam(dir.path(), answering(11, " | R | W |  | ", false));
        const QString log = dir.filePath(QStringLiteral("log.txt"));
        QByteArray bytes = readAll(log);
        bytes.chop(3); // CR LF and the last character of the second answer
        QVERIFY(writeAll(log, bytes));
        const RunReview run = reviewRun(dir.path());
        QVERIFY(codes(run).contains(QStringLiteral("cut-line")));
        QVERIFY(codes(run).contains(QStringLiteral("not-closed")));
        QCOMPARE(run.log.answers.size(), 2);
        // Problems 3 and 4 tell the row from the statement alone.
        QCOMPARE(run.slots[2].points.value_or(-100), 5);
    }

    // A restart keeps the earlier log as log.1.txt. Every start is scored from its own log
    // against its own redrawn variant; the row counts the one the grading method names: the
    // first by default (a restart cannot buy a better variant), the last, or the best.
    void restartAfterFinishing_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("countsFirst");
        QTest::addRow("first") << int(AttemptChoice::First) << true;
        QTest::addRow("last") << int(AttemptChoice::Last) << false;
        QTest::addRow("best") << int(AttemptChoice::Best) << true;
    }
    void restartAfterFinishing()
    {
        QFETCH(int, choice);
        QFETCH(bool, countsFirst);
        QTemporaryDir dir;
        const Outcome first = examrun::runExam(dir.path(), answering(12, "R | W,R | R |  | R"));
        QVERIFY(QFile::rename(dir.filePath(QStringLiteral("log.txt")),
                              dir.filePath(QStringLiteral("log.1.txt"))));
        const Outcome second = examrun::runExam(dir.path(), answering(13, " | W |  |  | ", false));
        const RunReview run = reviewRun(dir.path(), AttemptChoice(choice));
        QCOMPARE(run.attempts.size(), 2);
        QCOMPARE(run.attempts[0].fileName, QStringLiteral("log.1.txt"));
        QCOMPARE(run.attempts[0].total.value_or(-100), first.total);
        QCOMPARE(run.attempts[1].total.value_or(-100), second.total);
        QCOMPARE(run.total.value_or(-100), countsFirst ? first.total : second.total);
        QVERIFY(codes(run).contains(QStringLiteral("restarted")));
        QCOMPARE(codes(run).contains(QStringLiteral("not-closed")), !countsFirst);
        QCOMPARE(run.earlier.size(), 1);
        QVERIFY(run.earlier.first().log.closed);
    }

    // An honest restart: the earlier start's statement files moved aside with its log, as the
    // exam does, are that start's; neither attempt is taken for an edit.
    void earlierStartsOwnStatements()
    {
        QTemporaryDir dir;
        const Outcome first = examrun::runExam(dir.path(), answering(14, "R | W |  |  | "));
        QVERIFY(QFile::rename(dir.filePath(testLogName()), dir.filePath(earlierLogName(1))));
        for (int k = 1; k <= 2; ++k)
            QVERIFY(QFile::rename(dir.filePath(statementFileName(k)),
                                  dir.filePath(earlierStatementFileName(k, 1))));
        const Outcome second = examrun::runExam(dir.path(), answering(15, " |  | R |  | W"));
        const RunReview run = reviewRun(dir.path(), AttemptChoice::Last);
        QCOMPARE(run.attempts.size(), 2);
        for (const AttemptReview& a : run.attempts) {
            for (const Flag& f : a.flags)
                QVERIFY2(f.code != FlagCode::StatementMismatch && f.code != FlagCode::Mismatch,
                         qPrintable(flagText(f)));
        }
        QVERIFY(run.attempts[0].slots[1].statementPresent);
        QVERIFY(!run.attempts[0].slots[3].statementPresent);
        QVERIFY(run.attempts[1].slots[3].statementPresent);
        QCOMPARE(run.attempts[0].total.value_or(-100), first.total);
        QCOMPARE(run.total.value_or(-100), second.total);
    }

    // A folder reused from an earlier exam: starts of a day before --since are listed, never
    // counted, whichever attempt the choice names.
    void sinceListsOlderStarts_data()
    {
        QTest::addColumn<QDate>("since");
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("counted"); // -1: none, no total
        QTest::addRow("both starts on or after the day, first")
            << QDate(2025, 3, 14) << int(AttemptChoice::First) << 0;
        QTest::addRow("the earlier exam before it, first")
            << QDate(2025, 6, 1) << int(AttemptChoice::First) << 1;
        QTest::addRow("the earlier exam before it, best")
            << QDate(2025, 6, 1) << int(AttemptChoice::Best) << 1;
        QTest::addRow("both before it") << QDate(2025, 6, 2) << int(AttemptChoice::First) << -1;
    }
    void sinceListsOlderStarts()
    {
        QFETCH(QDate, since);
        QFETCH(int, choice);
        QFETCH(int, counted);
        QTemporaryDir dir;
        Script earlier = answering(16, "R | R | R |  | ");
        earlier.recorded = true;
        earlier.date = QDate(2025, 3, 14);
        const Outcome old = examrun::runExam(dir.path(), earlier);
        Script today = answering(17, "W |  |  |  | ");
        today.recorded = true;
        today.date = QDate(2025, 6, 1);
        const Outcome now = examrun::runExam(dir.path(), today);
        QVERIFY(old.total > now.total);
        const RunReview run =
            reviewRun(dir.path(), ReviewOptions{AttemptChoice(choice), since, nullptr});
        QCOMPARE(run.attempts.size(), 2);
        QCOMPARE(run.hasFlag(FlagCode::Older), since > QDate(2025, 3, 14));
        if (counted < 0) {
            QVERIFY(!run.total);
        } else {
            QCOMPARE(run.counted, counted);
            QCOMPARE(run.total.value_or(-100), counted == 0 ? old.total : now.total);
        }
    }

    // Anything but a regular file at a run's names is told with its reason, never waited on; a
    // folder at log.txt is an unreadable log (exit status 1), not a student without one.
    void specialFilesAtRunNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder"); // else a pipe
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("says");
        QTest::addRow("folder at log.txt") << "log.txt" << true << "unreadable"
                                           << "на месте файла находится папка";
        QTest::addRow("pipe at run.ini") << "run.ini" << false << "file-trouble"
                                         << "не обычный файл";
        QTest::addRow("pipe at text1.rtf") << "text1.rtf" << false << "file-trouble"
                                           << "не обычный файл";
        QTest::addRow("folder at text1.rtf") << "text1.rtf" << true << "file-trouble"
                                             << "папка";
    }
    void specialFilesAtRunNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(QString, flag);
        QFETCH(QString, says);
        QTemporaryDir dir;
        Script script = answering(18, "R |  |  |  | ");
        script.recorded = true;
        examrun::runExam(dir.filePath(QStringLiteral("s1")), script);
        const QString path = dir.filePath(QStringLiteral("s1/") + name);
        QVERIFY(QFile::remove(path));
        if (folder)
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
        const ReviewResult result = runReview({dir.path()}, 20000);
        QCOMPARE(result.exitCode, flag == QLatin1String("unreadable") ? 1 : 0);
        const RunReview run = reviewRun(dir.filePath(QStringLiteral("s1")));
        QVERIFY2(codes(run).contains(flag), qPrintable(codes(run).join(u' ')));
        const auto found = std::find_if(run.flags.begin(), run.flags.end(), [&](const Flag& f) {
            return flagCodeName(f.code) == flag;
        });
        QVERIFY2(found->detail.contains(name) && found->detail.contains(says),
                 qPrintable(found->detail));
    }

    // Copies of exam-made runs edited by hand: each edit is flagged, never scored, and a log
    // that cannot be trusted gets no total rather than a false one.
    void handEdits_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("totalKept"); // the exam's own total; else no total at all
        QTest::addRow("answer appended after the closing lines") << "append"
                                                                 << "after-end" << true;
        QTest::addRow("closing solution changed") << "solution"
                                                  << "solution-mismatch" << true;
        QTest::addRow("variant number changed") << "variant"
                                                << "variant-mismatch" << true;
        QTest::addRow("answer time before the start") << "time"
                                                      << "time-order" << true;
        QTest::addRow("statement file changed") << "statement"
                                                << "statement-mismatch" << true;
        // Read as what it is: the conversion changes no answer, and every check of the lines
        // against the draw still holds.
        QTest::addRow("saved as UTF-8 by an editor") << "utf8"
                                                     << "converted" << true;
        QTest::addRow("not text at all") << "binary"
                                         << "not-text" << false;
        QTest::addRow("log cannot be read") << "fifo"
                                            << "unreadable" << false;
        QTest::addRow("log deleted") << "delete"
                                     << "no-log" << false;
        QTest::addRow("only an earlier log") << "earlier"
                                             << "no-log" << false;
    }
    void handEdits()
    {
        QFETCH(QString, edit);
        QFETCH(QString, flag);
        QFETCH(bool, totalKept);
        QTemporaryDir dir;
        const Outcome exam = examrun::runExam(dir.path(), answering(16, "W | R | W,R |  | R"));
        const QString log = dir.filePath(QStringLiteral("log.txt"));
        QByteArray bytes = readAll(log);
        const auto replaceLineAfter = [&bytes](const QByteArray& marker, const QByteArray& by) {
            const qsizetype at = bytes.indexOf(marker);
            QVERIFY(at >= 0);
            const qsizetype end = bytes.indexOf("\r\n", at + marker.size());
            bytes.replace(at + marker.size(), end - at - marker.size(), by);
        };
        if (edit == QLatin1String("append")) {
            // The right answer of slot 1 added after the closing lines: 4 more points if scored.
            const RunReview before = reviewRun(dir.path());
            bytes += "9) 10:00:00 \xe7\xe0\xe4\xe0\xf7\xe0 1. \xc4\xe0\xed \xee\xf2\xe2\xe5\xf2 " +
                     QByteArray::number(before.slots[1].correct.value_or(0)) + "\r\n";
        } else if (edit == QLatin1String("solution")) {
            replaceLineAfter("\r\n  2)", " 123");
        } else if (edit == QLatin1String("variant")) {
            replaceLineAfter("****** ",
                             QByteArray::number(exam.variant == 98 ? 10 : exam.variant + 1) +
                                 " *********");
        } else if (edit == QLatin1String("time")) {
            replaceLineAfter(
                "\r\n1) ",
                "9:00:00 \xe7\xe0\xe4\xe0\xf7\xe0 1. \xc4\xe0\xed \xee\xf2\xe2\xe5\xf2 0");
        } else if (edit == QLatin1String("statement")) {
            const QString text3 = dir.filePath(QStringLiteral("text3.rtf"));
            QByteArray statement = readAll(text3);
            // Another row's figures in the same statement: a digit of its first value changed.
            const qsizetype eq = statement.indexOf('=');
            QVERIFY(eq > 0);
            for (qsizetype i = eq; i < statement.size(); ++i) {
                if (statement[i] >= '1' && statement[i] <= '8') {
                    statement[i] = char(statement[i] + 1);
                    break;
                }
            }
            QVERIFY(writeAll(text3, statement));
        } else if (edit == QLatin1String("utf8")) {
            bytes = decodeCp1251(bytes).toUtf8().replace("\r\n", "\n");
        } else if (edit == QLatin1String("binary")) {
            bytes = QByteArray(300, '\x01');
        }
        if (edit == QLatin1String("fifo")) {
            QVERIFY(QFile::remove(log));
            QVERIFY(::mkfifo(QFile::encodeName(log).constData(), 0644) == 0);
        } else if (edit == QLatin1String("delete")) {
            QVERIFY(QFile::remove(log));
        } else if (edit == QLatin1String("earlier")) {
            QVERIFY(QFile::rename(log, dir.filePath(QStringLiteral("log.1.txt"))));
        } else {
            QVERIFY(writeAll(log, bytes));
        }
        const RunReview run = reviewRun(dir.path());
        QVERIFY2(codes(run).contains(flag), qPrintable(codes(run).join(u' ')));
        if (totalKept)
            QCOMPARE(run.total.value_or(-100), exam.total);
        else
            QVERIFY(!run.total);
    }

    // The record beside the log: the student's name and the day in the CSV and on the pages,
    // its seed checked against the draw found from the start time (a record that disagrees is
    // flagged, the points stay the log's), and a run cut and continued by the next start scored
    // as the one attempt it is.
    void runRecord_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("flag"); // empty: none
        QTest::addRow("record agrees") << ""
                                       << "";
        QTest::addRow("no record: the log's date") << "remove"
                                                   << "";
        QTest::addRow("seed of another second") << "seed+1000"
                                                << "record-mismatch";
        QTest::addRow("seed of the same second, not the run's") << "seed-1"
                                                                << "record-mismatch";
        QTest::addRow("variant not the log's") << "variant"
                                               << "record-mismatch";
        QTest::addRow("cut and continued") << "continued"
                                           << "";
    }
    void runRecord()
    {
        QFETCH(QString, edit);
        QFETCH(QString, flag);
        QTemporaryDir runs;
        const QString folder = runs.filePath(QStringLiteral("s1"));
        Outcome exam;
        if (edit == QLatin1String("continued")) {
            // Cut after slots 1 and 3 at 10:00, continued at 10:10 with slot 2, then closed.
            Script cut = answering(31, "R |  | W |  | ", false);
            cut.recorded = true;
            examrun::runExam(folder, cut);
            Script rest = answering(31, " | W,R |  |  | ");
            rest.recorded = true;
            rest.time = QStringLiteral("10:10:00");
            exam = examrun::runExam(folder, rest);
            QCOMPARE(exam.attempts[1], 1);
            QCOMPARE(exam.attempts[2], 2);
        } else {
            Script script = answering(31, "R | W,R | W |  | ");
            script.recorded = true;
            exam = examrun::runExam(folder, script);
        }
        const QString recordPath = QDir(folder).filePath(runRecordFileName());
        std::optional<RunInfo> info = readRunRecordFile(recordPath);
        QVERIFY(info);
        QCOMPARE(info->seed, 36000031u);
        info->fullName = QStringLiteral("Иванов Иван Иванович");
        info->account = QStringLiteral("ivanov");
        if (edit == QLatin1String("seed+1000"))
            info->seed += 1000;
        else if (edit == QLatin1String("seed-1"))
            info->seed -= 1;
        else if (edit == QLatin1String("variant"))
            info->variant = info->variant == 98 ? 10 : info->variant + 1;
        QVERIFY(writeAll(recordPath, runInfoBytes(*info)));
        if (edit == QLatin1String("remove"))
            QVERIFY(QFile::remove(recordPath));

        const RunReview run = reviewRun(folder);
        QCOMPARE(codes(run), flag.isEmpty() ? QStringList() : QStringList{flag});
        QCOMPARE(run.attempts.size(), 1);
        QCOMPARE(run.total.value_or(-100), exam.total);
        QVERIFY(run.drawRecovered);
        QCOMPARE(run.attempts[0].seed, 36000031u);
        QCOMPARE(run.log.continued, edit == QLatin1String("continued")
                                        ? QStringList{QStringLiteral("10:10:00")}
                                        : QStringList());

        const QString csv = runs.filePath(QStringLiteral("r.csv"));
        const QString pdf = runs.filePath(QStringLiteral("r.pdf"));
        const ReviewResult result =
            runReview({folder, QStringLiteral("--csv"), csv, QStringLiteral("--pdf"), pdf});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out.contains(QStringLiteral("запись не сходится")), !flag.isEmpty());
        const QStringList rows = QString::fromUtf8(readAll(csv))
                                     .remove(QChar(0xFEFF))
                                     .trimmed()
                                     .split(QStringLiteral("\r\n"));
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows[0].contains(QStringLiteral(",date,log,starts,student,account,minutes,")));
        const QString tail =
            edit == QLatin1String("remove")
                ? QStringLiteral(",%1,log.txt,1,,").arg(QDate::currentDate().toString(Qt::ISODate))
                : QStringLiteral(",2025-03-14,log.txt,1,Иванов Иван Иванович,ivanov");
        QVERIFY2(rows[1].contains(tail + u','), qPrintable(rows[1]));
        QVERIFY2(rows[1].contains(QStringLiteral(",%1,").arg(flag)) || flag.isEmpty(),
                 qPrintable(rows[1]));

        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            return;
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString pages = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        QCOMPARE(pages.contains(QStringLiteral("Иванов Иван Иванович")),
                 edit != QLatin1String("remove"));
        QCOMPARE(pages.contains(QStringLiteral("продолжен в 10:10:00")),
                 edit == QLatin1String("continued"));
    }

    // The same run in two folders (a copied classmate's folder): flagged on both.
    void copiedFolder()
    {
        QTemporaryDir runs;
        examrun::runExam(runs.filePath(QStringLiteral("ivanov")), answering(17, "R | R |  |  | "));
        examrun::runExam(runs.filePath(QStringLiteral("petrov")), answering(18, "R |  |  |  | "));
        QDir().mkpath(runs.filePath(QStringLiteral("sidorov")));
        for (const QString& name :
             QDir(runs.filePath(QStringLiteral("ivanov"))).entryList(QDir::Files))
            QVERIFY(QFile::copy(runs.filePath(QStringLiteral("ivanov/") + name),
                                runs.filePath(QStringLiteral("sidorov/") + name)));
        QList<RunReview> reviews;
        for (const RunFolder& f : runFolders(runs.path()))
            reviews.append(reviewFolder(f));
        flagCopies(reviews);
        QCOMPARE(reviews.size(), 3);
        QCOMPARE(reviews[0].name, QStringLiteral("ivanov"));
        QVERIFY(reviews[0].hasFlag(FlagCode::Copy));
        QVERIFY(!reviews[1].hasFlag(FlagCode::Copy));
        QVERIFY(reviews[2].hasFlag(FlagCode::Copy));
        QVERIFY(reviews[2].flags.last().detail.contains(QStringLiteral("ivanov")));

        // Two students who started in the same second and drew the same number are no copies:
        // their seeds differ.
        QTemporaryDir twins;
        const QList<Draw> same = drawsOfVariant(seedWindow(36000), 40, kDrawProtocol);
        QVERIFY(same.size() >= 2);
        examrun::runExam(twins.filePath(QStringLiteral("a")),
                         answering(same[0].seed, "R |  |  |  | "));
        examrun::runExam(twins.filePath(QStringLiteral("b")),
                         answering(same[1].seed, "R |  |  |  | "));
        QList<RunReview> pair;
        for (const RunFolder& f : runFolders(twins.path()))
            pair.append(reviewFolder(f));
        flagCopies(pair);
        QCOMPARE(pair.size(), 2);
        QCOMPARE(pair[0].log.variant, pair[1].log.variant);
        QCOMPARE(pair[0].log.start, pair[1].log.start);
        QVERIFY(!pair[0].hasFlag(FlagCode::Copy) && !pair[1].hasFlag(FlagCode::Copy));
    }

    // Two copies of the exam writing into one file: a second header inside.
    void secondHeaderInside()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        examrun::runExam(first.path(), answering(14, "R |  |  |  | ", false));
        examrun::runExam(second.path(), answering(15, " | W |  |  | "));
        const QString log = first.filePath(QStringLiteral("log.txt"));
        QVERIFY(writeAll(log, readAll(log) + readAll(second.filePath(QStringLiteral("log.txt")))));
        const RunReview run = reviewRun(first.path());
        QVERIFY(codes(run).contains(QStringLiteral("second-header")));
        QCOMPARE(run.log.answers.size(), 2);
    }

    // An answered slot whose statement file is gone: flagged, and still scored from the draw.
    void statementFileGone()
    {
        QTemporaryDir dir;
        examrun::runExam(dir.path(), answering(19, " | R |  |  | R"));
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("text5.rtf"))));
        const RunReview run = reviewRun(dir.path());
        QVERIFY(run.flags.first().detail.contains(QStringLiteral("задача 5: нет файла условия")));
        QCOMPARE(run.slots[5].points.value_or(-100), 5);
    }

    // The figure a run page shows for each slot is the one the student saw: the same
    // primitives, with the same pen, brush and font, as the exam's own problem over the drawn
    // row, also for a killed run whose statements several rows give (problem 7's loads are
    // only drawn) and for slots never opened.
    void figureIsTheStudents()
    {
        for (const quint32 seed : {36000123u, 35999999u, 36000777u}) {
            QTemporaryDir dir;
            Script script = answering(seed, "R | W |  | W | ", false);
            script.opened = {false, false, false, true, false, false};
            const Outcome exam = examrun::runExam(dir.path(), script);
            const RunReview run = reviewRun(dir.path());
            for (int k = 1; k <= kSlotCount; ++k) {
                const std::optional<FigureSource> source = slotFigure(run.slots[k]);
                QVERIFY(source);
                QCOMPARE(source->problem, exam.problem[k]);
                RecordingCanvas page;
                drawFigure(page, source->problem, source->row);
                RecordingCanvas window;
                const std::unique_ptr<Problem> problem =
                    makeProblem(exam.problem[k], exam.params[exam.problem[k]]);
                startFigurePaint(figureView(exam.problem[k]), window);
                problem->draw(window);
                QCOMPARE(page.calls().size(), window.calls().size());
                for (qsizetype i = 0; i < page.calls().size(); ++i) {
                    const DrawCall& a = page.calls()[i];
                    const DrawCall& b = window.calls()[i];
                    QVERIFY(a.kind == b.kind && a.points == b.points && a.text == b.text &&
                            a.pen == b.pen && a.brush == b.brush && a.font == b.font);
                }
            }
        }
    }

    // The spreadsheet read back: the runs' cells (numbers as numbers), the frozen header, the
    // flags in words beside their codes, the problems' sheet; and the PDF has no raster image.
    void xlsxAndPdfReadBack()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
            QSKIP("unzip and pdfimages (unzip, poppler-utils) are needed");
        QTemporaryDir runs;
        const Outcome a = examrun::runExam(runs.filePath(QStringLiteral("group/s10")),
                                           answering(61, "R | W,R |  |  | "));
        examrun::runExam(runs.filePath(QStringLiteral("group/s2")),
                         answering(62, "W |  |  |  | ", false));
        const QString xlsx = runs.filePath(QStringLiteral("r.xlsx"));
        const QString pdf = runs.filePath(QStringLiteral("r.pdf"));
        const ReviewResult result =
            runReview({runs.filePath(QStringLiteral("group")), QStringLiteral("--xlsx"), xlsx,
                       QStringLiteral("--pdf"), pdf});
        QCOMPARE(result.exitCode, 0);
        const auto member = [&xlsx](const QString& name) {
            QProcess unzip;
            unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, name});
            unzip.waitForFinished();
            return QString::fromUtf8(unzip.readAllStandardOutput());
        };
        const QString sheet = member(QStringLiteral("xl/worksheets/sheet1.xml"));
        const QString strings = member(QStringLiteral("xl/sharedStrings.xml"));
        const QString problems = member(QStringLiteral("xl/worksheets/sheet2.xml"));
        QVERIFY(sheet.contains(QStringLiteral("state=\"frozen\"")));
        QVERIFY(!problems.isEmpty());
        // Natural order: s2 before s10; the total a number in column V (after group, name,
        // date, variant, start, end and three columns per slot).
        QVERIFY(strings.indexOf(QStringLiteral(">s2<")) < strings.indexOf(QStringLiteral(">s10<")));
        QVERIFY2(sheet.contains(QRegularExpression(
                     QStringLiteral("<c r=\"V3\"[^>]*><v>%1</v></c>").arg(a.total))),
                 qPrintable(sheet));
        QVERIFY(strings.contains(QStringLiteral("не закрыт")));
        QVERIFY(strings.contains(QStringLiteral("not-closed")));
        QVERIFY(strings.contains(QStringLiteral("Сумма")));

        QProcess images;
        images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        QVERIFY(images.waitForFinished());
        QCOMPARE(images.exitCode(), 0);
        // The two header lines and nothing else.
        QCOMPARE(images.readAllStandardOutput().trimmed().count('\n'), 1);
    }

    // The figures the review draws have the windows' own sizes and font.
    void figureViewIsTheWindows()
    {
        for (int p = 1; p <= problemCount(); ++p) {
            const WindowTraits& traits = windowTraits(p);
            const FigureView view = figureView(p);
            QCOMPARE(view.panel, panelSize(traits));
            QCOMPARE(view.paintBoxOrigin, traits.paintBoxOrigin);
            QCOMPARE(view.baseFont, paintBoxFont(traits, Qt::black));
        }
    }

    // The program: exit codes, and its outputs written whole or not at all.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("csvWritten");
        QTest::addRow("help") << QStringList{"--help"} << 0 << false;
        QTest::addRow("no path") << QStringList{} << 1 << false;
        QTest::addRow("unknown option") << QStringList{"--cvs", "x", "RUNS"} << 1 << false;
        QTest::addRow("not a folder") << QStringList{"RUNS/nowhere"} << 1 << false;
        QTest::addRow("a folder without runs") << QStringList{"OUT"} << 1 << false;
        QTest::addRow("class folder to CSV and PDF")
            << QStringList{"RUNS", "--csv", "OUT/r.csv", "--pdf", "OUT/r.pdf"} << 0 << true;
        QTest::addRow("one run folder") << QStringList{"RUNS/a", "--csv", "OUT/r.csv"} << 0 << true;
        QTest::addRow("CSV cannot be written")
            << QStringList{"RUNS", "--csv", "OUT/missing/r.csv"} << 2 << false;
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(bool, csvWritten);
        QTemporaryDir runs;
        QTemporaryDir out;
        examrun::runExam(runs.filePath(QStringLiteral("a")), answering(21, "R | W,R |  |  | "));
        examrun::runExam(runs.filePath(QStringLiteral("b")), answering(22, QString(), false));
        for (QString& a : arguments) {
            a.replace(QStringLiteral("RUNS"), runs.path());
            a.replace(QStringLiteral("OUT"), out.path());
        }
        QProcess review;
        review.start(QStringLiteral(MECHANICS_REVIEW), arguments);
        QVERIFY(review.waitForFinished(60000));
        QCOMPARE(review.exitCode(), exitCode);
        const QString csv = QString::fromUtf8(readAll(out.filePath(QStringLiteral("r.csv"))));
        QCOMPARE(!csv.isEmpty(), csvWritten);
        if (csvWritten) {
            // UTF-8 with its byte order mark, CR LF line ends.
            QVERIFY(readAll(out.filePath(QStringLiteral("r.csv"))).startsWith("\xEF\xBB\xBF"));
            const QStringList rows =
                QString(csv).remove(QChar(0xFEFF)).trimmed().split(QStringLiteral("\r\n"));
            QVERIFY(rows[0].startsWith(QStringLiteral("folder,variant,start,end,problem1,")));
            // Slot 1 right: 5; slot 2 wrong then right: 4.
            QVERIFY2(rows[1].contains(QStringLiteral(",1,5,")), qPrintable(rows[1]));
            QVERIFY2(rows[1].contains(QStringLiteral(",2,4,")), qPrintable(rows[1]));
            QVERIFY2(rows[1].contains(QStringLiteral(",9,,a,")), qPrintable(rows[1]));
            if (rows.size() > 2)
                QVERIFY2(rows[2].contains(QStringLiteral(",0,not-closed,b,")), qPrintable(rows[2]));
        }
        if (arguments.contains(QStringLiteral("--pdf")))
            QVERIFY(readAll(out.filePath(QStringLiteral("r.pdf"))).startsWith("%PDF"));
        if (arguments == QStringList{QStringLiteral("--help")}) {
            const QString help = QString::fromUtf8(review.readAllStandardOutput());
            QVERIFY(help.contains(QStringLiteral("--csv ФАЙЛ")));
            QVERIFY(help.contains(QStringLiteral("--pdf ФАЙЛ")));
        }
    }

    // Class folders: the runs are the subfolders with a log, in name order.
    void classFolder()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("b/empty"));
        QVERIFY(writeAll(dir.filePath(QStringLiteral("b/log.txt")), "x"));
        QDir(dir.path()).mkpath(QStringLiteral("a"));
        QVERIFY(writeAll(dir.filePath(QStringLiteral("a/log.txt")), "y"));
        QDir(dir.path()).mkpath(QStringLiteral("c"));
        // c holds nothing: a student without a log, listed all the same.
        const QList<RunFolder> runs = runFolders(dir.path());
        QCOMPARE(runs.size(), 3);
        QVERIFY(runs[0].path.endsWith(QStringLiteral("/a")));
        QVERIFY(runs[1].path.endsWith(QStringLiteral("/b")));
        QVERIFY(runs[2].path.endsWith(QStringLiteral("/c")));
        QVERIFY(reviewFolder(runs[2]).hasFlag(FlagCode::NoLog));
        QVERIFY(!reviewFolder(runs[2]).total);
        QCOMPARE(runFolders(dir.filePath(QStringLiteral("a"))).size(), 1);
        QVERIFY(runFolders(dir.filePath(QStringLiteral("c"))).isEmpty());
    }

    // What a class folder may hold by now: a pipe under a run file's name (a reader would wait on
    // it forever), a name that is not UTF-8, a line break in a name. Every folder is listed,
    // none waits, and no name splits a terminal line.
    void hostileFolders()
    {
        QTemporaryDir runs;
        examrun::runExam(runs.filePath(QStringLiteral("a")), answering(41, "R |  |  |  | "));
        examrun::runExam(runs.filePath(QStringLiteral("b")), answering(42, "R |  |  |  | "));
        examrun::runExam(runs.filePath(QStringLiteral("c\nfake\t25")), answering(43, "R"));
        const QByteArray a = QFile::encodeName(runs.filePath(QStringLiteral("a")));
        QVERIFY(::unlink((a + "/log.txt").constData()) == 0);
        QVERIFY(::mkfifo((a + "/log.txt").constData(), 0644) == 0);
        const QByteArray b = QFile::encodeName(runs.filePath(QStringLiteral("b")));
        QVERIFY(::unlink((b + "/text1.rtf").constData()) == 0);
        QVERIFY(::mkfifo((b + "/text1.rtf").constData(), 0644) == 0);
        // "кир" in Windows-1251, as a name copied from a Windows share.
        const QByteArray cp1251 = QFile::encodeName(runs.path()) + "/\xea\xe8\xf0";
        QVERIFY(::mkdir(cp1251.constData(), 0755) == 0);

        const ReviewResult result = runReview({runs.path()}, 20000);
        QCOMPARE(result.exitCode, 1); // a log that cannot be read
        // QTemporaryDir cannot remove a name it cannot spell.
        QVERIFY(::rmdir(cp1251.constData()) == 0);
        const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        const auto lineOf = [&lines](const QString& folder) {
            for (const QString& line : lines) {
                if (line.contains(u'/' + folder + u'\t'))
                    return line;
            }
            return QString();
        };
        QVERIFY2(lineOf(QStringLiteral("a")).contains(QStringLiteral("не читается")),
                 qPrintable(result.out));
        QVERIFY(lineOf(QStringLiteral("b")).contains(QStringLiteral("\t5")));
        QVERIFY2(lineOf(QStringLiteral("c\\nfake\\t25")).contains(QStringLiteral("\t5")),
                 qPrintable(result.out));
        QVERIFY2(lineOf(QStringLiteral("\\xea\\xe8\\xf0")).contains(QStringLiteral("имя не UTF-8")),
                 qPrintable(result.out));
        QVERIFY(result.err.contains(QStringLiteral("не обычный файл")));
    }

    // An output goes only where it can do no harm: never over a file the review reads (by any
    // name), never through a link, never a folder; a device is written into, "-" is the
    // standard output.
    void outputsNeverOverInputs_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::addRow("the log itself") << "RUN/log.txt" << 2 << "читает программа";
        QTest::addRow("a statement file") << "RUN/text1.rtf" << 2 << "читает программа";
        QTest::addRow("a hard link to the log") << "OUT/hard.csv" << 2 << "читает программа";
        QTest::addRow("a symbolic link") << "OUT/link.csv" << 2 << "символическая ссылка";
        QTest::addRow("a folder") << "OUT" << 2 << "это папка";
        QTest::addRow("a missing folder") << "OUT/none/r.csv" << 2 << "нет";
        QTest::addRow("a device") << "/dev/null" << 0 << "";
        QTest::addRow("standard output") << "-" << 0 << "";
        QTest::addRow("a new file beside the run") << "RUN/r.csv" << 0 << "";
    }
    void outputsNeverOverInputs()
    {
        QFETCH(QString, output);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QTemporaryDir runs;
        QTemporaryDir out;
        const QString run = runs.filePath(QStringLiteral("ivanov"));
        examrun::runExam(run, answering(44, "R | W |  |  | "));
        const QByteArray log = readAll(QDir(run).filePath(QStringLiteral("log.txt")));
        const QByteArray statement = readAll(QDir(run).filePath(QStringLiteral("text1.rtf")));
        QVERIFY(::link(QFile::encodeName(QDir(run).filePath(QStringLiteral("log.txt"))).constData(),
                       QFile::encodeName(out.filePath(QStringLiteral("hard.csv"))).constData()) ==
                0);
        QVERIFY(writeAll(out.filePath(QStringLiteral("target.csv")), "target"));
        QVERIFY(QFile::link(out.filePath(QStringLiteral("target.csv")),
                            out.filePath(QStringLiteral("link.csv"))));
        output.replace(QStringLiteral("RUN"), run).replace(QStringLiteral("OUT"), out.path());

        const ReviewResult result = runReview({runs.path(), QStringLiteral("--csv"), output});
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.contains(says), qPrintable(result.err));
        QCOMPARE(readAll(QDir(run).filePath(QStringLiteral("log.txt"))), log);
        QCOMPARE(readAll(QDir(run).filePath(QStringLiteral("text1.rtf"))), statement);
        QCOMPARE(readAll(out.filePath(QStringLiteral("target.csv"))), QByteArray("target"));
        if (output == QLatin1String("-"))
            QVERIFY(result.out.contains(QStringLiteral("folder,variant,start,end")));
        if (exitCode == 0 && output.endsWith(QLatin1String(".csv")))
            QVERIFY(readAll(output).contains("folder,variant"));
        // No temporary file is left behind.
        for (const QString& folder : {run, out.path()}) {
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                QVERIFY2(!name.endsWith(QLatin1String(".part")), qPrintable(name));
        }
    }

    // The per-account layout given as /home: runs at any depth, named below the PATH without
    // the folder name all share, an account without the exam listed, a PATH given twice read
    // once, in natural order.
    void namesBelowThePath()
    {
        QTemporaryDir home;
        for (const char* account : {"s10", "s2", "s1"}) {
            QDir(home.path()).mkpath(QStringLiteral("%1/mechanics-test").arg(account));
            QVERIFY(writeAll(
                home.filePath(QStringLiteral("%1/mechanics-test/log.txt").arg(account)), "x"));
        }
        QDir(home.path()).mkpath(QStringLiteral("teacher/Documents"));
        QDir(home.path()).mkpath(QStringLiteral("s2/.cache/deep"));
        const QList<RunFolder> runs = runFolders(QStringList{home.path(), home.path()});
        QStringList names;
        for (const RunFolder& r : runs)
            names << r.name;
        QCOMPARE(names, (QStringList{"s1", "s2", "s10", "teacher"}));
        // A linked folder is said to be one, with its target's name: the run is the target's.
        QTemporaryDir elsewhere;
        QDir(elsewhere.path()).mkpath(QStringLiteral("s7"));
        QVERIFY(writeAll(elsewhere.filePath(QStringLiteral("s7/log.txt")), "x"));
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("s7")),
                            home.filePath(QStringLiteral("s3"))));
        names.clear();
        for (const RunFolder& r : runFolders(home.path()))
            names << r.name;
        QVERIFY2(names.contains(QStringLiteral("s3 (ссылка на s7)")), qPrintable(names.join(u',')));
        QVERIFY(runs[0].path.endsWith(QStringLiteral("s1/mechanics-test")));
        QCOMPARE(runs[0].group, home.path());
        QVERIFY(reviewFolder(runs[3]).hasFlag(FlagCode::NoLog));
    }

    // A folder whose exam still runs is reported as running and nothing of it is read: no
    // answer, no correct answer and no solution reaches the terminal line, the CSV or the PDF
    // (both made from the review alone). A lock whose run is over hides nothing.
    void runningExamNotRead_data()
    {
        QTest::addColumn<QByteArray>("lock"); // "HELD": held by this process, "GONE": a run
        QTest::addColumn<bool>("running");    // whose process has ended, else the file's bytes
        QTest::addRow("held by a live run") << QByteArray("HELD") << true;
        QTest::addRow("written on another computer")
            << QByteArray("4242\nmechanics-test\nanother-computer\n") << true;
        QTest::addRow("its run killed") << QByteArray("GONE") << false;
        QTest::addRow("no lock") << QByteArray() << false;
    }
    void runningExamNotRead()
    {
        QFETCH(QByteArray, lock);
        QFETCH(bool, running);
        QTemporaryDir runs;
        const QString folder = runs.filePath(QStringLiteral("ivanov"));
        examrun::runExam(folder, answering(31, "R | W,R | R |  | ", false));
        const QString lockPath = QDir(folder).filePath(runLockName());
        RunLock held(lockPath);
        if (lock == "HELD") {
            QCOMPARE(held.acquire(), RunLock::State::Held);
        } else if (lock == "GONE") {
            QProcess gone;
            gone.start(QStringLiteral("true"));
            QVERIFY(gone.waitForStarted());
            const qint64 pid = gone.processId();
            QVERIFY(gone.waitForFinished());
            QVERIFY(writeAll(lockPath, QByteArray::number(pid) + "\nmechanics-test\n\n"));
        } else if (!lock.isEmpty()) {
            QVERIFY(writeAll(lockPath, lock));
        }
        const QByteArray before = readAll(lockPath);

        const RunReview run = reviewRun(folder);
        QCOMPARE(codes(run).contains(QStringLiteral("running")), running);
        if (!running) {
            QCOMPARE(run.slots[2].answers.size(), 2);
            return;
        }
        QCOMPARE(codes(run), QStringList{QStringLiteral("running")});
        QVERIFY(!run.total);
        for (int k = 1; k <= kSlotCount; ++k) {
            const SlotReview& s = run.slots[k];
            QVERIFY(s.rows.isEmpty() && !s.correct && s.solution.isEmpty() && s.answers.isEmpty());
        }
        QVERIFY(summaryLine(run).endsWith(QStringLiteral("\t?\tтест идёт")));
        QBuffer pdf;
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        QVERIFY(writePdfReport({run}, pdf));

        // The program says the same, and leaves the lock as it found it.
        QProcess review;
        review.start(QStringLiteral(MECHANICS_REVIEW), {runs.path(), QStringLiteral("--csv"),
                                                        runs.filePath(QStringLiteral("r.csv"))});
        QVERIFY(review.waitForFinished(60000));
        QCOMPARE(review.exitCode(), 0);
        QVERIFY(QString::fromUtf8(review.readAllStandardOutput())
                    .trimmed()
                    .endsWith(QStringLiteral("\t?\tтест идёт")));
        const QList<QByteArray> rows = readAll(runs.filePath(QStringLiteral("r.csv"))).split('\n');
        // The columns up to the flags are the review's own; name, group and date follow.
        const QByteArray mine = csvReport({run}).split('\n')[1];
        const qsizetype flags = mine.indexOf(",0,,,running,");
        QVERIFY(flags > 0);
        QVERIFY(rows[1].startsWith(mine.left(flags + 13)));
        QCOMPARE(readAll(lockPath), before);
    }
};

QTEST_MAIN(TestReview)
#include "test_review.moc"
