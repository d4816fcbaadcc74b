// mechanics-review: reads the folders that runs of the exam left behind (log.txt, the earlier
// logs, text1.rtf ... text5.rtf) and reports each run's points and anything odd about it, on the
// terminal, as CSV and as a PDF for the teacher.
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

const char* const kUsage =
    "Usage: mechanics-review [options] PATH...\n"
    "Reviews finished runs of the mechanics exam. Each PATH is a run folder (holding log.txt)\n"
    "or a class folder whose subfolders holding log.txt are the runs, taken in name order.\n"
    "Prints one line per run: folder, total points, flag codes.\n"
    "\n"
    "Options:\n"
    "  --csv FILE   write one row per run as CSV (UTF-8)\n"
    "  --pdf FILE   write the class pages and a page per run as PDF (in Russian)\n"
    "  --help       show this help\n"
    "\n"
    "Exit status: 0 every run was read (flags are not errors); 1 usage error, or a log that\n"
    "could not be read; 2 an output could not be written whole.\n";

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
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption csvOption(QStringLiteral("csv"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption pdfOption(QStringLiteral("pdf"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption helpOption(QStringLiteral("help"));
    parser.addOptions({csvOption, pdfOption, helpOption});
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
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
