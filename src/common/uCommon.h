#pragma once

// Shared records, enumerations and global state of the client, plus the log.
//
// Conventions:
// - Dates (TDate/TDateTime) are doubles counting days since 1899-12-30; the fraction is
//   the time of day. Colours are ARGB values in the low 32 bits of a qint64.
// - "long" is a C++ keyword, so the longitude fields spelled `long` are named `long_`.
// - Everything belongs to the user-interface thread, except the markers that background
//   tasks raise (idle flags, requester numbers, busy flags, dbrecs[k].changed): those are
//   std::atomic, and the reply texts they guard are LockedText slots. A task stores its
//   reply first and raises the marker after it; the UI thread reads the reply only after
//   it saw the marker.

#include <QList>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

// ---------------------------------------------------------------------------------------
// Enumerations

enum Tdbkind : int {
    dbTest = 0,
    dbTaal = 1,
    dbStartup = 2,
    dbLastLogins = 3,
    dbAgenda = 4,
    dbMainCat = 5,
    dbAgendaEvents = 6,
    dbSubCat = 7,
    dbToday = 8,
    dbAroundHere = 9,
    dbitemsll = 10,
    dbMyCouleurLocales = 11,
    dbMySmallItems = 12,
    dbCouleurLocales = 13,
};
inline constexpr int kDbkindCount = 14;

enum TCommKind : int { ckUDP = 0, ckTCP = 1, ckHTTP = 2 };

enum TErrorKind : int { ekNetwork = 0, ekWaitGPS = 1, ekGPSNoPermission = 2 };

// ---------------------------------------------------------------------------------------
// A text slot shared between one writing task and the UI thread. Reading and writing are
// serialised, so a reply that arrives while the UI thread copies the previous one never
// tears it.

class LockedText {
public:
    LockedText() = default;
    LockedText(const LockedText &) = delete;
    LockedText &operator=(const LockedText &) = delete;

    LockedText &operator=(const QString &text)
    {
        set(text);
        return *this;
    }
    operator QString() const { return get(); }

    QString get() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return text_;
    }
    void set(const QString &text)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        text_ = text;
    }
    // Returns the text and leaves the slot empty, in one step.
    QString take()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        QString out = text_;
        text_.clear();
        return out;
    }
    void clear() { set(QString()); }
    bool isEmpty() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return text_.isEmpty();
    }

private:
    mutable std::mutex mutex_;
    QString text_;
};

// ---------------------------------------------------------------------------------------
// Records

// An ad (listing). Member defaults are the values of a blank record; FreshItem also sets both
// dates to today.
struct tItem {
    int id = 0;
    int kind = 0;
    int vorigeKind = 0;
    int user_id = 0;
    int MainCat_ID = 0;
    int SubCat_ID = -1;
    int city_id = 0;
    QString city_name;
    double gpslat = 0;
    double gpslong = 0;
    QString title;
    int title_is_picture = 0;
    QString title_picture_fn = QStringLiteral("banner.png");
    QString title_font_name;
    int title_font_size = 30;
    qint64 title_font_color = 0xFF00008B;
    qint64 title_bg_color = 0xFFFFFFFF;
    int title_style = 0;
    QString subtitle;
    int dx = 0;
    QString fn_logo = QStringLiteral("Logo.png");
    QString promocode;
    int credits = 0;
    int index = 0;
    QString returnpage;
    QString street;
    QString phone;
    QString website;
    QString email;
    QString alerttext;
    QString freetext;
    int publiceren = -1;
    int blokkeren = 0;
    double removetime = 0;
    QString reservation;
    QString language;
    int allowChat = 0;
    int allowcomments = 0;
    QString notificationtext1;
    QString notificationtext2;
    double startdate = 0;
    double enddate = 0;
    int totalcredits = 0;
    int extradays = 0;
    int subcat_lanid = 0;
    int cat_lanid = 0;
    QString keyword1, keyword2, keyword3, keyword4, keyword5;
    QString keyword6, keyword7, keyword8, keyword9, keyword10;
    QString photo1, photo2, photo3;
    int subtitle_font_size = 8;
    int subtitle_font_style = 0;
    qint64 subtitle_font_color = 0xFF00008B;
    QString subtitle_font_name;
    int freetext_font_size = 0;
    int freetext_font_style = 0;
    qint64 freetext_font_color = 0;
    qint64 freetext_bg_color = 0;
    QString freetext_font_name;
    QString extrawebsite;
    QString extrawebsitecaption;
    int tips = 0;
    int agenda = 0;
    float inserted = 0;
    int badgenumber = 0;
    QString badgetekst;
    int acc_man_id = 0;
    QString caption1, caption2, caption3;
    int accessability = 0;
    QString displayname;
    QString sm_url;
    int agenda_only = 0;
};

// A Varorar Avudar story. FreshCouleurLocale gives it a language.
struct tCouleurLocale {
    int id = 0;
    int user_id = 0;
    int city_id = 0;
    QString city_name;
    double gpslat = 0;
    double gpslong = 0;
    QString title;
    QString subtitle;
    int dx = 0;
    QString street;
    QString website;
    QString freetext1, freetext2, freetext3;
    int publiceren = 1;
    int blokkeren = 0;
    QString language;
    QString photo1, photo2;
    float inserted = 0;
    QString addedbyname;
    QString returnpage;
    int index = 0;
};

struct TAgenda {
    int id = 0;
    int item_id = 0;
    double datum = 0;
    QString tekst;
    int publiceren = 0;
    int index = 0;
    QString returnpage;
    QString url;
    QString headline;
    QString city;
    double gpslat = 0;
    double gpslong = 0;
    QString ownertitle;
};

struct TInteresse {
    int interresse_id = 0;
    int koppel_id = 0;
    QString tekst;
    int rx = 0;
    int tx = 0;
    int mijn_koppel_id = 0;
};

struct tProfile {
    QString email;
    QString password;
    QString newpassword;
    QString zipcode;
    QString language;
    int credits = 0;
    int db_id = 0;
    QString device_id;
    bool is_team = false;
    bool is_trans = false;
    QString fcm_device_id;
    QString fcm_token;
    bool autologin = false;
    bool logged_in = false;
    QString displayname;
    QString cityname;
    int city_id = 0;
    QString credits_email;
    bool accepted_terms = false;
    int notifications = 0;
    int pushtime = 0;
    bool is_advertiser = false;
    QString country;
    int server_notifications = 0;
    QString phone;
};

struct TStartup {
    int lancount = 0;
    QString abbr1, language1, abbr2, language2, abbr3, language3, abbr4, language4;
    QString abbr5, language5, abbr6, language6, abbr7, language7, abbr8, language8;
    int user_id = 0;
    int is_team = 0;
    int is_trans = 0;
    int credits = 0;
    int notifications = 0;
    QString displayname;
    int is_advertiser = 0;
    int city_id = 0;
    QString zipcode;
    QString cityname;
    int pushtime = 0;
    QString country;
    QString servername;
    QString serverip4;
    QString serverip6;
    int udpport = 0;
    int portudp = 0;
    int portudp2 = 0;
    int portudp6 = 0;
    int portudp62 = 0;
    int useudp = 0;
    int only_https = 0;
    int hightip = 0;
    int ipv = 0;
    QString serverdevtoken;
    QString latestversion;
};

struct TServer {
    int id = 0;
    QString name;
    QString topdown;
    float minlat = 0;
    float maxlat = 0;
    float minlong = 0;
    float maxlong = 0;
    int base = 0;
    QString ip4;
    QString ip6;
    int volgorde = 0;
    quint16 udpport = 0;
    quint16 portudp = 0;
    quint16 portudp2 = 0;
    quint16 portudp6 = 0;
    quint16 portudp62 = 0;
    int useudp = 0;
    int only_https = 0;
    QString hostname;
    quint16 porttcp = 0;
    quint16 porttcp2 = 0;
    quint16 porttcp6 = 0;
    quint16 porttcp62 = 0;
};

// Copied by each network task when it starts, so a restart never changes it under a task.
struct tComm {
    QString httphost;
    quint16 portudp = 0;
    quint16 portudp2 = 0;
    quint16 portudp6 = 0;
    quint16 portudp62 = 0;
    int ipv = 0;
    int useudp = 0;
    int only_https = 0;
    quint16 porttcp = 0;
    quint16 porttcp6 = 0;
};

// Markers raised by background tasks and screens for the idle handler.
struct TIdle {
    std::atomic<bool> K_must_show_data{false};
    std::atomic<bool> A_image9_clicked{false};
    std::atomic<int> have_udp{0};
    // The requester whose first-channel lookup got no answer after its attempts and relays.
    std::atomic<int> udp_failed{0};
    std::atomic<bool> have_udp2{false};
    std::atomic<bool> GPS_have_new_zipcode{false};
    std::atomic<bool> G_mustshowmessages{false};

    void reset();
};

struct TMobile {
    QString devicetoken;
    QString serverdevicetoken;
    int allowpush = 0;
    QString DeviceID;
    QString StartupError;
};

// Map positions in degrees.
struct tMapdata {
    int map_usage = 0;
    double searchlat = 51.44156;
    double searchlong = 3.57386;
    double searchzoom = 10;
    double searchradius = 0;
    double editlat = 0;
    double editlong = 0;
    double editzoom = 12;
    double showlat = 0;
    double showlong = 0;
    double showzoom = 12;
    double markerlat = 0;
    double markerlong = 0;
};

// The current search; positions in radians.
struct tSearchFor {
    QString laatste_postcode;
    double lat = 0.8978245943622143;     // 51.44156 degrees north
    double long_ = 0.062375624005324544; // 3.57386 degrees east
    int radius = 16000;
    int categorie_id = 0;
    QString categorie_description;
    int subcategorie_id = 0;
    QString subcategorie_description;
    int city_id = 0;
    QString city_name;
    QString city_full_name;
    int item_id = 0;
    QString item_name;
    bool mustrefresh_categories = true;
    bool mustrefresh_subcategories = true;
    bool mustrefresh_items = true;
    bool mustrefresh_item = true;
    bool uselocation = true;
    double startdate = 0;
    double enddate = 0;
    int B1B1_itemindex = 0;
    QString keyword;
    int keyword_id = -1;
    bool search_by_keyword = false;
    QString language;
    bool mustrefresh_smallitemscat = true;
};

struct TItemOwnerdata {
    QString email;
    QString displayname;
    QString city;
    QString postcode;
    int user_id = 0;
    int item_id = 0;
    int itemkind = 0;
    int soort = 0;
    int lan_cat = 0;
    int lan_subcat = 0;
    QString promocode;
    QString removetime;
    int gepubliceerd = 0;
    int geblokkeerd = 0;
};

struct TLan {
    QString abbr;
    QString language;
    int available = 0;
};

struct TLanItem {
    int id = 0;
    QString title;
    QString subtitle;
    QString freetext;
    QString alerttext;
    QString language;
    QString website;
    QString keyword1, keyword2, keyword3, keyword4, keyword5;
    QString keyword6, keyword7, keyword8, keyword9, keyword10;
    QString notificationtext1;
    QString notificationtext2;
    QString extrawebsitecaption;
    QString caption1, caption2, caption3;
};

struct TLanItemCL {
    int id = 0;
    QString title;
    QString subtitle;
    QString freetext1, freetext2, freetext3;
    QString language;
};

struct TBadge {
    QString tekst1, tekst2, tekst3, tekst4, tekst5, tekst6;
};

struct TEtalage {
    int id = 0;
    int volgnr = 0;
    QString photo_fn;
    QString descr;
    int gewijzigd = 0;
};

struct TWordlist {
    QString keyword;
    int keyword_id = 0;
};

struct Tac {
    QString plaats;
    double lat = 0;
    double long_ = 0;
    QString zoekstring;
    QString land;
};

// The last reply of one data-query kind. The task stores `json`, then sets `changed`;
// the idle dispatch clears `changed` and reads `json`. A query that got no reply sets `failed`
// instead, so the screen that waits for it can say so.
struct Tdbrec {
    std::atomic<bool> changed{false};
    std::atomic<bool> failed{false};
    LockedText json;
};

struct tMainCat {
    int id = 0;
    QString title;
    int lan_id = 0;
};

struct tSubCat {
    int id = 0;
    QString title;
    int lan_id = 0;
};

struct tItemComment {
    int item_id = 0;
    int user_id = 0;
    QString thecomment;
};

struct tKlantVolgComment {
    int item_id = 0;
    QString teamlid;
    QString thecomment;
};

struct tMyPermissions {
    bool Camera = true;
    bool Access_fine_location = true;
    bool Write_external_storage = true;
    bool PushNotifications = false;
};

struct TSimplify {
    bool KleineAds = true;
    bool KleineAdsPlaatsen = true;
};

struct TTXNotifications {
    int koppel_id = 0;
    bool onoff = false;
    QString text;
    int interesse_id = 0;
};

struct tviewsandlikes {
    int mylike = 0;
    int mydislike = 0;
    int totallikes = 0;
    int totaldislikes = 0;
    int totalviews = 0;
    int following = 0;
    int tips = 0;
    int agenda = 0;
};

struct tmyitems {
    QString atitle;
};

// Position and size of the main window, in pixels.
struct TWindowPos {
    int Left = 10;
    int Top = 10;
    int Width = 360;
    int Height = 600;
};

// ---------------------------------------------------------------------------------------
// Start values that are computed, for the member initialisers below.

// Date helpers in the client's day-count form (days since 1899-12-30).
double Today();
double Now();

// Host name of the service used for the first contact (a development run may replace it
// before the start-up of the shared unit). Like the file paths below it is set once at start
// and not part of the state that a reset puts back.
extern QString builtinservicehost;

// The built-in entry 0 of the server list.
TServer BuiltinServer();
// The connection used before a startup exchange has named a server.
tComm DefaultComm();
// A search for today around the default place.
tSearchFor DefaultSearch();
// Fresh records: an ad dated today; a story in the given language.
tItem FreshItem();
tCouleurLocale FreshCouleurLocale(const QString &language);

// Puts a fresh record in place (also used for local records).
void ResetItem(tItem &item);
void ResetCouleurLocale(tCouleurLocale &cl); // in the profile's language

// ---------------------------------------------------------------------------------------
// Global state, grouped so that each group's reset is one assignment of a fresh group. The
// references after each group keep the names the rest of the program uses.

// Records and program state of the user-interface thread.
struct TCommonState {
    TStartup startup;
    tProfile profile;
    tComm comm = DefaultComm();
    QList<TServer> servers{BuiltinServer()};
    QList<TLan> languages;
    QString latestversion;
    TSimplify simplify;
    TMobile mobile;
    tMapdata mapdata;
    tSearchFor searchfor = DefaultSearch();
    tItem workitem = FreshItem();
    tItem edititem = FreshItem();
    tItem selecteditem = FreshItem();
    tItem metaitem = FreshItem(); // the meta data editor's copy of selecteditem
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
    tCouleurLocale currentcl = FreshCouleurLocale(profile.language);
    // The gallery of the ad being shown or edited, slot 0..9 for positions 1..10.
    std::array<TEtalage, 10> etalage;
    QString currentpage;
    bool versionchanged = false;
    bool taalnrs = false;
    bool liveupdate = false;
    int units = 0;

    // The shared ad list: whichever list of ads is on screen.
    QList<tItem> itemlist;
    // The shared story list: whichever list of stories is on screen.
    QList<tCouleurLocale> cllist;
    // The shared place-suggestion list, refilled by every city search.
    QList<Tac> aclist;

    // Kept in the settings file for the shell and the home screen.
    bool eerstestart = true;    // first start ever: true until the shell clears it
    int hightip = 0;            // newest tip number known
    bool showrandomads = false; // the home screen shows random ads (startup reply)
    int hightipseen = 0;        // newest tip number the user has seen
    QString bezocht;            // trail of visited page codes, "*code*" each
    bool morecaptions = false;  // diagnostic captions under the top-bar icons
    TWindowPos windowpos;       // main window geometry
};
extern TCommonState commonState;

inline auto &startup = commonState.startup;
inline auto &profile = commonState.profile;
inline auto &comm = commonState.comm;
inline auto &servers = commonState.servers;
inline auto &languages = commonState.languages;
inline auto &latestversion = commonState.latestversion;
inline auto &simplify = commonState.simplify;
inline auto &mobile = commonState.mobile;
inline auto &mapdata = commonState.mapdata;
inline auto &searchfor = commonState.searchfor;
inline auto &workitem = commonState.workitem;
inline auto &edititem = commonState.edititem;
inline auto &selecteditem = commonState.selecteditem;
inline auto &metaitem = commonState.metaitem;
inline auto &maincats = commonState.maincats;
inline auto &subcats = commonState.subcats;
inline auto &badge = commonState.badge;
inline auto &permissions = commonState.permissions;
inline auto &viewsandlikes = commonState.viewsandlikes;
inline auto &ownerdata = commonState.ownerdata;
inline auto &lanitems = commonState.lanitems;
inline auto &lanitemscl = commonState.lanitemscl;
inline auto &lanindex = commonState.lanindex;
inline auto &agendaitem = commonState.agendaitem;
inline auto &itemcomment = commonState.itemcomment;
inline auto &klantvolgcomment = commonState.klantvolgcomment;
inline auto &currentcl = commonState.currentcl;
inline auto &etalage = commonState.etalage;
inline auto &currentpage = commonState.currentpage;
inline auto &versionchanged = commonState.versionchanged;
inline auto &taalnrs = commonState.taalnrs;
inline auto &liveupdate = commonState.liveupdate;
inline auto &units = commonState.units;
inline auto &itemlist = commonState.itemlist;
inline auto &cllist = commonState.cllist;
inline auto &aclist = commonState.aclist;
inline auto &eerstestart = commonState.eerstestart;
inline auto &hightip = commonState.hightip;
inline auto &showrandomads = commonState.showrandomads;
inline auto &hightipseen = commonState.hightipseen;
inline auto &bezocht = commonState.bezocht;
inline auto &morecaptions = commonState.morecaptions;
inline auto &windowpos = commonState.windowpos;

// What background tasks hand to the user-interface thread: markers, reply slots, busy flags.
// Atomics and locked slots cannot be assigned as a whole, so this group resets member by
// member (only while no task runs).
struct TThreadMarkers {
    TIdle idle;
    std::array<Tdbrec, kDbkindCount> dbrecs;
    LockedText udpreply;
    LockedText udp2reply;
    LockedText httpreply;
    std::atomic<int> httpwhoasked{0};
    LockedText lasterror;
    std::atomic<bool> udpbusy{false};
    std::atomic<bool> udp2busy{false};
    std::atomic<bool> httpbusy{false};
    std::atomic<int> nocache{0};
    std::atomic<bool> loggingon{true};

    void reset();
};
extern TThreadMarkers threadMarkers;

inline auto &idle = threadMarkers.idle;
inline auto &dbrecs = threadMarkers.dbrecs;
inline auto &udpreply = threadMarkers.udpreply;
inline auto &udp2reply = threadMarkers.udp2reply;
inline auto &httpreply = threadMarkers.httpreply;
inline auto &httpwhoasked = threadMarkers.httpwhoasked;
inline auto &lasterror = threadMarkers.lasterror;
inline auto &udpbusy = threadMarkers.udpbusy;
inline auto &udp2busy = threadMarkers.udp2busy;
inline auto &httpbusy = threadMarkers.httpbusy;
inline auto &nocache = threadMarkers.nocache;
inline auto &loggingon = threadMarkers.loggingon;

// Where the program keeps its files: set once by InitCommon (tests point them at a folder of
// their own), so not part of the state that a reset puts back.
extern QString datadir;
extern QString cfgfile;
extern QString logfile;
extern QString tlogfile;

// ---------------------------------------------------------------------------------------
// Helpers

// The client's build label, as shown and sent to the server.
QString BuildLabel();

// Appends "hh:mm:ss > text" to the log file. Safe from any thread; never fails loudly.
// Secrets in the text are masked (see MaskSecrets in logfile.h).
void Log(const QString &text);

// ---------------------------------------------------------------------------------------
// Settings file and start-up of the shared unit (user-interface thread only).

class SettingsFile;

// Start-up, before any window exists: timing base, data folder and file paths, defaults,
// the settings file, and a fresh log that begins with a line of dashes.
void InitCommon();
// Reads the settings file into the globals; part of InitCommon.
void LoadSettings();
// Writes every section into the in-memory copy and rewrites the settings file. The
// password is never written there: with autologin it is kept in the keyring.
void SaveSettings();
// While held, a save leaves removing a kept password (autologin off) to ReleaseKeyringRemoval().
// The removal may wait for the desktop's keyring service, and the saves of a start have no need
// to: the main window holds it until its first screen is painted. A password that must be kept
// is still written at once.
void HoldKeyringRemoval();
void ReleaseKeyringRemoval();
// End of the program: the log's closing lines.
void FinishCommon();
// The in-memory copy of the settings file, for a screen that writes single keys itself;
// WriteSettingsFile() then rewrites the file from it.
SettingsFile &SettingsStore();
bool WriteSettingsFile();
// Name of the window section of the settings file: "Linux", "Mac", "Windows", ...
QString WindowSectionName();

#include "common/logfile.h"
