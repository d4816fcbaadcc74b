// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/regularfile.h"
#include "text/cp1251.h"
#include "text/textfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace mech;

class TestTextFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writesCp1251WithCrLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.txt");
        QVERIFY(writeTextFile(path, {QStringLiteral("Ответ принят"), "\rI= 5", ""}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
                 QByteArray("\xCE\xF2\xE2\xE5\xF2 \xEF\xF0\xE8\xED\xFF\xF2\r\n\rI= 5\r\n\r\n"));
    }
    // The table the program carries is the code page as Qt's codec gives it today, byte for
    // byte, and writing every character of it gives its byte back.
    void codePageTableIsQtsCodec()
    {
        QStringDecoder decoder("windows-1251");
        QVERIFY(decoder.isValid());
        QString all;
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString text = decoder.decode(QByteArrayView(&byte, 1));
            const char16_t expected = text.size() == 1 ? text[0].unicode() : char16_t(0xFFFD);
            QCOMPARE(int(cp1251Chars()[size_t(b)]), int(expected));
            if (expected != 0xFFFD)
                all += QChar(expected);
        }
        QString unwritable;
        const QByteArray bytes = TextFileWriter::encode(all, &unwritable);
        QVERIFY(unwritable.isEmpty());
        QCOMPARE(bytes.size(), all.size());
        for (qsizetype i = 0; i < bytes.size(); ++i)
            QCOMPARE(int(cp1251Chars()[uchar(bytes[i])]), int(all[i].unicode()));
    }

    void createReplacesEarlierContent()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.txt");
        QVERIFY(writeTextFile(path, {"a long first line"}));
        QVERIFY(writeTextFile(path, {"b"}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("b\r\n"));
    }
    void reportsFailure()
    {
        QString error;
        QVERIFY(!writeTextFile("/nonexistent-dir/x/t.txt", {"a"}, &error));
        QVERIFY(!error.isEmpty());
        TextFileWriter writer;
        QVERIFY(!writer.writeLine("not open"));
    }
    void flushedLineIsOnDiskBeforeClose()
    {
        QTemporaryDir dir;
        TextFileWriter writer;
        QVERIFY(writer.create(dir.filePath("log.txt")));
        QVERIFY(writer.writeLine(QStringLiteral("1) 10:00:00")));
        QFile file(dir.filePath("log.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("1) 10:00:00\r\n"));
        QVERIFY(writer.close());
    }

    // Whatever lies under the name, the file layer neither writes through a link nor waits on
    // a pipe: a link is replaced by a regular file (its target keeps its bytes), a pipe or a
    // folder is refused at once with a reason in Russian.
    void onlyRegularFilesWritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("reason");
        QTest::newRow("link") << "link" << true << QString();
        QTest::newRow("dangling link") << "dangling" << true << QString();
        QTest::newRow("pipe") << "pipe" << false << "не обычный файл";
        QTest::newRow("folder") << "folder" << false << "папка";
    }
    void onlyRegularFilesWritten()
    {
        QFETCH(QString, kind);
        QFETCH(bool, written);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString target = dir.filePath("target.txt");
        const QString name = dir.filePath("text1.rtf");
        QVERIFY(writeTextFile(target, {"target"}));
        if (kind == "link")
            QVERIFY(QFile::link(target, name));
        else if (kind == "dangling")
            QVERIFY(QFile::link(dir.filePath("missing.txt"), name));
        else if (kind == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
        else
            QVERIFY(QDir(dir.path()).mkdir("text1.rtf"));

        QElapsedTimer clock;
        clock.start();
        QString error;
        QCOMPARE(writeTextFile(name, {"new"}, &error), written);
        TextFileWriter log;
        QCOMPARE(log.create(name), written);
        QCOMPARE(log.writeLine("line"), written);
        log.close();
        QByteArray bytes;
        QCOMPARE(readRegularFile(name, &bytes, &error), written);
        QVERIFY(clock.elapsed() < 5000); // nothing waited for a reader
        QVERIFY2(error.contains(reason), qPrintable(error));

        QCOMPARE(entryKind(name), written          ? EntryKind::Regular
                                  : kind == "pipe" ? EntryKind::Other
                                                   : EntryKind::Folder);
        if (written)
            QCOMPARE(bytes, QByteArray("line\r\n"));
        QVERIFY(!QFile::exists(dir.filePath("missing.txt")));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("target\r\n"));
    }

    // A line the file takes only in part (here a file-size limit, which cuts a write as a full
    // disk does) is taken back: the file ends in a whole line, and the kept lines follow in
    // order once the file grows again.
    void lineCutByTheDiskTakenBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("log.txt");
        TextFileWriter log;
        QVERIFY(log.create(path));
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        small.rlim_cur = 50;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        QByteArray expected;
        int written = 0;
        for (int i = 1; i <= 5; ++i) {
            const QString line = QString("%1) 10:00:00 answer %1").arg(i);
            expected += line.toLatin1() + "\r\n";
            if (log.writeLine(line))
                ++written;
        }
        const bool reasonGiven = log.errorString() == fileErrorReason(EFBIG);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray cut = file.readAll();
        file.close();
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &old), 0);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(written, 2); // 2 x 22 bytes fit under 50; 6 of the third go in and are taken back
        QVERIFY(reasonGiven);
        QCOMPARE(cut, expected.left(44));
        QCOMPARE(log.pendingLines(), 3);
        QVERIFY(log.writePending());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), expected);
    }

    // The reasons a student reads: never the system's English, never "Unknown error".
    void reasonsInRussian_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full") << ENOSPC << "на диске нет свободного места";
        QTest::newRow("quota") << EDQUOT << "на диске нет свободного места";
        QTest::newRow("permission") << EACCES << "нет прав доступа";
        QTest::newRow("read-only") << EROFS << "файловая система доступна только для чтения";
        QTest::newRow("folder") << EISDIR << "на месте файла находится папка";
        QTest::newRow("not found") << ENOENT << "файл или папка не найдены";
    }
    void reasonsInRussian()
    {
        QFETCH(int, error);
        QFETCH(QString, reason);
        QCOMPARE(fileErrorReason(error), reason);
    }

    // A character the code page lacks is written "?" and named, once, instead of a silent
    // substitute byte; everything else keeps its one byte.
    void unwritableCharacterNamed()
    {
        QString unwritable;
        QCOMPARE(TextFileWriter::encode(QString::fromUtf8("10:00 오전 😀 Ж"), &unwritable),
                 QByteArray("10:00 ?? ? \xC6"));
        QCOMPARE(unwritable, QString::fromUtf8("오전😀"));

        QTemporaryDir dir;
        TextFileWriter log;
        QVERIFY(log.create(dir.filePath("log.txt")));
        QVERIFY(log.writeLine(QString::fromUtf8("Начало тестирования 10:00 오전")));
        QCOMPARE(log.takeUnwritableCharacters(), QString::fromUtf8("오전"));
        QVERIFY(log.writeLine(QString::fromUtf8("1) 10:01 오전 ё")));
        QCOMPARE(log.takeUnwritableCharacters(), QString()); // named once in a run
        QVERIFY(log.writeLine(QString::fromUtf8("2) 10:02 ∞")));
        QCOMPARE(log.takeUnwritableCharacters(), QString::fromUtf8("∞"));
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "test_textfile.moc"
