#include "app/program.h"
#include "app/startup.h"
#include "platform/regularfile.h"
#include "platform/runlock.h"
#include "platform/services.h"
#include "problems/variant.h"

#include <QApplication>

using namespace mech;

int main(int argc, char* argv[])
{
    // A write into a pipe with no reader must fail, not end the exam.
    ignoreBrokenPipe();
    QApplication app(argc, argv);
    // The application title, shown in the task bar and as the caption of the question boxes.
    // Set as the application name: a display name would be appended to every window caption.
    QApplication::setApplicationName(QStringLiteral("Тест по механике"));
    // Qt's own texts (standard buttons, the statement view's menu) in Russian, like the rest.
    installRussianQtTexts(app);

    RunLock lock;
    SeededRandom random(clockSeed());
    const std::unique_ptr<ExamProgram> program = startExam(lock, random);
    if (!program)
        return 1;
    program->start();
    return app.exec();
}
