// SPDX-License-Identifier: GPL-3.0-or-later
// WholeFile against a disk that fills up: the file of that name is replaced whole or left as it
// was, and a failure is told.
#include "platform/wholefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace mech;

namespace {

// While it lives, no file of this process grows past the limit: the kernel takes a write up to
// it and refuses the rest, as a full disk does.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // The refused write then fails instead of ending the process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

constexpr rlim_t kDiskRoom = 4096;

} // namespace

class TestWholeFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // chunks writes of chunk bytes each onto a disk with room for kDiskRoom; giveUp: the writer
    // reports that it could not give all its bytes after the last chunk.
    void fullDisk_data()
    {
        QTest::addColumn<int>("chunk");
        QTest::addColumn<int>("chunks");
        QTest::addColumn<bool>("giveUp");
        QTest::addColumn<bool>("whole");

        QTest::newRow("fits") << 1000 << 4 << false << true;
        // Larger than Qt's write buffer: the disk takes part of the write itself.
        QTest::newRow("one write past the room") << 100000 << 1 << false << false;
        // All in Qt's write buffer: only the flush at the commit meets the full disk.
        QTest::newRow("buffered writes past the room") << 1000 << 10 << false << false;
        // The buffer fills and is flushed onto the full disk while writing.
        QTest::newRow("many writes past the room") << 1000 << 40 << false << false;
        QTest::newRow("writer gives up") << 1000 << 2 << true << false;
    }
    void fullDisk()
    {
        QFETCH(int, chunk);
        QFETCH(int, chunks);
        QFETCH(bool, giveUp);
        QFETCH(bool, whole);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("key.csv"));
        const QByteArray before("the key of the last run\n");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            QCOMPARE(old.write(before), before.size());
        }
        const QByteArray part(chunk, 'k');

        QString reason;
        bool written = false;
        {
            const FileSizeLimit limit(kDiskRoom);
            written = writeWhole(
                path,
                [&](QIODevice& out) {
                    for (int i = 0; i < chunks; ++i) {
                        if (out.write(part) != part.size())
                            return false;
                    }
                    return !giveUp;
                },
                &reason);
        }

        QCOMPARE(written, whole);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), whole ? part.repeated(chunks) : before);
        QCOMPARE(reason.isEmpty(), whole);
        // No temporary file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("key.csv")});
    }
};

QTEST_APPLESS_MAIN(TestWholeFile)
#include "test_wholefile.moc"
