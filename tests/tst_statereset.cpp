// One call puts every area's shared state back to its start values, including the start values
// that are not a blank record (today's dates, the built-in server, flags that start raised).

#include "common/shellstate.h"
#include "common/statereset.h"
#include "common/uCommon.h"
#include "listing/detailstate.h"
#include "listing/listingstate.h"
#include "net/requestglobals.h"
#include "screens/screenstate.h"

#include <QtTest>

namespace {

// One member of one area: how to move it off its start value, and whether it is back.
struct Case {
    // Label of the table row. It becomes the data row name in one test and the failure message in
    // the other.
    const char *name;
    // Plain function pointer, so a row's lambda captures nothing and works on the shared state
    // directly.
    void (*change)();
    // Must give false after change() and true after a reset; a row that breaks the first half
    // fails its own test.
    bool (*isStart)();
};

// Both tests walk this table, so a new shared value is covered by adding a row. The change has to
// pick a value unlike the start value: uiscale starts at 0 and is moved to 2. The check on
// lastinactive uses >= because the present moment lies at or after the start of today.
const Case kCases[] = {
    {"common: profile", [] { profile.email = QStringLiteral("a@example.org"); },
     [] { return profile.email.isEmpty(); }},
    {"common: connection names the built-in host", [] { comm.httphost = QStringLiteral("elsewhere"); },
     [] { return comm.httphost == builtinservicehost && comm.only_https == 1; }},
    {"common: server list holds the built-in entry", [] { servers.clear(); },
     [] { return servers.size() == 1 && servers.first().hostname == builtinservicehost; }},
    {"common: work ad dated today", [] { workitem = tItem(); }, [] { return workitem.startdate == Today(); }},
    {"common: search dated today", [] { searchfor.enddate = 0; }, [] { return searchfor.enddate == Today(); }},
    {"common: story takes the reset profile's language",
     [] {
         // The profile must get its language before the story is reset from it, or
         // currentcl.language would stay empty and the row would change nothing. The row also
         // guards the order inside the reset: a story reset while the profile still says NL would
         // keep that language.
         profile.language = QStringLiteral("NL");
         ResetCouleurLocale(currentcl);
     },
     [] { return currentcl.language.isEmpty(); }},
    {"common: shared ad list", [] { itemlist.append(tItem()); }, [] { return itemlist.isEmpty(); }},
    {"common: first start", [] { eerstestart = false; }, [] { return eerstestart; }},
    {"common: window position", [] { windowpos.Width = 1; }, [] { return windowpos.Width == 360; }},
    {"thread markers: idle marker", [] { idle.have_udp = 3; }, [] { return idle.have_udp == 0; }},
    {"thread markers: data-query reply",
     [] {
         // Text and flag are both moved, and the check wants both back. "[]" is an empty JSON list
         // but a text of two characters, so isEmpty() is false for it.
         dbrecs[dbAgenda].json = QStringLiteral("[]");
         dbrecs[dbAgenda].changed = true;
     },
     [] { return !dbrecs[dbAgenda].changed && dbrecs[dbAgenda].json.isEmpty(); }},
    {"thread markers: reply slot", [] { udpreply = QStringLiteral("reply"); }, [] { return udpreply.isEmpty(); }},
    {"thread markers: busy flag", [] { httpbusy = true; }, [] { return !httpbusy; }},
    {"thread markers: logging on", [] { loggingon = false; }, [] { return bool(loggingon); }},
    {"shell: scale", [] { uiscale = 2; }, [] { return uiscale == 0; }},
    {"shell: small ads reload", [] { smallads_mustrefresh = false; }, [] { return smallads_mustrefresh; }},
    {"shell: last inactive is now", [] { lastinactive = 0; }, [] { return lastinactive >= Today(); }},
    {"requests: agenda range", [] { agendarange = 4; }, [] { return agendarange == 1; }},
    {"requests: small ad", [] { smallad.id = 9; }, [] { return smallad.id == 0 && smallad.startdate == 0; }},
    {"listing: detail source", [] { detailsource = 3; }, [] { return detailsource == 1; }},
    {"listing: agenda reload", [] { agenda_mustrefresh = false; }, [] { return agenda_mustrefresh; }},
    {"listing: piece editor's ad dated today", [] { pieceitem = tItem(); },
     [] { return pieceitem.enddate == Today(); }},
    {"detail: agenda reload", [] { itemagenda_mustrefresh = false; }, [] { return itemagenda_mustrefresh; }},
    {"detail: shown ad dated today", [] { shownitem = tItem(); }, [] { return shownitem.startdate == Today(); }},
    {"screens: walking distance", [] { walkingdistance = 100; }, [] { return walkingdistance == 500; }},
    {"screens: random ads", [] { randomitems = {tItem()}; }, [] { return randomitems.isEmpty(); }},
};

} // namespace

class TstStateReset : public QObject {
    Q_OBJECT
private slots:
    void startValuesComeBack_data()
    {
        QTest::addColumn<int>("index");
        // The column holds an index instead of the Case, since int needs no metatype declaration.
        for (int i = 0; i < int(std::size(kCases)); ++i)
            QTest::newRow(kCases[i].name) << i;
    }

    // Each member starts at its start value, leaves it, and comes back with the one reset.
    void startValuesComeBack()
    {
        QFETCH(int, index);
        const Case &c = kCases[index];
        // Resetting first makes a row independent of what earlier rows left behind.
        ResetAllState();
        QVERIFY2(c.isStart(), "not at its start value after a reset");
        c.change();
        // Without this check a change that happens to equal the start value would let the last
        // check pass for nothing.
        QVERIFY2(!c.isStart(), "the change did not move it off its start value");
        ResetAllState();
        QVERIFY(c.isStart());
    }

    // All areas at once: a reset does not depend on which area was changed first.
    void oneResetCoversEveryArea()
    {
        for (const Case &c : kCases)
            c.change();
        ResetAllState();
        // This loop has no data rows, so the message has to name the case. QVERIFY2 leaves the
        // function at the first failure, and later cases then go unchecked.
        for (const Case &c : kCases)
            QVERIFY2(c.isStart(), c.name);
    }
};

QTEST_GUILESS_MAIN(TstStateReset)
#include "tst_statereset.moc"
