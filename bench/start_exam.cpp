// The exam program's start-up path: title, main window with its variant and log, the ten
// problem windows, the main window shown. Quits as soon as its event loop is idle and prints
// its peak resident memory in KiB.
#include "app/program.h"
#include "state/variant.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

using namespace mech;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Тест по механике"));
    SeededRandom random(ClockSeed());
    ExamProgram program(random);
    program.start();
    QTimer::singleShot(0, &app, [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%ld\n", usage.ru_maxrss);
        // exit() leaves the event loop without closing the windows (and asking to).
        QCoreApplication::exit(0);
    });
    return app.exec();
}
