// Start-up and memory benchmark: starts the exam program's start-up path and the bare Qt
// program alternately, each quitting when its event loop first goes idle, and compares the
// median wall time from start to exit and the peak resident memory.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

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

template <typename T> T median(std::vector<T> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString dir = QCoreApplication::applicationDirPath();
    const QString exam = dir + QStringLiteral("/start_exam");
    const QString bare = dir + QStringLiteral("/start_bare");
    // The exam writes log.txt into its working folder.
    QTemporaryDir work;

    std::vector<double> examMs, bareMs;
    std::vector<long> examKiB, bareKiB;
    Sample s;
    for (int i = 0; i < runs + 2; ++i) {
        if (!runOnce(exam, work.path(), s)) {
            std::fprintf(stderr, "start_exam failed\n");
            return 1;
        }
        if (i >= 2) { // the first runs warm the file cache
            examMs.push_back(s.millis);
            examKiB.push_back(s.peakKiB);
        }
        if (!runOnce(bare, work.path(), s)) {
            std::fprintf(stderr, "start_bare failed\n");
            return 1;
        }
        if (i >= 2) {
            bareMs.push_back(s.millis);
            bareKiB.push_back(s.peakKiB);
        }
    }
    const double startRatio = median(examMs) / median(bareMs);
    const double memRatio = double(median(examKiB)) / double(median(bareKiB));
    std::printf("%-28s %10s %10s %8s %8s\n", "", "exam", "bare", "ratio", "target");
    std::printf("%-28s %10.1f %10.1f %8.2f %8s\n", "start-up to idle, ms", median(examMs),
                median(bareMs), startRatio, "1.30");
    std::printf("%-28s %10ld %10ld %8.2f %8s\n", "peak resident memory, KiB", median(examKiB),
                median(bareKiB), memRatio, "1.50");
    std::printf("targets: %s\n", startRatio <= 1.3 && memRatio <= 1.5 ? "met" : "MISSED");
    return 0;
}
