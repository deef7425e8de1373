// Results list: a data-query reply of 1000 ads parsed and the first screen of page "B1B" painted,
// against parsing the same JSON alone; then scrolling through the list while the rest of it is
// built in steps, every frame timed.
#include "benchsupport.h"
#include "resultsbench.h"

#include "net/udmpictures.h"
#include "testsupport.h"

#include <QApplication>
#include <QJsonDocument>

namespace {
constexpr int kAds = 1000;
constexpr int kRuns = 9;
// A brisk flick: 48 px a frame is about 2900 px a second at 60 frames a second.
constexpr int kScrollStep = 48;

// From handing the reply on to the first screen of blocks painted.
double firstScreenMs(discoverytest::Search &s, TFrameB1B *page, const QString &json)
{
    resultsbench::askAgain(page);
    s.answer(dbitemsll, json);
    return bench::timeMs([&] {
        s.deliver();
        s.shell.form->repaint();
    });
}

struct Frames {
    QList<double> times;
    int built = 0;
};

// Scrolls from the top to the bottom one step a frame. A frame is what the event loop does in one
// pass: the scroll, the next building step when one is due, and the paint. The blocks' holder is
// what moves and paints (it covers the scroll area's viewport, which Qt then leaves unpainted).
Frames scrollThrough(TFrameB1B *page)
{
    QScrollBar *bar = page->VertScrollBox1->verticalScrollBar();
    QWidget *content = page->VertScrollBox1->widget();
    resultsbench::PaintCounter counter(content);
    Frames frames;
    for (int frame = 0; frame < 20000; ++frame) {
        if (bar->value() >= bar->maximum() && page->BuildingDone())
            break;
        const int builtBefore = page->BuiltCount();
        frames.times.append(bench::timeMs([&] {
            const int before = counter.paints;
            bar->setValue(bar->value() + kScrollStep);
            QCoreApplication::processEvents();
            if (counter.paints == before)
                content->repaint();
        }));
        if (frames.times.last() > 16 && qEnvironmentVariableIsSet("BENCH_VERBOSE"))
            qInfo("slow frame %d: %.1f ms, blocks %d -> %d", frame, frames.times.last(), builtBefore,
                  page->BuiltCount());
    }
    frames.built = page->BuiltCount();
    return frames;
}

// A frame with nothing to do but paint the list where it is.
double repaintOnlyMs(TFrameB1B *page)
{
    QWidget *content = page->VertScrollBox1->widget();
    return bench::medianMs(30, [&] { content->repaint(); });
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
    discoverytest::Search &s = served.search;
    const QString json = resultsbench::reply(kAds);
    const QByteArray bytes = json.toUtf8();

    QList<double> first, parse;
    firstScreenMs(s, page, json); // warm-up: fonts, styles, icons
    for (int i = 0; i < kRuns; ++i) {
        first.append(firstScreenMs(s, page, json));
        parse.append(bench::timeMs([&] { QJsonDocument::fromJson(bytes); }));
    }
    const double parseAlone = bench::median(parse);
    bench::report({QStringLiteral("reply of %1 ads to first screen painted").arg(kAds), bench::median(first), "ms",
                   "JSON parse alone", parseAlone, "<= 100 ms", 100, false});

    QList<double> worst, typical;
    double paintOnly = 0;
    int built = 0;
    for (int i = 0; i < 3; ++i) {
        firstScreenMs(s, page, json);
        const Frames frames = scrollThrough(page);
        built = frames.built;
        worst.append(*std::max_element(frames.times.begin(), frames.times.end()));
        typical.append(bench::median(frames.times));
        paintOnly = repaintOnlyMs(page);
    }
    if (built != kAds)
        qWarning("only %d of %d blocks were built", built, kAds);
    bench::report({"scroll frame while building, median", bench::median(typical), "ms", "repaint alone", paintOnly,
                   "<= 16 ms", 16, false});
    bench::report({"scroll frame while building, worst (median of 3 passes)", bench::median(worst), "ms",
                   "repaint alone", paintOnly, "<= 16 ms", 16, false});
    return 0;
}
