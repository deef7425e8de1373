#pragma once

// Shared pieces of the results-list benchmarks: a data-query reply of many ads in the form the
// server sends it, logos for them, and the results page "B1B" opened in an offscreen main window.

#include "discoveryfixture.h"
#include "listing/blocklist.h"
#include "net/udmpictures.h"
#include "screens/discovery/uframeB1B.h"
#include "testsupport.h"

#include <QDir>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>
#include <memory>

namespace resultsbench {

constexpr double kLat = 51.44156; // the default search centre, degrees
constexpr double kLong = 3.57386;

inline QString logoName(int id) { return QStringLiteral("benchlogo%1.png").arg(id); }

// One ad as query 13 returns it: a block with a logo (or a title banner for every fifth ad), a
// subtitle, and a badge now and then; `north` metres from the search centre. Positions travel
// in radians, as the server sends them.
inline QString ad(int id, double north)
{
    const double lat = (kLat + north / 111195.0) * M_PI / 180.0;
    const bool banner = id % 5 == 0;
    return QStringLiteral(
               R"({"id":"%1","user_id":"%2","itemkind":"1","title":"Ad number %1 on the market",)"
               R"("subtitle":"Open every day from 9 to 18","street":"Markt %1","city_name":"Vlissingen",)"
               R"("gpslat":"%3","gpslong":"%4","title_is_picture":"%5","fn_logo":"%6",)"
               R"("title_picture_fn":"%7","title_font_size":"18","subtitle_font_size":"12",)"
               R"("title_font_color":"4278190080","title_bg_color":"%8","subtitle_font_color":"4282664004",)"
               R"("badgenumber":"%9","badgetekst":"%10","agendameldingen":"1","tipsversturen":"1",)"
               R"("phone":"0118 000 000","website":"https://example.org/%1","freetext":"Some words about ad %1."})")
        .arg(id)
        .arg(1000 + id)
        .arg(lat, 0, 'f', 9)
        .arg(kLong * M_PI / 180.0, 0, 'f', 9)
        .arg(banner ? 2 : 1)
        .arg(logoName(id))
        .arg(banner ? QStringLiteral("benchbanner%1.png").arg(id) : QString())
        .arg(0xFF000000u | quint32(id * 2654435761u >> 8))
        .arg(id % 7 == 0 ? 1 : 0)
        .arg(id % 7 == 0 ? QStringLiteral("New") : QString());
}

// A reply of `count` ads, spread over the search radius.
inline QString reply(int count)
{
    QStringList ads;
    for (int i = 1; i <= count; ++i)
        ads << ad(i, std::fmod(i * 7919.0, 5000.0));
    return '[' + ads.join(',') + ']';
}

// A logo-like picture: a coloured disc with a letter, as small shops upload them.
inline void writeLogo(const QString &path, int seed, QSize size = QSize(240, 240))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromHsv(seed * 37 % 360, 170, 210));
    p.setPen(Qt::NoPen);
    p.drawEllipse(image.rect().adjusted(10, 10, -10, -10));
    p.setPen(Qt::white);
    QFont font;
    font.setPixelSize(size.height() / 2);
    p.setFont(font);
    p.drawText(image.rect(), Qt::AlignCenter, QString(QChar('A' + seed % 26)));
    p.end();
    image.save(path, "PNG");
}

// Writes the logos and banners of `count` ads into a server data folder.
inline void writePictures(const QString &serverDataDir, int count)
{
    QDir dir(serverDataDir);
    dir.mkpath("logos");
    dir.mkpath("banners");
    for (int id = 1; id <= count; ++id) {
        if (id % 5 == 0)
            writeLogo(dir.filePath(QStringLiteral("banners/benchbanner%1.png").arg(id)), id, QSize(700, 120));
        else
            writeLogo(dir.filePath("logos/" + logoName(id)), id);
    }
}

inline TFrameB1B *resultsPage(discoverytest::Search &s)
{
    return qobject_cast<TFrameB1B *>(s.shell.form->FrameOf("B1B"));
}

// Opens an ordinary search (full title blocks) and leaves it waiting for its reply.
inline TFrameB1B *openSearch(discoverytest::Search &s)
{
    searchfor.lat = kLat * M_PI / 180.0;
    searchfor.long_ = kLong * M_PI / 180.0;
    searchfor.uselocation = false;
    searchfor.mustrefresh_items = true;
    searchfor.search_by_keyword = false;
    searchfor.subcategorie_id = 31;
    searchfor.subcategorie_description = QStringLiteral("Restaurants");
    resultlistmode = 1;
    s.shell.go("B1B", "B1");
    return resultsPage(s);
}

// Asks again on the page already shown: the old blocks go, the page waits for the reply.
inline void askAgain(TFrameB1B *page)
{
    searchfor.mustrefresh_items = true;
    page->PreShowData();
    page->ShowData();
}

// Counts the paints of a widget, so a benchmark knows a frame really reached the screen.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *watched) : QObject(watched) { watched->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The results page of an offscreen main window whose logos and banners come from a local server
// process, as they would in use, waiting for its reply. `page` stays null (and a warning says
// why) when the server or the page did not come up.
struct ServedResults {
    discoverytest::Search search;
    testsupport::LocalServerProcess server;
    std::unique_ptr<Tdmpictures> pictures;
    TFrameB1B *page = nullptr;

    explicit ServedResults(int ads)
    {
        writePictures(server.dataDir(), ads);
        if (!server.start()) {
            qWarning("server did not start: %s", qPrintable(server.errorString()));
            return;
        }
        testsupport::pointClientAt(server.ports());
        comm.ipv = 4; // as the startup exchange leaves it on an IPv4 loopback
        pictures = std::make_unique<Tdmpictures>();
        page = openSearch(search);
        if (!page)
            qWarning("the results page did not open");
    }
};

} // namespace resultsbench
