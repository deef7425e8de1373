// Memory: the peak resident size of the client after browsing 1000 results with their pictures
// (fetched from the local server, stored in the cache, shown in the blocks), against the peak of a
// bare Qt window that only paints.
#include "benchsupport.h"
#include "net/udmpictures.h"
#include "resultsbench.h"
#include "testsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {
constexpr int kAds = 1000;
constexpr int kScrollStep = 48;

// "VmHWM" of /proc/self/status (or another process's status text), in MB.
double peakMbOf(const QByteArray &status)
{
    const QRegularExpression hwm(QStringLiteral("VmHWM:\\s*(\\d+)\\s*kB"));
    const QRegularExpressionMatch m = hwm.match(QString::fromLatin1(status));
    return m.hasMatch() ? m.captured(1).toDouble() / 1024.0 : 0;
}

double ownPeakMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    return status.open(QIODevice::ReadOnly) ? peakMbOf(status.readAll()) : 0;
}

// The bare window prints its own status after its first paint when asked.
double bareWindowPeakMb()
{
    QProcess bare;
    bare.start(QStringLiteral(ORMSVALE_BENCH_DIR "/tool_barewindow"), {QStringLiteral("--status")});
    bare.waitForFinished(30000);
    return peakMbOf(bare.readAllStandardOutput());
}

// Runs the event loop until the picture module is idle (or `ms` passed).
void settlePictures(Tdmpictures &pictures, int ms)
{
    QElapsedTimer t;
    t.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    while (pictures.pendingWork() > 0 && t.elapsed() < ms);
}

// Scrolls from the top to the bottom, giving the pictures of each screen time to arrive.
void browse(TFrameB1B *page, Tdmpictures &pictures)
{
    QScrollBar *bar = page->VertScrollBox1->verticalScrollBar();
    for (int frame = 0; frame < 20000 && !(bar->value() >= bar->maximum() && page->BuildingDone()); ++frame) {
        bar->setValue(bar->value() + kScrollStep);
        QCoreApplication::processEvents();
        page->VertScrollBox1->viewport()->repaint();
        if (frame % 10 == 0)
            settlePictures(pictures, 2000);
    }
    settlePictures(pictures, 20000);
}
} // namespace

int main(int argc, char *argv[])
{
    bench::OffscreenUnlessChosen();
    QApplication app(argc, argv);
    resultsbench::ServedResults served(kAds);
    TFrameB1B *page = served.page;
    if (!page)
        return 1;
    served.search.answer(dbitemsll, resultsbench::reply(kAds));
    served.search.deliver();
    browse(page, *served.pictures);
    const int shown = int(QDir(datadir).entryList({"bench*.png"}, QDir::Files).size());
    if (page->BuiltCount() != kAds || shown != kAds)
        qWarning("built %d blocks and cached %d of %d pictures", page->BuiltCount(), shown, kAds);

    bench::report({QStringLiteral("peak resident after browsing %1 results with pictures").arg(kAds), ownPeakMb(), "MB",
                   "bare Qt window", bareWindowPeakMb(), "< 120 MB", 120, false});
    return 0;
}
