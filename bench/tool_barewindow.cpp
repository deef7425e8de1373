// The floor of the start-up benchmark: a bare Qt window of the client's default size that only
// paints; it prints "painted" after its first paint and ends.
#include <QApplication>
#include <QPainter>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace {
class BareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        if (!m_painted) {
            m_painted = true;
            QTextStream(stdout) << "painted" << Qt::endl;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

private:
    bool m_painted = false;
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BareWindow window;
    window.resize(360, 600);
    window.show();
    return app.exec();
}
