// SPDX-License-Identifier: GPL-3.0-or-later
// mechanics-review: reads the folders that runs of the exam left behind (log.txt, the earlier
// logs, text1.rtf ... text5.rtf) and reports each run's points and anything odd about it, on the
// terminal, as CSV and as a PDF for the teacher.
#include "platform/inputfiles.h"
#include "platform/journalreader.h"
#include "platform/outputfiles.h"
#include "platform/programinfo.h"
#include "platform/regularfile.h"
#include "platform/runfiles.h"
#include "review/gradebook.h"
#include "review/report.h"
#include "review/review.h"
#include "review/witness.h"
#include "review/xlsx.h"
#include "state/witnessformat.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFuture>
#include <QGuiApplication>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

using namespace mech;
using namespace mech::review;

namespace {

const char16_t* const kHelp =
    u"Использование: mechanics-review [параметры] ПУТЬ...\n"
    u"               mechanics-review --journal ПУТЬ [параметры] [ПУТЬ...]\n"
    u"Проверяет законченные тесты по механике. ПУТЬ - папка одного теста (в ней log.txt) или\n"
    u"папка группы: тестами считаются папки на любой глубине под ней, где есть файлы теста,\n"
    u"и каждая подпапка группы без них (отмечается «нет журнала»). Каждый ПУТЬ - своя группа.\n"
    u"Каждый запуск (log.txt и прежние log.N.txt) проверяется по своему варианту, заново\n"
    u"разыгранному по времени начала. На каждый тест выводится строка: папка, сумма баллов,\n"
    u"отметки словами. Тест, который ещё идёт, получает отметку «тест идёт», и ответы его не\n"
    u"показываются.\n"
    u"\n"
    u"Параметры:\n"
    u"  --csv ФАЙЛ              записать по строке на тест в CSV (UTF-8 с BOM); - : на экран\n"
    u"  --xlsx ФАЙЛ             записать таблицу Excel: тесты и статистика по задачам\n"
    u"  --pdf ФАЙЛ              записать страницы группы и по странице на тест в PDF\n"
    u"  --marks П5,П4,П3         поставить оценки 5, 4, 3 (ниже - 2) от наименьшей суммы баллов\n"
    u"                          для каждой: в баллах (22,17,12) или в процентах от наибольшей\n"
    u"                          суммы (85%,70%,50%); столбец «Оценка» и распределение оценок\n"
    u"  --separator ЗНАК        разделитель полей CSV: , (по умолчанию), ; (для таблиц в\n"
    u"                          русской локали) или tab\n"
    u"  --attempt first|last|best\n"
    u"                          какой запуск засчитывать: первый (по умолчанию), последний\n"
    u"                          или лучший\n"
    u"  --since ДАТА            запуски, начатые раньше ДАТЫ (ГГГГ-ММ-ДД или ДД.ММ.ГГГГ),\n"
    u"                          только показать, не оценивать (папка прошлого экзамена)\n"
    u"  --journal ПУТЬ          сверить каждый запуск с системным журналом: файл журнала или\n"
    u"                          папка (копия /var/log/journal, папка systemd-journal-remote);\n"
    u"                          можно указать несколько раз. Баллы - по принятым программой\n"
    u"                          ответам; тесты из журнала без папки оцениваются по журналу.\n"
    u"                          Без --journal баллы не сверены с системным журналом.\n"
    u"  -h, --help              показать эту справку и выйти\n"
    u"  --version               показать версию и выйти\n"
    u"\n"
    u"Если вывод идёт на экран (ФАЙЛ -), строки о тестах выводятся в поток ошибок, а в\n"
    u"стандартный вывод - только сам файл.\n"
    u"\n"
    u"Код выхода: 0 - все тесты прочитаны (отметки не ошибки); 1 - неверные параметры, или\n"
    u"журнал или папку не прочитать; 2 - вывод не удалось записать целиком (тогда ни один\n"
    u"файл вывода не изменён).\n";

void printError(const QString& message)
{
    const QByteArray bytes = (QStringLiteral("mechanics-review: ") + message + u'\n').toLocal8Bit();
    // Through the checked printf, as the exam's own messages go.
    std::fprintf(stderr, "%.*s", int(bytes.size()), bytes.constData());
}

int usageError(const QString& message)
{
    printError(message + QStringLiteral("\nСправка: mechanics-review --help"));
    return 1;
}

// An output the teacher asked for: the option ("csv", "xlsx", "pdf") and its file.
struct Output
{
    QString option;
    QString path;
};

// What the command line asks for.
struct Request
{
    QStringList paths;
    QList<Output> outputs;
    AttemptChoice choice = AttemptChoice::First;
    std::optional<QDate> since;
    QStringList journalPaths;
    ReportOptions report;
};

// The command line's options.
struct Options
{
    QCommandLineOption csv{QStringLiteral("csv"), QString(), QStringLiteral("FILE")};
    QCommandLineOption pdf{QStringLiteral("pdf"), QString(), QStringLiteral("FILE")};
    QCommandLineOption xlsx{QStringLiteral("xlsx"), QString(), QStringLiteral("FILE")};
    QCommandLineOption attempt{QStringLiteral("attempt"), QString(), QStringLiteral("WHICH")};
    QCommandLineOption marks{QStringLiteral("marks"), QString(), QStringLiteral("THRESHOLDS")};
    QCommandLineOption separator{QStringLiteral("separator"), QString(), QStringLiteral("CHAR")};
    QCommandLineOption since{QStringLiteral("since"), QString(), QStringLiteral("DATE")};
    QCommandLineOption journal{QStringLiteral("journal"), QString(), QStringLiteral("PATH")};
};

std::optional<int> readChoice(const QCommandLineParser& parser, const Options& o, Request& r)
{
    if (!parser.isSet(o.attempt))
        return std::nullopt;
    const QString which = parser.value(o.attempt);
    if (which == QLatin1String("first"))
        r.choice = AttemptChoice::First;
    else if (which == QLatin1String("last"))
        r.choice = AttemptChoice::Last;
    else if (which == QLatin1String("best"))
        r.choice = AttemptChoice::Best;
    else
        return usageError(
            QStringLiteral("--attempt: first, last или best, а не «%1»").arg(shownName(which)));
    return std::nullopt;
}

std::optional<int> readReportOptions(const QCommandLineParser& parser, const Options& o, Request& r)
{
    if (parser.isSet(o.marks)) {
        QString why;
        r.report.marks = parseMarkScale(parser.value(o.marks), &why);
        if (!r.report.marks)
            return usageError(QStringLiteral("--marks: %1").arg(shownName(why)));
    }
    if (parser.isSet(o.separator)) {
        const QString separator = parser.value(o.separator);
        if (separator == QLatin1String(",") || separator == QLatin1String(";"))
            r.report.separator = separator.front();
        else if (separator == QLatin1String("tab") || separator == QLatin1String("\t"))
            r.report.separator = u'\t';
        else
            return usageError(QStringLiteral("--separator: «,», «;» или tab, а не «%1»")
                                  .arg(shownName(separator)));
    }
    return std::nullopt;
}

std::optional<int> readSinceAndJournals(const QCommandLineParser& parser, const Options& o,
                                        Request& r)
{
    if (parser.isSet(o.since)) {
        const QString text = parser.value(o.since);
        QDate day = QDate::fromString(text, Qt::ISODate);
        if (!day.isValid())
            day = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
        if (!day.isValid())
            return usageError(
                QStringLiteral("--since: дата вида 2026-12-17 или 17.12.2026, а не «%1»")
                    .arg(shownName(text)));
        r.since = day;
    }
    r.journalPaths = parser.values(o.journal);
    for (const QString& path : std::as_const(r.journalPaths)) {
        if (path.isEmpty())
            return usageError(QStringLiteral("после --journal нужен файл или папка журнала"));
    }
    return std::nullopt;
}

std::optional<int> readOutputs(const QCommandLineParser& parser, const Options& o, Request& r)
{
    for (const QCommandLineOption* option : {&o.csv, &o.xlsx, &o.pdf}) {
        if (!parser.isSet(*option))
            continue;
        const QString path = parser.value(*option);
        const QString name = QStringLiteral("--") + option->names().constFirst();
        if (path.isEmpty())
            return usageError(QStringLiteral("после %1 нужно имя файла").arg(name));
        for (const Output& other : std::as_const(r.outputs)) {
            if (sameOutput(other.path, path))
                return usageError(QStringLiteral("%1 и --%2 указывают на один файл %3")
                                      .arg(name, other.option, shownName(path)));
        }
        r.outputs.append(Output{option->names().constFirst(), path});
    }
    return std::nullopt;
}

// The request the command line makes; a usage error is told and its exit status returned.
std::optional<int> readRequest(const QStringList& arguments, Request& r)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const Options o;
    parser.addOptions({o.csv, o.xlsx, o.pdf, o.attempt, o.marks, o.separator, o.since, o.journal});
    if (!parser.parse(arguments))
        return usageError(shownName(commandLineError(parser)));
    r.paths = parser.positionalArguments();
    // With a journal the folders may be left out: its runs are graded from it alone.
    if (r.paths.isEmpty() && !parser.isSet(o.journal))
        return usageError(QStringLiteral("не указана папка с работами (ПУТЬ)"));
    if (const auto status = readChoice(parser, o, r))
        return status;
    if (const auto status = readReportOptions(parser, o, r))
        return status;
    if (const auto status = readSinceAndJournals(parser, o, r))
        return status;
    return readOutputs(parser, o, r);
}

// Every output is looked at before anything is read: a folder or link given as the file is
// told at once.
bool outputsWritable(const QList<Output>& outputs)
{
    for (const Output& output : outputs) {
        const QString refusal = outputRefusal(output.path);
        if (!refusal.isEmpty()) {
            printError(QStringLiteral("не записать %1: %2").arg(shownName(output.path), refusal));
            return false;
        }
    }
    return true;
}

// Each PATH a folder that holds run files; else the usage error's status.
std::optional<int> checkPaths(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (!QFileInfo(path).isDir())
            return usageError(QStringLiteral("%1 — не папка").arg(shownName(path)));
        if (runFolders(path).isEmpty())
            return usageError(
                QStringLiteral("в %1 и её подпапках нет файлов теста").arg(shownName(path)));
    }
    return std::nullopt;
}

// The journals are read whole before any run: a journal that cannot be read stops the review,
// since grades from the files alone would pass for witnessed ones.
bool readWitness(const QStringList& journalPaths, QList<WitnessedRun>& witnessed)
{
    if (journalPaths.isEmpty()) {
        printError(QStringLiteral("баллы не сверены с системным журналом (нет --journal): их "
                                  "дают только файлы в папках студентов"));
        return true;
    }
    QList<JournalEntry> entries;
    QString journalError;
    if (!readJournalEntries(journalPaths, QByteArray(witness::kIdentifier), &entries,
                            &journalError)) {
        printError(
            QStringLiteral("не прочитать системный журнал: %1").arg(shownName(journalError)));
        return false;
    }
    witnessed = witnessedRuns(entries);
    if (witnessed.isEmpty())
        printError(QStringLiteral("в системном журнале нет ни одного запуска теста: каждая "
                                  "работа с ответами получит отметку «нет в системном "
                                  "журнале»"));
    return true;
}

void printLine(FILE* stream, const RunReview& run)
{
    const QByteArray line = (summaryLine(run) + u'\n').toLocal8Bit();
    std::fwrite(line.constData(), 1, size_t(line.size()), stream);
}

// Runs are reviewed on every core (the redraw of each start is the work); the lines still come
// in the runs' order, each as soon as its run and those before it are done, so a teacher who
// stops a long review keeps what was printed. False in *allRead when a folder or log could not
// be read.
QList<RunReview> reviewClass(const QList<RunFolder>& folders, const ReviewOptions& options,
                             FILE* linesStream, bool* allRead)
{
    QThreadPool pool;
    const QFuture<RunReview> reviewed =
        QtConcurrent::mapped(&pool, folders, [&options](const RunFolder& folder) {
            return reviewFolder(folder, options);
        });
    QList<RunReview> reviews;
    reviews.reserve(folders.size());
    for (qsizetype i = 0; i < folders.size(); ++i) {
        reviews.append(reviewed.resultAt(int(i)));
        const RunReview& run = reviews.last();
        for (const Flag& f : run.flags) {
            if (f.code == FlagCode::Unreadable || f.code == FlagCode::BadName) {
                *allRead = false;
                printError(
                    QStringLiteral("не прочитать %1: %2").arg(folders[i].shown, flagText(f)));
            }
        }
        printLine(linesStream, run);
        std::fflush(linesStream);
    }
    return reviews;
}

// Runs the journal witnessed and no folder holds, after the folders' runs.
void addJournalOnlyRuns(QList<RunReview>& reviews, const QList<WitnessedRun>& witnessed,
                        const std::optional<QDate>& since, FILE* linesStream)
{
    QSet<QString> matched;
    for (const RunReview& run : std::as_const(reviews)) {
        for (const AttemptReview& a : run.attempts)
            matched.insert(a.witnessRun);
    }
    for (const WitnessedRun& w : witnessed) {
        if (matched.contains(witnessKey(w)))
            continue;
        RunReview run = journalOnlyRun(w);
        if (since && run.record && run.record->started.date() < *since)
            continue;
        reviews.append(run);
        printLine(linesStream, run);
    }
    std::fflush(linesStream);
}

// All outputs or none: each is written under a temporary name and named only when every one is
// complete. None is written over a file the review read. The exit status.
int writeOutputs(const QList<Output>& outputs, const QList<RunReview>& reviews,
                 const ReportOptions& reportOptions)
{
    QList<FileIdentity> reads;
    for (const RunReview& run : reviews)
        reads += run.readFiles;
    OutputSet set;
    bool written = true;
    QString reason;
    for (const Output& output : outputs) {
        OutputFile& file = set.add(output.path);
        if (!file.begin(reads)) {
            reason = QStringLiteral("%1: %2").arg(output.path, file.errorString());
            written = false;
            break;
        }
        if (output.option == QLatin1String("csv")) {
            const QByteArray csv = csvReport(reviews, reportOptions);
            written = file.write(csv) == csv.size();
        } else if (output.option == QLatin1String("xlsx")) {
            written = writeXlsxReport(reviews, file, reportOptions);
        } else {
            written = writePdfReport(reviews, file, reportOptions);
        }
        if (!written) {
            reason = QStringLiteral("%1: %2").arg(output.path, file.errorString());
            break;
        }
    }
    if (written)
        written = set.commitAll(&reason);
    else
        set.discardAll();
    if (!written) {
        printError(
            QStringLiteral("не записать %1; ни один файл не изменён").arg(shownName(reason)));
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const QStringList arguments = mech::argumentList(argc, argv);
    const int answered = mech::answerStandardRequest(arguments, QStringLiteral("mechanics-review"),
                                                     QString::fromUtf16(kHelp));
    if (answered >= 0)
        return answered;
    Request request;
    if (const std::optional<int> status = readRequest(arguments, request))
        return *status;
    // An output on standard output keeps it to itself: the runs' lines go to the terminal
    // through standard error instead, so `--csv - | …` reads the CSV alone.
    const bool outputOnStdout =
        std::any_of(request.outputs.begin(), request.outputs.end(),
                    [](const Output& output) { return output.path == QLatin1String("-"); });
    FILE* const linesStream = outputOnStdout ? stderr : stdout;

    // Qt's own notes (a missing runtime folder and the like) are not the review's to show.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            printError(text);
    });
    if (!outputsWritable(request.outputs))
        return 2;

    // The PDF's fonts need the GUI side of Qt; the review shows no window, so it runs on the
    // offscreen platform unless told otherwise.
    const bool pdf = std::any_of(request.outputs.begin(), request.outputs.end(),
                                 [](const Output& o) { return o.option == QLatin1String("pdf"); });
    std::unique_ptr<QCoreApplication> app;
    if (pdf) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }

    if (const std::optional<int> status = checkPaths(request.paths))
        return *status;
    // A PATH given twice, or a folder reached through two PATHs, is read once.
    const QList<RunFolder> folders = runFolders(request.paths);
    QList<WitnessedRun> witnessed;
    if (!readWitness(request.journalPaths, witnessed))
        return 1;
    ReviewedContents reviewedContents;
    const ReviewOptions options{request.choice, request.since,
                                request.journalPaths.isEmpty() ? nullptr : &witnessed,
                                &reviewedContents};
    bool allRead = true;
    QList<RunReview> reviews = reviewClass(folders, options, linesStream, &allRead);
    if (options.witness)
        addJournalOnlyRuns(reviews, witnessed, request.since, linesStream);

    // Copies are known only once the whole class is read: told after the runs' lines, a line
    // per group.
    flagCopies(reviews);
    for (const QString& note : copyGroupNotes(reviews))
        printError(QStringLiteral("копии: %1").arg(shownName(note)));

    if (const int status = writeOutputs(request.outputs, reviews, request.report); status != 0)
        return status;
    return allRead ? 0 : 1;
}
