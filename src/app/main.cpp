// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fullscreenframe.h"
#include "app/homefolder.h"
#include "app/program.h"
#include "app/startup.h"
#include "platform/endguard.h"
#include "platform/journal.h"
#include "platform/programicon.h"
#include "platform/programinfo.h"
#include "platform/regularfile.h"
#include "platform/runlock.h"
#include "platform/services.h"
#include "problems/variant.h"
#include "state/allowance.h"
#include "state/countdown.h"
#include "text/cp1251.h"

#include <QApplication>

#include <cstdio>
#include <optional>

using namespace mech;

namespace {

QString helpText()
{
    return QStringLiteral(
        "Использование: mechanics-test [--home] [--full-screen] [--minutes N] [параметры Qt]\n"
        "       mechanics-test -h | --help | --version\n"
        "Тест по теоретической механике на время: пять задач статики, кинематики и динамики.\n"
        "Время теста задаёт администратор в /etc/xdg/mechanics-test/exam.conf (без него 40\n"
        "минут). Программа работает в текущей папке: пишет туда протокол log.txt (прежний\n"
        "становится log.1.txt), запись о тесте run.ini и файлы условий text1.rtf ... text5.rtf.\n"
        "Начало, каждый ответ и завершение теста записываются и в системный журнал.\n"
        "Из меню рабочего стола тест запускается в папке ~/mechanics-test. Тест, прерванный\n"
        "сбоем, при следующем запуске продолжается, если его время не истекло и он не был\n"
        "завершён; завершённый показывает результаты и ответов больше не принимает.\n"
        "\n"
        "Параметры:\n"
        "  --home       работать в папке ~/mechanics-test, создав её, если её нет (так тест\n"
        "               запускается из меню)\n"
        "  --full-screen\n"
        "               тест один на весь экран: главное окно посередине, окна задач и\n"
        "               вопросы поверх него (так тест идёт в сеансе экзамена)\n"
        "  --minutes N  пробный запуск преподавателя на N минут (от 10 до 600): в заголовке\n"
        "               окна и в системном журнале он отмечен как пробный и не считается\n"
        "               тестом; досрочно закончить можно после той же доли времени, что\n"
        "               21 из 40 минут\n"
        "  -h, --help   показать эту справку и выйти\n"
        "  --version    показать версию и выйти\n"
        "Принимаются и параметры Qt, например -platform offscreen или -style Fusion.\n"
        "\n"
        "Код выхода: 0 - тест закончен закрытием окна; 1 - тест не начат (неверный параметр,\n"
        "в этой папке уже идёт тест или в ней нельзя вести протокол); 3 - пропал экран\n"
        "(записанное сохранено, тест остался прерванным).\n");
}

struct ExamArguments
{
    bool home = false;
    bool fullScreen = false;
    int minutes = kDefaultTestMinutes;
    bool tryout = false; // --minutes given
};

// The exam's own arguments (the program's name first); nothing for anything else.
std::optional<ExamArguments> parseExamArguments(const QStringList& arguments)
{
    ExamArguments parsed;
    bool home = false;
    bool fullScreen = false;
    bool minutes = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--home") && !home) {
            home = parsed.home = true;
            continue;
        }
        if (argument == QLatin1String("--full-screen") && !fullScreen) {
            fullScreen = parsed.fullScreen = true;
            continue;
        }
        QString value;
        if (argument == QLatin1String("--minutes") && i + 1 < arguments.size())
            value = arguments[++i];
        else if (argument.startsWith(QLatin1String("--minutes=")))
            value = argument.mid(10);
        else
            return std::nullopt;
        bool ok = false;
        const int n = value.toInt(&ok);
        if (minutes || !ok || n < kMinTestMinutes || n > kMaxTestMinutes)
            return std::nullopt;
        minutes = true;
        parsed.minutes = n;
        parsed.tryout = true;
    }
    return parsed;
}

// What a wrong command line is told.
QString usageError(const QStringList& arguments)
{
    QString wrong;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--home") || argument == QLatin1String("--full-screen"))
            continue;
        if (argument == QLatin1String("--minutes") ||
            argument.startsWith(QLatin1String("--minutes="))) {
            const QString value = argument == QLatin1String("--minutes")
                                      ? (i + 1 < arguments.size() ? arguments[++i] : QString())
                                      : argument.mid(10);
            bool ok = false;
            const int n = value.toInt(&ok);
            if (!ok || n < kMinTestMinutes || n > kMaxTestMinutes) {
                wrong = QStringLiteral("время теста «%1» должно быть числом минут от %2 до %3")
                            .arg(value)
                            .arg(kMinTestMinutes)
                            .arg(kMaxTestMinutes);
                break;
            }
            continue;
        }
        wrong = QStringLiteral("неизвестный параметр «%1»").arg(argument);
        break;
    }
    if (wrong.isEmpty())
        wrong = QStringLiteral("параметр указан дважды");
    return wrong + QStringLiteral(".\nИспользование: mechanics-test [--home] [--full-screen] "
                                  "[--minutes N] [параметры Qt]\nПодробнее: mechanics-test --help");
}

} // namespace

int main(int argc, char* argv[])
{
    // A write into a pipe with no reader must fail, not end the exam.
    ignoreBrokenPipe();
    // Help and version are answered before the toolkit starts: they need no display, take no
    // lock and leave the folder's files as they are.
    const int answered = answerStandardRequest(
        argumentList(argc, argv), QStringLiteral("mechanics-test"), helpText(),
        journalBuiltIn() ? QStringLiteral("Свидетель в системном журнале: есть.")
                         : QStringLiteral("Свидетель в системном журнале: нет (собрано без "
                                          "libsystemd)."));
    if (answered >= 0)
        return answered;
    // A wrong command line is told before the toolkit starts, so that it is told also where no
    // display can be reached.
    if (!parseExamArguments(withoutToolkitOptions(argumentList(argc, argv)))) {
        std::fprintf(
            stderr, "mechanics-test: %s\n",
            usageError(withoutToolkitOptions(argumentList(argc, argv))).toLocal8Bit().constData());
        return 1;
    }

    // Boxes, sounds and the time of day; the clock keeps the locale's format only where the
    // log, written in the code page, can hold every time of day it gives. Made before the
    // toolkit, so that it outlives every window.
    DesktopServices desktop(&cp1251Writable);
    Services::install(&desktop);

    QApplication app(argc, argv);
    // The toolkit has taken its own options (-platform, -style ...) out of argv; anything left
    // but --home and --minutes N is not an option of the exam, which then starts nothing and
    // touches no file.
    const std::optional<ExamArguments> arguments = parseExamArguments(argumentList(argc, argv));
    if (!arguments) {
        std::fprintf(stderr, "mechanics-test: %s\n",
                     usageError(argumentList(argc, argv)).toLocal8Bit().constData());
        return 1;
    }
    // The application title, shown in the task bar and as the caption of the question boxes.
    // Set as the application name: a display name would be appended to every window caption.
    QApplication::setApplicationName(QStringLiteral("Тест по механике"));
    QApplication::setApplicationVersion(buildVersion());
    // The program's own icon on every window, compiled in: no look-up in the icon theme.
    QApplication::setWindowIcon(programIcon(QStringLiteral("mechanics-test")));
    // Qt's own texts (standard buttons, the statement view's menu) in Russian, like the rest.
    installRussianQtTexts(app);
    // The exam session's screen, shown before anything else: every box of the start stands
    // over it. Made before the program, so it outlives the main window it will hold.
    std::unique_ptr<FullScreenFrame> frame;
    if (arguments->fullScreen)
        frame = std::make_unique<FullScreenFrame>();

    if (arguments->home && !enterExamFolder(homeExamFolder()))
        return 1;

    RunLock lock(lockTakeoverSeconds(arguments->minutes));
    const std::unique_ptr<ExamProgram> program =
        startExam(lock, {clockSeed(), arguments->tryout ? arguments->minutes : 0,
                         QString::fromLatin1(kSystemExamConfig)});
    if (!program)
        return 1;
    // A logout, a shutdown or a lost display ends the run as a kill would, but only once what
    // it has written is on the disk.
    EndGuard guard([&] {
        program->flushRun();
        lock.release();
    });
    if (frame)
        frame->hold(program->mainWindow());
    else
        program->start();
    guard.arm();
    const int status = app.exec();
    guard.disarm();
    return status;
}
