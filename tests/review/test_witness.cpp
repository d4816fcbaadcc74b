// SPDX-License-Identifier: GPL-3.0-or-later
// The review against the exam's witness in the system journal: a run whose files were edited
// after it ended is flagged for each edit and scored by what the exam took, a run the journal
// does not know is not graded, and a run the journal knows and no folder holds is graded from
// the journal. Journal files are made from the journal's export format by
// systemd-journal-remote, and sent over loopback by systemd-journal-upload.
#include "examrun.h"
#include "journalfixture.h"

#include "platform/journalreader.h"
#include "platform/runfiles.h"
#include "review/redraw.h"
#include "review/report.h"
#include "review/review.h"
#include "review/witness.h"
#include "state/logformat.h"
#include "state/runinfo.h"
#include "text/textfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTime>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace mech;
using namespace mech::review;
using namespace mech::journalfixture;
using mech::examrun::Outcome;
using mech::examrun::readAll;
using mech::examrun::Script;
using mech::examrun::writeAll;

namespace {

// The codes of the flags that come from the witness.
QStringList witnessFlags(const QList<Flag>& flags)
{
    static const QList<FlagCode> kinds = {
        FlagCode::NoWitness,    FlagCode::JournalOnly,   FlagCode::TryOut,
        FlagCode::WitnessStart, FlagCode::SeedChanged,   FlagCode::MinutesChanged,
        FlagCode::AnswerAdded,  FlagCode::AnswerRemoved, FlagCode::AnswerChanged,
        FlagCode::AfterFinish,  FlagCode::ZoneChanged,   FlagCode::DiskRefused};
    QStringList list;
    for (const Flag& f : flags) {
        if (kinds.contains(f.code))
            list << flagCodeName(f.code);
    }
    list.sort();
    return list;
}

// The log's lines (CR LF, Windows-1251) as text and back.
QStringList logLines(const QString& path)
{
    QStringList lines = decodeCp1251(readAll(path)).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void writeLog(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += TextFileWriter::encode(line) + "\r\n";
    QVERIFY(writeAll(path, bytes));
}

// One witnessed run: slot 1 answered wrong, then right; slot 2 right; slot 3 wrong; slot 4
// opened and left.
struct WitnessedFolder
{
    QString folder;
    Outcome outcome;
    Witness witness;
};

WitnessedFolder makeWitnessedRun(const QString& folder, quint32 seed)
{
    Script script;
    // A recorded start draws with the milliseconds since midnight of its start, 10:00:00.
    script.seed = 36000000 + seed;
    script.recorded = true;
    script.answers[1] = {QStringLiteral("W"), QStringLiteral("R")};
    script.answers[2] = {QStringLiteral("R")};
    script.answers[3] = {QStringLiteral("W")};
    script.opened[4] = true;
    WitnessedFolder made;
    made.folder = folder;
    made.outcome = examrun::runExam(folder, script);
    const QString recordPath = QDir(folder).filePath(runRecordFileName());
    std::optional<RunInfo> record = readRunRecordFile(recordPath);
    if (!record)
        qFatal("the exam left no record");
    record->runId = QString::fromLatin1(made.witness.run);
    writeRunRecordFile(recordPath, *record);
    made.witness.record = *record;
    made.witness.writer.host = record->host.toUtf8();
    made.witness.answers = parseRunLog(readAll(QDir(folder).filePath(testLogName()))).answers;
    return made;
}

QList<WitnessedRun> readWitness(const QString& journal)
{
    QList<JournalEntry> entries;
    QString error;
    if (!readJournalEntries({journal}, witness::kIdentifier, &entries, &error))
        qFatal("the journal was not read: %s", qPrintable(error));
    return witnessedRuns(entries);
}

int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

} // namespace

class TestWitness : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(canReadJournals()); }

    // One witnessed run copied and edited as a student would, each copy against the same
    // journal.
    void tamperedCopies_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<bool>("graded"); // false: no total

        QTest::newRow("honest") << "" << QStringList() << true;
        QTest::newRow("wrong try deleted and renumbered")
            << "delete" << QStringList{"answer-removed"} << true;
        QTest::newRow("right answer inserted, closing line forged")
            << "insert" << QStringList{"answer-added"} << true;
        QTest::newRow("answer changed") << "change" << QStringList{"answer-changed"} << true;
        QTest::newRow("minutes raised") << "minutes" << QStringList{"minutes"} << true;
        QTest::newRow("seed changed") << "seed" << QStringList{"seed"} << true;
        QTest::newRow("forged log, no witness") << "forged" << QStringList{"no-witness"} << false;
        QTest::newRow("answer taken after the finish")
            << "after-finish" << QStringList{"after-finish"} << true;
        QTest::newRow("teacher's try-out") << "tryout" << QStringList{"tryout"} << false;
        QTest::newRow("entries of another program ignored") << "logger" << QStringList() << true;
        QTest::newRow("zone moved two hours before a continuation")
            << "zone" << QStringList{"zone-changed"} << true;
        // The disk refused the last answer's line: kept by the exam and written once space
        // freed, or never, as the run was cut first. Neither is a removed answer.
        QTest::newRow("answer the disk refused, written later")
            << "written-late" << QStringList{"disk-refused"} << true;
        QTest::newRow("answer the disk refused, never written")
            << "unwritten" << QStringList{"disk-refused"} << true;
    }

    void tamperedCopies()
    {
        QFETCH(QString, edit);
        QFETCH(QStringList, flags);
        QFETCH(bool, graded);
        MECH_REQUIRE_JOURNAL_TOOLS();
        QTemporaryDir dir;
        WitnessedFolder made = makeWitnessedRun(dir.filePath(QStringLiteral("s1")), 11);
        const QString folder = made.folder;
        const QString logPath = QDir(folder).filePath(testLogName());
        const QString recordPath = QDir(folder).filePath(runRecordFileName());
        const RunReview honest = reviewRun(folder);
        QCOMPARE(honest.total, made.outcome.total);
        QStringList lines = logLines(logPath);
        // The answer lines' positions: header and start come first.
        const auto answerAt = [&lines](int i) { return *parseAnswerLine(lines[2 + i]); };
        RunInfo record = made.witness.record;
        QList<Entry> entries = made.witness.entries();

        if (edit == QLatin1String("delete")) {
            // Slot 1's wrong try goes; the later lines are numbered on as if it never was.
            lines.removeAt(2);
            for (int i = 0; i < 3; ++i) {
                const AnswerFields a = answerAt(i);
                lines[2 + i] = answerLine(i + 1, a.time, logLabel(a.slot.toInt()), a.text);
            }
        } else if (edit == QLatin1String("insert")) {
            const SlotReview& slot4 = honest.slots[4];
            QVERIFY(slot4.correct);
            const AnswerFields last = answerAt(3);
            lines.insert(6, answerLine(5, last.time, logLabel(4), QString::number(*slot4.correct)));
            const qsizetype unanswered = lines.indexOf(solutionLine(4, unansweredSolution()));
            QVERIFY(unanswered > 0);
            lines[unanswered] = solutionLine(4, slot4.solution);
        } else if (edit == QLatin1String("change")) {
            const AnswerFields a = answerAt(3); // slot 3's wrong answer made right
            lines[5] =
                answerLine(4, a.time, logLabel(3), QString::number(*honest.slots[3].correct));
        } else if (edit == QLatin1String("minutes")) {
            record.minutes = 600;
        } else if (edit == QLatin1String("seed")) {
            record.seed += 1;
        } else if (edit == QLatin1String("forged")) {
            // A log written by hand: another start time, no record, no statement files.
            lines[1] = startLine(QStringLiteral("09:00:00"));
            QFile::remove(recordPath);
            for (int k = 1; k <= kSlotCount; ++k)
                QFile::remove(QDir(folder).filePath(statementFileName(k)));
        } else if (edit == QLatin1String("after-finish")) {
            // The journal took one more answer after the finish (the log does not hold it:
            // it was written into no log the review sees).
            Witness later = made.witness;
            later.answers.append(LogAnswer{5, later.answers.last().time, 3,
                                           QString::number(*honest.slots[3].correct)});
            QList<Entry> all = later.entries();
            // Its answer entry moved behind the finish.
            Entry answer = all.takeAt(5);
            for (auto& [field, value] : answer) {
                if (field == "__REALTIME_TIMESTAMP")
                    value = QByteArray::number(value.toLongLong() + 10000000);
            }
            all.append(answer);
            entries = all;
        } else if (edit == QLatin1String("tryout")) {
            Witness tryout = made.witness;
            tryout.minutesFrom = "tryout";
            entries = tryout.entries();
        } else if (edit == QLatin1String("zone")) {
            // Continued a second after its last answer by the journal's clock, at a local time
            // two hours on.
            Entry continued = entries[4];
            for (auto& [field, value] : continued) {
                if (field == witness::kEvent)
                    value = witness::kContinueEvent;
                else if (field == "MESSAGE_ID")
                    value = witness::kContinueId;
                else if (field == witness::kTime)
                    value = QTime::fromString(QString::fromUtf8(value), QStringLiteral("HH:mm:ss"))
                                .addSecs(7200)
                                .toString(QStringLiteral("HH:mm:ss"))
                                .toUtf8();
            }
            entries.insert(5, continued);
        } else if (edit == QLatin1String("written-late") || edit == QLatin1String("unwritten")) {
            Entry& last = entries[4];
            QVERIFY(last.contains(qMakePair(QByteArray(witness::kIndex), QByteArray("4"))));
            last.append(qMakePair(QByteArray(witness::kWritten), QByteArray("0")));
            if (edit == QLatin1String("unwritten"))
                lines.removeAt(5);
        } else if (edit == QLatin1String("logger")) {
            // `logger --journald` with the exam's fields: the journal names logger as the writer.
            Entry forged = entries[2];
            for (auto& [field, value] : forged) {
                if (field == "_EXE")
                    value = "/usr/bin/logger";
                else if (field == "_COMM")
                    value = "logger";
                else if (field == witness::kIndex)
                    value = "9";
            }
            entries.append(forged);
        }
        writeLog(logPath, lines);
        if (edit != QLatin1String("forged"))
            QVERIFY(writeRunRecordFile(recordPath, record));

        const QString journal = dir.filePath(QStringLiteral("witness.journal"));
        QVERIFY(writeJournal(journal, entries));
        const QList<WitnessedRun> runs = readWitness(journal);
        QCOMPARE(runs.size(), 1);
        ReviewOptions options;
        options.witness = &runs;
        const RunReview run = reviewRun(folder, options);
        QCOMPARE(witnessFlags(run.flags), flags);
        // Points follow the witness, whatever the log says.
        QCOMPARE(run.total, graded ? std::optional<qint32>(made.outcome.total) : std::nullopt);
        if (graded) {
            for (int k = 1; k <= kSlotCount; ++k)
                QCOMPARE(run.slots[k].points, std::optional<qint32>(made.outcome.points[k]));
        }
    }

    // A run the journal witnessed and no folder holds: graded from the journal alone, on the
    // variant the witnessed seed draws; beside it, a folder's run matched to its own witness.
    void witnessedRunWithoutFolder()
    {
        MECH_REQUIRE_JOURNAL_TOOLS();
        QTemporaryDir dir;
        const WitnessedFolder kept = makeWitnessedRun(dir.filePath(QStringLiteral("s1")), 21);
        WitnessedFolder gone = makeWitnessedRun(dir.filePath(QStringLiteral("s2")), 22);
        gone.witness.run = "77777777777777777777777777777777";
        gone.witness.writer.uid = "1002";
        QVERIFY(QDir(gone.folder).removeRecursively());
        const QString journal = dir.filePath(QStringLiteral("witness.journal"));
        QVERIFY(writeJournal(journal, kept.witness.entries() + gone.witness.entries()));
        const QList<WitnessedRun> runs = readWitness(journal);
        QCOMPARE(runs.size(), 2);

        ReviewOptions options;
        options.witness = &runs;
        const RunReview run = reviewRun(kept.folder, options);
        QCOMPARE(witnessFlags(run.flags), QStringList());
        QCOMPARE(run.attempts.first().witnessRun, witnessKey(runs[0]));
        const RunReview fromJournal = journalOnlyRun(runs[1]);
        QCOMPARE(witnessFlags(fromJournal.flags), QStringList{"journal-only"});
        QCOMPARE(fromJournal.total, std::optional<qint32>(gone.outcome.total));
        QCOMPARE(fromJournal.log.variant, std::optional<int>(gone.outcome.variant));
        for (int k = 1; k <= kSlotCount; ++k)
            QCOMPARE(fromJournal.slots[k].problem, gone.outcome.problem[k]);
    }

    // A run page of a run graded from the journal alone: no statement file was ever in a
    // folder here, so the page says where its figure and statement come from, and never that a
    // slot the journal shows answered was not opened.
    void journalOnlyPageSaysWhereItsSlotsComeFrom()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        WitnessedRun w;
        w.run = QStringLiteral("0123456789abcdef0123456789abcdef");
        w.uid = "1001";
        w.hostname = QStringLiteral("lab-07");
        w.seed = 36000005;
        w.variant = variantNumberOfSeed(w.seed);
        w.minutes = 40;
        w.folder = QStringLiteral("/home/ivanov/mechanics-test");
        w.started = QDateTime(QDate(2026, 12, 17), QTime(10, 0));
        w.logStart = QStringLiteral("10:00:00");
        w.account = QStringLiteral("ivanov");
        w.startReceived = w.started.toMSecsSinceEpoch() * 1000;
        w.answers = {WitnessedAnswer{1, 1, 0, 1, QStringLiteral("7"), QStringLiteral("10:05:00"),
                                     300, w.startReceived + 300000000},
                     WitnessedAnswer{2, 3, 0, 2, QStringLiteral("12"), QStringLiteral("10:09:00"),
                                     540, w.startReceived + 540000000}};
        const RunReview run = journalOnlyRun(w);
        QCOMPARE(run.slots[1].answers.size(), 1);

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("journal.pdf"));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(writePdfReport({run}, file));
        file.close();
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString pages = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        QVERIFY2(!pages.contains(QStringLiteral("не открывалась")), qPrintable(pages));
        QVERIFY2(!pages.contains(QStringLiteral("хотя ответ дан")), qPrintable(pages));
        QCOMPARE(pages.count(QStringLiteral("по розыгрышу варианта из системного журнала")), 5);
    }

    // The same entries twice (a machine's journal and the collector's copy) are one run; an
    // entry of the run's id from another account is none of the run's.
    void entriesOfOneRunOnly()
    {
        MECH_REQUIRE_JOURNAL_TOOLS();
        QTemporaryDir dir;
        const WitnessedFolder made = makeWitnessedRun(dir.filePath(QStringLiteral("s1")), 31);
        QList<Entry> entries = made.witness.entries();
        Entry intruder = entries[1];
        for (auto& [field, value] : intruder) {
            if (field == "_UID")
                value = "1005";
            else if (field == witness::kIndex)
                value = "7";
        }
        entries.insert(2, intruder);
        const QString first = dir.filePath(QStringLiteral("a.journal"));
        const QString second = dir.filePath(QStringLiteral("b.journal"));
        QVERIFY(writeJournal(first, entries));
        QVERIFY(writeJournal(second, made.witness.entries()));
        QList<JournalEntry> read;
        QString error;
        QVERIFY(readJournalEntries({first, second}, witness::kIdentifier, &read, &error));
        const QList<WitnessedRun> runs = witnessedRuns(read);
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].answers.size(), made.witness.answers.size());
        QCOMPARE(runs[0].uid, QByteArray("1001"));
    }

    // What the program says on the terminal and in the CSV, and when a journal cannot be read.
    void commandLine()
    {
        MECH_REQUIRE_JOURNAL_TOOLS();
        QTemporaryDir dir;
        const WitnessedFolder made = makeWitnessedRun(dir.filePath(QStringLiteral("s1")), 41);
        QStringList lines = logLines(QDir(made.folder).filePath(testLogName()));
        lines.removeAt(2); // slot 1's wrong try
        writeLog(QDir(made.folder).filePath(testLogName()), lines);
        const QString journals = dir.filePath(QStringLiteral("journals"));
        QVERIFY(QDir().mkpath(journals));
        QVERIFY(writeJournal(journals + QStringLiteral("/remote-lab-01.journal"),
                             made.witness.entries()));

        QProcess review;
        review.start(QStringLiteral(MECHANICS_REVIEW),
                     {QStringLiteral("--journal"), journals, QStringLiteral("--csv"),
                      QStringLiteral("-"), made.folder});
        QVERIFY(review.waitForFinished(60000));
        QCOMPARE(review.exitCode(), 0);
        // With the CSV on standard output, the terminal's lines go to standard error.
        const QString csv = QString::fromUtf8(review.readAllStandardOutput());
        const QString terminal = QString::fromUtf8(review.readAllStandardError());
        QVERIFY2(terminal.contains(QStringLiteral("ответ удалён")), qPrintable(terminal));
        QVERIFY2(csv.contains(QStringLiteral("answer-removed")), qPrintable(csv));
        QVERIFY2(terminal.contains(QStringLiteral("\t%1\t").arg(made.outcome.total)),
                 qPrintable(terminal));
        QVERIFY2(csv.contains(QStringLiteral(",%1,").arg(made.outcome.total)), qPrintable(csv));

        // Without a journal the grades are said to be the files' alone.
        review.start(QStringLiteral(MECHANICS_REVIEW), {made.folder});
        QVERIFY(review.waitForFinished(60000));
        QCOMPARE(review.exitCode(), 0);
        QVERIFY(QString::fromUtf8(review.readAllStandardError())
                    .contains(QStringLiteral("не сверены с системным журналом")));

        // A journal that is not there, or a folder with no journal in it, stops the review.
        for (const QString& bad : {dir.filePath(QStringLiteral("none")), made.folder}) {
            review.start(QStringLiteral(MECHANICS_REVIEW),
                         {QStringLiteral("--journal"), bad, made.folder});
            QVERIFY(review.waitForFinished(60000));
            QCOMPARE(review.exitCode(), 1);
            QVERIFY(review.readAllStandardOutput().isEmpty());
            QVERIFY(QString::fromUtf8(review.readAllStandardError())
                        .contains(QStringLiteral("не прочитать системный журнал")));
        }
    }

    // Two accounts' runs sent by systemd-journal-upload to a systemd-journal-remote listening
    // on loopback, and graded from what it received alone.
    void uploadedOverLoopback()
    {
        MECH_REQUIRE_JOURNAL_TOOLS();
        QTemporaryDir dir;
        const QString received = dir.filePath(QStringLiteral("remote"));
        QVERIFY(QDir().mkpath(received));
        QList<WitnessedFolder> runs;
        for (int i = 0; i < 2; ++i) {
            WitnessedFolder made =
                makeWitnessedRun(dir.filePath(QStringLiteral("s%1").arg(i + 1)), 51 + i);
            made.witness.run = QByteArray(32, char('a' + i));
            made.witness.writer.uid = QByteArray::number(1001 + i);
            made.witness.writer.host = "lab-0" + QByteArray::number(i + 1);
            made.witness.record.account = QStringLiteral("student%1").arg(i + 1);
            runs << made;
        }
        const int port = freePort();
        QProcess remote;
        // Its standard input closed: a collector given a pipe there reads entries from it too.
        remote.setStandardInputFile(QProcess::nullDevice());
        remote.setStandardOutputFile(QProcess::nullDevice());
        remote.start(kJournalRemote, {QStringLiteral("--listen-http=127.0.0.1:%1").arg(port),
                                      QStringLiteral("--output=") + received});
        QVERIFY(remote.waitForStarted());
        const auto stopRemote = qScopeGuard([&remote] {
            remote.terminate();
            if (!remote.waitForFinished(10000))
                remote.kill();
        });
        for (int i = 0; i < runs.size(); ++i) {
            const QString journal = dir.filePath(QStringLiteral("lab-0%1.journal").arg(i + 1));
            QVERIFY(writeJournal(journal, runs[i].witness.entries()));
            // The collector may take a moment to listen: the upload is tried again.
            bool sent = false;
            QByteArray said;
            for (int tries = 0; tries < 20 && !sent; ++tries) {
                QProcess upload;
                upload.setStandardInputFile(QProcess::nullDevice());
                // Everything the file holds, then end: no waiting for entries to come.
                upload.start(kJournalUpload, {QStringLiteral("--follow=no"),
                                              QStringLiteral("--url=http://127.0.0.1:%1").arg(port),
                                              QStringLiteral("--file=") + journal});
                sent = upload.waitForFinished(30000) && upload.exitCode() == 0;
                said = upload.readAllStandardError();
                if (!sent)
                    QTest::qWait(100);
            }
            QVERIFY2(sent, said.constData());
        }
        remote.terminate();
        QVERIFY(remote.waitForFinished(10000));

        QProcess review;
        review.start(QStringLiteral(MECHANICS_REVIEW),
                     {QStringLiteral("--journal"), received, QStringLiteral("--csv"),
                      dir.filePath(QStringLiteral("class.csv"))});
        QVERIFY(review.waitForFinished(60000));
        QCOMPARE(review.exitCode(), 0);
        const QStringList out =
            QString::fromUtf8(review.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // Two runs graded from the journal are two students, not one log twice.
        const QString err = QString::fromUtf8(review.readAllStandardError());
        QVERIFY2(!err.contains(QStringLiteral("тот же")), qPrintable(err));
        QCOMPARE(out.size(), 2);
        for (int i = 0; i < runs.size(); ++i) {
            const QString account = QStringLiteral("student%1@lab-0%2").arg(i + 1).arg(i + 1);
            const auto line = std::find_if(out.begin(), out.end(),
                                           [&](const QString& l) { return l.startsWith(account); });
            QVERIFY2(line != out.end(), qPrintable(out.join(u'\n')));
            QCOMPARE(line->section(u'\t', 1, 1), QString::number(runs[i].outcome.total));
        }
    }
};

QTEST_MAIN(TestWitness)
#include "test_witness.moc"
