// The city field with suggestions: what it sends, how it reads replies, and searches over real
// loopback against the local server: one that ends with a chosen place, and typing while a slow
// lookup is out.

#include "net/replydispatch.h"
#include "net/udmhttp.h"
#include "screens/advertiser/creation/uframeQ5.h"
#include "screens/shared/citysearch.h"
#include "shellfixture.h"
#include "testsupport.h"
#include "ui/searchedit.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QVBoxLayout>

Q_DECLARE_METATYPE(TCityChoice)

class TstCitySearch : public QObject {
    Q_OBJECT
private slots:
    void requestEncodesTheText_data();
    void requestEncodesTheText();
    void searchRule_data();
    void searchRule();
    void replies_data();
    void replies();
    void searchAndChooseAgainstLocalServer();
    void typingWhileALookupIsOut();
    void unansweredRelayedLookupFreesTheField();
};

void TstCitySearch::requestEncodesTheText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::newRow("plain letters as they are") << "VLISS"
                                               << "a=VLISS";
    QTest::newRow("empty") << ""
                           << "a=";
    QTest::newRow("cannot add a parameter") << "A&C=1"
                                            << "a=A%26C%3D1";
    QTest::newRow("percent and plus") << "100% +"
                                      << "a=100%25%20%2B";
    QTest::newRow("apostrophe and accents") << "'S-HÉ"
                                            << "a=%27S-H%C3%89";
}

void TstCitySearch::requestEncodesTheText()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QCOMPARE(citysearch::Request(typed), (QStringList{"q=2", sent}));
}

void TstCitySearch::searchRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("listHasLines");
    QTest::addColumn<bool>("search");
    QTest::newRow("first letter") << "A"
                                  << "" << false << true;
    QTest::newRow("longer after nothing was found") << "AM"
                                                    << "A" << false << false;
    QTest::newRow("longer while places show") << "AM"
                                              << "A" << true << true;
    QTest::newRow("deleting back") << "A"
                                   << "AM" << false << true;
    QTest::newRow("same text") << "AMS"
                               << "AMS" << true << false;
}

void TstCitySearch::searchRule()
{
    QFETCH(QString, text);
    QFETCH(QString, before);
    QFETCH(bool, listHasLines);
    QFETCH(bool, search);
    QCOMPARE(citysearch::MustSearch(text, before, listHasLines), search);
}

void TstCitySearch::replies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("false") << "false" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("no places") << "[]" << QStringList{};
    QTest::newRow("not json") << "<html>" << QStringList{};
    QTest::newRow("two places, one without text")
        << R"j([{"zs":"VLISSINGEN (NL)","id":"412","pl":"Vlissingen","lt":"51.44","lg":"x"},{"id":"9"}])j"
        << QStringList{"VLISSINGEN (NL)"};
}

void TstCitySearch::replies()
{
    QFETCH(QString, reply);
    QFETCH(QStringList, shown);
    const QList<TCityChoice> places = citysearch::ParseReply(reply);
    QStringList texts;
    for (const TCityChoice &p : places)
        texts << p.zoekstring;
    QCOMPARE(texts, shown);
    if (!places.isEmpty()) {
        QCOMPARE(places.first().id, 412);
        QCOMPARE(places.first().lat, 51.44);
        QCOMPARE(places.first().long_, 0.0); // unreadable reads 0
    }
}

// Typing a postcode, then a name, over the first UDP channel; the places show under the field
// and a tap fills the field, its id and the chosen place with its postcode and position.
void TstCitySearch::searchAndChooseAgainstLocalServer()
{
    shelltest::Shell shell;
    testsupport::LocalServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    testsupport::pointClientAt(server.ports());
    QCOMPARE(dmhttp->getStartuptcp(), QString("ok"));
    dmhttp->setupudp();

    QWidget page;
    page.resize(360, 400);
    auto *field = new TSearchEdit(&page);
    field->setObjectName("Edit1");
    field->setGeometry(10, 40, 300, 30);
    TCitySearch search(field, 2, Receiver::F_ProcessCitylist, "CityList");
    page.show();
    QSignalSpy chosen(&search, &TCitySearch::chosen);

    QTest::keyClicks(field, "4381");
    // The first places answer "4"; the field then asks for what was typed meanwhile.
    QVERIFY(shell.waitUntil([&] {
        return !search.citylistbusy() && search.list()->count() == 1
               && search.list()->item(0)->text() == QLatin1String("4381 VLISSINGEN (NL)");
    }));

    field->selectAll();
    QTest::keyClicks(field, "m");
    QVERIFY(shell.waitUntil([&] { return search.list()->isVisible() && !search.citylistbusy(); }));
    QTest::keyClicks(field, "iddel");
    QVERIFY(shell.waitUntil(
        [&] { return !search.citylistbusy() && search.list()->count() == 1 && search.lasttext() == "MIDDEL"; }));
    QListWidget *list = page.findChild<QListWidget *>("CityList");
    QVERIFY(list && list->isVisible());
    QVERIFY(list->geometry().top() > field->geometry().bottom());
    // A row a finger can hit.
    QVERIFY(list->visualItemRect(list->item(0)).height() >= 44);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());

    QCOMPARE(chosen.size(), 1);
    const auto place = chosen.first().first().value<TCityChoice>();
    QCOMPARE(place.id, 413);
    QCOMPARE(place.plaats, QString("Middelburg"));
    QCOMPARE(place.postcode, QString("4331"));
    QVERIFY(qAbs(place.lat - 51.4988) < 0.001 && qAbs(place.long_ - 3.6136) < 0.001);
    QCOMPARE(field->text(), QString("MIDDELBURG (NL)"));
    QCOMPARE(field->tag(), 413);
    QVERIFY(list->isHidden());

    // Typing on after the choice: the field no longer names that place.
    QSignalSpy edited(&search, &TCitySearch::edited);
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(edited.size(), 1);
    QCOMPARE(field->tag(), 0);
}

// The guided creation's city step asks with an empty text when it shows; what is typed while that
// lookup (or a later one) is out is asked for when its answer is in, whatever else ends meanwhile.
// A place chosen while a lookup is out keeps the list closed when that late answer comes.
void TstCitySearch::typingWhileALookupIsOut()
{
    shelltest::Shell shell;
    testsupport::LocalServer server({QStringLiteral("--slow-ms"), QStringLiteral("300")});
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    testsupport::pointClientAt(server.ports());
    QCOMPARE(dmhttp->getStartuptcp(), QString("ok"));
    dmhttp->setupudp();
    edititem = tItem{};
    shell.go("Q5");
    auto *page = shell.find<TFrameQ5>("TFrameQ5");
    TCitySearch *search = page->CitySearch;
    QListWidget *list = search->list();
    QVERIFY(search->citylistbusy());

    page->Edit2->setFocus();
    QTest::keyClicks(page->Edit2, "vl");
    emit dmhttp->activity(-1); // another background exchange ends; the lookup is still out
    QVERIFY(search->citylistbusy());
    QTest::keyClicks(page->Edit2, "is");
    QVERIFY(shell.waitUntil([&] {
        return !search->citylistbusy() && !dmhttp->udpTaskRunning() && list->isVisible() && list->count() > 0;
    }));
    QCOMPARE(page->Edit2->text(), QString("vlis"));
    QCOMPARE(search->lasttext(), QString("VLIS"));
    QCOMPARE(list->item(0)->text(), QString("VLISSINGEN (NL)"));

    QTest::keyClick(page->Edit2, Qt::Key_Backspace);
    QVERIFY(search->citylistbusy());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QCOMPARE(page->Edit2->tag(), 412);
    QVERIFY(shell.waitUntil([&] { return !search->citylistbusy(); }));
    shell.runEventLoop(100);
    QVERIFY(list->isHidden());
    QCOMPARE(page->Edit2->text(), QString("VLISSINGEN (NL)"));
    QVERIFY(page->CornerButton3->isEnabled());
}

// Once the datagrams went unanswered the lookups go over the relay, at once; one that gets no
// answer there leaves the field free to ask again.
void TstCitySearch::unansweredRelayedLookupFreesTheField()
{
    shelltest::Shell shell;
    {
        testsupport::LocalServer gone;
        QVERIFY2(gone.start(), qPrintable(gone.errorString()));
        testsupport::pointClientAt(gone.ports());
    } // nobody answers on its ports any more
    dmhttp->voortaanhttp.store(1);
    QWidget page;
    auto *field = new TSearchEdit(&page);
    TCitySearch search(field, 2, Receiver::F_ProcessCitylist, "CityList");
    page.show();
    QTest::keyClicks(field, "v");
    QVERIFY(!search.citylistbusy());
    QVERIFY(shell.waitUntil([] { return idle.udp_failed.load() == 0; }));
    QVERIFY(search.list()->isHidden());
    dmhttp->voortaanhttp.store(0);
}

QTEST_MAIN(TstCitySearch)
#include "tst_citysearch.moc"
