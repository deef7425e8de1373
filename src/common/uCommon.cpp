/*
 * Defines the client's shared global state and builds its start values. The builder functions
 * supply commonState's computed defaults, both at program start and when ResetAllState runs the
 * reset registered here. The dated records among them rely on Today, which, like Now, turns the
 * local clock into a day count.
 */
#include "common/uCommon.h"

#include "common/statereset.h"
#include "common/version.h"

#include <QDate>
#include <QDateTime>

QString builtinservicehost = QStringLiteral("service.ormsvale.example");
QString datadir;
QString cfgfile;
QString logfile;
QString tlogfile;

// After builtinservicehost: the start values of the connection and the server list read it.
TCommonState commonState;
TThreadMarkers threadMarkers;

namespace {
[[maybe_unused]] const bool kCommonResetsRegistered = RegisterStateReset([] {
    // Assigns into the existing object, so the reference names in uCommon.h stay bound to it. The
    // builders run again here: dates become the current day, and the host name is read afresh.
    commonState = {};
    threadMarkers.reset();
});
} // namespace

void TIdle::reset()
{
    K_must_show_data = false;
    A_image9_clicked = false;
    have_udp = 0;
    udp_failed = 0;
    have_udp2 = false;
    GPS_have_new_zipcode = false;
    G_mustshowmessages = false;
}

// The bounds span the whole globe, so every valid position lies inside this entry.
TServer BuiltinServer()
{
    TServer s;
    s.id = 0;
    s.name = builtinservicehost;
    s.topdown = QStringLiteral("1");
    s.minlat = -90;
    s.maxlat = 90;
    s.minlong = -180;
    s.maxlong = 180;
    s.base = 0;
    s.volgorde = 10;
    s.udpport = 40701;
    s.portudp = 40800;
    s.portudp2 = 40703;
    s.portudp6 = 40802;
    s.portudp62 = 40803;
    s.useudp = 1;
    s.only_https = 0;
    // No development address is shipped: the entry names the service itself.
    s.hostname = builtinservicehost;
    s.porttcp = 55104;
    s.porttcp2 = 55106;
    s.porttcp6 = 55108;
    s.porttcp62 = 55110;
    return s;
}

tComm DefaultComm()
{
    tComm c;
    c.httphost = builtinservicehost;
    c.porttcp = 55104;
    c.porttcp6 = 55106;
    c.ipv = 0;
    c.useudp = 0;
    c.only_https = 1;
    return c;
}

tSearchFor DefaultSearch()
{
    tSearchFor s;
    s.startdate = Today();
    s.enddate = Today();
    return s;
}

// These values repeat the member initialisers in uCommon.h. A member added there needs a line here
// too, or it keeps its old value through a reset.
void TThreadMarkers::reset()
{
    idle.reset();
    for (Tdbrec &rec : dbrecs) {
        rec.changed = false;
        rec.failed = false;
        rec.json.clear();
    }
    udpreply.clear();
    udp2reply.clear();
    httpreply.clear();
    httpwhoasked = 0;
    lasterror.clear();
    udpbusy = false;
    udp2busy = false;
    httpbusy = false;
    nocache = 0;
    loggingon = true;
}

tItem FreshItem()
{
    tItem item;
    item.startdate = Today();
    item.enddate = Today();
    return item;
}

// currentcl's initialiser passes the language of the profile in the same struct, so profile must
// stay declared before it.
tCouleurLocale FreshCouleurLocale(const QString &language)
{
    tCouleurLocale cl;
    cl.language = language;
    return cl;
}

void ResetItem(tItem &item) { item = FreshItem(); }

void ResetCouleurLocale(tCouleurLocale &cl) { cl = FreshCouleurLocale(profile.language); }

// A function, not a file-scope constant: the start values of the state above call Today() while
// this file's constants may not be constructed yet.
static QDate dayZero() { return QDate(1899, 12, 30); }

double Today() { return double(dayZero().daysTo(QDate::currentDate())); }

double Now()
{
    // One reading supplies both date and time; two could straddle midnight and be a day off. At
    // 18:00 the fraction is 64800000 / 86400000 = 0.75.
    const QDateTime now = QDateTime::currentDateTime();
    const double msOfDay = now.time().msecsSinceStartOfDay();
    return double(dayZero().daysTo(now.date())) + msOfDay / 86400000.0;
}

QString BuildLabel() { return QString::fromLatin1(ormsvale::kVersionText); }
