#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Тест по механике"));
    QWidget window;
    window.setWindowTitle(QStringLiteral(" Теоретическая механика"));
    window.setFixedSize(800, 600);
    window.show();
    return app.exec();
}
