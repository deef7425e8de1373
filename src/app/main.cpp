#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("ormsvale");
    QMainWindow window;
    window.setWindowTitle("Ormsvale");
    window.resize(360, 640);
    window.show();
    return app.exec();
}
