// SPDX-License-Identifier: GPL-3.0-or-later
// A whole run left open long past its time: 100 000 ticks after the limit, each sounding the
// alert and running the review again. Memory must not grow with the ticks.
#include "app/program.h"
#include "fakeservices.h"
#include "problems/variant.h"
#include "state/runrecord.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MECH_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MECH_ASAN 1
#endif

#ifdef MECH_ASAN
#include <sanitizer/lsan_interface.h>
// The sanitizer runtime's count of live heap bytes (not in every compiler's headers).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace mech;

namespace {

// Bytes the heap holds for the program right now.
size_t heapInUse()
{
#ifdef MECH_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

} // namespace

class TestLongRun : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void reviewEveryTickDoesNotGrow()
    {
        QTemporaryDir dir;
        const QString oldDir = QDir::currentPath();
        QDir::setCurrent(dir.path());
        FakeServices services;
        {
            SeededRandom random(12345);
            ExamProgram program(random);
            MainWindow& form = program.mainWindow();
            QLabel* lab1 = form.findChild<QLabel*>(QStringLiteral("attemptsLabel1"));
            QVERIFY(lab1);
            // Windows are made when first opened: open every one, so that every review and every
            // tick goes through each of them.
            for (int p = 1; p <= problemCount(); ++p)
                form.showProblemWindow(p);

            for (int tick = 1; tick <= 2401; ++tick)
                form.tick();
            QCOMPARE(services.alerts, 1);
            QCOMPARE(lab1->text(), QStringLiteral("0/0"));
            // A few more ticks settle the caches that the first reviews fill.
            for (int tick = 0; tick < 100; ++tick)
                form.tick();
            const size_t afterFirstReview = heapInUse();

            for (int tick = 0; tick < 100000; ++tick)
                form.tick();
            const size_t afterRun = heapInUse();
            QCOMPARE(services.alerts, 1 + 100 + 100000);
            QCOMPARE(lab1->text(), QStringLiteral("0/0"));
            QCOMPARE(form.windowTitle(), QStringLiteral("Время тестирования закончилось. "));
            // Allocator bookkeeping may move by a few bytes; a leak per tick would be at
            // least 100 000 bytes.
            QVERIFY2(afterRun <= afterFirstReview + 4096,
                     qPrintable(QStringLiteral("heap grew from %1 to %2 bytes")
                                    .arg(afterFirstReview)
                                    .arg(afterRun)));
        }
#ifdef MECH_ASAN
        // Everything the run allocated is gone with its windows; the toolkit's own caches are
        // kept by the suppressions.
        QCOMPARE(__lsan_do_recoverable_leak_check(), 0);
#endif
        QDir::setCurrent(oldDir);
    }
};

QTEST_MAIN(TestLongRun)
#include "test_longrun.moc"
