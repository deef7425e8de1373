// Numbered requests of the profile, one row each: notification preference, profile data,
// a new e-mail address and the verification code.

#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "net/numberedrows.h"
#include "net/receivers.h"
#include "net/requestglobals.h"

namespace numbered {

void addProfileRows(Table &t)
{
    t[26].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "set notification preference";
        // Two different device values are sent, the token under d and device_id under f. The keys
        // skip c.
        o.add("a", dbId())
            .add("b", num(profile.notifications))
            .add("d", mobile.devicetoken)
            .add("e", num(profile.pushtime))
            .add("f", profile.device_id);
        return true;
    };
    t[26].reply = unavailableWhenRefused;

    t[30].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "Update profile";
        // The display name is percent-encoded first; the result is plain ASCII, so fromLatin1
        // loses nothing.
        o.add("u", dbId())
            .add("a", profile.language)
            .add("b", QString::fromLatin1(wire::percentEncode(profile.displayname)))
            .add("c", profile.is_advertiser ? "1" : "0")
            .add("d", num(profile.city_id))
            .add("e", profile.zipcode)
            .add("f", profile.country);
        return true;
    };
    t[30].reply = unavailableWhenRefused;

    t[36].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "new email address";
        o.add("i", dbId()).add("a", newemail);
        return true;
    };
    // Only 0 leads back to A, with a message that stays a second longer than the other one. Any
    // further code except -1 shows text 607 and leaves the current page open.
    t[36].reply = [](const Reply &r) {
        if (r.w == QLatin1String("-1")) {
            r.unavailable();
        } else if (r.w == QLatin1String("0")) {
            r.toast(lan(606), 4);
            r.back(QStringLiteral("A"));
        } else {
            r.toast(lan(607), 3);
        }
    };

    t[42].build = [](wire::OrderedJson &o, QString &logText) {
        logText = "get Verifiicationcode";
        o.add("u", dbId());
        return true;
    };
    t[42].reply = [](const Reply &r) {
        // Stored before page Y is opened, so the value is in place when the page needs it. It
        // replaces whatever an earlier reply left there.
        verificationcode = r.a;
        r.show(QStringLiteral("Y"));
    };
}

} // namespace numbered
