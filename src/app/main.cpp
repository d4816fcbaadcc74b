// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/homefolder.h"
#include "app/program.h"
#include "app/startup.h"
#include "platform/endguard.h"
#include "platform/programicon.h"
#include "platform/programinfo.h"
#include "platform/regularfile.h"
#include "platform/runlock.h"
#include "platform/services.h"
#include "problems/variant.h"
#include "state/countdown.h"

#include <QApplication>

#include <cstdio>

using namespace mech;

namespace {

QString helpText()
{
    return QStringLiteral(
        "Использование: mechanics-test [--home] [параметры Qt]\n"
        "       mechanics-test -h | --help | --version\n"
        "Тест по теоретической механике на время: пять задач статики, кинематики и динамики,\n"
        "40 минут. Программа работает в текущей папке: пишет туда протокол log.txt (прежний\n"
        "становится log.1.txt) и файлы условий text1.rtf ... text5.rtf. Из меню рабочего\n"
        "стола тест запускается в папке ~/mechanics-test.\n"
        "\n"
        "Параметры:\n"
        "  --home       работать в папке ~/mechanics-test, создав её, если её нет (так тест\n"
        "               запускается из меню)\n"
        "  -h, --help   показать эту справку и выйти\n"
        "  --version    показать версию и выйти\n"
        "Принимаются и параметры Qt, например -platform offscreen или -style Fusion.\n"
        "\n"
        "Код выхода: 0 - тест закончен закрытием окна; 1 - тест не начат (неверный параметр,\n"
        "в этой папке уже идёт тест или в ней нельзя вести протокол); 3 - пропал экран\n"
        "(записанное сохранено, тест остался прерванным).\n");
}

} // namespace

int main(int argc, char* argv[])
{
    // A write into a pipe with no reader must fail, not end the exam.
    ignoreBrokenPipe();
    // Help and version are answered before the toolkit starts: they need no display, take no
    // lock and leave the folder's files as they are.
    const int answered = answerStandardRequest(argumentList(argc, argv),
                                               QStringLiteral("mechanics-test"), helpText());
    if (answered >= 0)
        return answered;

    QApplication app(argc, argv);
    // The toolkit has taken its own options (-platform, -style ...) out of argv; anything left
    // but --home is not an option of the exam, which then starts nothing and touches no file.
    const QStringList arguments = argumentList(argc, argv);
    const bool home = arguments.size() == 2 && arguments[1] == QLatin1String("--home");
    if (arguments.size() > 1 && !home) {
        const QString wrong = arguments[1] == QLatin1String("--home") ? arguments[2] : arguments[1];
        const QString message =
            QStringLiteral("неизвестный параметр «%1».\n"
                           "Использование: mechanics-test [--home] [параметры Qt]\n"
                           "Подробнее: mechanics-test --help")
                .arg(wrong);
        std::fprintf(stderr, "mechanics-test: %s\n", message.toLocal8Bit().constData());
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

    if (home && !enterExamFolder(homeExamFolder()))
        return 1;

    RunLock lock(lockTakeoverSeconds(kDefaultTestMinutes));
    SeededRandom random(clockSeed());
    const std::unique_ptr<ExamProgram> program = startExam(lock, random);
    if (!program)
        return 1;
    // A logout, a shutdown or a lost display ends the run as a kill would, but only once what
    // it has written is on the disk.
    EndGuard guard([&] {
        program->flushRun();
        lock.release();
    });
    program->start();
    guard.arm();
    const int status = app.exec();
    guard.disarm();
    return status;
}
