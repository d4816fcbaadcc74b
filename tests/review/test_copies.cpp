// SPDX-License-Identifier: GPL-3.0-or-later
// A class of copied folders: the review of many copies of one run costs the memory of one run,
// tells each group of copies once, and keeps what belongs to each folder its own.
#include "examrun.h"

#include "platform/outputfiles.h"
#include "review/review.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

using namespace mech;
using namespace mech::review;

namespace {

void copyFolder(const QString& from, const QString& to)
{
    QVERIFY(QDir().mkpath(to));
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden))
        QVERIFY(QFile::copy(from + u'/' + name, to + u'/' + name));
}

// The largest resident size of any child this process has waited for, in kilobytes.
long childrenPeakKb()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

struct Finished
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Finished runReview(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(MECHANICS_REVIEW), arguments);
    Finished f;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return f;
    }
    f.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    f.out = process.readAllStandardOutput();
    f.err = process.readAllStandardError();
    return f;
}

examrun::Script script(quint32 millisecond)
{
    examrun::Script s;
    s.seed = 36000000 + millisecond;
    s.answers[1] = {QStringLiteral("R")};
    s.answers[3] = {QStringLiteral("W"), QStringLiteral("R")};
    return s;
}

} // namespace

class TestCopies : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A thousand copies of one run beside one other run: the review's peak memory stays near
    // that of a single run, the terminal tells the group in one line, and each copy's row names
    // the group in a note of bounded length.
    void thousandCopiesInBoundedMemory()
    {
        QTemporaryDir one;
        QTemporaryDir many;
        const QString original = one.filePath(QStringLiteral("s0000"));
        examrun::runExam(original, script(5));
        examrun::runExam(many.filePath(QStringLiteral("other")), script(9));
        constexpr int kCopies = 1000;
        for (int i = 0; i < kCopies; ++i)
            copyFolder(original,
                       many.filePath(QStringLiteral("s%1").arg(i, 4, 10, QLatin1Char('0'))));

        const Finished single =
            runReview({one.path(), QStringLiteral("--csv"), one.filePath(QStringLiteral("c.csv"))});
        QCOMPARE(single.exitCode, 0);
        const long singlePeak = childrenPeakKb();
        const QString csvPath = one.filePath(QStringLiteral("class.csv"));
        const Finished all = runReview({many.path(), QStringLiteral("--csv"), csvPath});
        QCOMPARE(all.exitCode, 0);
        // Each copy reviewed anew and told against every other took 140 MB more here.
        const long growthKb = childrenPeakKb() - singlePeak;
        QVERIFY2(growthKb < 40 * 1024, qPrintable(QString::number(growthKb)));

        const QStringList errLines =
            QString::fromLocal8Bit(all.err).split(u'\n', Qt::SkipEmptyParts);
        const QStringList copyLines = errLines.filter(QStringLiteral("копии:"));
        QCOMPARE(copyLines.size(), 1);
        QVERIFY2(copyLines.first().contains(QStringLiteral("в %1 папках").arg(kCopies)),
                 qPrintable(copyLines.first()));
        QVERIFY2(all.err.size() < 2048, all.err.left(2048).constData());
        QCOMPARE(QString::fromLocal8Bit(all.out).count(u'\n'), kCopies + 1);

        QFile csvFile(csvPath);
        QVERIFY(csvFile.open(QIODevice::ReadOnly));
        const QStringList rows =
            QString::fromUtf8(csvFile.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), kCopies + 2);
        const QString note = copyLines.first().section(QStringLiteral("копии: "), 1);
        int noted = 0;
        for (const QString& row : rows) {
            QVERIFY2(row.size() < 1024, qPrintable(row.left(200)));
            noted += row.contains(note) ? 1 : 0;
        }
        QCOMPARE(noted, kCopies);
    }

    // A copy takes the review of the folder it copies, but its files are its own: an output
    // may not be written over them either, and its log's time is its own.
    void copyKeepsItsOwnFiles()
    {
        QTemporaryDir runs;
        const QString a = runs.filePath(QStringLiteral("a"));
        const QString b = runs.filePath(QStringLiteral("b"));
        examrun::runExam(a, script(5));
        copyFolder(a, b);
        const QDateTime earlier = QDateTime::currentDateTime().addDays(-3);
        QFile log(b + QStringLiteral("/log.txt"));
        QVERIFY(log.open(QIODevice::ReadWrite));
        QVERIFY(log.setFileTime(earlier, QFileDevice::FileModificationTime));
        log.close();

        ReviewedContents reviewed;
        ReviewOptions options;
        options.reviewed = &reviewed;
        const RunReview first = reviewRun(a, options);
        const RunReview second = reviewRun(b, options);
        // One review shared, not made twice.
        QCOMPARE(second.attempts.first().digest, first.attempts.first().digest);
        QCOMPARE(second.total, first.total);
        QCOMPARE(second.folder, b);
        QCOMPARE(second.modified, earlier.toSecsSinceEpoch());
        QVERIFY(first.modified != second.modified);
        const std::optional<FileIdentity> bLog = fileIdentity(b + QStringLiteral("/log.txt"));
        const std::optional<FileIdentity> aLog = fileIdentity(a + QStringLiteral("/log.txt"));
        QVERIFY(bLog && aLog);
        const auto holds = [](const RunReview& run, const FileIdentity& id) {
            return std::any_of(run.readFiles.begin(), run.readFiles.end(),
                               [&id](const FileIdentity& r) {
                                   return r.device == id.device && r.inode == id.inode;
                               });
        };
        QVERIFY(holds(second, *bLog));
        QVERIFY(!holds(second, *aLog));

        // Read from the day between the two logs' days, the copy's older log is only listed.
        options.since = earlier.date().addDays(1);
        ReviewedContents sinceReviewed;
        options.reviewed = &sinceReviewed;
        const RunReview recent = reviewRun(a, options);
        const RunReview old = reviewRun(b, options);
        QVERIFY(recent.total.has_value());
        QVERIFY(!old.total.has_value());
    }
};

QTEST_MAIN(TestCopies)
#include "test_copies.moc"
