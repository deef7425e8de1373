// The ad detail page against the local server over loopback: the ad fetched with "z=getitem",
// its views and likes with the numbered request, and an id that names no ad.

#include "net/requestwiring.h"
#include "net/udmhttp.h"
#include "net/udprequests.h"
#include "screens/discovery/uframeB1B1.h"
#include "servedfixture.h"
#include "ui/trectangle.h"

#include <QElapsedTimer>
#include <QLabel>

class TstDetailServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void showsAnAdFromTheServer();
    void idWithoutAdShowsNotAvailable();

private:
    void open(int id);
    TFrameB1B1 *frame() const;

    shelltest::ServedShell served;
};

// When the server or the window doesn't start, the message in served.error is shown and Qt Test
// runs none of the tests below.
void TstDetailServer::initTestCase() { QVERIFY2(served.start(), qPrintable(served.error)); }

void TstDetailServer::cleanupTestCase() { served.stop(); }

// Looks the page up by its code on each call; the result is null when the frame is missing or of
// another class.
TFrameB1B1 *TstDetailServer::frame() const
{
    return qobject_cast<TFrameB1B1 *>(served.shell->form->FrameOf(QStringLiteral("B1B1")));
}

// Sets what the page reads when it is shown, so all three values must be in place before the last
// go(). Source 1 fetches the ad.
void TstDetailServer::open(int id)
{
    // Leaves the page first, so that showing it again is a real change of page.
    if (currentpage == QLatin1String("B1B1"))
        served.shell->go(QStringLiteral("A"));
    detailsource = 1;
    searchfor.mustrefresh_item = true;
    searchfor.item_id = id;
    served.shell->go(QStringLiteral("B1B1"), QStringLiteral("A"));
}

void TstDetailServer::showsAnAdFromTheServer()
{
    open(5001);
    TFrameB1B1 *page = frame();
    QCOMPARE(page->state(), TFrameB1B1::State::Ad);
    QCOMPARE(page->anitem.id, 5001);
    QVERIFY(!page->anitem.title.isEmpty());
    auto *title = page->findChild<QLabel *>(QStringLiteral("TitleLabel"));
    QVERIFY(title);
    QCOMPARE(title->text(), page->anitem.title);
    QVERIFY(page->findChild<TRectangle *>(QStringLiteral("StreetBlock")));
    QCOMPARE(page->CornerButton1->isVisible(), page->anitem.kind == 3);

    // Views and likes come back over the second channel and fill the counts.
    QElapsedTimer waited;
    waited.start();
    // The dash stands until counts arrive. The loop keeps the event loop running in steps of 50
    // ms, without which no reply would be handled, and gives up after 8 seconds.
    while (page->ViewsLabel->text() == QStringLiteral("\u2013") && waited.elapsed() < 8000)
        served.shell->runEventLoop(50);
    QVERIFY2(page->ViewsLabel->text() != QStringLiteral("\u2013"), "no views and likes arrived");
    QVERIFY(page->LikeButton->isEnabled());
}

// A good ad is opened first, so a title left over from it would be noticed. The refresh flag must
// stay set after the failure, so the next showing asks again.
void TstDetailServer::idWithoutAdShowsNotAvailable()
{
    open(5001);
    QCOMPARE(frame()->state(), TFrameB1B1::State::Ad);
    open(999999);
    QCOMPARE(frame()->state(), TFrameB1B1::State::Unavailable);
    QVERIFY(!frame()->findChild<QLabel *>(QStringLiteral("TitleLabel")));
    QVERIFY(searchfor.mustrefresh_item);
}

QTEST_MAIN(TstDetailServer)
#include "tst_detailserver.moc"
