// The whole search path against the local server over loopback: home, main categories,
// subcategories, the results list, an ad's detail page and back again, then the look-around list.
// Every reply is the server's demo data; no transport is faked.

#include "common/uLanguage.h"
#include "listing/blocklist.h"
#include "net/udmhttp.h"
#include "screens/discovery/uframeB.h"
#include "screens/discovery/uframeB1.h"
#include "screens/discovery/uframeB1B.h"
#include "screens/discovery/uframeB1B1.h"
#include "servedfixture.h"
#include "ui/tapbutton.h"
#include "ui/timage.h"
#include "ui/trectangle.h"

#include <QLabel>
#include <QScrollArea>

using shelltest::resultBlocks;
using shelltest::rowsOf;
using shelltest::Shell;
using shelltest::tap;

namespace {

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
    void listsSayWhenTheServerIsGone();

private:
    QWidget *page(const char *code) const { return served.shell->form->FrameOf(QString::fromLatin1(code)); }
    TFrameB1B *results() const { return qobject_cast<TFrameB1B *>(page("B1B")); }
    bool waitFor(const QString &code);
    // A picture of the window for a look by eye, when ORMSVALE_SHOT_DIR names a folder.
    void shot(const QString &name);

    shelltest::ServedShell served;
};

void TstSearchLocal::initTestCase() { QVERIFY2(served.start(), qPrintable(served.error)); }

void TstSearchLocal::cleanupTestCase() { served.stop(); }

bool TstSearchLocal::waitFor(const QString &code)
{
    const bool reached = served.shell->waitUntil([&] { return currentpage == code; });
    served.shell->settle();
    return reached;
}

void TstSearchLocal::shot(const QString &name)
{
    const QString dir = qEnvironmentVariable("ORMSVALE_SHOT_DIR");
    if (dir.isEmpty())
        return;
    served.shell->runEventLoop(1500); // pictures arrive from the server
    served.shell->form->grab().save(QStringLiteral("%1/server-%2x%3-%4.png")
                                        .arg(dir)
                                        .arg(served.shell->form->width())
                                        .arg(served.shell->form->height())
                                        .arg(name));
}

void TstSearchLocal::homeToDetailAndBack()
{
    // Home: the categories button opens the main categories, which the server sent.
    QVERIFY(tap(page("A")->findChild<QWidget *>(QStringLiteral("imgbtn2"))));
    QVERIFY(waitFor(QStringLiteral("B")));
    QVERIFY(served.shell->waitUntil([&] { return rowsOf(page("B"), "CategoryRow").size() >= 10; }));
    shot(QStringLiteral("B"));
    TRectangle *category = rowsOf(page("B"), "CategoryRow").first();
    const int categoryId = category->objectName().mid(int(strlen("CategoryRow"))).toInt();

    // A category: its subcategories arrive from the server.
    QVERIFY(tap(category));
    QVERIFY(waitFor(QStringLiteral("B1")));
    QCOMPARE(searchfor.categorie_id, categoryId);
    QVERIFY(served.shell->waitUntil([&] { return !rowsOf(page("B1"), "CategoryRow").isEmpty(); }));
    shot(QStringLiteral("B1"));
    TRectangle *subcategory = rowsOf(page("B1"), "CategoryRow").first();

    // A subcategory: the results list fills with blocks, nearest first.
    QVERIFY(tap(subcategory));
    QVERIFY(waitFor(QStringLiteral("B1B")));
    QVERIFY(served.shell->waitUntil([&] { return !resultBlocks(results()).isEmpty(); }));
    QVERIFY(served.shell->waitUntil([&] { return results()->BuildingDone(); }));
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
    QVERIFY(tap(block));
    QVERIFY(waitFor(QStringLiteral("B1B1")));
    auto *detail = qobject_cast<TFrameB1B1 *>(page("B1B1"));
    QVERIFY(served.shell->waitUntil([&] { return detail->state() == TFrameB1B1::State::Ad; }));
    QCOMPARE(detail->anitem.id, adId);
    auto *title = detail->findChild<QLabel *>(QStringLiteral("TitleLabel"));
    QVERIFY(title);
    QVERIFY(!title->text().isEmpty());
    QVERIFY(served.shell->waitUntil([&] { return detail->ViewsLabel->text() != QStringLiteral("\u2013"); }));
    if (withPhoto) {
        auto *photo = detail->findChild<TImage *>(QStringLiteral("Photo1"));
        QVERIFY(photo);
        QVERIFY2(served.shell->waitUntil([&] { return !photo->isEmpty(); }), "the photo did not arrive");
    }
    shot(QStringLiteral("B1B1"));

    // Back walks the same path home; the list is kept and not asked again.
    const int blocksBefore = resultBlocks(results()).size();
    served.shell->back();
    QCOMPARE(currentpage, QStringLiteral("B1B"));
    QCOMPARE(resultBlocks(results()).size(), blocksBefore);
    served.shell->back();
    QCOMPARE(currentpage, QStringLiteral("B1"));
    served.shell->back();
    QCOMPARE(currentpage, QStringLiteral("B"));
    served.shell->back();
    QCOMPARE(currentpage, QStringLiteral("A"));
}

void TstSearchLocal::lookAroundListsNearbyAds()
{
    if (currentpage != QLatin1String("A"))
        served.shell->go(QStringLiteral("A"));
    QVERIFY(tap(page("A")->findChild<QWidget *>(QStringLiteral("CornerButton1"))));
    QVERIFY(waitFor(QStringLiteral("B1B")));
    QCOMPARE(resultlistmode, 2);
    QVERIFY(served.shell->waitUntil([&] { return results()->BuildingDone() && !itemlist.isEmpty(); }));
    QCOMPARE(results()->ListBox1->count(), itemlist.size());
    shot(QStringLiteral("B1B-around"));
    // Within walking distance of the search position: 500 m when the page opens.
    for (const tItem &it : itemlist)
        if (!it.street.isEmpty())
            QVERIFY2(it.dx <= walkingdistance, qPrintable(QStringLiteral("ad %1 at %2 m").arg(it.id).arg(it.dx)));
}

// With the server gone a list that is asked for stops saying "Loading..." and says it could not
// be loaded; the results list offers to try again.
void TstSearchLocal::listsSayWhenTheServerIsGone()
{
    served.server->stop();
    served.shell->go(QStringLiteral("A"));
    searchfor.mustrefresh_items = true;
    QVERIFY(tap(page("A")->findChild<QWidget *>(QStringLiteral("CornerButton1"))));
    QVERIFY(waitFor(QStringLiteral("B1B")));
    TBlockList *list = results()->ShownList();
    QVERIFY(served.shell->waitUntil([&] { return list->state() == TBlockList::State::Failed; }));
    QCOMPARE(list->stateLabel()->text(), lan(1122));
    QVERIFY(list->retryButton()->isVisible());
    QVERIFY(!list->busyIndicator()->isVisible());
    shot(QStringLiteral("B1B-server-gone"));

    searchfor.mustrefresh_subcategories = true;
    served.shell->go(QStringLiteral("B1"));
    auto *subcategories = qobject_cast<TframeB1 *>(page("B1"))->VertScrollBox1;
    QVERIFY(served.shell->waitUntil([&] { return subcategories->state() == TBlockList::State::Failed; }));
    QCOMPARE(subcategories->stateLabel()->text(), lan(1122));
    QVERIFY(subcategories->retryButton()->isVisible());
    QVERIFY(rowsOf(page("B1"), "CategoryRow").isEmpty());
    shot(QStringLiteral("B1-server-gone"));
}

QTEST_MAIN(TstSearchLocal)
#include "tst_searchlocal.moc"
