// SPDX-License-Identifier: GPL-3.0-or-later
// Reviewing a class: makes N run folders with the exam itself (the main window and the problem
// windows over seeded variants, answers typed and accepted, most runs closed, some not), then
// times reading them all and writing the CSV, the XLSX and the PDF as mechanics-review does,
// then the PDF again on one thread.
//   bench_review DIR [N]     (N defaults to 1000; folders already in DIR are reused)
#include "examrun.h"

#include "review/report.h"
#include "review/review.h"
#include "review/xlsx.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cstdio>

using namespace mech;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The offscreen platform's notes on raising windows say nothing here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_review DIR [N]\n");
        return 1;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const int count = argc > 2 ? std::atoi(argv[2]) : 1000;

    QElapsedTimer timer;
    timer.start();
    int made = 0;
    for (int i = 0; i < count; ++i) {
        const QString folder = QStringLiteral("%1/run%2").arg(root).arg(i, 4, 10, QLatin1Char('0'));
        if (QFile::exists(folder + QStringLiteral("/log.txt")))
            continue;
        examrun::Script script;
        // Seeded as the exam seeds itself, with the milliseconds since midnight of its start:
        // each run starts a second after the one before (10:00:00, 10:00:01, ...), so the
        // review draws every run's variant again from seeds of its own.
        const int second = 36000 + i;
        script.time = QStringLiteral("%1:%2:%3")
                          .arg(second / 3600)
                          .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
                          .arg(second % 60, 2, 10, QLatin1Char('0'));
        script.seed = quint32(second * 1000 + (i * 37) % 1000);
        script.close = i % 5 != 0;
        for (int k = 1; k <= kSlotCount; ++k) {
            switch ((i + k) % 4) {
            case 0:
                script.answers[k] = {QStringLiteral("R")};
                break;
            case 1:
                script.answers[k] = {QStringLiteral("W"), QStringLiteral("R")};
                break;
            case 2:
                script.opened[k] = (i % 3) == 0;
                break;
            default:
                script.answers[k] = {QStringLiteral("W")};
            }
        }
        const examrun::Outcome outcome = examrun::runExam(folder, script);
        ++made;
        // A small class prints what the exam itself held, to set beside the review's CSV.
        if (count <= 100) {
            std::printf("%s", qPrintable(folder));
            for (int k = 1; k <= kSlotCount; ++k)
                std::printf(" %d/%d", outcome.attempts[k], outcome.points[k]);
            std::printf(" total %d\n", outcome.total);
        }
    }
    std::printf("made %d run folders in %.1f s\n", made, timer.elapsed() / 1000.0);

    timer.restart();
    QList<review::RunReview> runs;
    for (const review::RunFolder& folder : review::runFolders(root))
        runs.append(review::reviewFolder(folder));
    review::flagCopies(runs);
    const qint64 read = timer.elapsed();
    const QByteArray csv = review::csvReport(runs);
    QBuffer xlsx;
    xlsx.open(QIODevice::WriteOnly);
    review::writeXlsxReport(runs, xlsx);
    const qint64 tables = timer.elapsed();
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    review::writePdfReport(runs, pdf);
    const qint64 parallel = timer.elapsed() - tables;
    std::printf("reviewed %lld runs in %.2f s; CSV (%lld bytes) and XLSX (%lld bytes) by %.2f s; "
                "PDF (%lld bytes) in %.2f s more\n",
                qlonglong(runs.size()), read / 1000.0, qlonglong(csv.size()),
                qlonglong(xlsx.size()), tables / 1000.0, qlonglong(pdf.size()), parallel / 1000.0);
    // The same pages on one thread, for the gain of the cores.
    timer.restart();
    QBuffer onePdf;
    onePdf.open(QIODevice::WriteOnly);
    review::writePdfReport(runs, onePdf, {}, 1);
    std::printf("PDF on one thread (%lld bytes) in %.2f s; on %d cores %.2f times as fast\n",
                qlonglong(onePdf.size()), timer.elapsed() / 1000.0, QThread::idealThreadCount(),
                double(timer.elapsed()) / double(std::max<qint64>(parallel, 1)));
    return 0;
}
