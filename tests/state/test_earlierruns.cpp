// SPDX-License-Identifier: GPL-3.0-or-later
// The earlier starts' files moved aside as groups: log, record and statement files of one
// start always together under one number, none written over or lost, whatever lies in the row.
#include "platform/regularfile.h"
#include "platform/runfiles.h"
#include "state/earlierruns.h"
#include "state/logformat.h"
#include "state/runinfo.h"
#include "text/textfile.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace mech;

namespace {

// Start n of the row as the test lays it out: its log, record and (optionally) statement
// files, all naming the start's own time.
QString startTime(int start)
{
    return QStringLiteral("10:%1:00").arg(start, 2, 10, QLatin1Char('0'));
}

void makeStart(int n, const QString& time, bool withStatements = true)
{
    const QStringList names = startFileNames(n);
    QVERIFY(writeTextFile(names[0], {headerLine(57), startLine(time)}));
    RunInfo info;
    info.version = QStringLiteral("1.0");
    info.started = QDateTime::currentDateTime();
    info.zone = QStringLiteral("UTC");
    info.logStart = time;
    info.variant = 57;
    info.seed = 1;
    info.minutes = 40;
    QVERIFY(writeRunRecordFile(names[1], info));
    if (withStatements) {
        for (qsizetype i = 2; i < names.size(); ++i)
            QVERIFY(writeTextFile(names[i], {time + QStringLiteral(" slot %1").arg(i - 1)}));
    }
}

// The start time the files under number n agree on; "" when nothing is there, "mixed: ..."
// when the log, the record and the statement files name different starts.
QString groupAt(int n)
{
    const QStringList names = startFileNames(n);
    QStringList times;
    QByteArray bytes;
    if (readRegularFile(names[0], &bytes)) {
        const QList<QByteArray> lines = bytes.split('\n');
        times << QString::fromLatin1(lines.value(1).right(10).trimmed());
    }
    if (const std::optional<RunInfo> info = readRunRecordFile(names[1]))
        times << info->logStart;
    for (qsizetype i = 2; i < names.size(); ++i) {
        if (readRegularFile(names[i], &bytes))
            times << QString::fromLatin1(bytes.left(8));
    }
    times.removeDuplicates();
    if (times.size() > 1)
        return QStringLiteral("mixed: ") + times.join(u',');
    return times.value(0);
}

// Every entry of the folder with its bytes (files) or its kind (anything else).
QMap<QString, QByteArray> folderSnapshot()
{
    QMap<QString, QByteArray> snapshot;
    const QStringList names =
        QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        QByteArray bytes;
        if (entryKind(name) == EntryKind::Regular)
            readRegularFile(name, &bytes);
        else
            bytes = "<kind " + QByteArray::number(int(entryKind(name))) + ">";
        snapshot.insert(name, bytes);
    }
    return snapshot;
}

constexpr int kNone = -1;
constexpr int kAny = -2;

enum class Obstacle
{
    Folder,
    Pipe,
    Link,
};

void makeObstacle(const QString& name, Obstacle obstacle)
{
    const QByteArray native = QFile::encodeName(name);
    switch (obstacle) {
    case Obstacle::Folder:
        QVERIFY(QDir().mkdir(name));
        break;
    case Obstacle::Pipe:
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        break;
    case Obstacle::Link:
        QVERIFY(QFile::link(QStringLiteral("elsewhere.txt"), name));
        break;
    }
}

using StartPlaces = QMap<int, int>;

} // namespace

Q_DECLARE_METATYPE(Obstacle)

class TestEarlierRuns : public QObject
{
    Q_OBJECT
    QString m_oldDir;
    std::unique_ptr<QTemporaryDir> m_dir;

private Q_SLOTS:
    void init()
    {
        m_oldDir = QDir::currentPath();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_dir->path()));
    }
    void cleanup()
    {
        QDir::setCurrent(m_oldDir);
        m_dir.reset();
    }

    // Each start's group moves one usable number up, up to the first free number; a number
    // with an obstacle under any of its names is stepped over, its entries as they were; with
    // the row full the oldest group goes. Groups are told apart by their start times.
    void groupsMoveTogether_data()
    {
        QTest::addColumn<QList<int>>("starts"); // numbers holding a start's group (0: the last)
        QTest::addColumn<QString>("blocked");   // a name with an obstacle, or none
        QTest::addColumn<Obstacle>("obstacle");
        // Where each start's group is afterwards: number → start; kNone for no files, kAny
        // for a number not looked at.
        QTest::addColumn<StartPlaces>("expected");

        QList<int> all;
        QMap<int, int> shifted;
        for (int n = 0; n <= kEarlierLogsKept; ++n) {
            all << n;
            if (n > 0)
                shifted.insert(n, n - 1);
        }
        QTest::newRow("full row: the oldest dropped")
            << all << QString() << Obstacle::Folder << shifted;
        QTest::newRow("gap at 3: the groups after it stay")
            << QList<int>{0, 1, 2, 4, 5} << QString() << Obstacle::Folder
            << QMap<int, int>{{1, 0}, {2, 1}, {3, 2}, {4, 4}, {5, 5}};
        QTest::newRow("nothing earlier")
            << QList<int>{0} << QString() << Obstacle::Folder << QMap<int, int>{{1, 0}, {2, kNone}};

        // Start 7's number is blocked: what was under 6 goes to 8, and log.7.txt beside the
        // obstacle keeps its bytes (checked by the folder's snapshot).
        QMap<int, int> aroundSeven;
        for (int n = 1; n <= kEarlierLogsKept; ++n)
            aroundSeven.insert(n, n == 7 ? kAny : n == 8 ? 6 : n - 1);
        QList<int> allButSeven = all;
        allButSeven.removeOne(7);
        QTest::newRow("folder at run.7.ini, full row")
            << allButSeven << QString("run.7.ini") << Obstacle::Folder << aroundSeven;
        QTest::newRow("pipe at text3.7.rtf, full row")
            << allButSeven << QString("text3.7.rtf") << Obstacle::Pipe << aroundSeven;
        QTest::newRow("link at log.7.txt, full row")
            << allButSeven << QString("log.7.txt") << Obstacle::Link << aroundSeven;
        QTest::newRow("folder at log.1.txt")
            << QList<int>{0, 2} << QString("log.1.txt") << Obstacle::Folder
            << QMap<int, int>{{1, kAny}, {2, 0}, {3, 2}};
        QMap<int, int> lastBlocked = shifted;
        lastBlocked[20] = kAny;
        QList<int> allButLast = all;
        allButLast.removeOne(20);
        QTest::newRow("folder at run.20.ini, full row: 19 dropped")
            << allButLast << QString("run.20.ini") << Obstacle::Folder << lastBlocked;
    }
    void groupsMoveTogether()
    {
        QFETCH(QList<int>, starts);
        QFETCH(QString, blocked);
        QFETCH(Obstacle, obstacle);
        QFETCH(StartPlaces, expected);
        for (int n : starts)
            makeStart(n, startTime(n), n % 2 == 0); // odd ones as older versions left them
        if (!blocked.isEmpty())
            makeObstacle(blocked, obstacle);
        // A file of the blocked number beside the obstacle.
        const int blockedNumber = blocked.section(u'.', -2, -2).toInt();
        const QString beside = blocked.startsWith(QLatin1String("log"))
                                   ? earlierRunRecordFileName(blockedNumber)
                                   : earlierLogName(blockedNumber);
        if (!blocked.isEmpty())
            QVERIFY(writeTextFile(beside, {"beside the obstacle"}));
        const QMap<QString, QByteArray> before = folderSnapshot();

        QString error;
        QVERIFY2(keepEarlierStarts(&error), qPrintable(error));
        QCOMPARE(groupAt(0), QString());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            if (it.value() != kAny)
                QCOMPARE(groupAt(it.key()),
                         it.value() == kNone ? QString() : startTime(it.value()));
        }
        const QMap<QString, QByteArray> after = folderSnapshot();
        if (!blocked.isEmpty()) {
            QCOMPARE(after.value(blocked), before.value(blocked));
            QCOMPARE(after.value(beside), QByteArray("beside the obstacle\r\n"));
        }
        // Files are moved, never copied or left behind under a hidden name.
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            QVERIFY2(!it.key().startsWith(u'.'), qPrintable(it.key()));
    }

    // A row blocked at every number keeps the start's files where they are.
    void rowOfObstacles()
    {
        makeStart(0, startTime(0));
        for (int n = 1; n <= kEarlierLogsKept; ++n)
            makeObstacle(earlierLogName(n), Obstacle::Folder);
        const QMap<QString, QByteArray> before = folderSnapshot();
        QString error;
        QVERIFY(!keepEarlierStarts(&error));
        QVERIFY2(error.contains("log.1.txt"), qPrintable(error));
        QCOMPARE(folderSnapshot(), before);
    }

    // In a folder open to every account (mode 1777), a file of another account under one of
    // the names cannot be moved: the start's moves stop there and every move made is taken
    // back, so log.20.txt and run.20.ini keep their bytes and every log its own record.
    void fileOfAnotherAccount_data()
    {
        QTest::addColumn<QString>("foreign");
        QTest::newRow("the oldest log") << "log.20.txt";
        QTest::newRow("a log in the middle") << "log.7.txt";
        QTest::newRow("a record in the middle") << "run.7.ini";
        QTest::newRow("a statement file in the middle") << "text4.12.rtf";
        QTest::newRow("the last start's log") << "log.txt";
        QTest::newRow("the last start's record") << "run.ini";
    }
    void fileOfAnotherAccount()
    {
        QFETCH(QString, foreign);
        if (::geteuid() != 0)
            QSKIP("needs to switch to another account: run as root");
        for (int n = 0; n <= kEarlierLogsKept; ++n)
            makeStart(n, startTime(n));
        // The run's account (nobody) owns every file but the one of root.
        for (const QString& name : QDir().entryList(QDir::Files)) {
            if (name != foreign)
                QCOMPARE(::chown(QFile::encodeName(name).constData(), 65534, 65534), 0);
        }
        QCOMPARE(::chmod(".", 01777), 0);
        const QMap<QString, QByteArray> before = folderSnapshot();
        QVERIFY(::setegid(65534) == 0 && ::seteuid(65534) == 0);
        QString error;
        const bool kept = keepEarlierStarts(&error);
        QVERIFY(::seteuid(0) == 0 && ::setegid(0) == 0);
        QCOMPARE(::chmod(".", 0700), 0);
        QVERIFY(!kept);
        QVERIFY2(error.contains("\"" + foreign + "\"") && error.contains("нет прав доступа"),
                 qPrintable(error));
        QCOMPARE(folderSnapshot(), before);
        for (int n = 0; n <= kEarlierLogsKept; ++n)
            QCOMPARE(groupAt(n), startTime(n));
    }
};

QTEST_APPLESS_MAIN(TestEarlierRuns)
#include "test_earlierruns.moc"
