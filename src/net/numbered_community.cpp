// Numbered requests of the community, one row each: interests, small ads and stories.

#include "common/logfile.h"
#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "net/numberedrows.h"
#include "net/receivers.h"
#include "net/replydispatch.h"
#include "net/requestglobals.h"

namespace numbered {

// Both members of a Row are plain function pointers, so these lambdas cannot capture anything. A
// builder reads the globals when the request is made, and a handler reads them again when the
// reply arrives, by which time the user may be on another page. That is why many handlers test
// pageIs before they act.
void addCommunityRows(Table &t)
{
    t[22].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "insert interest";
        o.add("a", dbId())
            .add("b", receivers::Field(ScreenField::J1A_ainterest))
            .add("c", interestmode)
            .add("d", num(workitem.id))
            .add("e", lat10000())
            .add("f", long10000());
        return true;
    };
    // Both refusal codes give the same message. The refresh flag is raised only while J1A is still
    // the current page, and before the step back, so it is already set when J is shown.
    t[22].reply = [](const Reply &r) {
        if (r.w == QLatin1String("-1") || r.w == QLatin1String("-2")) {
            r.unavailable();
        } else if (pageIs("J1A")) {
            interests_mustrefresh = true;
            r.back(QStringLiteral("J"));
        }
    };

    t[23].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "verwijder interesse RX";
        if (onTipPage()) {
            o.add("a", dbId()).add("c", "RX").add("b", num(rxinterest_id));
        } else {
            // In TX mode the key a carries the id in workitem instead of the account's: with
            // workitem 812 and account 57, TX sends 812 and another mode sends 57.
            const QString who = interestmode == QLatin1String("TX") ? num(workitem.id) : dbId();
            o.add("a", who)
                .add("c", interestmode)
                .add("b", receivers::Field(ScreenField::Items_deleteInteresseID, QStringLiteral("0")));
        }
        return true;
    };
    // Page J is redrawn in place. A removal asked for on the tips page G1 changes nothing here
    // while that page stays open, because the page test fails.
    t[23].reply = [](const Reply &r) {
        if (r.w == QLatin1String("-1")) {
            r.unavailable();
        } else if (pageIs("J")) {
            interests_mustrefresh = true;
            receivers::Call(Receiver::J_ShowData);
        }
    };

    t[24].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "subscribe to existing interesse";
        o.add("a", dbId());
        if (onTipPage())
            o.add("b", num(rxinterest_id)).add("c", "RX");
        else
            o.add("b", receivers::Field(ScreenField::Items_subscribeInteresseID, QStringLiteral("0")))
                .add("c", interestmode);
        // These three go along in both cases. Only b and c depend on the page: rxinterest_id with
        // a fixed RX, or the id from the Items screen with the current mode.
        o.add("d", num(workitem.id)).add("e", lat10000()).add("f", long10000());
        return true;
    };
    t[24].reply = [](const Reply &r) {
        if (r.w == QLatin1String("-1")) {
            r.unavailable();
        } else if (pageIs("J1")) {
            interests_mustrefresh = true;
            r.back(QStringLiteral("J"));
        }
    };

    t[25].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "update lat/long bij interesses";
        o.add("a", dbId()).add("e", lat10000()).add("f", long10000());
        return true;
    };

    t[38].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "remove small ad";
        o.add("u", dbId()).add("a", num(smallad.id));
        return true;
    };
    t[38].reply = [](const Reply &r) {
        if (r.w == QLatin1String("-1")) {
            r.unavailable();
        } else {
            // Reply has no wrapper for this call, so the null check that its other helpers make
            // has to stand here.
            if (r.window)
                r.window->ClearUnsavedChanges();
            r.back(QStringLiteral("A7B"));
        }
    };

    t[39].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "get data from varorar avudar";
        o.add("u", dbId()).add("a", num(selectedcl_id));
        // The handler reads only contact data from the reply, so what it belongs to is noted at
        // sending time. soort is 2 here and 1 in row 34, which fills the same ownerdata and opens
        // the same page G2.
        ownerdata.user_id = currentcl.user_id;
        ownerdata.item_id = selectedcl_id;
        ownerdata.soort = 2;
        return true;
    };
    t[39].reply = [](const Reply &r) {
        if (r.w == QLatin1String("-1")) {
            r.unavailable();
        } else {
            readOwnerContact(r);
            r.show(QStringLiteral("G2"), true, QStringLiteral("L1"));
        }
    };

    t[40].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "Publish/unpublish Varorar Avudar";
        o.add("i", num(currentcl.id)).add("u", dbId()).add("p", num(currentcl.publiceren));
        return true;
    };
    // A failure leads back to L2A from whatever page is current, a success only from L2A2. The
    // success text follows publiceren, the field that was sent as p, and not anything in the
    // reply.
    t[40].reply = [](const Reply &r) {
        if (r.wn < 1) {
            r.toast("Problem changing publication: " + r.w, 2);
            r.back(QStringLiteral("L2A"));
        } else if (pageIs("L2A2")) {
            r.toast(currentcl.publiceren == 1 ? lan(734) : lan(735), 2);
            r.back(QStringLiteral("L2A"));
        }
    };

    t[41].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "Remove Varorar Avudar";
        o.add("i", num(currentcl.id)).add("u", dbId());
        return true;
    };
    t[41].reply = [](const Reply &r) {
        if (r.wn < 1) {
            r.toast("Problem deleting: " + r.w, 2);
        } else if (pageIs("L2A")) {
            if (r.window)
                r.window->ClearUnsavedChanges();
            cl_mustrefresh = true;
            r.back(QStringLiteral("L2"));
        }
    };

    t[49].build = [](wire::OrderedJson &o, QString &logText) {
        const QString newlan = receivers::Field(ScreenField::D1B1_newlan);
        logText = "add languageCL " + newlan;
        o.add("i", num(translatedcl.id)).add("n", newlan);
        return true;
    };
    t[49].reply = [](const Reply &r) {
        if (r.wn < 1)
            Log("Error setting new lan");
        else
            r.back(QStringLiteral("L2A3"));
    };

    t[50].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "wis trans_couleurlocale";
        // The index must point into lanitemscl: with three entries 0 to 2 pass, while -1 and 3
        // return false before a pair is added.
        if (lanindex < 0 || lanindex >= lanitemscl.size())
            return false;
        o.add("a", num(lanitemscl.at(lanindex).id));
        return true;
    };
    t[50].reply = [](const Reply &r) {
        if (r.w != QLatin1String("1"))
            r.toast(QStringLiteral("Could not delete translation, please try later"), 2);
        else if (pageIs("L2A3"))
            receivers::Call(Receiver::L2A3_VerwijderTaal);
    };
}

} // namespace numbered
