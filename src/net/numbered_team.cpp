// Numbered requests of the service's own staff, one row each: kind and badge of an ad, owner
// data, the ad ranges, client comments and mailings.

#include "common/uCommon.h"
#include "net/numberedrows.h"
#include "net/receivers.h"
#include "net/replydispatch.h"
#include "net/requestglobals.h"

namespace numbered {
namespace {

// Replies 37 and 47 count the ads in ranges of 100; with more than one range the range list
// comes first.
void showAdRanges(const Reply &r)
{
    if (r.w == QLatin1String("-1")) {
        r.unavailable();
    } else {
        // The number of ranges decides the page: 0 or 1 goes straight to D, 2 or more to A6. The
        // window is told the number first, so it has it when the page is shown.
        const int ranges = receivers::ParseTeamItems(r.a);
        if (r.window)
            r.window->SetMyContentRanges(ranges);
        r.show(ranges < 2 ? QStringLiteral("D") : QStringLiteral("A6"));
    }
}

} // namespace

void addTeamRows(Table &t)
{
    t[31].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "Change kind of ad";
        o.add("u", dbId())
            .add("a", num(selecteditem.id))
            .add("b", num(selecteditem.kind))
            .add("c", num(selecteditem.credits));
        return true;
    };
    t[31].reply = [](const Reply &r) {
        if (r.w == QLatin1String("-1"))
            r.unavailable();
        else
            r.back(QStringLiteral("D"));
    };

    t[32].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "Set badge";
        o.add("u", dbId())
            .add("a", num(selecteditem.id))
            .add("b", num(selecteditem.badgenumber))
            .add("c", selecteditem.badgetekst);
        return true;
    };
    t[32].reply = [](const Reply &r) {
        if (r.w == QLatin1String("-1"))
            r.unavailable();
        else
            r.back(QStringLiteral("D1"));
    };

    t[34].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "get data from item";
        o.add("u", dbId()).add("a", num(owneritem.id));
        // The handler does not read from the reply which ad it is about, so the ids are noted
        // here. soort is 1 for this request and 2 for row 39; both share one ownerdata, so a later
        // request overwrites the marks of an earlier one.
        ownerdata.user_id = owneritem.user_id;
        ownerdata.item_id = owneritem.id;
        ownerdata.soort = 1;
        return true;
    };
    t[34].reply = [](const Reply &r) {
        if (r.w == QLatin1String("-1")) {
            r.unavailable();
        } else {
            // The shared helper takes members a to d, which reply 39 carries too. The fields from
            // e to k are filled only here, so they describe the current owner data only while
            // soort is 1.
            readOwnerContact(r);
            ownerdata.lan_cat = r.number("e");
            ownerdata.lan_subcat = r.number("f");
            ownerdata.promocode = r.text("g");
            ownerdata.itemkind = r.number("h");
            ownerdata.removetime = r.text("i");
            ownerdata.gepubliceerd = r.number("j");
            ownerdata.geblokkeerd = r.number("k");
            r.show(QStringLiteral("G2"), true, QStringLiteral("G"));
        }
    };

    t[37].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "count_my_ads_met alfabet";
        o.add("u", dbId());
        return true;
    };
    t[37].reply = showAdRanges;

    t[45].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "send klantvolg comment";
        o.add("u", klantvolgcomment.teamlid)
            .add("i", num(klantvolgcomment.item_id))
            .add("c", klantvolgcomment.thecomment);
        return true;
    };
    // Only an exact 1 counts as saved; an empty or unknown code gives the message. The list on G2A
    // is redrawn only if that page is still open.
    t[45].reply = [](const Reply &r) {
        if (r.w != QLatin1String("1"))
            r.toast(QStringLiteral("Could not save comment, try later"), 2);
        else if (pageIs("G2A"))
            receivers::Call(Receiver::G2A_ShowMessages);
    };

    t[47].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "ALLE vermeldingen";
        // A fixed -99 stands where row 37 puts the account id. Both replies are read in the same
        // way, so the rows share showAdRanges.
        o.add("u", "-99");
        return true;
    };
    t[47].reply = showAdRanges;

    t[48].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "Check laatste email";
        o.add("e", mailcheckaddress);
        return true;
    };
    t[48].reply = [](const Reply &r) {
        const QString lastMail = r.a.trimmed();
        // Because of the trim, a reply of blanks counts as no mail found. With mailcheckmode off,
        // a found mail raises a warning and nothing found does nothing. With it on, a found mail
        // is kept and panel 13 opens, while nothing found goes straight on to K2_verzendMail.
        if (!mailcheckmode) {
            if (!lastMail.isEmpty())
                receivers::Call(Receiver::K2_ToonWaarschuwing, lastMail);
        } else if (!lastMail.isEmpty()) {
            // Set before the panel opens, and also when there is no window.
            mailcheckresult = lastMail;
            if (r.window)
                r.window->showQPanel(13);
        } else {
            receivers::Call(Receiver::K2_verzendMail);
        }
    };
}

} // namespace numbered
