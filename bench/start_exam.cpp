// SPDX-License-Identifier: GPL-3.0-or-later
// The exam program's start-up path as the program takes it: Qt's Russian texts, the folder's
// run lock, title, main window with its variant and log (the earlier log kept), the main
// window shown. Quits as soon as its event loop is idle and prints its peak resident memory
// in KiB.
#include "app/program.h"
#include "app/startup.h"
#include "platform/regularfile.h"
#include "platform/runlock.h"
#include "platform/services.h"
#include "problems/variant.h"

#include "quitwhenidle.h"

#include <QApplication>

using namespace mech;

int main(int argc, char* argv[])
{
    ignoreBrokenPipe();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Тест по механике"));
    installRussianQtTexts(app);
    RunLock lock;
    const std::unique_ptr<ExamProgram> program = startExam(lock, {clockSeed()});
    if (!program)
        return 1;
    program->start();
    bench::quitWhenIdle(app);
    return app.exec();
}
