// Numbered requests of the account, one row each: logging in, signing up, passwords,
// confirming a sign-up and deleting the account.

#include "common/logfile.h"
#include "common/texthelpers.h"
#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "net/numberedrows.h"
#include "net/receivers.h"
#include "net/requestglobals.h"
#include "net/sessionfields.h"
#include "net/udprequests.h"

#include <QDateTime>

namespace numbered {
namespace {

QString utcOffsetHours() { return num(RoundHalfEven(QDateTime::currentDateTime().offsetFromUtc() / 3600.0)); }

// Shared by rows 1 and 2, so a log-in and a sign-up send the same members. The time is noted on
// sending and again when loginReply accepts the log-in.
void addLogin(wire::OrderedJson &o)
{
    o.add("a", "1")
        .add("d", profile.device_id)
        .add("u", profile.email)
        .add("p", profile.password)
        .add("l", profile.language)
        .add("b", BuildLabel())
        .add("n", profile.displayname)
        .add("f", mobile.devicetoken)
        .add("g", utcOffsetHours())
        .add("h", profile.phone);
    lastlogin = Now();
}

// Member "a" decides the outcome: "-1" opens page X3, "0" is a refusal, and a positive number is
// the user id. Only the last case fills the profile. Each path ends in the A_SetLan call,
// including the early return.
void loginReply(const Reply &r)
{
    const QJsonObject &o = r.o;
    const QString &a = r.a;
    if (a == QLatin1String("-1")) {
        r.toast(lan(118), 2);
        r.show(QStringLiteral("X3"));
    } else if (a == QLatin1String("0")) {
        // The message appears only on page X; a refusal met on another page clears the password
        // without a word.
        if (pageIs("X"))
            r.toast(lan(119), 5);
        // A refused password is not kept, so the next automatic log-in does not try it again.
        profile.password.clear();
        r.saveSettings();
    } else if (r.number("a") <= 0) {
        Log(QStringLiteral("login reply without a user id"));
    } else {
        // Checked before anything is assigned, so an incomplete reply leaves the profile, the
        // session and the saved settings as they were.
        for (const char *key : {"i", "j", "k", "l"}) {
            if (!o.contains(QLatin1String(key))) {
                Log(QStringLiteral("login reply without \"%1\"").arg(QLatin1String(key)));
                receivers::Call(Receiver::A_SetLan);
                return;
            }
        }
        const int userId = r.number("a");
        const int bits = r.number("b");
        sessionfields::takeFromReply(o);
        profile.db_id = userId;
        startup.user_id = userId;
        // Two flags in one number: 1 sets is_team, 2 sets is_trans, 3 sets both.
        profile.is_team = (bits & 1) != 0;
        profile.is_trans = (bits & 2) != 0;
        startup.is_team = profile.is_team ? 1 : 0;
        startup.is_trans = profile.is_trans ? 1 : 0;
        // From here on values go to profile and startup together; a new member that both hold
        // needs both assignments, or the two copies drift apart.
        profile.credits = startup.credits = r.number("c");
        const int serverPref = r.number("d");
        profile.server_notifications = startup.notifications = serverPref;
        profile.displayname = startup.displayname = r.text("f");
        profile.is_advertiser = r.number("g") > 0;
        startup.is_advertiser = profile.is_advertiser ? 1 : 0;
        profile.city_id = startup.city_id = r.number("h");
        profile.zipcode = startup.zipcode = r.text("i");
        profile.cityname = startup.cityname = r.text("j");
        profile.pushtime = startup.pushtime = r.number("k", -1);
        profile.country = startup.country = r.text("l");
        const QString serverToken = r.text("n");
        mobile.serverdevicetoken = startup.serverdevtoken = serverToken;
        profile.logged_in = true;
        LogTime(QStringLiteral("login"));

        // Settles a difference in the server's favour. Only 0 to 2 is taken over: a 5 leaves
        // profile.notifications alone, though server_notifications keeps it. With 2 the server's
        // token also replaces the local one.
        if (serverPref != profile.notifications || serverToken != mobile.devicetoken) {
            if (serverPref >= 0 && serverPref <= 2)
                profile.notifications = serverPref;
            if (serverPref == 2) {
                mobile.devicetoken = serverToken;
                pushtokentaken = true;
            }
        } else if (serverPref == 2) {
            pushtokentaken = true;
        }
        // No page is open yet, so the first one is shown here; an open page other than X or X3 is
        // left in place.
        if (currentpage.isEmpty())
            r.show(QStringLiteral("A"));
        lastlogin = Now();
        r.saveSettings();
        if (pageIs("X") || pageIs("X3")) {
            r.toast(lan(8), 2);
            r.back(QStringLiteral("A"));
        }
    }
    receivers::Call(Receiver::A_SetLan);
}

} // namespace

// The index is the request number that udpset() takes, so it can't be changed on its own. Each row
// pairs a build, which fills the request and a short log label, with the reply that handles its
// answer. The lambdas capture nothing and read the globals when they run, so a request carries the
// values of that moment.
void addAccountRows(Table &t)
{
    t[1].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "Login 1";
        addLogin(o);
        return true;
    };
    t[1].reply = loginReply;

    t[2].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "Signup";
        addLogin(o);
        return true;
    };
    // Signing up does not log in: even "4" only shows a message and returns to page A. An unlisted
    // code passes without a message.
    t[2].reply = [](const Reply &r) {
        if (r.w == QLatin1String("3"))
            r.toast(lan(120), 3);
        else if (r.w == QLatin1String("6"))
            r.toast(lan(156), 3);
        else if (r.w == QLatin1String("2"))
            r.toast(QStringLiteral("Already signed up"), 3);
        else if (r.w == QLatin1String("4")) {
            r.toast(lan(121), 0);
            r.back(QStringLiteral("A"));
        }
    };

    t[3].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "request NP";
        o.add("u", profile.email).add("l", profile.language);
        return true;
    };
    t[3].reply = [](const Reply &r) {
        if (r.w == QLatin1String("1"))
            r.toast(lan(120), 3);
        else if (r.w == QLatin1String("4")) {
            r.toast(lan(28), 2);
            r.back(QStringLiteral("A"));
        }
    };

    t[4].build = [](wire::OrderedJson &o, QString &logText) {
        // The passwords themselves never reach the log.
        logText = "Change Password";
        // Old and new password travel together. profile.password stays the old one until the
        // server answers "1", so a refused change leaves the stored log-in usable.
        o.add("u", profile.email).add("p", profile.password).add("b", profile.newpassword);
        return true;
    };
    t[4].reply = [](const Reply &r) {
        if (r.w == QLatin1String("1")) {
            // The new password ended the old sessions; the reply opens the next one.
            sessionfields::takeFromReply(r.o);
            r.toast(lan(32), 2);
            // Must come before saveSettings(), or the next log-in from stored settings would use
            // the old password.
            profile.password = profile.newpassword;
            r.saveSettings();
            r.back(QStringLiteral("A"));
        } else {
            r.toast(lan(35), 2);
        }
    };

    t[44].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "Confirm signup";
        // The code is read from the field on page X3 when the request is built.
        o.add("a", profile.email).add("b", profile.password).add("c", receivers::Field(ScreenField::X3_Edit2));
        return true;
    };
    t[44].reply = [](const Reply &r) {
        if (r.w != QLatin1String("1"))
            r.toast(QStringLiteral("Conirmation code not recognised"), 3);
        else
            numberedRequests().udpset(1);
    };

    t[46].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "delete account";
        o.add("a", profile.email).add("b", PasswordMD5(profile.password)).add("i", dbId());
        return true;
    };
    t[46].reply = [](const Reply &r) {
        if (r.w != QLatin1String("1")) {
            r.toast(QStringLiteral("Could not delete account, please try later"), 2);
        } else if (pageIs("Z")) {
            // Takes back the id, credits, city and role flags that loginReply set.
            profile.credits = 0;
            profile.db_id = 0;
            profile.city_id = 0;
            profile.is_team = false;
            profile.is_trans = false;
            profile.logged_in = false;
            profile.is_advertiser = false;
            // The account is gone; its password and session must not stay stored on the device.
            profile.password.clear();
            sessionfields::endLocally();
            profile.newpassword.clear();
            // Saved after all the clearing, so the stored settings match the emptied profile.
            r.saveSettings();
            r.back(QStringLiteral("A"));
            r.toast(QStringLiteral("Account successfully deleted"), 3);
        }
    };
}

} // namespace numbered
