// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and memory benchmark: starts the exam program's start-up path (start_exam), a
// window with the main window's texts alone (start_text) and the bare Qt window (start_bare)
// in turns (exam, text, bare, exam, ...), each quitting when its event loop first goes idle,
// and compares the wall time from start to exit and the peak resident memory with the bare
// window's run by run: the medians of those ratios, with their quartiles.
//
// All three run on one processor core, the one this benchmark is given: on a machine of
// several cores, a start that lands on a busier or slower core than its partner's would
// otherwise move the ratio by more than the difference measured.
#include "spread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sched.h>
#include <vector>

using mech::bench::Spread;
using mech::bench::spreadOf;

namespace {

struct Sample
{
    double millis = 0;
    long peakKiB = 0;
};

bool runOnce(const QString& program, const QString& workDir, Sample& sample)
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return false;
    sample.millis = timer.nsecsElapsed() / 1e6;
    sample.peakKiB = QString::fromLatin1(process.readAllStandardOutput()).trimmed().toLong();
    return true;
}

// Keeps this process, and so the programs it starts, on the core it runs on now.
int pinToOneCore()
{
    const int cpu = sched_getcpu();
    if (cpu < 0)
        return -1;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return sched_setaffinity(0, sizeof(set), &set) == 0 ? cpu : -1;
}

struct Series
{
    const char* name;
    QString path;
    std::vector<double> millis, kib, timeRatios, memRatios;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int cpu = pinToOneCore();
    const QString dir = QCoreApplication::applicationDirPath();
    std::array<Series, 3> series{{{"exam", dir + QStringLiteral("/start_exam"), {}, {}, {}, {}},
                                  {"text", dir + QStringLiteral("/start_text"), {}, {}, {}, {}},
                                  {"bare", dir + QStringLiteral("/start_bare"), {}, {}, {}, {}}}};
    // The exam writes log.txt into its working folder.
    QTemporaryDir work;

    std::array<Sample, 3> samples;
    for (int i = 0; i < runs + 2; ++i) {
        for (size_t s = 0; s < series.size(); ++s) {
            if (!runOnce(series[s].path, work.path(), samples[s])) {
                std::fprintf(stderr, "%s failed\n", qPrintable(series[s].path));
                return 1;
            }
        }
        if (i < 2) // the first turns warm the file cache
            continue;
        const Sample& bare = samples[2];
        for (size_t s = 0; s < series.size(); ++s) {
            series[s].millis.push_back(samples[s].millis);
            series[s].kib.push_back(double(samples[s].peakKiB));
            series[s].timeRatios.push_back(samples[s].millis / bare.millis);
            series[s].memRatios.push_back(double(samples[s].peakKiB) / double(bare.peakKiB));
        }
    }

    std::printf("%d turns on %s; ratios to the bare window, median (q1-q3)\n", runs,
                cpu >= 0 ? qPrintable(QStringLiteral("core %1").arg(cpu)) : "any core");
    std::printf("%-6s %9s %18s %11s %18s\n", "", "ms", "time ratio", "peak KiB", "memory ratio");
    for (const Series& s : series) {
        const Spread time = spreadOf(s.timeRatios);
        const Spread mem = spreadOf(s.memRatios);
        std::printf("%-6s %9.1f %6.2f (%4.2f-%4.2f) %11.0f %6.2f (%4.2f-%4.2f)\n", s.name,
                    spreadOf(s.millis).median, time.median, time.low, time.high,
                    spreadOf(s.kib).median, mem.median, mem.low, mem.high);
    }
    const double examTime = spreadOf(series[0].timeRatios).median;
    const double examMem = spreadOf(series[0].memRatios).median;
    std::printf("targets for the exam, time 1.15 and memory 1.30: %s, %s\n",
                examTime <= 1.15 ? "met" : "MISSED", examMem <= 1.30 ? "met" : "MISSED");
    return 0;
}
