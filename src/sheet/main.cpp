// SPDX-License-Identifier: GPL-3.0-or-later
// mechanics-sheet: renders problems without showing a window, for teachers checking the
// problem bank: figures, statements, expected answers and solutions, as PNG pages, one PDF,
// an answer key (CSV) and the statement files.
#include "sheet.h"
#include "solutionpage.h"

#include "platform/outputfiles.h"
#include "platform/programinfo.h"
#include "platform/regularfile.h"
#include "platform/textfile.h"
#include "problems/registry.h"
#include "problems/variant.h"
#include "state/runrecord.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <random>

using namespace mech;
using namespace mech::sheet;

namespace {

const char16_t* const kHelp =
    u"Использование:\n"
    u"  mechanics-sheet --problem P (--params a,b,c,d,e,f,g,h,i | --all | --sample N [--seed S])\n"
    u"                  ВЫВОД...\n"
    u"  mechanics-sheet --variant SEED ВЫВОД...\n"
    u"Рисует задачи теста по механике без окна: рисунок, условие, правильный ответ и решение.\n"
    u"\n"
    u"Что рисовать:\n"
    u"  --problem P      задача 1-10 или all (все десять)\n"
    u"  --params LIST    девять индексов параметров a,b,...,i\n"
    u"  --all            все сочетания столбцов, которые читает задача\n"
    u"  --sample N       N случайных строк параметров\n"
    u"  --seed S         начальное число для --sample\n"
    u"  --variant SEED   пять задач варианта, который тест выбирает по этому числу\n"
    u"Куда (ВЫВОД, можно несколько):\n"
    u"  --png DIR        страница PNG на каждую задачу в папку DIR\n"
    u"  --pdf FILE       все страницы в один PDF\n"
    u"  --key FILE       ключ ответов (CSV)\n"
    u"  --statements DIR файлы условий каждой задачи в папку DIR\n"
    u"  --solutions      к страницам PNG и PDF добавить решение каждой задачи по шагам\n"
    u"  --handout        с --variant: листы варианта для раздачи - рисунок и условие каждой\n"
    u"                   задачи, строки для фамилии и группы, без ответов и индексов; с\n"
    u"                   --solutions за ними раздел ответов и решений\n"
    u"Прочее:\n"
    u"  -h, --help       показать эту справку и выйти\n"
    u"  --version        показать версию и выйти\n"
    u"\n"
    u"Код выхода: 0 - всё записано; 1 - неверные параметры; 2 - вывод не записать.\n";

int fail(const QString& message, int code = 2)
{
    const QByteArray bytes = (QStringLiteral("mechanics-sheet: ") + message + u'\n').toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    return code;
}

// An output folder that exists (or is made) and takes files.
bool prepareDir(const QString& path, QString& error)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isDir()) {
        error = QStringLiteral("%1 — не папка").arg(path);
        return false;
    }
    QString reason;
    if (!makeFolderPath(path, &reason)) {
        error = QStringLiteral("не создать папку %1 (%2)").arg(path, reason);
        return false;
    }
    const QString probeName = QDir(path).filePath(QStringLiteral(".mechanics-sheet-probe"));
    RegularFile probe;
    if (!probe.create(probeName)) {
        error = QStringLiteral("в папку %1 не записать (%2)").arg(path, probe.errorString());
        return false;
    }
    probe.close();
    removeRegularFile(probeName);
    return true;
}

// Every output, the pages and statement files included, is written under a temporary name;
// the names are given only when all of them are complete (OutputSet), so a failure anywhere
// leaves every file that was there as it was.
struct Outputs
{
    OutputSet set;
    QString pngDir;
    QString statementDir;
    OutputFile* key = nullptr;
    OutputFile* pdfFile = nullptr;
    std::unique_ptr<QPdfWriter> pdf;
    std::unique_ptr<QPainter> pdfPainter;
    // A page of the worked solution after each problem's page (PNG and PDF).
    bool solutions = false;
    // The rendered image serves the PNG pages; the PDF paints its figures again as vectors.
    bool wantsFigure() const { return !pngDir.isEmpty(); }
    bool wantsPages() const { return wantsFigure() || pdf || !statementDir.isEmpty(); }
    int pages = 0;
    // Pages the PDF holds: each but the first starts with a new page.
    int pdfPages = 0;
    // Key lines not yet written, when only the key is asked for.
    QByteArray keyBlock;
};

// One file of a folder output, finished at once (its temporary file waits for the others).
bool savePage(Outputs& out, const QString& path, const std::function<bool(QIODevice&)>& write,
              QString& error)
{
    OutputFile& file = out.set.add(path);
    if (file.begin() && write(file) && file.finish())
        return true;
    error = QStringLiteral("не записать %1: %2").arg(path, file.errorString());
    return false;
}

bool writeKeyLine(Outputs& out, const QByteArray& line, QString& error)
{
    if (out.key->write(line) != line.size()) {
        error = QStringLiteral("ключ ответов не записать: %1").arg(out.key->errorString());
        return false;
    }
    return true;
}

// One page painted at the page's size: as the PNG file pngName in the PNG folder, and as the
// PDF's next page with its figure as vectors, for whichever of the two is asked for.
bool writePage(Outputs& out, const QString& pngName,
               const std::function<void(QPainter&, FigureOnPage)>& paint, QString& error)
{
    if (!out.pngDir.isEmpty()) {
        QImage page(kPageSize, QImage::Format_RGB32);
        {
            QPainter painter(&page);
            paint(painter, FigureOnPage::Image);
        }
        if (!savePage(
                out, QDir(out.pngDir).filePath(pngName),
                [&page](QIODevice& file) { return page.save(&file, "PNG"); }, error))
            return false;
    }
    if (out.pdf) {
        if (out.pdfPages++ > 0)
            out.pdf->newPage();
        QPainter& painter = *out.pdfPainter;
        painter.save();
        const double scale = out.pdf->width() / double(kPageSize.width());
        painter.scale(scale, scale);
        paint(painter, FigureOnPage::Vectors);
        painter.restore();
    }
    return true;
}

// The worked solution's page after the problem's: "NAME_solution.png" beside its page, the
// next page of the PDF.
// A handout's pages take their names from the variant and the slot, a sheet's from the row.
bool writeSolutionPages(Outputs& out, const Rendering& r, QString& error, const QString& name = {},
                        const QString& heading = {})
{
    const WorkedSolution solution = workedSolutionOf(r.problem, r.params);
    return writePage(
        out,
        (name.isEmpty() ? baseName(r.problem, r.params) : name) + QStringLiteral("_solution.png"),
        [&](QPainter& painter, FigureOnPage) {
            paintSolutionPage(painter, r.problem, r.params, solution, heading);
        },
        error);
}

// A variant for the class: a page per slot with the figure and statement only, then, when
// asked, the answers and worked solutions after all of them, so the statements can be printed
// apart from the key.
bool writeHandout(Outputs& out, quint32 seed, const RunRecord& record, QString& error)
{
    QList<Rendering> renderings;
    for (int k = 1; k <= kSlotCount; ++k) {
        const int p = record.slotProblem[k];
        renderings.append(render(p, record.variantParams[p], out.wantsFigure()));
    }
    const auto pageName = [seed](int k) { return QStringLiteral("variant%1_%2").arg(seed).arg(k); };
    for (int k = 1; k <= kSlotCount; ++k) {
        const Rendering& r = renderings[k - 1];
        const HandoutPlace place{record.variantNumber, k};
        if (out.key) {
            QByteArray line;
            appendKeyLine(line, r.problem, r.params, r.answer, r.solution);
            line.append('\n');
            if (!writeKeyLine(out, line, error))
                return false;
        }
        if (!writePage(
                out, pageName(k) + QStringLiteral(".png"),
                [&](QPainter& painter, FigureOnPage figure) {
                    paintHandoutPage(painter, r, place, figure);
                },
                error))
            return false;
        ++out.pages;
    }
    if (!out.solutions)
        return true;
    for (int k = 1; k <= kSlotCount; ++k) {
        const Rendering& r = renderings[k - 1];
        const QString heading =
            QStringLiteral("Ответы и решения. Вариант %1, задача %2 (%3): ответ %4")
                .arg(record.variantNumber)
                .arg(k)
                .arg(windowTraits(r.problem).caption.trimmed())
                .arg(r.answer);
        if (!writeSolutionPages(out, r, error, pageName(k), heading))
            return false;
    }
    return true;
}

bool writeRendering(Outputs& out, const Rendering& r, QString& error)
{
    if (out.key) {
        QByteArray line;
        appendKeyLine(line, r.problem, r.params, r.answer, r.solution);
        line.append('\n');
        if (!writeKeyLine(out, line, error))
            return false;
    }
    if (!out.wantsPages()) {
        ++out.pages;
        return true;
    }
    const QString name = baseName(r.problem, r.params);
    if (!out.statementDir.isEmpty() &&
        !savePage(
            out, QDir(out.statementDir).filePath(name + QStringLiteral(".rtf")),
            [bytes = encodeLines(r.statement)](QIODevice& file) {
                return file.write(bytes) == bytes.size();
            },
            error))
        return false;
    if (!writePage(
            out, name + QStringLiteral(".png"),
            [&r](QPainter& painter, FigureOnPage figure) { paintPage(painter, r, figure); }, error))
        return false;
    // After the problem's page, in the PDF as among the PNG pages.
    if (out.solutions && !writeSolutionPages(out, r, error))
        return false;
    ++out.pages;
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    const int answered = answerStandardRequest(
        argumentList(argc, argv), QStringLiteral("mechanics-sheet"), QString::fromUtf16(kHelp));
    if (answered >= 0)
        return answered;
    // Nothing is shown: the figures are painted onto images.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mechanics-sheet"));

    QCommandLineParser parser;
    // The help is kHelp, answered above; the options' own texts are not shown.
    const QCommandLineOption problemOpt(QStringLiteral("problem"),
                                        QStringLiteral("Problem number 1 to 10, or \"all\"."),
                                        QStringLiteral("P"));
    const QCommandLineOption paramsOpt(QStringLiteral("params"),
                                       QStringLiteral("The nine parameter indices, a,b,...,i."),
                                       QStringLiteral("LIST"));
    const QCommandLineOption allOpt(QStringLiteral("all"),
                                    QStringLiteral("Every combination of the columns read."));
    const QCommandLineOption sampleOpt(QStringLiteral("sample"),
                                       QStringLiteral("A random sample of N parameter rows."),
                                       QStringLiteral("N"));
    const QCommandLineOption seedOpt(
        QStringLiteral("seed"), QStringLiteral("Seed of the random sample."), QStringLiteral("S"));
    const QCommandLineOption variantOpt(QStringLiteral("variant"),
                                        QStringLiteral("The five problems of the variant drawn "
                                                       "from this seed."),
                                        QStringLiteral("SEED"));
    const QCommandLineOption pngOpt(QStringLiteral("png"),
                                    QStringLiteral("Write one PNG page per problem into DIR."),
                                    QStringLiteral("DIR"));
    const QCommandLineOption pdfOpt(QStringLiteral("pdf"),
                                    QStringLiteral("Write all pages into one PDF file."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption keyOpt(QStringLiteral("key"),
                                    QStringLiteral("Write the answer key (CSV) into FILE."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption statementsOpt(
        QStringLiteral("statements"),
        QStringLiteral("Write each problem's statement file into DIR."), QStringLiteral("DIR"));
    const QCommandLineOption solutionsOpt(
        QStringLiteral("solutions"),
        QStringLiteral("Add each problem's worked solution to the PNG and PDF pages."));
    const QCommandLineOption handoutOpt(
        QStringLiteral("handout"),
        QStringLiteral("The variant's pages for the class: no answers, no indices."));
    parser.addOptions({problemOpt, paramsOpt, allOpt, sampleOpt, seedOpt, variantOpt, pngOpt,
                       pdfOpt, keyOpt, statementsOpt, solutionsOpt, handoutOpt});
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(commandLineError(parser) + QStringLiteral("; справка: --help"), 1);
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("лишний аргумент «%1»: нужны только параметры, справка: --help")
                        .arg(parser.positionalArguments().constFirst()),
                    1);

    // What to render.
    QList<int> problems;
    std::optional<ParamRow> givenRow;
    int sample = 0;
    quint32 seed = std::random_device{}();
    if (parser.isSet(variantOpt)) {
        // A variant chooses its own problems and rows: anything that chooses them too is a
        // mistake, not something to leave out quietly.
        for (const QCommandLineOption* other :
             {&problemOpt, &paramsOpt, &allOpt, &sampleOpt, &seedOpt}) {
            if (parser.isSet(*other))
                return fail(QStringLiteral("--variant сам выбирает задачи и параметры и не "
                                           "сочетается с --%1")
                                .arg(other->names().constFirst()),
                            1);
        }
        bool ok = false;
        seed = parser.value(variantOpt).toUInt(&ok);
        if (!ok)
            return fail(QStringLiteral("--variant: целое число от 0 до 4294967295, а не "
                                       "«%1»")
                            .arg(parser.value(variantOpt)),
                        1);
    } else {
        if (!parser.isSet(problemOpt))
            return fail(
                QStringLiteral("укажите --problem P (или --variant ЧИСЛО); справка: --help"), 1);
        if (parser.value(problemOpt) == QLatin1String("all")) {
            for (int p = 1; p <= problemCount(); ++p)
                problems.append(p);
        } else {
            bool ok = false;
            const int p = parser.value(problemOpt).toInt(&ok);
            if (!ok || !isProblem(p))
                return fail(QStringLiteral("--problem: номер задачи от 1 до %1 или all, а не "
                                           "«%2»")
                                .arg(problemCount())
                                .arg(parser.value(problemOpt)),
                            1);
            problems.append(p);
        }
        const int modes =
            int(parser.isSet(paramsOpt)) + int(parser.isSet(allOpt)) + int(parser.isSet(sampleOpt));
        if (modes != 1)
            return fail(QStringLiteral("укажите ровно одно из --params, --all, --sample"), 1);
        if (parser.isSet(paramsOpt)) {
            givenRow = parseParams(parser.value(paramsOpt));
            if (!givenRow)
                return fail(QStringLiteral("--params: девять целых чисел a,b,...,i, каждое "
                                           "от 1 до размера своего столбца (не больше 255), а не "
                                           "«%1»")
                                .arg(parser.value(paramsOpt)),
                            1);
            for (int p : problems) {
                const QString wrong = checkParams(p, *givenRow);
                if (!wrong.isEmpty())
                    return fail(QStringLiteral("--params: ") + wrong, 1);
            }
        }
        if (parser.isSet(sampleOpt)) {
            bool ok = false;
            sample = parser.value(sampleOpt).toInt(&ok);
            if (!ok || sample < 1)
                return fail(QStringLiteral("--sample: целое число от 1 до 2147483647, а не "
                                           "«%1»")
                                .arg(parser.value(sampleOpt)),
                            1);
        }
        if (parser.isSet(seedOpt)) {
            bool ok = false;
            seed = parser.value(seedOpt).toUInt(&ok);
            if (!ok)
                return fail(QStringLiteral("--seed: целое число от 0 до 4294967295, а не "
                                           "«%1»")
                                .arg(parser.value(seedOpt)),
                            1);
        }
    }

    // Where to. Every output is checked (folders made, files opened under temporary names)
    // before anything is written, so a wrong path leaves every existing file as it was.
    if (parser.isSet(handoutOpt) && !parser.isSet(variantOpt))
        return fail(QStringLiteral("--handout печатает листы варианта: укажите --variant ЧИСЛО"),
                    1);
    if (parser.isSet(handoutOpt) && parser.isSet(statementsOpt))
        return fail(QStringLiteral("--handout не пишет файлы условий: уберите --statements"), 1);
    if (parser.isSet(handoutOpt) && !parser.isSet(pngOpt) && !parser.isSet(pdfOpt))
        return fail(QStringLiteral("--handout пишет страницы: укажите --png или --pdf"), 1);
    if (parser.isSet(solutionsOpt) && !parser.isSet(pngOpt) && !parser.isSet(pdfOpt))
        return fail(
            QStringLiteral(
                "--solutions добавляет страницы решений к --png или --pdf: укажите один из них"),
            1);
    Outputs out;
    out.solutions = parser.isSet(solutionsOpt);
    QString error;
    if (parser.isSet(pngOpt)) {
        out.pngDir = parser.value(pngOpt);
        if (!prepareDir(out.pngDir, error))
            return fail(error);
    }
    if (parser.isSet(statementsOpt)) {
        out.statementDir = parser.value(statementsOpt);
        if (!prepareDir(out.statementDir, error))
            return fail(error);
    }
    const auto openOutput = [&](const QCommandLineOption& option) -> OutputFile* {
        const QString path = parser.value(option);
        OutputFile& file = out.set.add(path);
        if (file.begin())
            return &file;
        error = QStringLiteral("не записать %1: %2").arg(path, file.errorString());
        return nullptr;
    };
    if (parser.isSet(keyOpt) && parser.isSet(pdfOpt) &&
        sameOutput(parser.value(keyOpt), parser.value(pdfOpt)))
        return fail(QStringLiteral("--key и --pdf указывают на один файл"), 1);
    if (parser.isSet(keyOpt)) {
        out.key = openOutput(keyOpt);
        if (!out.key)
            return fail(error);
    }
    if (parser.isSet(pdfOpt)) {
        out.pdfFile = openOutput(pdfOpt);
        if (!out.pdfFile)
            return fail(error);
        out.pdf = std::make_unique<QPdfWriter>(out.pdfFile);
        out.pdf->setPageSize(QPageSize(QPageSize::A4));
        out.pdf->setPageOrientation(QPageLayout::Landscape);
        out.pdf->setPageMargins(QMarginsF(8, 8, 8, 8), QPageLayout::Millimeter);
        out.pdf->setResolution(150);
        out.pdf->setTitle(QStringLiteral("Тест по механике: задачи"));
        out.pdfPainter = std::make_unique<QPainter>(out.pdf.get());
    }
    if (!out.key && !out.wantsPages())
        return fail(QStringLiteral("укажите, куда: --png, --pdf, --key или --statements"), 1);

    const auto one = [&](int p, const ParamRow& row) {
        if (out.wantsPages())
            return writeRendering(out, render(p, row, out.wantsFigure()), error);
        // The key alone: only the answer and solution, computed without painting.
        static std::vector<std::unique_ptr<AnswerCalculator>> calculators(
            std::size_t(problemCount()) + 1);
        auto& calc = calculators.at(std::size_t(p));
        if (!calc)
            calc = std::make_unique<AnswerCalculator>(p);
        // Lines gather into blocks of about 64 KiB before they are written.
        calc->appendKeyLine(row, out.keyBlock);
        ++out.pages;
        if (out.keyBlock.size() < (1 << 16))
            return true;
        const bool written = writeKeyLine(out, out.keyBlock, error);
        out.keyBlock.truncate(0);
        return written;
    };

    bool ok = true;
    if (parser.isSet(variantOpt)) {
        // The program's own draw with this seed: slot by slot, the problem drawn and its row.
        SeededRandom random(seed);
        RunRecord record;
        drawVariant(record, random);
        if (parser.isSet(handoutOpt)) {
            ok = writeHandout(out, seed, record, error);
        } else {
            for (int k = 1; ok && k <= kSlotCount; ++k) {
                const int p = record.slotProblem[k];
                ok = one(p, record.variantParams[p]);
            }
        }
    } else if (givenRow) {
        for (int p : problems) {
            if (ok)
                ok = one(p, *givenRow);
        }
    } else if (sample > 0) {
        std::mt19937 generator(seed);
        for (int p : problems) {
            for (int i = 0; ok && i < sample; ++i) {
                ParamRow row{};
                for (int c = 1; c <= 9; ++c)
                    row[c] =
                        static_cast<quint8>(1 + std::uniform_int_distribution<int>(
                                                    0, problemEntry(p).ranges[c] - 1)(generator));
                ok = one(p, row);
            }
        }
    } else {
        for (int p : problems) {
            if (!ok)
                break;
            forEachCombination(p, [&](const ParamRow& row) {
                if (ok)
                    ok = one(p, row);
            });
        }
    }
    if (out.pdfPainter && !out.pdfPainter->end() && ok) {
        ok = false;
        error = QStringLiteral("PDF %1 не завершить").arg(parser.value(pdfOpt));
    }
    if (ok && out.key && !out.keyBlock.isEmpty())
        ok = writeKeyLine(out, out.keyBlock, error);
    if (!ok) {
        out.set.discardAll();
        return fail(error + QStringLiteral("; ни один файл не изменён"));
    }
    // Named only now, all together: a key, PDF or page the disk could not take leaves every
    // file that was there before.
    if (!out.set.commitAll(&error))
        return fail(QStringLiteral("не записать %1; ни один файл не изменён").arg(error));
    std::fprintf(stderr, "%s",
                 QStringLiteral("mechanics-sheet: задач нарисовано: %1\n")
                     .arg(out.pages)
                     .toLocal8Bit()
                     .constData());
    return 0;
}
