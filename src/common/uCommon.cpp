#include "common/uCommon.h"

#include "common/version.h"

#include <QDate>
#include <QDateTime>

TStartup startup;
tProfile profile;
tComm comm;
QList<TServer> servers;
QList<TLan> languages;
QString latestversion;
TSimplify simplify;
TIdle idle;
TMobile mobile;
tMapdata mapdata;
tSearchFor searchfor;
tItem workitem;
tItem edititem;
tItem selecteditem;
std::array<Tdbrec, kDbkindCount> dbrecs;
QList<tMainCat> maincats;
QList<tSubCat> subcats;
TBadge badge;
tMyPermissions permissions;
tviewsandlikes viewsandlikes;
TItemOwnerdata ownerdata;
QList<TLanItem> lanitems;
QList<TLanItemCL> lanitemscl;
int lanindex = 0;
TAgenda agendaitem;
tItemComment itemcomment;
tKlantVolgComment klantvolgcomment;
tCouleurLocale currentcl;
QString currentpage;
LockedText udpreply;
LockedText udp2reply;
LockedText httpreply;
std::atomic<int> httpwhoasked{0};
LockedText lasterror;
std::atomic<bool> udpbusy{false};
std::atomic<bool> udp2busy{false};
std::atomic<bool> httpbusy{false};
std::atomic<int> nocache{0};
QString datadir;
QString cfgfile;
QString logfile;
QString tlogfile;
bool versionchanged = false;
bool taalnrs = false;
bool liveupdate = false;
std::atomic<bool> loggingon{true};
int units = 0;

QList<tItem> itemlist;
QList<tCouleurLocale> cllist;
QList<Tac> aclist;

bool eerstestart = true;
int hightip = 0;
bool showrandomads = false;
int hightipseen = 0;
QString bezocht;
bool morecaptions = false;
TWindowPos windowpos;

QString builtinservicehost = QStringLiteral("service.ormsvale.example");

void TIdle::reset()
{
    K_must_show_data = false;
    A_image9_clicked = false;
    have_udp = 0;
    have_udp2 = false;
    GPS_have_new_zipcode = false;
    G_mustshowmessages = false;
}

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

static tComm DefaultComm()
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

static tSearchFor DefaultSearch()
{
    tSearchFor s;
    s.startdate = Today();
    s.enddate = Today();
    return s;
}

void SetDefaults()
{
    startup = TStartup();
    profile = tProfile();
    comm = DefaultComm();
    servers = {BuiltinServer()};
    languages.clear();
    latestversion.clear();
    simplify = TSimplify();
    idle.reset();
    mobile = TMobile();
    mapdata = tMapdata();
    searchfor = DefaultSearch();
    ResetItem(workitem);
    ResetItem(edititem);
    ResetItem(selecteditem);
    for (Tdbrec &rec : dbrecs) {
        rec.changed = false;
        rec.failed = false;
        rec.json.clear();
    }
    maincats.clear();
    subcats.clear();
    badge = TBadge();
    permissions = tMyPermissions();
    viewsandlikes = tviewsandlikes();
    ownerdata = TItemOwnerdata();
    lanitems.clear();
    lanitemscl.clear();
    lanindex = 0;
    agendaitem = TAgenda();
    itemcomment = tItemComment();
    klantvolgcomment = tKlantVolgComment();
    ResetCouleurLocale(currentcl);
    currentpage.clear();
    udpreply.clear();
    udp2reply.clear();
    httpreply.clear();
    httpwhoasked = 0;
    lasterror.clear();
    udpbusy = false;
    udp2busy = false;
    httpbusy = false;
    nocache = 0;
    versionchanged = false;
    taalnrs = false;
    liveupdate = false;
    loggingon = true;
    units = 0;
    itemlist.clear();
    cllist.clear();
    aclist.clear();
    eerstestart = true;
    hightip = 0;
    showrandomads = false;
    hightipseen = 0;
    bezocht.clear();
    morecaptions = false;
    windowpos = TWindowPos();
}

void ResetItem(tItem &item)
{
    item = tItem();
    item.startdate = Today();
    item.enddate = Today();
}

void ResetCouleurLocale(tCouleurLocale &cl)
{
    cl = tCouleurLocale();
    cl.language = profile.language;
}

static const QDate kDayZero(1899, 12, 30);

double Today() { return double(kDayZero.daysTo(QDate::currentDate())); }

double Now()
{
    const QDateTime now = QDateTime::currentDateTime();
    const double msOfDay = now.time().msecsSinceStartOfDay();
    return double(kDayZero.daysTo(now.date())) + msOfDay / 86400000.0;
}

QString BuildLabel() { return QString::fromLatin1(ormsvale::kVersionText); }
