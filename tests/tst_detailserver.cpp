// The ad detail page against the local server over loopback: the ad fetched with "z=getitem",
// its views and likes with the numbered request, and an id that names no ad.

#include "listing/detailstate.h"
#include "listing/listingstate.h"
#include "listing/udmitems.h"
#include "net/requestwiring.h"
#include "net/udmhttp.h"
#include "net/udmpictures.h"
#include "net/udprequests.h"
#include "screens/discovery/uframeB1B1.h"
#include "shellfixture.h"
#include "testsupport.h"
#include "ui/trectangle.h"

#include <QElapsedTimer>
#include <QLabel>

using shelltest::Shell;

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

    std::unique_ptr<testsupport::LocalServer> server;
    std::unique_ptr<Shell> shell;
    std::unique_ptr<TdmItems> items;
    std::unique_ptr<Tdmpictures> pictures;
};

void TstDetailServer::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    server = std::make_unique<testsupport::LocalServer>();
    QVERIFY2(server->start(), qPrintable(server->errorString()));
    // The window starts without a server; its retry then runs the real startup exchange.
    shell = std::make_unique<Shell>(QString());
    testsupport::pointClientAt(server->ports());
    shellservices::SetStartupExchangeForTest({});
    QTest::mouseClick(shell->find<TTapButton>("qdlgButton100"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(startupok, 10000);
    ResetListingState();
    ResetDetailState();
    items = std::make_unique<TdmItems>();
    ConnectListingToWindow(*items, *shell->form);
    pictures = std::make_unique<Tdmpictures>();
}

void TstDetailServer::cleanupTestCase()
{
    pictures.reset();
    items.reset();
    shell.reset();
    server.reset();
}

TFrameB1B1 *TstDetailServer::frame() const
{
    return qobject_cast<TFrameB1B1 *>(shell->form->FrameOf(QStringLiteral("B1B1")));
}

void TstDetailServer::open(int id)
{
    if (currentpage == QLatin1String("B1B1"))
        shell->go(QStringLiteral("A"));
    detailsource = 1;
    searchfor.mustrefresh_item = true;
    searchfor.item_id = id;
    shell->go(QStringLiteral("B1B1"), QStringLiteral("A"));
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
    while (page->ViewsLabel->text() == QStringLiteral("\u2013") && waited.elapsed() < 8000)
        shell->runEventLoop(50);
    QVERIFY2(page->ViewsLabel->text() != QStringLiteral("\u2013"), "no views and likes arrived");
    QVERIFY(page->LikeButton->isEnabled());
}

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
