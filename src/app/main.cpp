#include "app/program.h"
#include "platform/services.h"
#include "state/variant.h"

#include <QApplication>

using namespace mech;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The application title, shown in the task bar and as the caption of the question boxes.
    // Set as the application name: a display name would be appended to every window caption.
    QApplication::setApplicationName(QStringLiteral("Тест по механике"));
    // Qt's own texts (standard buttons, the statement view's menu) in Russian, like the rest.
    installRussianQtTexts(app);

    SeededRandom random(ClockSeed());
    ExamProgram program(random);
    program.start();
    return app.exec();
}
