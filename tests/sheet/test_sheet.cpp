// SPDX-License-Identifier: GPL-3.0-or-later
#include "problems/registry.h"
#include "problems/variant.h"
#include "sheet/sheet.h"
#include "state/runrecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <array>

using namespace mech;
using namespace mech::sheet;

class TestSheet : public QObject
{
    Q_OBJECT
private:
    int runSheet(const QStringList& args, const QString& workDir, QString* err = nullptr)
    {
        QProcess process;
        process.setWorkingDirectory(workDir);
        process.start(QStringLiteral(MECHANICS_SHEET), args);
        if (!process.waitForFinished(120000))
            return -1;
        if (err)
            *err = QString::fromUtf8(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // A page of a PDF as a grey image, at the resolution that makes one unit of the sheet's
    // page one pixel.
    static QImage rasterisedPage(const QString& pdf, int page, double dotsPerInch)
    {
        QTemporaryDir dir;
        QProcess raster;
        raster.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QString::number(dotsPerInch, 'f', 4),
                      QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                      QString::number(page), QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                      QStringLiteral("-png"), pdf, dir.filePath(QStringLiteral("page"))});
        if (!raster.waitForFinished(60000) || raster.exitCode() != 0)
            return {};
        return QImage(dir.filePath(QStringLiteral("page.png")));
    }

    // The share of one image's ink that the other has within a pixel, the two laid over each
    // other at the offset given.
    static double inkCovered(const QImage& from, const QImage& over, QPoint offset)
    {
        const auto ink = [](const QImage& image, int x, int y) {
            return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
                   qGray(image.pixel(x, y)) < 200;
        };
        int inked = 0;
        int covered = 0;
        for (int y = 0; y < from.height(); ++y) {
            for (int x = 0; x < from.width(); ++x) {
                if (!ink(from, x, y))
                    continue;
                ++inked;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = ink(over, x + offset.x() + dx, y + offset.y() + dy);
                covered += near ? 1 : 0;
            }
        }
        return inked == 0 ? 1.0 : double(covered) / inked;
    }

private Q_SLOTS:
    // The walk over a problem's combinations gives combinationCount rows, each a valid row of
    // its own. The problems the first draw protocol draws keep their counts for good (a range
    // of theirs changed would change their runs' draws); a problem added later is walked alone.
    void combinationCounts_data()
    {
        QTest::addColumn<int>("problem");
        QTest::addColumn<quint64>("count");
        const std::array<quint64, 11> firstProtocolCounts{0,    448,     640, 12500, 300,  3360,
                                                          1600, 1572864, 240, 4050,  17280};
        int firstProtocolProblems = 0;
        for (int p = 1; p <= problemCount(); ++p) {
            const bool first = problemEntry(p).drawnSince == 1;
            firstProtocolProblems += first;
            QTest::addRow("problem %d", p)
                << p << (first ? firstProtocolCounts.at(p) : combinationCount(p));
        }
        QCOMPARE(firstProtocolProblems, int(firstProtocolCounts.size()) - 1);
    }
    void combinationCounts()
    {
        QFETCH(int, problem);
        QFETCH(quint64, count);
        QCOMPARE(combinationCount(problem), count);
        if (count > 20000)
            return;
        quint64 seen = 0;
        QSet<QString> distinct;
        forEachCombination(problem, [&](const ParamRow& row) {
            ++seen;
            QVERIFY(checkParams(problem, row).isEmpty());
            distinct.insert(baseName(problem, row));
        });
        QCOMPARE(seen, count);
        QCOMPARE(quint64(distinct.size()), count);
    }

    void paramsChecked_data()
    {
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("params");
        QTest::addColumn<bool>("valid");
        QTest::newRow("worked example") << 1 << "1,1,1,1,1,1,1,1,1" << true;
        QTest::newRow("range top") << 6 << "2,2,5,20,2,2,2,2,2" << true;
        QTest::newRow("index 0") << 1 << "0,1,1,1,1,1,1,1,1" << false;
        QTest::newRow("above range") << 1 << "8,1,1,1,1,1,1,1,1" << false;
        QTest::newRow("problem 0") << 0 << "1,1,1,1,1,1,1,1,1" << false;
        QTest::newRow("past the last problem")
            << problemCount() + 1 << "1,1,1,1,1,1,1,1,1" << false;
    }
    void paramsChecked()
    {
        QFETCH(int, problem);
        QFETCH(QString, params);
        QFETCH(bool, valid);
        const auto row = parseParams(params);
        QVERIFY(row.has_value());
        QCOMPARE(checkParams(problem, *row).isEmpty(), valid);
    }
    void paramsParsed()
    {
        QVERIFY(!parseParams("1,1,1").has_value());
        QVERIFY(!parseParams("1,1,1,1,1,1,1,1,x").has_value());
        QVERIFY(!parseParams("1,1,1,1,1,1,1,1,1,1").has_value());
        QCOMPARE((*parseParams("7, 2,1,1,1,1,1,1,2"))[2], quint8(2));
    }

    // The solution between double quotes: CR written \r, a backslash doubled, a double quote
    // doubled, anything beyond ASCII in UTF-8.
    void keyLineEscapes_data()
    {
        QTest::addColumn<qint32>("answer");
        QTest::addColumn<QString>("solution");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("carriage return")
            << 132 << QStringLiteral("\r I= -36+(168)+(0)= 132")
            << QByteArray("1,1,1,1,1,1,1,1,1,1,132,\"\\r I= -36+(168)+(0)= 132\"");
        QTest::newRow("negative, quote, backslash")
            << -2147483647 - 1 << QStringLiteral("a\"b\\c")
            << QByteArray("1,1,1,1,1,1,1,1,1,1,-2147483648,\"a\"\"b\\\\c\"");
        QTest::newRow("cyrillic") << 7 << QStringLiteral("\r\"Ответ\" 7")
                                  << QByteArray("1,1,1,1,1,1,1,1,1,1,7,\"\\r\"\"") +
                                         QStringLiteral("Ответ").toUtf8() + "\"\" 7\"";
        QTest::newRow("empty") << 0 << QString() << QByteArray("1,1,1,1,1,1,1,1,1,1,0,\"\"");
    }
    void keyLineEscapes()
    {
        QFETCH(qint32, answer);
        QFETCH(QString, solution);
        QFETCH(QByteArray, line);
        Rendering r;
        r.problem = 1;
        r.params = firstParams();
        r.answer = answer;
        r.solution = solution;
        QByteArray alone;
        appendKeyLine(alone, r.problem, r.params, r.answer, r.solution);
        QCOMPARE(alone, line);
        // Appended after what the block already holds.
        QByteArray block("x\n");
        appendKeyLine(block, r.problem, r.params, r.answer, r.solution);
        QCOMPARE(block, "x\n" + line);
    }

    // Usage errors end with code 1 and name the option and its range; an output that cannot
    // be written ends with code 2.
    void commandLineErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        const QString pastLast = QString::number(problemCount() + 1);
        QTest::newRow("past the last problem")
            << QStringList{"--problem", pastLast, "--all", "--key", "k.csv"} << 1
            << QStringLiteral("--problem: номер задачи от 1 до %1 или all, а не «%2»")
                   .arg(problemCount())
                   .arg(pastLast);
        QTest::newRow("problem 0")
            << QStringList{"--problem", "0", "--all", "--key", "k.csv"} << 1 << "--problem";
        QTest::newRow("index outside")
            << QStringList{"--problem", "1", "--params", "8,1,1,1,1,1,1,1,1", "--key", "k.csv"} << 1
            << "--params: индекс 8 столбца 1 вне 1–";
        QTest::newRow("sample not a number")
            << QStringList{"--problem", "1", "--sample", "x", "--key", "k.csv"} << 1
            << "--sample: целое число от 1 до";
        QTest::newRow("seed negative")
            << QStringList{"--problem", "1", "--sample", "2", "--seed", "-1", "--key", "k.csv"} << 1
            << "--seed: целое число от 0 до 4294967295";
        QTest::newRow("stray argument")
            << QStringList{"--problem", "1", "--all", "--key", "k.csv", "extra"} << 1
            << "лишний аргумент «extra»";
        QTest::newRow("unwritable key")
            << QStringList{"--problem", "1", "--all", "--key", "/nonexistent/dir/k.csv"} << 2
            << "/nonexistent/dir/k.csv";
        QTest::newRow("unwritable pdf")
            << QStringList{"--problem", "1", "--all", "--pdf", "/nonexistent/dir/s.pdf"} << 2
            << "/nonexistent/dir/s.pdf";
        QTest::newRow("unwritable png dir")
            << QStringList{"--problem", "1", "--all", "--png", "/proc/no-such-dir"} << 2
            << "/proc/no-such-dir";
        QTest::newRow("no output")
            << QStringList{"--problem", "1", "--all"} << 1 << "укажите, куда";
        QTest::newRow("value missing")
            << QStringList{"--problem"} << 1 << "после --problem нужно значение";
        QTest::newRow("unknown option")
            << QStringList{"--problem", "1", "--bogus"} << 1 << "неизвестный параметр «--bogus»";
        QTest::newRow("handout without variant")
            << QStringList{"--problem", "1", "--all", "--handout", "--pdf", "h.pdf"} << 1
            << "--handout печатает листы варианта";
        QTest::newRow("handout without pages")
            << QStringList{"--variant", "5", "--handout", "--key", "k.csv"} << 1
            << "--handout пишет страницы";
        QTest::newRow("variant with problem")
            << QStringList{"--variant", "5", "--problem", "2", "--key", "k.csv"} << 1
            << "не сочетается с --problem";
        QTest::newRow("variant with seed")
            << QStringList{"--variant", "5", "--seed", "2", "--key", "k.csv"} << 1
            << "не сочетается с --seed";
        QTest::newRow("key is a folder")
            << QStringList{"--variant", "5", "--key", "/tmp"} << 2 << "это папка";
        QTest::newRow("key and pdf one file")
            << QStringList{"--variant", "5", "--key", "/tmp/same", "--pdf", "/tmp/same"} << 1
            << "указывают на один файл";
        QTest::newRow("solutions without pages")
            << QStringList{"--problem", "1", "--all", "--key", "k.csv", "--solutions"} << 1
            << "--solutions добавляет страницы решений";
    }
    void commandLineErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, says);
        QTemporaryDir dir;
        QString err;
        QCOMPARE(runSheet(args, dir.path(), &err), code);
        QVERIFY2(err.contains(QLatin1String("mechanics-sheet: ")) && err.contains(says),
                 qPrintable(err));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }

    // An output folder that cannot be made is named with the folder that failed and why.
    void outputFolderRefusalSaysWhy_data()
    {
        QTest::addColumn<QString>("under"); // the file the folder would be made under
        QTest::newRow("a file of the folder's path") << "notes.txt";
        QTest::newRow("a device of the folder's path") << "/dev/null";
    }
    void outputFolderRefusalSaysWhy()
    {
        QFETCH(QString, under);
        QTemporaryDir dir;
        QString file = under;
        if (!under.startsWith(u'/')) {
            file = dir.filePath(under);
            QFile notes(file);
            QVERIFY(notes.open(QIODevice::WriteOnly));
        }
        QString err;
        QCOMPARE(
            runSheet({"--problem", "1", "--params", "1,1,1,1,1,1,1,1,1", "--png", file + "/pages"},
                     dir.path(), &err),
            2);
        QVERIFY2(err.contains("не создать папку " + file + "/pages (" + file + ": это не папка)"),
                 qPrintable(err));
    }

    // Every output is checked before any is written: a PDF that cannot be written leaves an
    // earlier key as it was.
    void unwritablePdfLeavesEarlierKey()
    {
        QTemporaryDir dir;
        const QString key = dir.filePath("key.csv");
        QFile earlier(key);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier key\n");
        earlier.close();
        QString err;
        QCOMPARE(runSheet({"--problem", "1", "--params", "1,1,1,1,1,1,1,1,1", "--key", key, "--pdf",
                           dir.filePath("missing/s.pdf")},
                          dir.path(), &err),
                 2);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier key\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"key.csv"});
    }

    // All outputs or none: a PDF the disk refuses (a device that is always full) leaves the
    // earlier key and the earlier pages as they were, and no temporary file behind.
    void failedOutputLeavesEveryEarlierFile()
    {
        QTemporaryDir dir;
        const QString key = dir.filePath("key.csv");
        const QString pages = dir.filePath("png");
        const QString statements = dir.filePath("rtf");
        QVERIFY(QDir().mkpath(pages) && QDir().mkpath(statements));
        // Earlier files under the names the variant's first slot writes.
        RunRecord variant;
        SeededRandom random(5);
        drawVariant(variant, random);
        const int first = variant.slotProblem[1];
        const QString name = baseName(first, variant.variantParams[first]);
        const QString page = pages + "/" + name + ".png";
        const QString statement = statements + "/" + name + ".rtf";
        for (const QString& path : {key, page, statement}) {
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier\n");
        }
        QString err;
        QCOMPARE(runSheet({"--variant", "5", "--key", key, "--png", pages, "--statements",
                           statements, "--pdf", "/dev/full"},
                          dir.path(), &err),
                 2);
        QVERIFY2(err.contains("/dev/full"), qPrintable(err));
        for (const QString& path : {key, page, statement}) {
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::ReadOnly));
            QCOMPARE(earlier.readAll(), QByteArray("earlier\n"));
        }
        QCOMPARE(QDir(pages).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(page).fileName()});
        QCOMPARE(QDir(statements).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(statement).fileName()});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"key.csv"});

        // The same outputs on a disk that takes them: every one is written.
        QCOMPARE(runSheet({"--variant", "5", "--key", key, "--png", pages, "--statements",
                           statements, "--pdf", dir.filePath("v.pdf")},
                          dir.path(), &err),
                 0);
        QCOMPARE(QDir(pages).entryList(QDir::Files).size(), 5);
        QFile written(key);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll().count('\n'), 5);
    }

    // The PDF's figures are vectors and text, painted by the figure code itself: no raster
    // image in the file.
    void pdfFiguresAreVectors()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
            QSKIP("pdfimages (poppler-utils) is needed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("v.pdf");
        QCOMPARE(runSheet({"--variant", "12345", "--pdf", pdf}, dir.path()), 0);
        QProcess images;
        images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        QVERIFY(images.waitForFinished());
        QCOMPARE(images.exitCode(), 0);
        QCOMPARE(images.readAllStandardOutput().trimmed().count('\n'), 1); // the header alone
    }

    // The PDF's figure is the PNG's figure: the page rasterised at the PNG's scale holds the
    // same lines and labels at the same places (a pixel of slack for the rasteriser's
    // rounding). Labels drawn bigger than on screen, or boxes that blank out lines, leave
    // ink on one side that the other lacks.
    void pdfFigureAsPng_data()
    {
        QTest::addColumn<int>("problem");
        QTest::addColumn<QStringList>("rows");
        const QStringList sampled{"--sample", "1", "--seed", "4"};
        for (int p = 1; p <= problemCount(); ++p) {
            QTest::addRow("problem %d", p)
                << p << (p == 7 ? QStringList{"--params", "5,1,8,1,1,1,1,2,1"} : sampled);
        }
    }
    void pdfFigureAsPng()
    {
        QFETCH(int, problem);
        QFETCH(QStringList, rows);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QFAIL("pdftoppm (poppler-utils) is needed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("p.pdf");
        const QString png = dir.filePath("png");
        QCOMPARE(runSheet(QStringList{"--problem", QString::number(problem)} + rows +
                              QStringList{"--png", png, "--pdf", pdf},
                          dir.path()),
                 0);
        const QStringList pages = QDir(png).entryList({"*.png"}, QDir::Files);
        QCOMPARE(pages.size(), 1);
        const QImage page(QDir(png).filePath(pages.first()));
        // The figure's part of the page, from its top left corner (10, 40) inside its frame.
        const QSize visible = figureView(problem).visible();
        const QRect figure(QPoint(11, 41), visible - QSize(2, 2));
        const QImage fromPng = page.copy(figure);

        // The sheet's PDF: A4 landscape, 8 mm margins, the page's 1000 units across its width.
        const double unitInches = (297.0 - 16.0) / 25.4 / kPageSize.width();
        const double margin = 8.0 / 25.4 / unitInches;
        const QImage raster = rasterisedPage(pdf, 1, 1.0 / unitInches);
        QVERIFY(!raster.isNull());
        const QPoint expected(qRound(margin + figure.left()), qRound(margin + figure.top()));
        const QImage fromPdf = raster.copy(QRect(expected - QPoint(4, 4), visible + QSize(8, 8)));
        // The rasteriser places the page to a fraction of a pixel: the best of the offsets
        // around the expected one, judged by the worse of the two directions.
        double pngInPdf = 0;
        double pdfInPng = 0;
        for (int dy = 0; dy <= 8; ++dy) {
            for (int dx = 0; dx <= 8; ++dx) {
                const double a = inkCovered(fromPng, fromPdf, QPoint(dx, dy));
                const double b = inkCovered(fromPdf.copy(QRect(QPoint(dx, dy), fromPng.size())),
                                            fromPng, QPoint(0, 0));
                if (std::min(a, b) > std::min(pngInPdf, pdfInPng)) {
                    pngInPdf = a;
                    pdfInPng = b;
                }
            }
        }
        qDebug("problem %d: PNG ink in the PDF %.3f, PDF ink in the PNG %.3f", problem, pngInPdf,
               pdfInPng);
        QVERIFY2(pngInPdf > 0.98 && pdfInPng > 0.98,
                 qPrintable(QStringLiteral("PNG ink found in the PDF %1, PDF ink in the PNG %2")
                                .arg(pngInPdf)
                                .arg(pdfInPng)));
    }

    // A variant's handout: a page per problem with the figure and statement and nothing a
    // student could copy the answer from; with --solutions the answers follow, each after
    // every statement page.
    void handoutHoldsNoAnswer()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QFAIL("pdftotext (poppler-utils) is needed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("handout.pdf");
        QCOMPARE(runSheet({"--variant", "12345", "--handout", "--solutions", "--pdf", pdf, "--key",
                           dir.filePath("key.csv")},
                          dir.path()),
                 0);
        QFile key(dir.filePath("key.csv"));
        QVERIFY(key.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = key.readAll().trimmed().split('\n');
        QCOMPARE(lines.size(), kSlotCount);
        const auto pageText = [&](int page) {
            QProcess text;
            text.start(QStringLiteral("pdftotext"),
                       {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
            text.waitForFinished();
            return QString::fromUtf8(text.readAllStandardOutput());
        };
        QCOMPARE(pageText(2 * kSlotCount + 1), QString()); // no page beyond the solutions
        for (int k = 1; k <= kSlotCount; ++k) {
            const QStringList fields = QString::fromUtf8(lines[k - 1]).split(u',');
            const QString answer = fields[10];
            const QString params = fields.mid(1, 9).join(u' ');
            const QString statementPage = pageText(k);
            QVERIFY2(
                statementPage.contains(QStringLiteral("задача %1 из %2").arg(k).arg(kSlotCount)),
                qPrintable(statementPage));
            QVERIFY2(statementPage.contains(QStringLiteral("Фамилия")), qPrintable(statementPage));
            QVERIFY2(!statementPage.contains(QStringLiteral("Решение")) &&
                         !statementPage.contains(QStringLiteral("параметры")) &&
                         !statementPage.contains(params) &&
                         !statementPage.contains(QStringLiteral("Ответ: %1").arg(answer)),
                     qPrintable(statementPage));
            const QString solutionPage = pageText(kSlotCount + k);
            QVERIFY2(solutionPage.contains(QStringLiteral("задача %1").arg(k)) &&
                         solutionPage.contains(QStringLiteral("ответ %1").arg(answer)),
                     qPrintable(solutionPage));
        }
    }

    // The key alone takes the fast path (no figure, no statement): its answers and solutions
    // must be those of a full rendering of the same row, for every problem.
    void keyAloneMatchesRendering()
    {
        QTemporaryDir dir;
        const QString key = dir.filePath("key.csv");
        QCOMPARE(runSheet({"--problem", "all", "--sample", "4", "--seed", "7", "--key", key},
                          dir.path()),
                 0);
        QFile file(key);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
        QCOMPARE(lines.size(), 4 * problemCount());
        for (const QByteArray& line : lines) {
            const QStringList fields = QString::fromUtf8(line).split(QLatin1Char(','));
            const int problem = fields[0].toInt();
            const auto row = parseParams(fields.mid(1, 9).join(QLatin1Char(',')));
            QVERIFY(row.has_value());
            const Rendering r = render(problem, *row, false);
            QByteArray expected;
            appendKeyLine(expected, r.problem, r.params, r.answer, r.solution);
            QCOMPARE(line, expected);
        }
    }

    // Writes the key and the statement files where asked and nothing into the working folder.
    void writesOnlyWhereAsked()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("out");
        QDir().mkpath(out);
        const QString work = dir.filePath("work");
        QDir().mkpath(work);
        QCOMPARE(runSheet({"--problem", "8", "--all", "--key", out + "/key.csv", "--statements",
                           out + "/rtf"},
                          work),
                 0);
        QVERIFY(QDir(work).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
        QFile key(out + "/key.csv");
        QVERIFY(key.open(QIODevice::ReadOnly));
        QCOMPARE(key.readAll().count('\n'), 240);
        QCOMPARE(QDir(out + "/rtf").entryList(QDir::Files).size(), 240);
    }

    // --solutions puts a page of the worked solution after each problem's page: one more PNG
    // per problem, twice the PDF's pages.
    void solutionPages()
    {
        QTemporaryDir dir;
        const QString png = dir.filePath("png");
        const QString pdf = dir.filePath("handout.pdf");
        QCOMPARE(
            runSheet({"--variant", "12345", "--solutions", "--png", png, "--pdf", pdf}, dir.path()),
            0);
        const QStringList pages = QDir(png).entryList({"*.png"}, QDir::Files, QDir::Name);
        QCOMPARE(pages.size(), 10);
        for (int i = 0; i < pages.size(); i += 2) {
            QVERIFY(pages[i + 1] == QString(pages[i]).replace(".png", "_solution.png"));
            QImage page(QDir(png).filePath(pages[i + 1]));
            QCOMPARE(page.size(), kPageSize);
            // The solution's text reaches below the header.
            int inked = 0;
            for (int y = 60; y < 200; ++y)
                for (int x = 10; x < 600; ++x)
                    inked += page.pixelColor(x, y) != Qt::white;
            QVERIFY(inked > 500);
        }
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count("/Type /Page\n"), 10);
    }
};

QTEST_GUILESS_MAIN(TestSheet)
#include "test_sheet.moc"
