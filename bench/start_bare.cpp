// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's floor: a bare Qt Widgets program showing one empty 800 x 600 window. Quits as
// soon as its event loop is idle and prints its peak resident memory in KiB.
#include "quitwhenidle.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    window.show();
    mech::bench::quitWhenIdle(app);
    return app.exec();
}
