// SPDX-License-Identifier: GPL-3.0-or-later
// mechanics-sheet: renders problems without showing a window, for teachers checking the
// problem bank: figures, statements, expected answers and solutions, as PNG pages, one PDF,
// an answer key (CSV) and the statement files.
#include "sheet.h"
#include "solutionpage.h"

#include "platform/outputfiles.h"
#include "platform/programinfo.h"
#include "platform/regularfile.h"
#include "problems/registry.h"
#include "problems/variant.h"
#include "state/runrecord.h"
#include "text/textfile.h"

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
#include <map>
#include <optional>
#include <random>

using namespace mech;
using namespace mech::sheet;

namespace {

// The help; %1 is the number of the registry's last problem.
const char16_t* const kHelp =
    u"Использование:\n"
    u"  mechanics-sheet --problem P (--params a,b,c,d,e,f,g,h,i | --all | --sample N [--seed S])\n"
    u"                  ВЫВОД...\n"
    u"  mechanics-sheet --variant SEED ВЫВОД...\n"
    u"Рисует задачи теста по механике без окна: рисунок, условие, правильный ответ и решение.\n"
    u"\n"
    u"Что рисовать:\n"
    u"  --problem P      задача 1-%1 или all (все по очереди)\n"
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

QString helpText()
{
    return QString::fromUtf16(kHelp).arg(problemCount());
}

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
    // The key's calculators, one per problem, made at its first row.
    std::map<int, std::unique_ptr<AnswerCalculator>> calculators;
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

// A rendering's line in the answer key, when a key is asked for.
bool writeKeyRow(Outputs& out, const Rendering& r, QString& error)
{
    if (!out.key)
        return true;
    QByteArray line;
    appendKeyLine(line, r.problem, r.params, r.answer, r.solution);
    line.append('\n');
    return writeKeyLine(out, line, error);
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
        if (!writeKeyRow(out, r, error))
            return false;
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
    if (!writeKeyRow(out, r, error))
        return false;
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

// The command line's options; the help is helpText(), so their own texts are never shown.
struct Options
{
    QCommandLineOption problem{QStringLiteral("problem"), QStringLiteral("Problem number or all."),
                               QStringLiteral("P")};
    QCommandLineOption params{QStringLiteral("params"), QStringLiteral("Nine indices."),
                              QStringLiteral("LIST")};
    QCommandLineOption all{QStringLiteral("all"), QStringLiteral("Every combination.")};
    QCommandLineOption sample{QStringLiteral("sample"), QStringLiteral("Random rows."),
                              QStringLiteral("N")};
    QCommandLineOption seed{QStringLiteral("seed"), QStringLiteral("Sample's seed."),
                            QStringLiteral("S")};
    QCommandLineOption variant{QStringLiteral("variant"), QStringLiteral("A variant's seed."),
                               QStringLiteral("SEED")};
    QCommandLineOption png{QStringLiteral("png"), QStringLiteral("PNG folder."),
                           QStringLiteral("DIR")};
    QCommandLineOption pdf{QStringLiteral("pdf"), QStringLiteral("PDF file."),
                           QStringLiteral("FILE")};
    QCommandLineOption key{QStringLiteral("key"), QStringLiteral("Answer key."),
                           QStringLiteral("FILE")};
    QCommandLineOption statements{QStringLiteral("statements"),
                                  QStringLiteral("Statement files' folder."),
                                  QStringLiteral("DIR")};
    QCommandLineOption solutions{QStringLiteral("solutions"), QStringLiteral("Worked solutions.")};
    QCommandLineOption handout{QStringLiteral("handout"), QStringLiteral("The class's pages.")};

    void addTo(QCommandLineParser& parser) const
    {
        parser.addOptions({problem, params, all, sample, seed, variant, png, pdf, key, statements,
                           solutions, handout});
    }
};

// Why the program stops, and its exit code: 1 for a wrong command line, 2 for an output that
// cannot be written.
struct Failure
{
    QString message;
    int code = 1;
};

// What to render: a variant's five problems, or problems over one row, a sample or all rows.
struct Request
{
    bool variant = false;
    bool handout = false;
    QList<int> problems;
    std::optional<ParamRow> givenRow;
    int sample = 0;
    quint32 seed = std::random_device{}();
};

std::optional<quint32> seedValue(const QString& text)
{
    bool ok = false;
    const quint32 seed = text.toUInt(&ok);
    return ok ? std::optional<quint32>(seed) : std::nullopt;
}

// A variant chooses its own problems and rows: anything that chooses them too is a mistake, not
// something to leave out quietly.
std::optional<Failure> readVariantRequest(const QCommandLineParser& parser, const Options& o,
                                          Request& request)
{
    for (const QCommandLineOption* other : {&o.problem, &o.params, &o.all, &o.sample, &o.seed}) {
        if (parser.isSet(*other))
            return Failure{QStringLiteral("--variant сам выбирает задачи и параметры и не "
                                          "сочетается с --%1")
                               .arg(other->names().constFirst())};
    }
    const std::optional<quint32> seed = seedValue(parser.value(o.variant));
    if (!seed)
        return Failure{QStringLiteral("--variant: целое число от 0 до 4294967295, а не «%1»")
                           .arg(parser.value(o.variant))};
    request.variant = true;
    request.seed = *seed;
    return std::nullopt;
}

std::optional<Failure> readProblems(const QCommandLineParser& parser, const Options& o,
                                    Request& request)
{
    if (!parser.isSet(o.problem))
        return Failure{
            QStringLiteral("укажите --problem P (или --variant ЧИСЛО); справка: --help")};
    if (parser.value(o.problem) == QLatin1String("all")) {
        for (int p = 1; p <= problemCount(); ++p)
            request.problems.append(p);
        return std::nullopt;
    }
    bool ok = false;
    const int p = parser.value(o.problem).toInt(&ok);
    if (!ok || !isProblem(p))
        return Failure{QStringLiteral("--problem: номер задачи от 1 до %1 или all, а не «%2»")
                           .arg(problemCount())
                           .arg(parser.value(o.problem))};
    request.problems.append(p);
    return std::nullopt;
}

// The rows: exactly one of --params, --all and --sample, and the sample's seed.
std::optional<Failure> readRows(const QCommandLineParser& parser, const Options& o,
                                Request& request)
{
    const int modes =
        int(parser.isSet(o.params)) + int(parser.isSet(o.all)) + int(parser.isSet(o.sample));
    if (modes != 1)
        return Failure{QStringLiteral("укажите ровно одно из --params, --all, --sample")};
    if (parser.isSet(o.params)) {
        request.givenRow = parseParams(parser.value(o.params));
        if (!request.givenRow)
            return Failure{QStringLiteral("--params: девять целых чисел a,b,...,i, каждое от 1 "
                                          "до размера своего столбца (не больше 255), а не «%1»")
                               .arg(parser.value(o.params))};
        for (int p : request.problems) {
            const QString wrong = checkParams(p, *request.givenRow);
            if (!wrong.isEmpty())
                return Failure{QStringLiteral("--params: ") + wrong};
        }
    }
    if (parser.isSet(o.sample)) {
        bool ok = false;
        request.sample = parser.value(o.sample).toInt(&ok);
        if (!ok || request.sample < 1)
            return Failure{QStringLiteral("--sample: целое число от 1 до 2147483647, а не «%1»")
                               .arg(parser.value(o.sample))};
    }
    if (parser.isSet(o.seed)) {
        const std::optional<quint32> seed = seedValue(parser.value(o.seed));
        if (!seed)
            return Failure{QStringLiteral("--seed: целое число от 0 до 4294967295, а не «%1»")
                               .arg(parser.value(o.seed))};
        request.seed = *seed;
    }
    return std::nullopt;
}

// Outputs that make no sense together, or pages asked of nothing that makes them.
std::optional<Failure> checkOutputChoice(const QCommandLineParser& parser, const Options& o)
{
    const bool pages = parser.isSet(o.png) || parser.isSet(o.pdf);
    if (parser.isSet(o.handout) && !parser.isSet(o.variant))
        return Failure{
            QStringLiteral("--handout печатает листы варианта: укажите --variant ЧИСЛО")};
    if (parser.isSet(o.handout) && parser.isSet(o.statements))
        return Failure{QStringLiteral("--handout не пишет файлы условий: уберите --statements")};
    if (parser.isSet(o.handout) && !pages)
        return Failure{QStringLiteral("--handout пишет страницы: укажите --png или --pdf")};
    if (parser.isSet(o.solutions) && !pages)
        return Failure{QStringLiteral(
            "--solutions добавляет страницы решений к --png или --pdf: укажите один из них")};
    if (parser.isSet(o.key) && parser.isSet(o.pdf) &&
        sameOutput(parser.value(o.key), parser.value(o.pdf)))
        return Failure{QStringLiteral("--key и --pdf указывают на один файл")};
    return std::nullopt;
}

// What and where, from the command line.
std::optional<Failure> readRequest(const QCommandLineParser& parser, const Options& o,
                                   Request& request)
{
    if (!parser.positionalArguments().isEmpty())
        return Failure{
            QStringLiteral("лишний аргумент «%1»: нужны только параметры, справка: --help")
                .arg(parser.positionalArguments().constFirst())};
    std::optional<Failure> failure;
    if (parser.isSet(o.variant)) {
        failure = readVariantRequest(parser, o, request);
    } else {
        failure = readProblems(parser, o, request);
        if (!failure)
            failure = readRows(parser, o, request);
    }
    if (!failure)
        failure = checkOutputChoice(parser, o);
    request.handout = parser.isSet(o.handout);
    return failure;
}

std::unique_ptr<QPdfWriter> makePdfWriter(OutputFile* file)
{
    auto pdf = std::make_unique<QPdfWriter>(file);
    pdf->setPageSize(QPageSize(QPageSize::A4));
    pdf->setPageOrientation(QPageLayout::Landscape);
    pdf->setPageMargins(QMarginsF(8, 8, 8, 8), QPageLayout::Millimeter);
    pdf->setResolution(150);
    pdf->setTitle(QStringLiteral("Тест по механике: задачи"));
    return pdf;
}

// Every output is checked (folders made, files opened under temporary names) before anything
// is written, so a wrong path leaves every existing file as it was.
std::optional<Failure> openOutputs(const QCommandLineParser& parser, const Options& o, Outputs& out)
{
    out.solutions = parser.isSet(o.solutions);
    QString error;
    if (parser.isSet(o.png)) {
        out.pngDir = parser.value(o.png);
        if (!prepareDir(out.pngDir, error))
            return Failure{error, 2};
    }
    if (parser.isSet(o.statements)) {
        out.statementDir = parser.value(o.statements);
        if (!prepareDir(out.statementDir, error))
            return Failure{error, 2};
    }
    const auto open = [&](const QCommandLineOption& option) -> OutputFile* {
        const QString path = parser.value(option);
        OutputFile& file = out.set.add(path);
        if (file.begin())
            return &file;
        error = QStringLiteral("не записать %1: %2").arg(path, file.errorString());
        return nullptr;
    };
    if (parser.isSet(o.key)) {
        out.key = open(o.key);
        if (!out.key)
            return Failure{error, 2};
    }
    if (parser.isSet(o.pdf)) {
        out.pdfFile = open(o.pdf);
        if (!out.pdfFile)
            return Failure{error, 2};
        out.pdf = makePdfWriter(out.pdfFile);
        out.pdfPainter = std::make_unique<QPainter>(out.pdf.get());
    }
    if (!out.key && !out.wantsPages())
        return Failure{QStringLiteral("укажите, куда: --png, --pdf, --key или --statements")};
    return std::nullopt;
}

// One problem over one row, into every output asked for.
bool writeOne(Outputs& out, int p, const ParamRow& row, QString& error)
{
    if (out.wantsPages())
        return writeRendering(out, render(p, row, out.wantsFigure()), error);
    // The key alone: only the answer and solution, with one calculator per problem.
    std::unique_ptr<AnswerCalculator>& calculator = out.calculators[p];
    if (!calculator)
        calculator = std::make_unique<AnswerCalculator>(p);
    // Lines gather into blocks of about 64 KiB before they are written.
    calculator->appendKeyLine(row, out.keyBlock);
    ++out.pages;
    if (out.keyBlock.size() < (1 << 16))
        return true;
    const bool written = writeKeyLine(out, out.keyBlock, error);
    out.keyBlock.truncate(0);
    return written;
}

// The rows of a sample: each column uniform over its range, from the request's seed.
bool writeSample(Outputs& out, const Request& request, QString& error)
{
    std::mt19937 generator(request.seed);
    for (int p : request.problems) {
        for (int i = 0; i < request.sample; ++i) {
            ParamRow row{};
            for (int c = 1; c <= kParamColumns; ++c)
                row[c] = static_cast<quint8>(1 + std::uniform_int_distribution<int>(
                                                     0, problemEntry(p).ranges[c] - 1)(generator));
            if (!writeOne(out, p, row, error))
                return false;
        }
    }
    return true;
}

bool writeRequest(Outputs& out, const Request& request, QString& error)
{
    if (request.variant) {
        // The program's own draw with this seed: slot by slot, the problem drawn and its row.
        SeededRandom random(request.seed);
        RunRecord record;
        drawVariant(record, random);
        if (request.handout)
            return writeHandout(out, request.seed, record, error);
        for (int k = 1; k <= kSlotCount; ++k) {
            const int p = record.slotProblem[k];
            if (!writeOne(out, p, record.variantParams[p], error))
                return false;
        }
        return true;
    }
    if (request.givenRow) {
        for (int p : request.problems) {
            if (!writeOne(out, p, *request.givenRow, error))
                return false;
        }
        return true;
    }
    if (request.sample > 0)
        return writeSample(out, request, error);
    bool ok = true;
    for (int p : request.problems) {
        forEachCombination(p, [&](const ParamRow& row) {
            if (ok)
                ok = writeOne(out, p, row, error);
        });
        if (!ok)
            return false;
    }
    return true;
}

// Ends the PDF and the key, then gives every output its name, all together: a key, PDF or page
// the disk could not take leaves every file that was there before.
std::optional<Failure> finishOutputs(Outputs& out, bool ok, QString error, const QString& pdfPath)
{
    if (out.pdfPainter && !out.pdfPainter->end() && ok) {
        ok = false;
        error = QStringLiteral("PDF %1 не завершить").arg(pdfPath);
    }
    if (ok && out.key && !out.keyBlock.isEmpty())
        ok = writeKeyLine(out, out.keyBlock, error);
    if (!ok) {
        out.set.discardAll();
        return Failure{error + QStringLiteral("; ни один файл не изменён"), 2};
    }
    if (!out.set.commitAll(&error))
        return Failure{QStringLiteral("не записать %1; ни один файл не изменён").arg(error), 2};
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    const int answered = answerStandardRequest(argumentList(argc, argv),
                                               QStringLiteral("mechanics-sheet"), helpText());
    if (answered >= 0)
        return answered;
    // Nothing is shown: the figures are painted onto images.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mechanics-sheet"));

    QCommandLineParser parser;
    const Options options;
    options.addTo(parser);
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(commandLineError(parser) + QStringLiteral("; справка: --help"), 1);
    Request request;
    if (const std::optional<Failure> failure = readRequest(parser, options, request))
        return fail(failure->message, failure->code);
    Outputs out;
    if (const std::optional<Failure> failure = openOutputs(parser, options, out))
        return fail(failure->message, failure->code);
    QString error;
    const bool ok = writeRequest(out, request, error);
    if (const std::optional<Failure> failure =
            finishOutputs(out, ok, error, parser.value(options.pdf)))
        return fail(failure->message, failure->code);
    std::fprintf(stderr, "%s",
                 QStringLiteral("mechanics-sheet: задач нарисовано: %1\n")
                     .arg(out.pages)
                     .toLocal8Bit()
                     .constData());
    return 0;
}
