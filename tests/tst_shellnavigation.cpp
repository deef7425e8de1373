// Page changes, the page table's calls and return pages, Back, the menu and the page trail.
#include "app/pagetable.h"
#include "app/screentable.h"
#include "common/sessiontoken.h"
#include "net/replydispatch.h"
#include "net/udmhttp.h"
#include "shellfixture.h"
#include "testsupport.h"
#include "ui/roundrect.h"
#include "ui/tapbutton.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

using namespace shelltest;

class TstShellNavigation : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        screentable::RestoreAllForTest();
        RecordingFrame::calls().clear();
    }

    void firstPageIsHomeAndFillsTheArea()
    {
        Shell shell;
        QCOMPARE(currentpage, QStringLiteral("A"));
        TPageFrame *home = shell.form->FrameOf("A");
        QVERIFY(home);
        QCOMPARE(home->geometry(), shell.form->mainArea()->rect());
        QVERIFY(shell.form->Image6->isVisible());
        QVERIFY(!shell.form->imgbtn5->isVisible());
    }

    // ShowPage sets currentpage when the slide starts, not when it ends, so the dropped request
    // for K has to leave B in place. The raw ShowPage is used because the test needs the busy
    // state that shell.go would wait out.
    void secondRequestIsDroppedWhileBusy()
    {
        Shell shell;
        shell.form->ShowPage("B", true);
        QVERIFY(shell.form->pageBusy());
        shell.form->ShowPage("K", true);
        QCOMPARE(currentpage, QStringLiteral("B"));
        // The slide really runs: it ends by itself after 0.3 s and frees the next change.
        QTRY_VERIFY_WITH_TIMEOUT(!shell.form->pageBusy(), 2000);
        // The outgoing page is hidden when the slide ends but not destroyed: FrameOf still returns
        // its frame.
        QVERIFY(!shell.form->FrameOf("A")->isVisible());
        shell.go("K");
        QCOMPARE(currentpage, QStringLiteral("K"));
    }

    // Every screen of the table answers a code of the page table, as the class that row names; a
    // test's stand-in replaces it until it is restored, and a code without a factory gets the
    // placeholder.
    void screenTableMatchesPageTable()
    {
        // The factories take the form as an argument, so a shell is needed even for the frames
        // built outside it.
        Shell shell;
        QVERIFY(!screentable::Codes().isEmpty());
        for (const QString &code : screentable::Codes()) {
            const PageRow *row = pagetable::Find(code);
            QVERIFY2(row, qPrintable(code));
            // The frame gets no parent, so the unique_ptr is its sole owner and deletes it at the
            // end of each round.
            const std::unique_ptr<TPageFrame> frame(screentable::Find(code)(*shell.form, nullptr));
            // The class name comes from the meta object of the frame really built, so a factory
            // that makes another class than its page row names fails here, and so does a frame
            // class without its own Q_OBJECT.
            QCOMPARE(QString::fromLatin1(frame->metaObject()->className()), row->frameClass);
            QVERIFY(!frame->IsPlaceholder());
        }
        registerRecording("B");
        shell.go("B");
        // The cast succeeds only if the form built its frame through the replaced factory.
        QVERIFY(dynamic_cast<RecordingFrame *>(shell.form->FrameOf("B")));
        screentable::RestoreForTest("B");
        // The factory is called directly, so the result does not depend on the frame the form
        // already made for B.
        const std::unique_ptr<TPageFrame> restored(screentable::Find("B")(*shell.form, nullptr));
        QCOMPARE(restored->metaObject()->className(), "TframeB");
        // An empty factory leaves the code known to the page table but without a screen: Find then
        // tests as false, and ShowPage still changes to the page with a placeholder.
        screentable::ReplaceForTest("B1", {});
        QVERIFY(!screentable::Find("B1"));
        shell.go("B1");
        QVERIFY(shell.form->FrameOf("B1")->IsPlaceholder());
    }

    // A refused code must leave no trace. If the busy state stayed set, later page changes would
    // be dropped, as in secondRequestIsDroppedWhileBusy.
    void unknownCodeIsRefused()
    {
        Shell shell;
        shell.go("E1", "E");
        QCOMPARE(currentpage, QStringLiteral("A"));
        QVERIFY(!shell.form->pageBusy());
        QVERIFY(shell.form->FrameOf("A")->isVisible());
    }

    // Each expected entry is a call and, in brackets, the return page the frame held at that
    // moment, so the list proves both the order of the calls and the point at which the return
    // page is stored. The brackets stay empty in the "ordinary" row although X is passed, because
    // K does not take a return page.
    void callsAroundTheSlide_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("returnpage");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("ordinary") << "K"
                                  << "X" << QStringList{"initFrame[]", "SetLan[]", "PreShowData[]", "ShowData[]"};
        QTest::newRow("reload after slide")
            << "A4"
            << "" << QStringList{"initFrame[]", "SetLan[]", "PreShowData[]", "Reload[]"};
        QTest::newRow("show before slide only") << "A6"
                                                << "" << QStringList{"initFrame[]", "SetLan[]", "ShowData[]"};
        QTest::newRow("if given, before SetLan")
            << "B1B"
            << "K" << QStringList{"initFrame[]", "SetLan[K]", "PreShowData[K]", "ShowData[K]"};
        QTest::newRow("detail reload flag")
            << "B1B1"
            << "B1B"
            << QStringList{"initFrame[]", "SetLan[B1B]", "PreShowData[B1B]", "SetReloadFlag[B1B]", "ShowData[B1B]"};
        // PreShowData still sees no return page and SetLan already sees B1, so for C it is stored
        // between these two calls.
        QTest::newRow("return page between calls")
            << "C"
            << "B1" << QStringList{"initFrame[]", "PreShowData[]", "SetLan[B1]", "ShowData[B1]"};
        // Here the return page arrives later than for C: SetLan still sees none, and only ShowData
        // after the slide sees A.
        QTest::newRow("after the before-slide calls") << "H"
                                                      << "A" << QStringList{"initFrame[]", "SetLan[]", "ShowData[A]"};
        QTest::newRow("udp before show") << "F"
                                         << ""
                                         << QStringList{"initFrame[]", "SetLan[]", "PreShowData[]", "TriggerUDP[]",
                                                        "ShowData[]"};
        // The first initFrame belongs to the creation of the frame, the second to the show itself,
        // so a first visit to W2 records two.
        QTest::newRow("init on every show")
            << "W2"
            << "G" << QStringList{"initFrame[]", "initFrame[]", "SetLan[]", "ShowDataPre[G]", "ShowData[G]"};
        QTest::newRow("no after-slide calls") << "Q5"
                                              << "" << QStringList{"initFrame[]", "SetLan[]", "PreShowData[]"};
    }
    // Only the page under test is replaced, so the calls that home receives while the shell starts
    // do not enter the list.
    void callsAroundTheSlide()
    {
        QFETCH(QString, code);
        QFETCH(QString, returnpage);
        QFETCH(QStringList, expected);
        registerRecording(code);
        Shell shell;
        shell.go(code, returnpage);
        QCOMPARE(currentpage, code);
        QCOMPARE(RecordingFrame::calls(), expected);
    }

    // The second visit to D1B1 passes no return page. The rule stores that empty value over the
    // earlier D1B; a rule that stored only given values would keep D1B, and Back would lead there
    // instead of home.
    void alwaysRuleStoresAnEmptyReturnPage()
    {
        Shell shell;
        shell.go("D1B1", "D1B");
        shell.go("A");
        shell.go("D1B1");
        QCOMPARE(shell.form->FrameOf("D1B1")->returnpage, QString());
        shell.back();
        QCOMPARE(currentpage, QStringLiteral("A")); // empty means home
    }

    // The ranges column is put in mycontent_ranges before the path is walked. It decides the way
    // back from D: with one range the range list was skipped and Back goes to A, with two it leads
    // to the range list A6.
    void backFollowsTheTable_data()
    {
        QTest::addColumn<QStringList>("path"); // pages shown in order; "code>rp" gives a return page
        QTest::addColumn<int>("ranges");
        QTest::addColumn<QString>("expected");
        QTest::newRow("home stays") << QStringList{"A"} << 0 << "A";
        QTest::newRow("fixed target") << QStringList{"A7A1"} << 0 << "A7A";
        QTest::newRow("return page") << QStringList{"B1B1>K"} << 0 << "K";
        QTest::newRow("results return page") << QStringList{"B1B>D"} << 0 << "D";
        QTest::newRow("guided creation order") << QStringList{"Q3"} << 0 << "Q4";
        QTest::newRow("one content range") << QStringList{"D"} << 1 << "A";
        QTest::newRow("two content ranges") << QStringList{"D"} << 2 << "A6";
        // Back saves on this page but does not leave it, so the expected page is the starting one.
        QTest::newRow("save only stays") << QStringList{"D1D"} << 0 << "D1D";
        QTest::newRow("editor without changes") << QStringList{"F"} << 0 << "D1";
        // No return page is given for the map; it has to remember by itself that B1B was shown
        // before it.
        QTest::newRow("map back to last page") << QStringList{"B1B", "WX2"} << 0 << "B1B";
    }
    void backFollowsTheTable()
    {
        QFETCH(QStringList, path);
        QFETCH(int, ranges);
        QFETCH(QString, expected);
        Shell shell;
        mycontent_ranges = ranges;
        for (const QString &step : path) {
            // "B1B1>K" splits into the code B1B1 and the return page K. A step without ">" has one
            // part, and value(1) then yields an empty string where parts[1] would be out of range.
            const QStringList parts = step.split('>');
            shell.go(parts[0], parts.value(1));
        }
        shell.back();
        QCOMPARE(currentpage, expected);
        // A qnr of 0 means that no question is open, so Back acted at once and did not stop to
        // ask.
        QCOMPARE(shell.form->qnr, 0);
    }

    // The list is cleared just before each Back, so first() is the first thing Back itself does:
    // Savedata on F, EmptyResultList on the results page. Both have to come before the page
    // change, while the page being left still holds its data.
    void backSavesEmptiesAndResetsMap()
    {
        for (const char *code : {"F", "B1B", "D1D"})
            registerRecording(code);
        Shell shell;
        shell.go("F");
        RecordingFrame::calls().clear();
        shell.back();
        QCOMPARE(RecordingFrame::calls().first(), QStringLiteral("Savedata[]"));
        shell.go("B1B", "A3");
        RecordingFrame::calls().clear();
        shell.back();
        // The A3 in brackets shows that the return page is still stored while the list is emptied;
        // Back needs it afterwards to find its target.
        QCOMPARE(RecordingFrame::calls().first(), QStringLiteral("EmptyResultList[A3]"));
        QCOMPARE(currentpage, QStringLiteral("A3"));
        // Any value other than 1 would do here: Back from B has to put map_usage back to 1
        // whatever it was.
        mapdata.map_usage = 3;
        shell.go("B");
        shell.back();
        QCOMPARE(mapdata.map_usage, 1);
        QCOMPARE(currentpage, QStringLiteral("A"));
    }

    // The map is a panel over the current screen and not a page that slides in, so pageBusy is
    // false directly after ShowPage and the results frame stays visible below it.
    void mapOpensOverTheScreenAndLeavesWithoutSlide()
    {
        registerRecording("B1B");
        Shell shell;
        shell.go("B1B");
        RecordingFrame::calls().clear();
        shell.form->ShowPage("WX2", true);
        QVERIFY(!shell.form->pageBusy());
        QVERIFY(shell.form->MapPanel->isVisible());
        QVERIFY(shell.form->FrameOf("B1B")->isVisible());
        shell.back();
        QCOMPARE(currentpage, QStringLiteral("B1B"));
        QVERIFY(!shell.form->MapPanel->isVisible());
        // A slide or a delayed ShowData would start from the event loop after back() returned, so
        // the test gives it time to appear before it checks that nothing was recorded.
        QTest::qWait(150);
        QVERIFY(RecordingFrame::calls().isEmpty()); // no slide, no ShowData
    }

    // The idle pass shows the notice of a refused location permission over the results list,
    // the only screen that switches the sensor on; Back leads there again.
    void refusedLocationNoticeLeadsBackToTheResults()
    {
        registerRecording("B1B");
        Shell shell;
        shell.go("B1B", "B1");
        gpsnotgranted = true;
        shell.runEventLoop();
        shell.settle();
        QCOMPARE(currentpage, QStringLiteral("Y3"));
        // The idle pass has to clear the flag when it shows the notice; otherwise it would open Y3
        // again after Back.
        QVERIFY(!gpsnotgranted);
        shell.back();
        // Back returns to the screen under the notice, not to B1, the return page of that screen.
        QCOMPARE(currentpage, QStringLiteral("B1B"));
    }

    // The rows come from the page table itself, so a page added there is tested without a change
    // here and is expected not to ask. A new editor that should ask must be added to the list
    // below.
    void editorsAskBeforeBack_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("asks");
        for (const QString &code : pagetable::Codes())
            QTest::newRow(qPrintable(code)) << code << QStringList{"P", "F", "A7B1", "L2A1", "P12"}.contains(code);
    }
    void editorsAskBeforeBack()
    {
        QFETCH(QString, code);
        QFETCH(bool, asks);
        QCOMPARE(pagetable::AsksBeforeBack(code), asks);
    }

    // Back with unsaved changes only opens question 6; the page stays P until it is answered.
    // Button 100 clears the count and then resumes the Back that was held up, so the test ends on
    // the return page D1.
    void unsavedChangesAskQuestionSixThenGoBack()
    {
        Shell shell;
        shell.go("P", "D1");
        unsavedchanges = 2;
        shell.back();
        QCOMPARE(shell.form->qnr, 6);
        QCOMPARE(currentpage, QStringLiteral("P"));
        QTest::mouseClick(shell.find<TTapButton>("qdlgButton100"), Qt::LeftButton);
        shell.settle();
        QCOMPARE(unsavedchanges, 0);
        QCOMPARE(shell.form->qnr, 0);
        QCOMPARE(currentpage, QStringLiteral("D1"));
    }

    // The logo leads home but asks first when there are unsaved changes, with question 7 where
    // Back uses 6. Once the count is 0 the same click goes home without a question.
    void logoRules()
    {
        Shell shell;
        shell.go("K");
        unsavedchanges = 1;
        QTest::mouseClick(shell.form->Image8, Qt::LeftButton);
        QCOMPARE(shell.form->qnr, 7);
        QTest::mouseClick(shell.find<TTapButton>("qdlgButton101"), Qt::LeftButton);
        QCOMPARE(unsavedchanges, 1); // the second button only closes
        QCOMPARE(currentpage, QStringLiteral("K"));
        unsavedchanges = 0;
        QTest::mouseClick(shell.form->Image8, Qt::LeftButton);
        shell.settle();
        QCOMPARE(currentpage, QStringLiteral("A"));
    }

    // Escape and the Back key of a phone take the same path. On home the key changes nothing; with
    // the help open it is used up by closing the help, so a second press is needed to leave K.
    void hardwareBackKey()
    {
        Shell shell;
        QTest::keyClick(shell.form.get(), Qt::Key_Escape);
        shell.settle();
        QCOMPARE(currentpage, QStringLiteral("A"));
        shell.go("K");
        shell.form->ShowHelp();
        QTest::keyClick(shell.form.get(), Qt::Key_Back);
        shell.settle();
        QCOMPARE(currentpage, QStringLiteral("K")); // the key closed the help first
        // The panel may need some time to disappear, so its state is polled here and not checked
        // once.
        QTRY_VERIFY(!shell.form->HelpPanel->isVisible());
        QTest::keyClick(shell.form.get(), Qt::Key_Escape);
        shell.settle();
        QCOMPARE(currentpage, QStringLiteral("A"));
    }

    // Each page adds its code between two asterisks, but home adds nothing: B1B, A, B1B gives two
    // entries side by side. The trail is cleared first so that nothing from the start of the shell
    // counts.
    void pageTrail()
    {
        Shell shell;
        bezocht.clear();
        shell.go("B1B");
        shell.go("A");
        shell.go("B1B");
        QCOMPARE(bezocht, QStringLiteral("*B1B**B1B*"));
    }

    // AniAan(1) gets no matching call to end it. Going home has to set the count to 0 by itself,
    // or the indicator would keep showing.
    void homeResetsBusyCount()
    {
        Shell shell;
        shell.go("K");
        shell.form->AniAan(1);
        shell.go("A");
        QCOMPARE(shell.form->anicount, 0);
        QVERIFY(!shell.form->AniIndicator1->isVisible());
    }

    void menuEntries_data()
    {
        QTest::addColumn<int>("dbId");
        QTest::addColumn<bool>("team");
        QTest::addColumn<bool>("advertiser");
        QTest::addColumn<QStringList>("shown");
        // Each row appends to a copy of this list, since << changes the list it is applied to.
        const QStringList always{"BtnMenu1", "btnmenu4", "btnMenu11", "btnmenu12", "btnmenu13", "btnMenu9", "btnMenu2"};
        QTest::newRow("guest") << 0 << false << false << (QStringList(always) << "BtnMenu3");
        QTest::newRow("advertiser") << 7 << false << true << (QStringList(always) << "btnMenu8");
        QTest::newRow("team") << 9 << true << false
                              << (QStringList(always) << "btnMenu14"
                                                      << "btnMenu10");
    }
    void menuEntries()
    {
        QFETCH(int, dbId);
        QFETCH(bool, team);
        QFETCH(bool, advertiser);
        QFETCH(QStringList, shown);
        Shell shell;
        // The profile is set before the click because the entries are chosen when the menu opens.
        profile.db_id = dbId;
        profile.is_team = team;
        profile.is_advertiser = advertiser;
        QTest::mouseClick(shell.form->Image6, Qt::LeftButton);
        QVERIFY(shell.form->MenuShown());
        QStringList visible;
        // The expected height starts with a gap of 5 and adds the button height and another 5 for
        // each visible entry. The guest row shows 8 entries, so with buttons of height h this
        // gives 5 + 8 * (h + 5), and the edge below brings the panel to 8h + 50.
        int height = 5;
        for (TTapButton *b : shell.form->menuButtons)
            if (b->isVisible()) {
                visible << b->objectName();
                height += b->height() + 5;
            }
        // Only the set of entries matters, so both lists are sorted; the iteration order of
        // menuButtons is not the order of the table above.
        visible.sort();
        shown.sort();
        QCOMPARE(visible, shown);
        QCOMPARE(shell.form->MenuPanel->height(), height + 5); // plus the edge that holds the shadow
        QCOMPARE(shell.form->MenuPanel->width(), 217);
        // BtnMenu5 stays hidden in all rows, yet its enabled state must still follow the login.
        QVERIFY(!shell.form->menuButtons.value("BtnMenu5")->isVisible());
        QCOMPARE(shell.form->menuButtons.value("BtnMenu5")->isEnabled(), dbId > 0);
    }

    // A start whose exchange failed never ran the window's captions; the menu still reads.
    void menuAfterFailedStartHasCaptions()
    {
        Shell shell{QString()};
        QVERIFY(!startupok);
        // Showmenu has to supply the texts itself here, as nothing has set them before it runs.
        shell.form->Showmenu();
        for (TTapButton *b : shell.form->menuButtons)
            if (b->isVisible())
                QVERIFY2(!b->text().isEmpty(), qPrintable(b->objectName()));
    }

    // The first click closes the menu and starts the slide, and the menu can be opened again
    // meanwhile. If the second click were accepted, the trail would read "*M12**M12*".
    void menuEntryTwiceShowsOnce()
    {
        Shell shell;
        bezocht.clear();
        QTest::mouseClick(shell.form->Image6, Qt::LeftButton);
        TTapButton *about = shell.form->menuButtons.value("btnMenu11");
        QTest::mouseClick(about, Qt::LeftButton);
        QVERIFY(!shell.form->MenuShown());
        shell.form->Showmenu();
        QTest::mouseClick(about, Qt::LeftButton); // still sliding: dropped
        QCOMPARE(bezocht, QStringLiteral("*M12*"));
        shell.settle();
        QCOMPARE(currentpage, QStringLiteral("M12"));
    }

    void ownAdsEntry_data()
    {
        QTest::addColumn<int>("dbId");
        QTest::addColumn<bool>("advertiser");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("toast");
        // The profile is marked as an advertiser here too, so the row shows that a missing login
        // alone stops the entry: the page stays home and a toast appears.
        QTest::newRow("not logged in") << 0 << true << "A"
                                       << "371";
        QTest::newRow("advertiser") << 5 << true << "D"
                                    << "";
    }
    void ownAdsEntry()
    {
        QFETCH(int, dbId);
        QFETCH(bool, advertiser);
        QFETCH(QString, page);
        QFETCH(QString, toast);
        Shell shell;
        profile.db_id = dbId;
        profile.is_advertiser = advertiser;
        shell.form->Showmenu();
        QTest::mouseClick(shell.form->menuButtons.value("btnMenu8"), Qt::LeftButton);
        shell.settle();
        QCOMPARE(currentpage, page);
        // The list shown takes the refresh request at once and loads.
        QVERIFY(mycontent_refresh || currentpage == QLatin1String("D"));
        QCOMPARE(shell.form->ToastRect->isVisible(), !toast.isEmpty());
        if (!toast.isEmpty())
            QCOMPARE(shell.form->ToastLabel->text(), toast);
    }

    // The ad-count replies: "a" is a JSON array with one caption per range of 100 ads. One range
    // opens the list, more open the range list; an unreadable "a" counts as no range.
    void adCountReply_data()
    {
        // In the last row "a" is valid JSON but no array, so its two members do not count as two
        // ranges.
        QTest::addColumn<QString>("a");
        QTest::addColumn<QStringList>("ranges");
        QTest::addColumn<QString>("page");
        QTest::newRow("one range") << R"(["Atelier Zee - Zonnehoek"])" << QStringList{"Atelier Zee - Zonnehoek"} << "D";
        QTest::newRow("three ranges") << R"(["Atelier - De Bruijn","De Jong - Kramer","Kroon - Zon"])"
                                      << QStringList{"Atelier - De Bruijn", "De Jong - Kramer", "Kroon - Zon"} << "A6";
        QTest::newRow("no ads") << "[]" << QStringList{} << "D";
        QTest::newRow("not JSON") << "3 ranges" << QStringList{} << "D";
        QTest::newRow("an object") << R"({"1":"A - B","2":"C - D"})" << QStringList{} << "D";
    }
    void adCountReply()
    {
        QFETCH(QString, a);
        QFETCH(QStringList, ranges);
        QFETCH(QString, page);
        Shell shell;
        // The count starts at a value no reply can give. With 0, the rows that expect no range
        // would pass even if the reply had been ignored.
        mycontent_ranges = -1;
        // The value of "a" is a string that itself holds JSON, so it is parsed twice: once with
        // the whole reply and once on its own. The reply goes straight to the dispatcher, without
        // a network.
        const QJsonObject reply{{"z", "47"}, {"w", "250"}, {"a", a}};
        replyDispatch().HandleReply(QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
        shell.settle();
        QCOMPARE(mycontent_ranges, int(ranges.size()));
        QCOMPARE(mycontent_rangetexts, ranges);
        QCOMPARE(currentpage, page);
    }

    // The same against the local server: a team member's own ads fit in one range, all ads of
    // the demo need several.
    void adCountFromTheLocalServer_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("several");
        QTest::newRow("own ads") << "btnMenu8" << false;
        QTest::newRow("all ads") << "btnMenu10" << true;
    }
    void adCountFromTheLocalServer()
    {
        QFETCH(QString, entry);
        QFETCH(bool, several);
        testsupport::LocalServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        Shell shell;
        // The addresses have to be in comm before setupudp2 runs, because the UDP channels take
        // their ports from it.
        comm.ipv = 4;
        comm.useudp = 1;
        comm.portudp2 = server.ports().udp2;
        SetHttpPortOverride(server.ports().http);
        dmhttp->setupudp2();
        profile.db_id = 103; // the demo's team member, logged in: the server asks for the session
        // The login is sent by the test itself, outside the shell, and the "s" of its reply
        // becomes the session token that the menu entry's request needs.
        SetSessionToken(testsupport::numberedRequest(testsupport::kV4, server.ports().udp2,
                                                     testsupport::loginRequest("team@example.org", "team-demo-3"))
                            .value("s")
                            .toString());
        profile.is_team = true;
        profile.is_advertiser = true;
        // The wait below ends as soon as the count is no longer negative, so it needs -1 as the
        // mark for "no reply yet".
        mycontent_ranges = -1;
        shell.form->Showmenu();
        QTest::mouseClick(shell.form->menuButtons.value(entry), Qt::LeftButton);
        QVERIFY(shell.waitUntil([] { return mycontent_ranges >= 0; }));
        shell.settle();
        QVERIFY(mycontent_ranges >= 1);
        QCOMPARE(mycontent_ranges >= 2, several);
        QCOMPARE(int(mycontent_rangetexts.size()), mycontent_ranges);
        for (const QString &caption : mycontent_rangetexts)
            QVERIFY2(caption.contains(" - "), qPrintable(caption));
        QCOMPARE(currentpage, QString(several ? "A6" : "D"));
        // The port override and the token outlive the shell, so they are put back before the next
        // row.
        SetHttpPortOverride(0);
        SetSessionToken(QString());
    }

    // The page code in the top bar shows whole, four-character codes too, also after the window
    // changed size and with it the code's font.
    void pageCodeShowsWhole_data()
    {
        QTest::addColumn<QSize>("resizedTo");
        QTest::newRow("portrait") << QSize();
        QTest::newRow("portrait, then landscape") << QSize(1280, 800);
        QTest::newRow("portrait, then a large portrait") << QSize(800, 1280);
        QTest::newRow("portrait, then a small one") << QSize(300, 500);
    }
    void pageCodeShowsWhole()
    {
        QFETCH(QSize, resizedTo);
        Shell shell;
        profile.is_team = true;
        if (resizedTo.isValid())
            shell.form->resize(resizedTo);
        shell.go("M2A1", "P");
        QVERIFY(shell.form->Label3->isVisible());
        QCOMPARE(shell.form->Label3->text(), QStringLiteral("M2A1"));
        const int room = shell.form->Label3->width() - 12; // the button's text padding
        QVERIFY(shell.form->Label3->fontMetrics().horizontalAdvance("M2A1") <= room);
        for (const QString &code : pagetable::Codes())
            QVERIFY2(shell.form->Label3->fontMetrics().horizontalAdvance(code) <= room, qPrintable(code));
    }

    // P12 appears twice because its help depends on the mode of the frame and not on the page
    // alone.
    void helpIconFollowsThePage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("home") << "A"
                              << "" << true;
        QTest::newRow("no help") << "B"
                                 << "" << false;
        QTest::newRow("photo editor editing") << "P12"
                                              << "edit" << true;
        QTest::newRow("photo editor viewing") << "P12"
                                              << "" << false;
        QTest::newRow("title only") << "J2"
                                    << "" << true;
    }
    void helpIconFollowsThePage()
    {
        QFETCH(QString, code);
        QFETCH(QString, mode);
        QFETCH(bool, enabled);
        registerRecording(code);
        Shell shell;
        if (code != "A") {
            // ShowPage creates the frame at once, so the mode can be set while the slide still
            // runs. The static_cast is valid because registerRecording replaced the factory for
            // this code.
            shell.form->ShowPage(code, true);
            static_cast<RecordingFrame *>(shell.form->FrameOf(code))->mode = mode;
            shell.settle();
            // The icon was first set before the mode was known, so the top bar is worked out
            // again.
            shell.form->ShowHideBackAndMenu();
        }
        QCOMPARE(shell.form->imgHelp->isEnabled(), enabled);
    }
};

QTEST_MAIN(TstShellNavigation)
#include "tst_shellnavigation.moc"
