// My Content "D", its hub "D1" and the team's range list "A6", offscreen. How the list reply is
// read and the list asked for; the clone form byte for byte; the hub's tiles for each kind and
// expiry; and, against the local server over loopback with the demo accounts logged in: the
// advertiser's list, a clone that appears in it, a clone the server refuses (reported, and no
// picture copy asked), a delete after the question, a plain user refused by the server, and the
// team member's ranges.

#include "common/sessiontoken.h"
#include "common/shellstate.h"
#include "common/texthelpers.h"
#include "net/itemupload.h"
#include "net/udprequests.h"
#include "protocol/session.h"
#include "screens/account/uframeX.h"
#include "screens/advertiser/uframeA6.h"
#include "screens/advertiser/uframeD.h"
#include "screens/advertiser/uframeD1.h"
#include "servedfixture.h"
#include "ui/roundrect.h"
#include "ui/tapbutton.h"
#include "ui/taskdialog.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

using shelltest::chooseFromMenu;
using shelltest::dismissToast;
using shelltest::listShown;
using shelltest::logIn;
using shelltest::myContentPage;
using shelltest::openHubOfEntry;
using shelltest::Shell;
using shelltest::tap;
using shelltest::toastShown;
using shelltest::type;
using testsupport::storeValue;

namespace {

int adsOf(const QString &dataDir, int user)
{
    return storeValue(dataDir, QStringLiteral("SELECT COUNT(*) FROM items WHERE user_id = %1").arg(user)).toInt();
}

// The entry of the list with this kind, ending later than in three days (or -1).
int entryOfKind(int kind)
{
    for (int i = 0; i < itemlist.size(); ++i)
        if (itemlist[i].kind == kind && itemlist[i].removetime > shellclock::Now() + 3)
            return i;
    return -1;
}

// Taps a tile of the hub after scrolling it into view, as the user would.
[[nodiscard]] bool tapTile(Shell &shell, THubTile *tile)
{
    auto *hub = shell.find<TFrameD1>("TFrameD1");
    dismissToast(shell);
    hub->VertScrollBox1->ensureWidgetVisible(tile);
    shell.runEventLoop(30);
    const bool tapped = tap(tile);
    shell.settle();

    return tapped;
}

bool answerQuestion(Shell &shell)
{
    auto *yes = shell.find<TTapButton>(QStringLiteral("qdlgButton100"));
    return shell.waitUntil([yes] { return yes && yes->isVisible(); }) && tap(yes);
}

} // namespace

class TstFrameD : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        shelltest::freshSession();
        profile.is_trans = false;
    }

    void readsTheListReply();
    void asksForTheList_data();
    void asksForTheList();
    void cloneFormAsRecorded();
    void hubTiles_data();
    void hubTiles();
    void advertiserClonesAndDeletes();
    void cloneOverTheFreeLimit_data();
    void cloneOverTheFreeLimit();
    void plainUserIsRefusedByTheServer();
    void teamMemberBrowsesRanges();
    void screenshots();
};

// The reply's members "1" to "n" in order (a gap ends the list), read as objects or as their
// text; positions become degrees; missing pictures and the free-text size take their defaults.
void TstFrameD::readsTheListReply()
{
    const QString reply =
        QStringLiteral(R"({"1":"{\"id\":\"7\",\"plaats\":\"Vlissingen\",\"itemkind\":\"2\",\"gpslat\":\"0.9075712\",)"
                       R"(\"gpslong\":\"x\",\"title\":\"Een\",\"removetime\":\"2030-01-02 10:00\",\"cat_id\":\"4\",)"
                       R"(\"subcat_id\":\"12\",\"keyword10\":\"TIEN\",\"displayname\":\"Jan\"}",)"
                       R"("2":{"id":"9","title":"Twee","fn_logo":"l.png","freetext_font_size":"18","credits":"abc"},)"
                       R"("4":{"id":"11","title":"Vier"}})");
    bool readable = false;
    const QList<tItem> ads = TFrameD::ParseList(reply, &readable);
    QVERIFY(readable);
    QCOMPARE(ads.size(), 2);
    QCOMPARE(ads[0].id, 7);
    QCOMPARE(ads[0].city_name, QStringLiteral("Vlissingen"));
    QCOMPARE(ads[0].kind, 2);
    QCOMPARE(ads[0].vorigeKind, 2);
    QVERIFY(qAbs(ads[0].gpslat - 52.0) < 1e-5);
    QCOMPARE(ads[0].gpslong, 0.0);
    QCOMPARE(ads[0].fn_logo, QStringLiteral("Logo.png"));
    QCOMPARE(ads[0].title_picture_fn, QStringLiteral("banner.png"));
    QCOMPARE(ads[0].freetext_font_size, 14);
    QCOMPARE(ads[0].removetime, ParseDateText(QStringLiteral("2030-01-02 10:00")));
    QCOMPARE(ads[0].MainCat_ID, 4);
    QCOMPARE(ads[0].SubCat_ID, 12);
    QCOMPARE(ads[0].keyword10, QStringLiteral("TIEN"));
    QCOMPARE(ads[0].displayname, QStringLiteral("Jan"));
    QCOMPARE(ads[1].fn_logo, QStringLiteral("l.png"));
    QCOMPARE(ads[1].freetext_font_size, 18);
    QCOMPARE(ads[1].credits, 0);
    for (int i = 0; i < ads.size(); ++i) {
        QCOMPARE(ads[i].index, i);
        QCOMPARE(ads[i].returnpage, QStringLiteral("D"));
    }
    for (const char *nothing : {"", "0", "[]"}) {
        QVERIFY(TFrameD::ParseList(QLatin1String(nothing), &readable).isEmpty());
        QVERIFY(readable);
    }
    QVERIFY(TFrameD::ParseList(QStringLiteral("<html>"), &readable).isEmpty());
    QVERIFY(!readable);
    QCOMPARE(TFrameD::AllAdsHeader(300, 100), QStringLiteral("Alle vermeldingen  (301-400)"));
}

void TstFrameD::asksForTheList_data()
{
    QTest::addColumn<int>("ranges");
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("astart");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("own ads at once") << 1 << false << 0 << QStringList{"z=getmyitems", "my_id=102"};
    QTest::newRow("all-ads flag alone does not range") << 0 << true << 0 << QStringList{"z=getmyitems", "my_id=102"};
    QTest::newRow("own ads by range") << 2 << false << 100 << QStringList{"z=getmyitemssf", "my_id=102", "skip=100"};
    QTest::newRow("every ad, fourth range")
        << 4 << true << 300 << QStringList{"z=getmyitemssf", "my_id=-99", "skip=300"};
}

void TstFrameD::asksForTheList()
{
    QFETCH(int, ranges);
    QFETCH(bool, all);
    QFETCH(int, astart);
    QFETCH(QStringList, lines);
    profile.db_id = 102;
    mycontent_ranges = ranges;
    mycontent_all = all;
    QCOMPARE(TFrameD::ListRequest(astart), lines);
}

// The clone's upload form, line for line as recorded (tests/fixtures/clone-form.txt).
void TstFrameD::cloneFormAsRecorded()
{
    tItem item;
    ResetItem(item);
    item.id = 0;
    item.user_id = 102;
    item.kind = 2;
    item.SubCat_ID = 42;
    item.city_id = 412;
    item.gpslat = 52.0;
    item.gpslong = 3.57386;
    item.language = QStringLiteral("NL");
    item.title = QStringLiteral("Bakkerij De Bruijn & Zn");
    item.subtitle = QStringLiteral("Vers brood = lekker");
    item.freetext = QStringLiteral("Dagelijks vers.\nZondag gesloten.");
    item.startdate = ToTDateTime(QDate(2026, 3, 1));
    item.enddate = ToTDateTime(QDate(2026, 12, 31));
    item.title_font_color = 0xFF00008BLL;
    item.credits = 4;
    item.publiceren = 0;
    item.keyword1 = QStringLiteral("BROOD");
    item.photo1 = QStringLiteral("photo_5001_1.png");
    item.sm_url = QStringLiteral("https://social.example.org/bakker");
    const QStringList lines = itemupload::CloneLines(item);
    QCOMPARE(lines.size(), 67);
    const QByteArray text = lines.join(QLatin1Char('\n')).toUtf8() + '\n';
    const QString path = testsupport::sourcePath(QStringLiteral("tests/fixtures/clone-form.txt"));
    if (qEnvironmentVariableIsSet("ORMSVALE_RECORD_WIRE"))
        QVERIFY(testsupport::writeFile(path, text));
    QFile recorded(path);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(text), QString::fromUtf8(recorded.readAll()));
}

// Each tile's rule for the ad's kind and expiry: the gallery only for the highest kind, tips
// not for an ended ad (both refusals say why and stay on the hub), the time-left line red below
// three days, the kind line and the publication texts.
void TstFrameD::hubTiles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("daysLeft");
    QTest::addColumn<int>("publiceren");
    QTest::addColumn<QString>("kindWord");
    QTest::addColumn<QString>("timeLeft");
    QTest::newRow("free, 2.6 days") << 0 << 2.6 << 1 << "337"
                                    << "203 3 205.";
    QTest::newRow("paid, 5 hours") << 1 << 5.0 / 24 << 0 << "338"
                                   << "203 5 206.";
    QTest::newRow("photos, 30 seconds") << 2 << 30.0 / 86400 << 1 << "339"
                                        << "319.";
    QTest::newRow("etalage, 40 days") << 3 << 40.0 << 1 << "854"
                                      << "203 40 205.";
    QTest::newRow("etalage, ended") << 3 << -1.0 << 0 << "854"
                                    << "204.";
}

void TstFrameD::hubTiles()
{
    QFETCH(int, kind);
    QFETCH(double, daysLeft);
    QFETCH(int, publiceren);
    QFETCH(QString, kindWord);
    QFETCH(QString, timeLeft);
    Shell shell;
    TdmItems items;
    ConnectListingToShell(items, *shell.form);
    const double now = ToTDateTime(QDateTime(QDate(2026, 6, 1), QTime(12, 0)));
    shellclock::SetNowForTest([now] { return now; });
    ResetItem(selecteditem);
    selecteditem.id = 5001;
    selecteditem.title = QStringLiteral("Bakkerij De Bruijn");
    selecteditem.kind = kind;
    selecteditem.publiceren = publiceren;
    selecteditem.removetime = now + daysLeft;
    shell.go("D1", "D");
    auto *hub = shell.find<TFrameD1>("TFrameD1");
    QVERIFY(hub);
    QCOMPARE(hub->Tiles().size(), 14);
    for (THubTile *tile : hub->Tiles())
        QVERIFY2(!tile->accessibleName().isEmpty(), qPrintable(tile->objectName()));
    QVERIFY(!hub->OwnerLabel->isVisible());
    QCOMPARE(hub->KindTile->descriptionLabel()->text(), QStringLiteral("462  ") + kindWord);
    QCOMPARE(hub->ExtendTile->descriptionLabel()->text(), timeLeft);
    QCOMPARE(hub->ExtendTile->descriptionLabel()->styleSheet().contains(QStringLiteral("#c62828")), daysLeft < 3);
    QCOMPARE(hub->PublishTile->titleLabel()->text(), publiceren != 0 ? QStringLiteral("176") : QStringLiteral("174"));
    QCOMPARE(hub->PublishTile->descriptionLabel()->text(),
             publiceren != 0 ? QStringLiteral("177") : QStringLiteral("175"));

    const bool gallery = kind == 3;
    QCOMPARE(hub->EtalageTile->refused(), !gallery);
    QVERIFY(tapTile(shell, hub->EtalageTile));
    QCOMPARE(currentpage, gallery ? QStringLiteral("P12") : QStringLiteral("D1"));
    if (!gallery)
        QCOMPARE(toastShown(shell), QStringLiteral("858"));
    if (currentpage != QLatin1String("D1"))
        shell.go("D1", "D");

    const bool ended = daysLeft < 0;
    QCOMPARE(hub->TipsSendTile->refused(), ended);
    QVERIFY(tapTile(shell, hub->TipsSendTile));
    QCOMPARE(currentpage, ended ? QStringLiteral("D1") : QStringLiteral("D1E"));
    if (ended)
        QCOMPARE(toastShown(shell), QStringLiteral("859"));

    // A tile whose page is not built yet leads to that page's placeholder, not to a broken page.
    if (currentpage != QLatin1String("D1"))
        shell.go("D1", "D");
    QVERIFY(tapTile(shell, hub->StatisticsTile));
    QCOMPARE(currentpage, QStringLiteral("D1G"));
    // Deleting asks first and sends nothing before the answer.
    shell.go("D1", "D");
    QCOMPARE(currentpage, QStringLiteral("D1"));
    QVERIFY(tapTile(shell, hub->DeleteTile));
    QCOMPARE(workitem.id, 5001);
    QVERIFY(shell.form->qdlg->isVisible());
    QCOMPARE(numberedRequests().queued() + (numberedRequests().inFlight() >= 0 ? 1 : 0), 0);
}

// The demo advertiser sees their ads with kind and time left, clones a paid ad (asked first),
// finds the copy in the list with the source's pictures, and deletes it after the question.
void TstFrameD::advertiserClonesAndDeletes()
{
    shelltest::ServedShell served;
    QVERIFY2(served.start(), qPrintable(served.error));
    Shell &shell = *served.shell;
    const QString data = served.server->dataDir();
    QVERIFY(logIn(shell, QStringLiteral("bakker@example.org"), QStringLiteral("bakker-demo2")));
    QVERIFY(profile.is_advertiser && !profile.is_team);
    const int owned = adsOf(data, 102);
    QVERIFY(owned >= 8);

    chooseFromMenu(shell, "btnMenu8");
    QVERIFY(listShown(shell));
    TFrameD *page = myContentPage(shell);
    QCOMPARE(page->VertScrollBox1->count(), owned);
    QCOMPARE(itemlist.size(), owned);
    // A line per ad says its kind and time left; those ending within three days are red.
    const QList<QLabel *> status = page->VertScrollBox1->page()->findChildren<QLabel *>(QStringLiteral("StatusLine"));
    QCOMPARE(status.size(), owned);
    int soon = 0;
    for (int i = 0; i < owned; ++i)
        soon += itemlist[i].removetime - shellclock::Now() < 3 ? 1 : 0;
    QVERIFY(soon >= 3);
    int red = 0;
    for (QLabel *line : status)
        red += line->property("endsSoon").toBool() ? 1 : 0;
    QCOMPARE(red, soon);

    const int paid = entryOfKind(2);
    QVERIFY(paid >= 0);
    const tItem source = itemlist[paid];
    QVERIFY(openHubOfEntry(shell, paid));
    QCOMPARE(selecteditem.id, source.id);
    auto *hub = shell.find<TFrameD1>("TFrameD1");
    QVERIFY(tapTile(shell, hub->CloneTile));
    QVERIFY(answerQuestion(shell));
    QVERIFY(shell.waitUntil([] { return currentpage == QLatin1String("D"); }));
    QVERIFY(listShown(shell));
    QCOMPARE(page->VertScrollBox1->count(), owned + 1);
    QVERIFY(shell.waitUntil([] { return testsupport::logText().contains(QLatin1String("Clone pictures")); }));
    QVERIFY(shell.waitUntil([] { return numberedRequests().inFlight() < 0 && numberedRequests().queued() == 0; }));
    const int cloneId = storeValue(data, QStringLiteral("SELECT MAX(id) FROM items WHERE user_id = 102")).toInt();
    QVERIFY(cloneId > source.id);
    QCOMPARE(storeValue(data, QStringLiteral("SELECT title FROM items WHERE id = %1").arg(cloneId)).toString(),
             source.title);
    QCOMPARE(storeValue(data, QStringLiteral("SELECT publiceren FROM items WHERE id = %1").arg(cloneId)).toInt(), 0);
    QCOMPARE(storeValue(data, QStringLiteral("SELECT photo1 FROM items WHERE id = %1").arg(cloneId)).toString(),
             storeValue(data, QStringLiteral("SELECT photo1 FROM items WHERE id = %1").arg(source.id)).toString());

    // Delete the copy: after the question the server removes it and the list comes back without it.
    int clone = -1;
    for (int i = 0; i < itemlist.size(); ++i)
        if (itemlist[i].id == cloneId)
            clone = i;
    QVERIFY(clone >= 0);
    QVERIFY(openHubOfEntry(shell, clone));
    QVERIFY(tapTile(shell, hub->DeleteTile));
    QVERIFY(answerQuestion(shell));
    QVERIFY(shell.waitUntil([&] { return toastShown(shell) == lan(168) + QStringLiteral(": ") + source.title; }));
    QVERIFY(listShown(shell));
    QCOMPARE(page->VertScrollBox1->count(), owned);
    QCOMPARE(adsOf(data, 102), owned);
}

// A free ad over the limit of two: the client's own check says so before anything is sent; when
// the client lets it through (it believes the user is staff), the server refuses the upload, the
// user is told, stays on the hub, and no picture copy is asked for ad 0.
void TstFrameD::cloneOverTheFreeLimit_data()
{
    QTest::addColumn<bool>("clientBelievesStaff");
    QTest::addColumn<int>("toast");
    QTest::newRow("refused by the client") << false << 143;
    QTest::newRow("refused by the server") << true << 192;
}

void TstFrameD::cloneOverTheFreeLimit()
{
    QFETCH(bool, clientBelievesStaff);
    QFETCH(int, toast);
    shelltest::ServedShell served;
    QVERIFY2(served.start(), qPrintable(served.error));
    Shell &shell = *served.shell;
    QVERIFY(logIn(shell, QStringLiteral("bakker@example.org"), QStringLiteral("bakker-demo2")));
    chooseFromMenu(shell, "btnMenu8");
    QVERIFY(listShown(shell));
    const int owned = adsOf(served.server->dataDir(), 102);
    const int free = entryOfKind(0);
    QVERIFY(free >= 0);
    QVERIFY(openHubOfEntry(shell, free));
    profile.is_team = clientBelievesStaff;
    auto *hub = shell.find<TFrameD1>("TFrameD1");
    QVERIFY(tapTile(shell, hub->CloneTile));
    QVERIFY(shell.waitUntil([&] { return toastShown(shell) == lan(toast); }));
    shell.runEventLoop(200);
    QCOMPARE(currentpage, QStringLiteral("D1"));
    QCOMPARE(adsOf(served.server->dataDir(), 102), owned);
    QVERIFY(!testsupport::logText().contains(QLatin1String("Clone pictures")));
    QCOMPARE(numberedRequests().queued(), 0);
}

// The server, not the client, decides who lists what: a plain user's session gets nothing of the
// advertiser's ads nor of the team lists, and stores no ad in the advertiser's name, while the
// advertiser's own session does both.
void TstFrameD::plainUserIsRefusedByTheServer()
{
    testsupport::LocalServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const auto sessionOf = [&](const char *email, const char *password) {
        return testsupport::numberedRequest(testsupport::kV4, server.ports().udp2,
                                            testsupport::loginRequest(QLatin1String(email), QLatin1String(password)))
            .value(QStringLiteral("s"))
            .toString();
    };
    const QString anna = sessionOf("anna@example.org", "anna-demo-1");
    const QString bakker = sessionOf("bakker@example.org", "bakker-demo2");
    QVERIFY(session::isToken(anna) && session::isToken(bakker));
    const auto relay = [&](QStringList lines, const QString &sid) {
        lines << QStringLiteral("sid=") + sid << QStringLiteral("client=app");
        return QString::fromUtf8(testsupport::relayPost(testsupport::kV4, server.ports().http, lines).body);
    };
    QCOMPARE(relay({"z=getmyitems", "my_id=102"}, anna), QStringLiteral("0"));
    QCOMPARE(relay({"z=getmyitemssf", "my_id=-99", "skip=0"}, anna), QStringLiteral("0"));
    QCOMPARE(relay({"z=getmyitemssf", "my_id=102", "skip=0"}, anna), QStringLiteral("0"));
    QCOMPARE(relay({"z=getmyitemssf", "my_id=-99", "skip=0"}, bakker), QStringLiteral("0"));
    // Nor can anyone store an ad in another user's name.
    QFile form(testsupport::sourcePath(QStringLiteral("tests/fixtures/clone-form.txt")));
    QVERIFY(form.open(QIODevice::ReadOnly));
    QStringList clone = QString::fromUtf8(form.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    clone.replaceInStrings(QRegularExpression(QStringLiteral("^SUBCAT_ID=.*")), QStringLiteral("SUBCAT_ID=124"));
    QCOMPARE(relay(clone, anna), QStringLiteral("0"));
    QVERIFY(relay(clone, bakker).toInt() > 0);
    bool readable = false;
    const QList<tItem> own = TFrameD::ParseList(relay({"z=getmyitems", "my_id=102"}, bakker), &readable);
    QVERIFY(readable);
    QCOMPARE(own.size(), adsOf(server.dataDir(), 102));
    for (const tItem &ad : own)
        QCOMPARE(ad.user_id, 102);
    // Counting every ad is for the team: request 47 answers the plain user with "-1".
    const auto ask = [&](const QString &json) {
        return testsupport::numberedRequest(testsupport::kV4, server.ports().udp2, json).value("w").toString();
    };
    QCOMPARE(ask(QStringLiteral(R"({"u":"-99","s":"%1","q":"47"})").arg(anna)), QStringLiteral("-1"));
    QCOMPARE(ask(QStringLiteral(R"({"u":"102","s":"%1","q":"37"})").arg(anna)), QStringLiteral("-1"));
}

// The team member asks for every ad: the range list shows one line per 100 ads; the third line
// opens the list on ads 201-300, and Back leads to the range list again.
void TstFrameD::teamMemberBrowsesRanges()
{
    shelltest::ServedShell served;
    QVERIFY2(served.start(), qPrintable(served.error));
    Shell &shell = *served.shell;
    QVERIFY(logIn(shell, QStringLiteral("team@example.org"), QStringLiteral("team-demo-3")));
    QVERIFY(profile.is_team);
    const int total = storeValue(served.server->dataDir(), QStringLiteral("SELECT COUNT(*) FROM items")).toInt();
    QVERIFY(total > 200);
    chooseFromMenu(shell, "btnMenu10");
    QVERIFY(shell.waitUntil([] { return currentpage == QLatin1String("A6"); }));
    shell.settle();
    auto *ranges = shell.find<TFrameA6>("TFrameA6");
    QCOMPARE(ranges->Lines().size(), (total + 99) / 100);
    QCOMPARE(mycontent_ranges, ranges->Lines().size());
    QCOMPARE(ranges->Label7->text(), QStringLiteral("Alle vermeldingen"));
    QVERIFY(tap(ranges->Lines().at(2)));
    shell.settle();
    QCOMPARE(mycontent_page, 2);
    QVERIFY(listShown(shell));
    TFrameD *page = myContentPage(shell);
    QCOMPARE(page->VertScrollBox1->count(), std::min(100, total - 200));
    QCOMPARE(page->Label7->text(), TFrameD::AllAdsHeader(200, page->VertScrollBox1->count()));
    QCOMPARE(itemlist.first().title, mycontent_rangetexts.at(2).section(QStringLiteral(" - "), 0, 0));
    // The hub names the owner for the team.
    QVERIFY(openHubOfEntry(shell, 0));
    auto *hub = shell.find<TFrameD1>("TFrameD1");
    QVERIFY(hub->OwnerLabel->isVisible());
    QVERIFY(hub->OwnerLabel->text().endsWith(itemlist.first().displayname));
    shell.back();
    QCOMPARE(currentpage, QStringLiteral("D"));
    shell.back();
    QCOMPARE(currentpage, QStringLiteral("A6"));
}

// Pictures of the list (with ads and empty), the hub and the range list at both sizes in English
// and Dutch, for a look by eye, when ORMSVALE_SHOT_DIR names a folder.
void TstFrameD::screenshots()
{
    const QString dir = qEnvironmentVariable("ORMSVALE_SHOT_DIR");
    if (dir.isEmpty())
        QSKIP("ORMSVALE_SHOT_DIR names no folder");
    for (const QSize size : {QSize(360, 640), QSize(1280, 800)}) {
        for (const char *language : {"EN", "NL"}) {
            shelltest::ServedShell served;
            QVERIFY2(served.start(size), qPrintable(served.error));
            Shell &shell = *served.shell;
            QFile file(testsupport::sourcePath(QStringLiteral("data/lan_%1.txt").arg(QLatin1String(language))));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(ParseLanguage(QString::fromUtf8(file.readAll()), false));
            const auto shot = [&](const QString &name) {
                shell.runEventLoop(700);
                shell.form->grab().save(QStringLiteral("%1/%2-%3x%4-%5.png")
                                            .arg(dir, name)
                                            .arg(size.width())
                                            .arg(size.height())
                                            .arg(QLatin1String(language)));
            };
            QVERIFY(logIn(shell, QStringLiteral("anna@example.org"), QStringLiteral("anna-demo-1")));
            mycontent_refresh = true;
            shell.go("D");
            QVERIFY(listShown(shell));
            shot(QStringLiteral("D-empty"));
            QVERIFY(logIn(shell, QStringLiteral("bakker@example.org"), QStringLiteral("bakker-demo2")));
            shell.form->SetLan();
            chooseFromMenu(shell, "btnMenu8");
            QVERIFY(listShown(shell));
            shot(QStringLiteral("D"));
            QVERIFY(openHubOfEntry(shell, 1));
            shot(QStringLiteral("D1"));
            profile.is_team = true;
            mycontent_all = true;
            mycontent_rangetexts = {QStringLiteral("Atelier Zee - De Bruijn"), QStringLiteral("De Jong - Kramer"),
                                    QStringLiteral("Kroon - Zonnehoek")};
            mycontent_ranges = 3;
            shell.go("A6");
            shot(QStringLiteral("A6"));
        }
    }
}

QTEST_MAIN(TstFrameD)
#include "tst_frameD.moc"
