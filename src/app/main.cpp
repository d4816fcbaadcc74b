#include "app/mainwindow.h"
#include "problems/frame/problemwindows.h"
#include "state/variant.h"

#include <QApplication>

using namespace mech;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The application title, shown in the task bar and as the caption of the question boxes.
    // Set as the application name: a display name would be appended to every window caption.
    QApplication::setApplicationName(QStringLiteral("Тест по механике"));

    SeededRandom random(ClockSeed());
    TForm1 form1(random);

    // Created hidden, after the variant they show; each lays itself out now.
    Tprobl1 probl1;
    Tprobl2 probl2;
    Tprobl3 probl3;
    Tprobl4 probl4;
    Tprobl5 probl5;
    Tprobl6 probl6;
    Tprobl7 probl7;
    Tpr8 pr8;
    Tprobl9 probl9;
    Tpr10 pr10;
    form1.setProblemWindows({nullptr, &probl1, &probl2, &probl3, &probl4, &probl5, &probl6, &probl7,
                             &pr8, &probl9, &pr10});

    form1.showCentred();
    return app.exec();
}
