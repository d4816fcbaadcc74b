// SPDX-License-Identifier: GPL-3.0-or-later
// mechanics-practice: every problem of the exam for practice at home, without a timer or a log.
#include "platform/programicon.h"
#include "platform/programinfo.h"
#include "platform/services.h"
#include "practice/practicewindow.h"

#include <QApplication>

#include <cstdio>

using namespace mech;

namespace {

// Starts the practice program: requests that only print and exit come first, then the Qt
// application, a check for leftover arguments, and the menu with its event loop. The help text
// states the exit codes that main() returns, so the two must change together.
QString helpText()
{
    return QStringLiteral(
        "Использование: mechanics-practice [параметры Qt]\n"
        "       mechanics-practice -h | --help | --version\n"
        "Тренировка по теоретической механике: любая задача теста, новые данные по запросу,\n"
        "ответ проверяется сразу, решение по шагам можно посмотреть. Без таймера и протокола;\n"
        "программа ничего не пишет в рабочую папку. Показывает правильные ответы, поэтому не\n"
        "устанавливается на машины, где сдают тест.\n"
        "\n"
        "Параметры:\n"
        "  -h, --help   показать эту справку и выйти\n"
        "  --version    показать версию и выйти\n"
        "Принимаются и параметры Qt, например -platform offscreen или -style Fusion.\n"
        "\n"
        "Код выхода: 0 - окно закрыто; 1 - неверный параметр.\n");
}

} // namespace

int main(int argc, char* argv[])
{
    // Runs before QApplication is built, which would need a display. A result of zero or more is
    // the exit code; a negative one means carry on.
    const int answered = answerStandardRequest(argumentList(argc, argv),
                                               QStringLiteral("mechanics-practice"), helpText());
    if (answered >= 0)
        return answered;

    QApplication app(argc, argv);
    // Read again because QApplication removes the options it knows from argc and argv. With
    // "-style Fusion" only the program name remains, so the size is 1; anything more is an unknown
    // parameter, and the first is reported.
    const QStringList arguments = argumentList(argc, argv);
    if (arguments.size() > 1) {
        const QString message = QStringLiteral("неизвестный параметр «%1».\n"
                                               "Подробнее: mechanics-practice --help")
                                    .arg(arguments[1]);
        std::fprintf(stderr, "mechanics-practice: %s\n", message.toLocal8Bit().constData());
        return 1;
    }
    QApplication::setApplicationName(QStringLiteral("Тренировка по механике"));
    QApplication::setApplicationVersion(buildVersion());
    // Every window, the problems' included, shows the program's own icon.
    QApplication::setWindowIcon(programIcon(QStringLiteral("mechanics-practice")));
    installRussianQtTexts(app);

    // Declared before the menu, which keeps a reference to it, and so destroyed after it.
    SeededRandom random(clockSeed());
    PracticeMenu menu(random);
    menu.show();
    return app.exec();
}
