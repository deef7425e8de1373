// The whole search path against the local server over loopback: home, main categories,
// subcategories, the results list, an ad's detail page and back again, then the look-around list.
// Every reply is the server's demo data; no transport is faked.

#include "listing/detailstate.h"
#include "listing/listingstate.h"
#include "listing/udmitems.h"
#include "net/requestglobals.h"
#include "net/udmhttp.h"
#include "net/udmpictures.h"
#include "screens/discovery/uframeB.h"
#include "screens/discovery/uframeB1.h"
#include "screens/discovery/uframeB1B.h"
#include "screens/discovery/uframeB1B1.h"
#include "shellfixture.h"
#include "testsupport.h"
#include "ui/tapbutton.h"
#include "ui/timage.h"
#include "ui/trectangle.h"

#include <QLabel>
#include <QListWidget>
#include <QScrollArea>

using shelltest::Shell;

namespace {

QList<TRectangle *> rowsOf(QWidget *page, const QString &prefix)
{
    QList<TRectangle *> rows;
    for (TRectangle *r : page->findChildren<TRectangle *>())
        if (r->objectName().startsWith(prefix) && r->isVisible())
            rows.append(r);
    return rows;
}

QList<TRectangle *> resultBlocks(TFrameB1B *page)
{
    return page->VertScrollBox1->widget()->findChildren<TRectangle *>(QStringLiteral("Rectangle1"),
                                                                      Qt::FindDirectChildrenOnly);
}

void tap(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

const tItem *itemWithId(int id)
{
    for (const tItem &it : itemlist)
        if (it.id == id)
            return &it;
    return nullptr;
}

} // namespace

class TstSearchLocal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void homeToDetailAndBack();
    void lookAroundListsNearbyAds();

private:
    QWidget *page(const char *code) const { return shell->form->FrameOf(QString::fromLatin1(code)); }
    TFrameB1B *results() const { return qobject_cast<TFrameB1B *>(page("B1B")); }
    bool waitFor(const QString &code);
    // A picture of the window for a look by eye, when ORMSVALE_SHOT_DIR names a folder.
    void shot(const QString &name);

    std::unique_ptr<testsupport::LocalServer> server;
    std::unique_ptr<Shell> shell;
    std::unique_ptr<TdmItems> items;
    std::unique_ptr<Tdmpictures> pictures;
};

void TstSearchLocal::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    server = std::make_unique<testsupport::LocalServer>();
    QVERIFY2(server->start(), qPrintable(server->errorString()));
    ResetListingState();
    ResetDetailState();
    ResetRequestGlobals();
    // The window starts without a server; its retry then runs the real startup exchange.
    shell = std::make_unique<Shell>(QString());
    testsupport::pointClientAt(server->ports());
    shellservices::SetStartupExchangeForTest({});
    items = std::make_unique<TdmItems>();
    ConnectListingToWindow(*items, *shell->form);
    pictures = std::make_unique<Tdmpictures>();
    QTest::mouseClick(shell->find<TTapButton>("qdlgButton100"), Qt::LeftButton);
    QVERIFY(shell->waitUntil([&] { return startupok; }));
    QVERIFY(shell->waitUntil([&] { return currentpage == QStringLiteral("A"); }));
}

void TstSearchLocal::cleanupTestCase()
{
    pictures.reset();
    items.reset();
    shell.reset();
    server.reset();
}

bool TstSearchLocal::waitFor(const QString &code)
{
    const bool reached = shell->waitUntil([&] { return currentpage == code; });
    shell->settle();
    return reached;
}

void TstSearchLocal::shot(const QString &name)
{
    const QString dir = qEnvironmentVariable("ORMSVALE_SHOT_DIR");
    if (dir.isEmpty())
        return;
    shell->runEventLoop(1500); // pictures arrive from the server
    shell->form->grab().save(QStringLiteral("%1/server-%2x%3-%4.png")
                                 .arg(dir)
                                 .arg(shell->form->width())
                                 .arg(shell->form->height())
                                 .arg(name));
}

void TstSearchLocal::homeToDetailAndBack()
{
    // Home: the categories button opens the main categories, which the server sent.
    tap(page("A")->findChild<QWidget *>(QStringLiteral("imgbtn2")));
    QVERIFY(waitFor(QStringLiteral("B")));
    QVERIFY(shell->waitUntil([&] { return rowsOf(page("B"), "CategoryRow").size() >= 10; }));
    shot(QStringLiteral("B"));
    TRectangle *category = rowsOf(page("B"), "CategoryRow").first();
    const int categoryId = category->objectName().mid(int(strlen("CategoryRow"))).toInt();

    // A category: its subcategories arrive from the server.
    tap(category);
    QVERIFY(waitFor(QStringLiteral("B1")));
    QCOMPARE(searchfor.categorie_id, categoryId);
    QVERIFY(shell->waitUntil([&] { return !rowsOf(page("B1"), "CategoryRow").isEmpty(); }));
    shot(QStringLiteral("B1"));
    TRectangle *subcategory = rowsOf(page("B1"), "CategoryRow").first();

    // A subcategory: the results list fills with blocks, nearest first.
    tap(subcategory);
    QVERIFY(waitFor(QStringLiteral("B1B")));
    QVERIFY(shell->waitUntil([&] { return !resultBlocks(results()).isEmpty(); }));
    QVERIFY(shell->waitUntil([&] { return results()->BuildingDone(); }));
    QVERIFY(!itemlist.isEmpty());
    shot(QStringLiteral("B1B"));
    // Nearest first, within the search radius; ads without a street carry the largest distance
    // and come last.
    QVERIFY(itemlist.first().dx <= searchfor.radius);
    for (qsizetype i = 1; i < itemlist.size(); ++i)
        QVERIFY2(itemlist.at(i - 1).dx <= itemlist.at(i).dx, "results are not ordered by distance");

    // A block, of a paid ad with photos where there is one (only those show photos): the detail
    // page shows that ad, its photos and its views and likes from the server.
    TRectangle *block = resultBlocks(results()).first();
    for (TRectangle *candidate : resultBlocks(results())) {
        const tItem *it = itemWithId(candidate->tag());
        if (it && it->kind > 1 && !it->photo1.isEmpty() && it->photo1 != QLatin1String("AGENDA")) {
            block = candidate;
            break;
        }
    }
    const int adId = block->tag();
    const tItem *listed = itemWithId(adId);
    QVERIFY(listed);
    const bool withPhoto = listed->kind > 1 && !listed->photo1.isEmpty() && listed->photo1 != QLatin1String("AGENDA");
    tap(block);
    QVERIFY(waitFor(QStringLiteral("B1B1")));
    auto *detail = qobject_cast<TFrameB1B1 *>(page("B1B1"));
    QVERIFY(shell->waitUntil([&] { return detail->state() == TFrameB1B1::State::Ad; }));
    QCOMPARE(detail->anitem.id, adId);
    auto *title = detail->findChild<QLabel *>(QStringLiteral("TitleLabel"));
    QVERIFY(title);
    QVERIFY(!title->text().isEmpty());
    QVERIFY(shell->waitUntil([&] { return detail->ViewsLabel->text() != QStringLiteral("\u2013"); }));
    if (withPhoto) {
        auto *photo = detail->findChild<TImage *>(QStringLiteral("Photo1"));
        QVERIFY(photo);
        QVERIFY2(shell->waitUntil([&] { return !photo->isEmpty(); }), "the photo did not arrive");
    }
    shot(QStringLiteral("B1B1"));

    // Back walks the same path home; the list is kept and not asked again.
    const int blocksBefore = resultBlocks(results()).size();
    shell->back();
    QCOMPARE(currentpage, QStringLiteral("B1B"));
    QCOMPARE(resultBlocks(results()).size(), blocksBefore);
    shell->back();
    QCOMPARE(currentpage, QStringLiteral("B1"));
    shell->back();
    QCOMPARE(currentpage, QStringLiteral("B"));
    shell->back();
    QCOMPARE(currentpage, QStringLiteral("A"));
}

void TstSearchLocal::lookAroundListsNearbyAds()
{
    if (currentpage != QLatin1String("A"))
        shell->go(QStringLiteral("A"));
    tap(page("A")->findChild<QWidget *>(QStringLiteral("CornerButton1")));
    QVERIFY(waitFor(QStringLiteral("B1B")));
    QCOMPARE(resultlistmode, 2);
    QVERIFY(shell->waitUntil([&] { return results()->BuildingDone() && !itemlist.isEmpty(); }));
    QCOMPARE(results()->ListBox1->count(), itemlist.size());
    shot(QStringLiteral("B1B-around"));
    // Within walking distance of the search position: 500 m when the page opens.
    for (const tItem &it : itemlist)
        if (!it.street.isEmpty())
            QVERIFY2(it.dx <= walkingdistance, qPrintable(QStringLiteral("ad %1 at %2 m").arg(it.id).arg(it.dx)));
}

QTEST_MAIN(TstSearchLocal)
#include "tst_searchlocal.moc"
