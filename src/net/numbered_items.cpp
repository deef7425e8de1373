// Numbered requests about ads, one row each: promotion codes, credits, expiry and
// publication, views and likes, languages, comments and agenda items.

#include "common/logfile.h"
#include "common/texthelpers.h"
#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "net/numberedrows.h"
#include "net/numberformat.h"
#include "net/receivers.h"
#include "net/requestglobals.h"

#include <QDate>

namespace numbered {
namespace {

// The time of day is dropped and month and day are padded, so 5 March 2024 at 14:30 becomes
// 2024.03.05. An invalid date gives an empty string.
QString dotDate(TDateTime daycount) { return FromTDateTime(daycount).date().toString(QStringLiteral("yyyy.MM.dd")); }

} // namespace

void addItemRows(Table &t)
{
    t[5].build = [](wire::OrderedJson &o, QString &logText) {
        // A promotion code claims an ad, so it is kept out of the log.
        logText = "Claim Promocode";
        o.add("u", dbId()).add("p", promoinput);
        return true;
    };
    // There is no page test: success marks the user's content for refresh and goes to D from
    // wherever the user is. A code below 1 hides the promo button, and that includes a result that
    // is no number, since it reads as 0.
    t[5].reply = [](const Reply &r) {
        if (r.wn < 1) {
            receivers::Call(Receiver::D_HidePromoButton);
            r.toast(lan(42), 2);
        } else {
            r.toast(lan(41), 2);
            r.refreshMyContent();
            r.back(QStringLiteral("D"));
        }
    };

    t[7].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "New promo";
        o.add("p", newpromo);
        return true;
    };

    t[8].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "get promocode";
        o.add("i", dbId());
        return true;
    };
    // The code is kept in both lastpromocode and edititem even when the user has left F; only the
    // redraw depends on the page.
    t[8].reply = [](const Reply &r) {
        if (r.wn < 1) {
            r.toast("Problem getting a new promo: " + r.w, 2);
        } else {
            lastpromocode = r.text("p");
            edititem.promocode = lastpromocode;
            if (pageIs("F"))
                receivers::Call(Receiver::F_Refresh);
        }
    };

    t[9].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "get my credits";
        o.add("i", dbId());
        return true;
    };
    t[9].reply = [](const Reply &r) {
        if (r.wn < 1) {
            r.toast("Problem getting my credits: " + r.w, 2);
        } else {
            // A missing or unreadable c becomes -1 rather than 0, so it differs from a real
            // balance of zero. The profile is updated on any page, the display only on D1A.
            profile.credits = r.number("c", -1);
            if (pageIs("D1A"))
                receivers::Call(Receiver::D1A_ShowCredits, QString::number(profile.credits));
        }
    };

    t[10].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "Extend expiration";
        // When a team member extends an ad of kind 0, the days in workitem are ignored. With
        // extradays 30, a team member sends 1000 for kind 0 but 30 for kind 1.
        const bool teamFreeAd = profile.is_team && workitem.kind == 0;
        // The account under u comes from the ad and not from dbId, so the request names the ad's
        // account even when another user is signed in.
        o.add("i", num(workitem.id))
            .add("u", num(workitem.user_id))
            .add("c", num(workitem.totalcredits))
            .add("e", teamFreeAd ? QStringLiteral("1000") : num(workitem.extradays));
        return true;
    };
    t[10].reply = [](const Reply &r) {
        if (r.wn < 1) {
            r.toast("Problem updating new expiration time: " + r.w, 2);
        } else if (pageIs("D1A")) {
            r.toast(lan(219), 2);
            r.refreshMyContent();
            r.back(QStringLiteral("D"));
        }
    };

    t[11].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "Publish/unplublish item";
        o.add("i", num(workitem.id)).add("u", num(workitem.user_id)).add("p", num(workitem.publiceren));
        return true;
    };
    t[11].reply = [](const Reply &r) {
        if (r.wn < 1) {
            r.toast("Problem changing publication: " + r.w, 2);
            r.back(QStringLiteral("D"));
        } else if (pageIs("D1C")) {
            // The test on a compares text: an empty a or 0 gives the plain message, and 5 adds the
            // line with the credits. A negative number also gives the plain one, since the minus
            // sign sorts before 0.
            if (workitem.publiceren == 1)
                r.toast(lan(488), 2);
            else if (!(r.a > QLatin1String("0")))
                r.toast(lan(489), 2);
            else
                r.toast(lan(489) + "\n" + lan(578) + " " + r.a + " credits", 2);
            r.refreshMyContent();
            r.back(QStringLiteral("D"));
        }
    };

    t[12].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "getviewsandlikes";
        o.add("i", anitemId()).add("u", profile.device_id).add("m", dbId());
        return true;
    };
    t[12].reply = [](const Reply &r) {
        if (r.wn < 1) {
            r.toast("Problem getting views and likes: " + r.w, 2);
        } else {
            viewsandlikes.mylike = r.number("a");
            viewsandlikes.mydislike = r.number("b");
            // The user's own vote is taken out of the total, so totallikes holds the likes of
            // others: c 5 with a 1 gives 4. mylike must therefore be read first, and code that
            // wants the full total has to add it again.
            viewsandlikes.totallikes = r.number("c") - viewsandlikes.mylike;
            viewsandlikes.totaldislikes = r.number("d") - viewsandlikes.mydislike;
            viewsandlikes.totalviews = r.number("e");
            viewsandlikes.following = r.number("f");
            viewsandlikes.tips = r.number("g");
            viewsandlikes.agenda = r.number("h");
            receivers::Call(Receiver::B1B1_ShowViewsAndLikes);
        }
    };

    // Sends the user's like, dislike and following state; tips and agenda go with row 28. Key
    // letters have a meaning per request only: agenda arrives as h in reply 12 but leaves as a in
    // row 28.
    t[13].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "set likes";
        o.add("i", anitemId())
            .add("u", profile.device_id)
            .add("a", num(viewsandlikes.mylike))
            .add("b", num(viewsandlikes.mydislike))
            .add("f", num(viewsandlikes.following))
            .add("m", dbId());
        return true;
    };
    t[13].reply = [](const Reply &r) {
        if (r.wn < 1)
            r.toast("Problem SETTING likes: " + r.w, 2);
    };

    t[15].build = [](wire::OrderedJson &o, QString &logText) {
        const QString newlan = receivers::Field(ScreenField::D1B1_newlan);
        logText = "add language " + newlan;
        o.add("i", num(workitem.id)).add("u", dbId()).add("n", newlan);
        return true;
    };
    t[15].reply = [](const Reply &r) {
        if (r.wn < 1)
            Log("Error setting new lan");
        else
            r.back(QStringLiteral("D1B"));
    };

    t[16].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "get free ads count";
        o.add("u", dbId());
        return true;
    };
    t[16].reply = [](const Reply &r) {
        // A count of 1 passes and 2 is refused, unless the user is team or trans. Two pages share
        // this request, and the page that is current when the reply arrives decides what
        // permission leads to: E opens E1, D1 calls its own receiver, and another page ignores the
        // reply.
        const bool allowed = r.wn < 2 || profile.is_team || profile.is_trans;
        if (pageIs("E")) {
            if (allowed)
                r.show(QStringLiteral("E1"), true, QStringLiteral("E"));
            else
                r.toast(lan(143), 2);
        } else if (pageIs("D1")) {
            if (allowed)
                receivers::Call(Receiver::D1_KloonOpslaan);
            else
                r.toast(lan(143), 2);
        }
    };

    t[17].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "delete ad";
        o.add("u", dbId()).add("i", num(workitem.id));
        return true;
    };
    t[17].reply = [](const Reply &r) {
        if (r.w != QLatin1String("1")) {
            r.toast(QStringLiteral("Could not delete ad."), 2);
        } else {
            // Reads the title before ResetItem is run on the same workitem; after that call the
            // title could not be relied on.
            r.toast(lan(168) + ": " + workitem.title, 2);
            ResetItem(workitem);
            r.refreshMyContent();
            r.back(QStringLiteral("D"));
        }
    };

    t[18].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "send item comment";
        o.add("u", num(itemcomment.user_id)).add("i", num(itemcomment.item_id)).add("c", itemcomment.thecomment);
        return true;
    };
    t[18].reply = [](const Reply &r) {
        if (r.w != QLatin1String("1"))
            r.toast(QStringLiteral("Could not save comment, try later"), 2);
        else if (pageIs("G"))
            receivers::Call(Receiver::G_sHOWmESSAGES);
    };

    t[19].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "upload agenda-item";
        // The two coordinates are written differently: latitude through FormatFixed and add,
        // longitude through JsonNumberText and addRaw. Treating them alike would change what is
        // sent.
        o.add("a", num(agendaitem.id))
            .add("b", num(agendaitem.item_id))
            .add("c", dotDate(agendaitem.datum))
            .add("d", agendaitem.tekst)
            .add("e", num(agendaitem.publiceren))
            .add("f", agendaitem.url)
            .add("g", agendaitem.headline)
            .add("h", agendaitem.city)
            .add("i", numberformat::FormatFixed(agendaitem.gpslat, 10, 6))
            .addRaw("j", numberformat::JsonNumberText(agendaitem.gpslong));
        return true;
    };
    t[19].reply = [](const Reply &r) {
        if (r.w != QLatin1String("1"))
            r.toast(lan(838), 2);
        else if (pageIs("K1A"))
            r.back(QStringLiteral("K1"));
    };

    t[20].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "wis trans_item";
        // lanindex is a position in lanitems, not an id; the id to send is looked up there. A
        // position outside the list, such as 2 with two entries, stops the request.
        if (lanindex < 0 || lanindex >= lanitems.size())
            return false;
        o.add("a", num(lanitems.at(lanindex).id));
        return true;
    };
    t[20].reply = [](const Reply &r) {
        if (r.w != QLatin1String("1"))
            r.toast(QStringLiteral("Could not delete translation, please try later"), 2);
        else if (pageIs("D1B"))
            receivers::Call(Receiver::D1B_VerwijderTaal);
    };

    t[21].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "count agenda-items";
        o.add("a", num(selecteditem.id));
        return true;
    };
    t[21].reply = [](const Reply &r) {
        // This must return before the count is judged: -1 read as a number is below 2 and would
        // open a new agenda item.
        if (r.w == QLatin1String("-1") || r.w == QLatin1String("-2")) {
            r.unavailable();
            return;
        }
        // The limit depends on the kind of the ad. For kind 0 a count of 1 passes and 2 gets text
        // 490; for a kind above 0 a count of 4 passes and 5 gets text 491. Team members have no
        // limit. The kind is read now, so selecteditem must still be the ad that was counted.
        const int k = selecteditem.kind;
        if (profile.is_team) {
            if (pageIs("K1"))
                receivers::Call(Receiver::K1_MaakEenNieuwAgendaItem);
        } else if (r.wn < 2 || k != 0) {
            if (r.wn > 4 && k > 0)
                r.toast(lan(491), 2);
            else if (pageIs("K1"))
                receivers::Call(Receiver::K1_MaakEenNieuwAgendaItem);
        } else {
            r.toast(lan(490), 2);
        }
    };

    t[28].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "Set Hide Data";
        o.add("i", anitemId()).add("u", dbId()).add("a", num(viewsandlikes.agenda)).add("t", num(viewsandlikes.tips));
        return true;
    };
    t[28].reply = unavailableWhenRefused;

    t[43].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "Clone pictures";
        o.add("o", num(clone_source_id)).add("c", num(clone_new_id));
        return true;
    };
}

} // namespace numbered
