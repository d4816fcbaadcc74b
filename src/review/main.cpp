// SPDX-License-Identifier: GPL-3.0-or-later
// mechanics-review: reads the folders that runs of the exam left behind (log.txt, the earlier
// logs, text1.rtf ... text5.rtf) and reports each run's points and anything odd about it, on the
// terminal, as CSV and as a PDF for the teacher.
#include "platform/programinfo.h"
#include "platform/runfiles.h"
#include "platform/wholefile.h"
#include "review/report.h"
#include "review/review.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <functional>
#include <memory>

using namespace mech;
using namespace mech::review;

namespace {

const char16_t* const kHelp =
    u"Использование: mechanics-review [параметры] ПУТЬ...\n"
    u"Проверяет законченные тесты по механике. ПУТЬ - папка одного теста (в ней log.txt) или\n"
    u"папка группы, чьи подпапки с log.txt - тесты, по порядку имён. На каждый тест выводится\n"
    u"строка: папка, сумма баллов, коды отметок. Папка теста, который ещё идёт, получает\n"
    u"отметку running, и ответы её не показываются.\n"
    u"\n"
    u"Параметры:\n"
    u"  --csv FILE   записать по строке на тест в CSV (UTF-8)\n"
    u"  --pdf FILE   записать страницы группы и по странице на тест в PDF\n"
    u"  -h, --help   показать эту справку и выйти\n"
    u"  --version    показать версию и выйти\n"
    u"\n"
    u"Код выхода: 0 - все тесты прочитаны (отметки не ошибки); 1 - неверные параметры или\n"
    u"журнал не прочитать; 2 - вывод не удалось записать целиком.\n";

int usageError(const QString& message)
{
    std::fprintf(stderr, "mechanics-review: %s\nTry 'mechanics-review --help'.\n",
                 qPrintable(message));
    return 1;
}

// The CSV and the PDF are written whole (WholeFile): one the disk could not take leaves the
// file that was there.
bool writeOutput(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    QString reason;
    if (writeWhole(path, write, &reason))
        return true;
    std::fprintf(stderr, "mechanics-review: cannot write %s: %s\n", qPrintable(path),
                 qPrintable(reason));
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    const QStringList arguments = mech::argumentList(argc, argv);
    const int answered = mech::answerStandardRequest(arguments, QStringLiteral("mechanics-review"),
                                                     QString::fromUtf16(kHelp));
    if (answered >= 0)
        return answered;

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption csvOption(QStringLiteral("csv"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption pdfOption(QStringLiteral("pdf"), QString(), QStringLiteral("FILE"));
    parser.addOptions({csvOption, pdfOption});
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    const QStringList paths = parser.positionalArguments();
    if (paths.isEmpty())
        return usageError(QStringLiteral("no PATH given"));
    const QString csvPath = parser.value(csvOption);
    const QString pdfPath = parser.value(pdfOption);
    if (parser.isSet(csvOption) && csvPath.isEmpty())
        return usageError(QStringLiteral("--csv needs a file name"));
    if (parser.isSet(pdfOption) && pdfPath.isEmpty())
        return usageError(QStringLiteral("--pdf needs a file name"));

    // Qt's own notes (a missing runtime folder and the like) are not the review's to show.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "mechanics-review: %s\n", qPrintable(text));
    });

    // The PDF's fonts need the GUI side of Qt; the review shows no window, so it runs on the
    // offscreen platform unless told otherwise.
    std::unique_ptr<QCoreApplication> app;
    if (!pdfPath.isEmpty()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }

    QStringList folders;
    for (const QString& path : paths) {
        if (!QFileInfo(path).isDir())
            return usageError(QStringLiteral("%1 is not a folder").arg(path));
        const QStringList runs = runFolders(path);
        if (runs.isEmpty())
            return usageError(
                QStringLiteral("%1 holds no %2, nor do its subfolders").arg(path, testLogName()));
        folders += runs;
    }

    QList<RunReview> reviews;
    reviews.reserve(folders.size());
    bool allRead = true;
    for (const QString& folder : folders) {
        reviews.append(reviewRun(folder));
        if (!reviews.last().read) {
            allRead = false;
            std::fprintf(stderr, "mechanics-review: cannot read %s/%s\n", qPrintable(folder),
                         qPrintable(testLogName()));
        }
        std::fprintf(stdout, "%s\n", summaryLine(reviews.last()).toLocal8Bit().constData());
    }

    bool written = true;
    if (!csvPath.isEmpty()) {
        const QByteArray csv = csvReport(reviews);
        written =
            writeOutput(csvPath, [&csv](QIODevice& out) { return out.write(csv) == csv.size(); }) &&
            written;
    }
    if (!pdfPath.isEmpty()) {
        written =
            writeOutput(pdfPath,
                        [&reviews](QIODevice& out) { return writePdfReport(reviews, out); }) &&
            written;
    }
    if (!written)
        return 2;
    return allRead ? 0 : 1;
}
