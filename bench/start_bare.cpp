// The toolkit's floor: a bare Qt Widgets program showing one empty 800 x 600 window. Quits as
// soon as its event loop is idle and prints its peak resident memory in KiB.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <sys/resource.h>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    window.show();
    QTimer::singleShot(0, &app, [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%ld\n", usage.ru_maxrss);
        // exit() leaves the event loop without closing the windows (and asking to).
        QCoreApplication::exit(0);
    });
    return app.exec();
}
