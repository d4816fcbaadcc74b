// SPDX-License-Identifier: GPL-3.0-or-later
// The class PDF rendered in parts at once and joined: the same pages, in the same order, with
// the same text and the same look as rendered on one thread, and the document's title kept.
#include "problems/variant.h"
#include "review/report.h"
#include "state/runrecord.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace mech;
using namespace mech::review;

namespace {

// A class whose every run has a variant of its own drawn, so each run page carries five
// figures and statements, and a student's name that no other page holds.
QList<RunReview> drawnClass(int count)
{
    QList<RunReview> runs;
    for (int i = 0; i < count; ++i) {
        RunRecord record;
        SeededRandom random(quint32(36000000 + 1000 * i));
        drawVariant(record, random);
        RunReview run;
        run.name = QStringLiteral("run%1").arg(i, 2, 10, QLatin1Char('0'));
        run.folder = QStringLiteral("/class/") + run.name;
        run.shownFolder = run.folder;
        run.group = QStringLiteral("/class");
        run.read = true;
        run.log.variant = record.variantNumber;
        run.log.start = QStringLiteral("10:00:00");
        run.log.end = QStringLiteral("10:40:00");
        run.log.closed = true;
        run.total = i;
        run.record = RunInfo{};
        run.record->fullName = QStringLiteral("Студент Номер%1").arg(i);
        for (int k = 1; k <= kSlotCount; ++k) {
            SlotReview& s = run.slots[k];
            s.slot = k;
            s.problem = record.slotProblem[k];
            s.drawnRow = record.variantParams[size_t(s.problem)];
            s.attempts = 1;
            s.points = k % 2;
        }
        runs << run;
    }
    return runs;
}

QByteArray pdfOf(const QList<RunReview>& runs, int parts)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!writePdfReport(runs, buffer, {}, parts))
        return {};
    return buffer.data();
}

// The PDF as a file in the folder, for the poppler tools.
QString savedPdf(const QTemporaryDir& dir, const QByteArray& pdf)
{
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    return path;
}

// What a poppler tool prints; "PDF" in the arguments stands for the document.
QByteArray poppler(const QString& tool, QStringList arguments, const QByteArray& pdf)
{
    QTemporaryDir dir;
    const QString path = savedPdf(dir, pdf);
    QProcess process;
    arguments.replaceInStrings(QStringLiteral("PDF"), path);
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// The pages as images at a low resolution, in order.
QList<QImage> pageImages(const QByteArray& pdf)
{
    QTemporaryDir dir;
    const QString path = savedPdf(dir, pdf);
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), path,
                   dir.filePath(QStringLiteral("page"))});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QList<QImage> pages;
    for (const QString& name :
         QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name))
        pages << QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32);
    return pages;
}

// The pixels whose colours differ by more than a rounding step.
int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (std::abs(qRed(pa[x]) - qRed(pb[x])) > 8 ||
                std::abs(qGreen(pa[x]) - qGreen(pb[x])) > 8 ||
                std::abs(qBlue(pa[x]) - qBlue(pb[x])) > 8)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestPdfReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        for (const char* tool : {"pdftotext", "pdftoppm", "pdfinfo"}) {
            if (QStandardPaths::findExecutable(QString::fromUtf8(tool)).isEmpty())
                QSKIP("pdftotext, pdftoppm and pdfinfo (poppler-utils) are needed");
        }
    }

    // Parts of several runs, of one run each (the class pages alone in the first with one
    // run), and more parts than runs.
    void partsJoinAsOne_data()
    {
        QTest::addColumn<int>("parts");
        QTest::newRow("two") << 2;
        QTest::newRow("three") << 3;
        QTest::newRow("a run each") << 7;
        QTest::newRow("more than runs") << 12;
    }
    void partsJoinAsOne()
    {
        QFETCH(int, parts);
        const int count = 7;
        const QList<RunReview> runs = drawnClass(count);
        const QByteArray one = pdfOf(runs, 1);
        QVERIFY(one.startsWith("%PDF"));
        const QByteArray joined = pdfOf(runs, parts);
        QVERIFY(joined.startsWith("%PDF"));

        const QStringList oneText =
            QString::fromUtf8(poppler(QStringLiteral("pdftotext"),
                                      {QStringLiteral("PDF"), QStringLiteral("-")}, one))
                .split(u'\f', Qt::SkipEmptyParts);
        const QStringList joinedText =
            QString::fromUtf8(poppler(QStringLiteral("pdftotext"),
                                      {QStringLiteral("PDF"), QStringLiteral("-")}, joined))
                .split(u'\f', Qt::SkipEmptyParts);
        // Each run's page in the run's order names its own student, after the class pages.
        QVERIFY(oneText.size() > count);
        const qsizetype classPages = oneText.size() - count;
        for (int i = 0; i < count; ++i) {
            QVERIFY2(oneText[classPages + i].contains(QStringLiteral("Номер%1").arg(i)),
                     qPrintable(oneText[classPages + i]));
        }
        QCOMPARE(joinedText, oneText);

        const QByteArray info = poppler(QStringLiteral("pdfinfo"), {QStringLiteral("PDF")}, joined);
        QVERIFY2(info.contains("Title:           Тест по механике: итоги\n"), info.constData());
        QVERIFY(info.contains("Creator:         mechanics-review\n"));
        QVERIFY(info.contains("Page size:       595 x 842 pts (A4)"));

        // Fonts and figures off the first thread look as on it: every page alike, to a few
        // pixels of rounding.
        const QList<QImage> onePages = pageImages(one);
        const QList<QImage> joinedPages = pageImages(joined);
        QCOMPARE(onePages.size(), oneText.size());
        QCOMPARE(joinedPages.size(), onePages.size());
        for (qsizetype p = 0; p < onePages.size(); ++p)
            QVERIFY2(differingPixels(onePages[p], joinedPages[p]) <= 20,
                     qPrintable(QStringLiteral("page %1").arg(p + 1)));
    }
};

QTEST_MAIN(TestPdfReport)
#include "test_pdfreport.moc"
