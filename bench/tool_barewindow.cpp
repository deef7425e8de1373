// The floor of the start-up benchmark: a bare Qt window of the client's default size that only
// paints; it prints "painted" after its first paint and ends. With "--status" it then prints its
// /proc/self/status too (the memory benchmark reads its peak resident size from it).
#include <QApplication>
#include <QFile>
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
            QTextStream out(stdout);
            out << "painted" << Qt::endl;
            QFile status(QStringLiteral("/proc/self/status"));
            if (qApp->arguments().contains(QStringLiteral("--status")) && status.open(QIODevice::ReadOnly))
                out << status.readAll() << Qt::flush;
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
