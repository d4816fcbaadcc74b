// SPDX-License-Identifier: GPL-3.0-or-later
// Idle tick benchmark: the exam started as the program starts it, one problem window opened,
// then ticks as the timer gives them, each followed by the paints it brings. Under callgrind,
// collect the tick alone:
//   valgrind --tool=callgrind --toggle-collect='idleTick*' bench_tick 50
// Without it, prints the median time of one tick with its paints.
#include "app/program.h"
#include "problems/variant.h"
#include "state/runrecord.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace mech;

namespace {

// One tick and the events it posts (the repaints), as the event loop would run them.
void tick(MainWindow* form)
{
    form->tick();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

// The measured ticks, under a name callgrind can collect alone.
extern "C" __attribute__((noinline)) void idleTick(MainWindow* form)
{
    tick(form);
}

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Тест по механике"));
    const int ticks = argc > 1 ? std::max(1, atoi(argv[1])) : 200;

    // The windows write log.txt and the statement file into the working folder.
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    SeededRandom random(12345);
    ExamProgram program(random);
    program.start();
    MainWindow& form = program.mainWindow();
    // The bench gives the ticks itself.
    form.findChild<QTimer*>(QStringLiteral("ticker"))->stop();
    form.openSlot(1);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    // The first hundred ticks fill the caches: the glyphs of every digit in the clock and in
    // the seconds label, the caption's.
    for (int i = 0; i < 100; ++i)
        tick(&form);

    std::vector<double> micros;
    for (int i = 0; i < ticks; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        idleTick(&form);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::sort(micros.begin(), micros.end());
    if (qEnvironmentVariableIsSet("MECH_GEOM"))
        for (QWidget* w : form.findChildren<QWidget*>())
            std::printf("%s %d %d %d %d\n", qPrintable(w->objectName()), w->x(), w->y(), w->width(),
                        w->height());
    std::printf("idle tick with its paints, one problem window shown: median %.1f us "
                "(quartiles %.1f to %.1f) over %d ticks\n",
                micros[micros.size() / 2], micros[micros.size() / 4], micros[micros.size() * 3 / 4],
                ticks);
    return 0;
}
