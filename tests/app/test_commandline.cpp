// SPDX-License-Identifier: GPL-3.0-or-later
// The programs' command lines: -h, --help and --version answered alike by the three programs,
// and by the exam without a display and without touching its folder; an unknown argument
// refused, likewise touching nothing; Qt's own options still taken; the menu's --home folder.
#include "fakeservices.h"

#include "app/homefolder.h"
#include "platform/programinfo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>

using namespace mech;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Every entry of a folder, hidden ones too, with its bytes and time of change.
QMap<QString, QString> snapshot(const QString& folder)
{
    QMap<QString, QString> entries;
    const QDir dir(folder);
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile file(info.filePath());
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        entries.insert(info.fileName(),
                       QString::fromLatin1(bytes.toHex()) + u'@' +
                           QString::number(info.lastModified().toMSecsSinceEpoch()));
    }
    return entries;
}

// A folder where the exam ran before: its log, an earlier log, a statement file and the lock
// of a run that was killed (which a start would take over and rewrite).
void fillRunFolder(const QString& folder)
{
    writeFile(folder + "/log.txt", "****** 1 10:00:00\r\n1 10:01:00 1 12\r\n");
    writeFile(folder + "/log.1.txt", "****** 7 09:00:00\r\n");
    writeFile(folder + "/text1.rtf", "{\\rtf1 x}");
    writeFile(folder + "/.mechanics-test.lock", "999999999\nmechanics-test\n\n");
}

QString programPath(const QString& name)
{
    if (name == QLatin1String("mechanics-test"))
        return QStringLiteral(MECHANICS_TEST);
    if (name == QLatin1String("mechanics-sheet"))
        return QStringLiteral(MECHANICS_SHEET);
    return QStringLiteral(MECHANICS_REVIEW);
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row runs a program in a folder the exam used before and checks its status and what
    // it says; the folder must be byte for byte and time for time as it was: no lock taken,
    // no log renamed, no file made. "display" false runs it on the X platform with no display
    // at all, which only an answer given before Qt starts survives.
    void answersAndTouchesNothing_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("display");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // standard output starts with it; empty: says nothing
        QTest::addColumn<QString>("err"); // standard error holds it
        const QString test = QStringLiteral("mechanics-test");
        const QString usage = QStringLiteral("Использование: mechanics-test");
        const QString version = QStringLiteral("mechanics-test ") + buildVersion() + u'\n';
        QTest::addRow("exam --help") << test << QStringList{"--help"} << true << 0 << usage << "";
        QTest::addRow("exam -h") << test << QStringList{"-h"} << true << 0 << usage << "";
        QTest::addRow("exam --version")
            << test << QStringList{"--version"} << true << 0 << version << "";
        QTest::addRow("exam --help without a display")
            << test << QStringList{"--help"} << false << 0 << usage << "";
        QTest::addRow("exam --version without a display")
            << test << QStringList{"--version"} << false << 0 << version << "";
        QTest::addRow("exam --version after a Qt option")
            << test << QStringList{"-platform", "offscreen", "--version"} << true << 0 << version
            << "";
        QTest::addRow("exam, unknown option") << test << QStringList{"--bogus"} << true << 1 << ""
                                              << "неизвестный параметр «--bogus»";
        QTest::addRow("exam, unknown option after --home")
            << test << QStringList{"--home", "-x"} << true << 1 << ""
            << "неизвестный параметр «-x»";
        QTest::addRow("exam, a stray word")
            << test << QStringList{"-style", "Fusion", "ivanov"} << true << 1 << ""
            << "неизвестный параметр «ivanov»";
        // Without a display the same words and status, before the toolkit would need one.
        QTest::addRow("exam, unknown option without a display")
            << test << QStringList{"--bogus"} << false << 1 << ""
            << "неизвестный параметр «--bogus»";
        QTest::addRow("exam, a stray word after Qt options without a display")
            << test << QStringList{"--style", "Fusion", "-reverse", "ivanov"} << false << 1 << ""
            << "неизвестный параметр «ivanov»";
        QTest::addRow("exam --minutes 9 without a display")
            << test << QStringList{"--home", "--minutes", "9"} << false << 1 << ""
            << "время теста «9» должно быть числом минут от 10 до 600";
        // Minutes outside 10..600, or not a number, are refused before anything is touched.
        for (const char* minutes : {"9", "601", "сорок", ""}) {
            QTest::addRow("exam --minutes %s", minutes)
                << test << QStringList{"--minutes", QString::fromUtf8(minutes)} << true << 1 << ""
                << QStringLiteral("время теста «%1» должно быть числом минут от 10 до 600")
                       .arg(QString::fromUtf8(minutes));
        }
        QTest::addRow("exam --full-screen twice without a display")
            << test << QStringList{"--full-screen", "--home", "--full-screen"} << false << 1 << ""
            << "параметр указан дважды";
        QTest::addRow("exam, unknown option after --full-screen")
            << test << QStringList{"--full-screen", "--fullscreen"} << true << 1 << ""
            << "неизвестный параметр «--fullscreen»";
        QTest::addRow("exam --minutes twice")
            << test << QStringList{"--minutes", "50", "--minutes=60"} << true << 1 << ""
            << "параметр указан дважды";
        for (const char* tool : {"mechanics-sheet", "mechanics-review"}) {
            const QString name = QString::fromLatin1(tool);
            const QString toolUsage = name == QLatin1String("mechanics-sheet")
                                          ? QStringLiteral("Использование:\n  mechanics-sheet")
                                          : QStringLiteral("Использование: mechanics-review");
            QTest::addRow("%s --help", tool)
                << name << QStringList{"--help"} << true << 0 << toolUsage << "";
            QTest::addRow("%s -h", tool)
                << name << QStringList{"-h"} << true << 0 << toolUsage << "";
            QTest::addRow("%s --version", tool) << name << QStringList{"--version"} << true << 0
                                                << name + u' ' + buildVersion() + u'\n' << "";
            QTest::addRow("%s, unknown option", tool)
                << name << QStringList{"--bogus", "."} << true << 1 << ""
                << "bogus";
        }
    }
    void answersAndTouchesNothing()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(bool, display);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir dir;
        fillRunFolder(dir.path());
        const QMap<QString, QString> before = snapshot(dir.path());

        QProcess process;
        process.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                   display ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
        process.setProcessEnvironment(env);
        process.start(programPath(program), arguments);
        QVERIFY(process.waitForFinished(30000));
        const QString stdOut = QString::fromLocal8Bit(process.readAllStandardOutput());
        const QString stdErr = QString::fromLocal8Bit(process.readAllStandardError());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() == status, qPrintable(stdErr));
        QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.startsWith(out), qPrintable(stdOut));
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
        if (status == 0)
            QCOMPARE(stdErr, QString());
        QCOMPARE(snapshot(dir.path()), before);
    }

    // Qt's own options, with one dash or two, are Qt's: the exam starts with them (it is
    // stopped once it has renamed the earlier logs).
    void qtOptionsStillTaken()
    {
        QTemporaryDir dir;
        fillRunFolder(dir.path());
        QProcess exam;
        exam.setWorkingDirectory(dir.path());
        exam.start(QStringLiteral(MECHANICS_TEST),
                   {"-platform", "offscreen", "-style", "Fusion", "--reverse", "-qwindowtitle", "x",
                    "-stylesheet", dir.filePath("none.qss")});
        QVERIFY(exam.waitForStarted());
        // Started: the earlier logs move up a number once the main window is made.
        QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(dir.filePath("log.2.txt")),
                                  exam.readAllStandardError().constData(), 60000);
        QCOMPARE(exam.state(), QProcess::Running);
        exam.kill();
        exam.waitForFinished();
        QFile earlier(dir.filePath("log.1.txt"));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("****** 1 10:00:00\r\n1 10:01:00 1 12\r\n"));
    }

    // SIGTERM and SIGHUP (logout, shutdown) end a run as a kill does, but through the
    // program: it lets its lock go, its log keeps its lines and gets no closing lines, and it
    // ends by the signal.
    void endedBySignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void endedBySignal()
    {
        QFETCH(int, signal);
        QTemporaryDir dir;
        QProcess exam;
        exam.setWorkingDirectory(dir.path());
        exam.start(QStringLiteral(MECHANICS_TEST), {"-platform", "offscreen"});
        QVERIFY(exam.waitForStarted());
        const QString log = dir.filePath("log.txt");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(log).size() > 0, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(".mechanics-test.lock")), 10000);
        QTest::qWait(300); // into the event loop
        QCOMPARE(::kill(pid_t(exam.processId()), signal), 0);
        QVERIFY(exam.waitForFinished(10000));
        QCOMPARE(exam.exitStatus(), QProcess::CrashExit);
        QVERIFY(!QFile::exists(dir.filePath(".mechanics-test.lock")));
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("****** "));
        QCOMPARE(bytes.count("\r\n"), 2);
    }

    // The menu's folder: made when missing, for its owner alone; entered as it is when it is
    // there (a link to a folder counts as the folder); a file in its place is told in a box and
    // nothing is made.
    void homeFolder_data()
    {
        QTest::addColumn<QString>("inTheWay"); // "", "folder", "link to folder", "file"
        QTest::addColumn<bool>("entered");
        QTest::addColumn<int>("mode"); // of the folder entered
        QTest::addRow("missing: made") << "" << true << 0700;
        QTest::addRow("there") << "folder" << true << 0755;
        QTest::addRow("a link to a folder") << "link to folder" << true << 0755;
        QTest::addRow("a file in its place") << "file" << false << 0;
    }
    void homeFolder()
    {
        QFETCH(QString, inTheWay);
        QFETCH(bool, entered);
        const QString oldDir = QDir::currentPath();
        QTemporaryDir home;
        const QString path = home.filePath("mechanics-test");
        QFETCH(int, mode);
        const mode_t mask = ::umask(022);
        if (inTheWay == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        if (inTheWay == QLatin1String("link to folder")) {
            QVERIFY(QDir().mkdir(home.filePath("elsewhere")));
            QVERIFY(QFile::link(home.filePath("elsewhere"), path));
        }
        if (inTheWay == QLatin1String("file"))
            writeFile(path, "notes");
        FakeServices services;
        QCOMPARE(enterExamFolder(path), entered);
        const QString now = QDir::currentPath();
        QDir::setCurrent(oldDir);
        ::umask(mask);
        if (entered) {
            struct stat st;
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
            QCOMPARE(int(st.st_mode & 07777), mode);
            QCOMPARE(QFileInfo(now).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
            QCOMPARE(services.errors, QStringList());
            return;
        }
        QCOMPARE(now, oldDir);
        QCOMPARE(services.errors.size(), 1);
        QVERIFY2(
            services.errors[0].startsWith("Тест не начат: на месте папки для теста лежит файл"),
            qPrintable(services.errors[0]));
        QVERIFY(services.errors[0].contains(path));
        QCOMPARE(QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{"mechanics-test"});
    }
};

QTEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
