// Pictures: a cache hit shown in a block at display size, and a cold fetch from the local server,
// against reading and decoding the same file at that size alone.
#include "benchsupport.h"
#include "common/uCommon.h"
#include "listing/picturetarget.h"
#include "testsupport.h"
#include "ui/timage.h"

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
constexpr int kRuns = 15;
const QSize kPhoto(1200, 900);
const QSize kDisplay(320, 240);

// A photo-like picture: gradients and shapes, so it compresses like a real one would not.
void writePhoto(const QString &path, int seed)
{
    QImage image(kPhoto, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, kPhoto.width(), kPhoto.height());
    g.setColorAt(0, QColor::fromHsv(seed * 37 % 360, 160, 220));
    g.setColorAt(1, QColor::fromHsv(seed * 91 % 360, 200, 120));
    p.fillRect(image.rect(), g);
    for (int i = 0; i < 60; ++i) {
        p.setBrush(QColor::fromHsv((seed + i * 13) % 360, 180, 200, 160));
        p.drawEllipse(QPoint((i * 97 + seed) % kPhoto.width(), (i * 53) % kPhoto.height()), 40 + i, 30 + i);
    }
    p.end();
    image.save(path, "PNG");
}

// Shows one picture through the picture module and waits until the control has it.
double showMs(Tdmpictures &pictures, const QString &name)
{
    TImage image;
    image.resize(kDisplay);
    QElapsedTimer limit;
    limit.start();
    const double ms = bench::timeMs([&] {
        pictures.Get_picture2(3, name, PictureTargetOf(&image));
        while ((image.isEmpty() || pictures.pendingWork() > 0) && limit.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    });
    if (image.isEmpty()) {
        QFile log(logfile);
        log.open(QIODevice::ReadOnly);
        qWarning("%s was not shown:\n%s", qPrintable(name), log.readAll().right(600).constData());
    }
    return ms;
}

double decodeAloneMs(const QString &path)
{
    return bench::timeMs([&] {
        QImageReader reader(path);
        reader.setScaledSize(kDisplay);
        reader.read();
    });
}
} // namespace

int main(int argc, char *argv[])
{
    bench::OffscreenUnlessChosen();
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir cache;
    datadir = cache.path() + '/';
    logfile = datadir + "bench.log";
    testsupport::LocalServer server;
    if (!server.start()) {
        qWarning("server did not start: %s", qPrintable(server.errorString()));
        return 1;
    }
    testsupport::pointClientAt(server.ports());
    comm.ipv = 4; // as the startup exchange leaves it on an IPv4 loopback
    QDir(server.dataDir()).mkpath("photos");
    Tdmpictures pictures;

    QList<double> hit, cold, alone;
    for (int i = 0; i < kRuns; ++i) {
        const QString cachedName = QStringLiteral("benchcached%1.png").arg(i);
        writePhoto(datadir + cachedName, i);
        hit.append(showMs(pictures, cachedName));
        alone.append(decodeAloneMs(datadir + cachedName));

        const QString remoteName = QStringLiteral("benchremote%1.png").arg(i);
        writePhoto(QDir(server.dataDir()).filePath("photos/" + remoteName), i + 100);
        cold.append(showMs(pictures, remoteName));
    }
    const double decode = bench::median(alone);
    bench::report({"cache hit shown in a block (1200x900 PNG at 320x240)",
                   bench::median(hit),
                   "ms",
                   "read + decode alone",
                   decode,
                   {},
                   0,
                   false});
    bench::report({"cold fetch from local server, stored and shown",
                   bench::median(cold),
                   "ms",
                   "read + decode alone",
                   decode,
                   {},
                   0,
                   false});
    return 0;
}
