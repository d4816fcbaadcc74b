// Start-up and memory benchmark: starts the exam program's start-up path and the bare Qt
// program in turns (exam, bare, exam, bare, ...), each quitting when its event loop first goes
// idle, and compares the wall time from start to exit and the peak resident memory pair by
// pair: the medians of the pairs' ratios, with their quartiles.
#include "spread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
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

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString dir = QCoreApplication::applicationDirPath();
    const QString examPath = dir + QStringLiteral("/start_exam");
    const QString barePath = dir + QStringLiteral("/start_bare");
    // The exam writes log.txt into its working folder.
    QTemporaryDir work;

    std::vector<double> examMs, bareMs, examKiB, bareKiB, timeRatios, memRatios;
    Sample exam, bare;
    for (int i = 0; i < runs + 2; ++i) {
        if (!runOnce(examPath, work.path(), exam)) {
            std::fprintf(stderr, "start_exam failed\n");
            return 1;
        }
        if (!runOnce(barePath, work.path(), bare)) {
            std::fprintf(stderr, "start_bare failed\n");
            return 1;
        }
        if (i < 2) // the first pairs warm the file cache
            continue;
        examMs.push_back(exam.millis);
        bareMs.push_back(bare.millis);
        examKiB.push_back(double(exam.peakKiB));
        bareKiB.push_back(double(bare.peakKiB));
        timeRatios.push_back(exam.millis / bare.millis);
        memRatios.push_back(double(exam.peakKiB) / double(bare.peakKiB));
    }
    const Spread time = spreadOf(timeRatios);
    const Spread mem = spreadOf(memRatios);
    std::printf("%-28s %10s %10s %8s %13s %8s\n", "", "exam", "bare", "ratio", "ratio q1-q3",
                "target");
    std::printf("%-28s %10.1f %10.1f %8.2f %6.2f-%-6.2f %8s\n", "start-up to idle, ms",
                spreadOf(examMs).median, spreadOf(bareMs).median, time.median, time.low, time.high,
                "1.15");
    std::printf("%-28s %10.0f %10.0f %8.2f %6.2f-%-6.2f %8s\n", "peak resident memory, KiB",
                spreadOf(examKiB).median, spreadOf(bareKiB).median, mem.median, mem.low, mem.high,
                "1.30");
    std::printf("targets: %s (%d pairs)\n",
                time.median <= 1.15 && mem.median <= 1.3 ? "met" : "MISSED", runs);
    return 0;
}
