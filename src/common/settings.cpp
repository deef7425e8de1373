// The settings file, the data folder and the start-up of the shared unit.

#include "common/passwordstore.h"
#include "common/settingsfile.h"
#include "common/statereset.h"
#include "common/texthelpers.h"
#include "common/uCommon.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cmath>
#include <utility>

namespace {

// Reading, writing and removing the kept password all go by this key, so changing it would leave a
// password already in the keyring unfound.
const QString kPasswordKey = QStringLiteral("autologin-password");

// Built on first use, so it exists no matter which unit asks first. Loading, saving and
// SettingsStore() all work on this one object.
SettingsFile &store()
{
    static SettingsFile file;
    return file;
}

// What the keyring holds for the automatic log-in, once known; avoids a keyring round trip
// on every save when nothing changed.
struct KeptPassword {
    // False until a read, a write or a removal has succeeded. While it is false, a save does not
    // trust value and goes to the keyring even for an unchanged password.
    bool known = false;
    // Empty after a successful removal, so later saves without the automatic log-in leave the
    // keyring alone.
    QString value;
};
KeptPassword &keptPassword()
{
    static KeptPassword kept;
    return kept;
}

// Removals of the kept password wait while this is set (HoldKeyringRemoval).
bool g_keyringRemovalHeld = false;

// Notes made while reading the settings, logged once the fresh log exists.
QStringList &startupNotes()
{
    static QStringList notes;
    return notes;
}

// Both "data" and "data/" become "data/", so callers can append a name directly.
QString withDelimiter(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Server area bounds are stored as whole numbers of 1/100000 degree.
qint64 areaToInteger(double degrees) { return static_cast<qint64>(std::nearbyint(degrees * 100000.0)); }

} // namespace

// Each record section is listed once and used both to read and to write, so the two can
// never drift apart. F is called as f(key, field) for every key in file order.
namespace {

// The call order decides where new keys land in the file, and the strings are the file format: a
// changed string no longer finds the value stored under the old one. The record is taken by
// non-const reference because the reader assigns to the fields; the writer only looks at them.
template <typename F> void startupSection(TStartup &r, F &&f)
{
    f("lancount", r.lancount);
    // The pointers let the loop reach separate fields by number: i = 0 gives "abbr1" with r.abbr1,
    // then "language1" with r.language1, so each pair stands together in the file.
    QString *abbr[] = {&r.abbr1, &r.abbr2, &r.abbr3, &r.abbr4, &r.abbr5, &r.abbr6, &r.abbr7, &r.abbr8};
    QString *name[] = {&r.language1, &r.language2, &r.language3, &r.language4,
                       &r.language5, &r.language6, &r.language7, &r.language8};
    for (int i = 0; i < 8; ++i) {
        f(QStringLiteral("abbr%1").arg(i + 1), *abbr[i]);
        f(QStringLiteral("language%1").arg(i + 1), *name[i]);
    }
    f("user_id", r.user_id);
    f("is_team", r.is_team);
    f("is_trans", r.is_trans);
    f("credits", r.credits);
    f("notifications", r.notifications);
    f("displayname", r.displayname);
    f("is_advertiser", r.is_advertiser);
    f("city_id", r.city_id);
    f("zipcode", r.zipcode);
    f("cityname", r.cityname);
    f("pushtime", r.pushtime);
    f("country", r.country);
    f("servername", r.servername);
    f("serverip4", r.serverip4);
    f("serverip6", r.serverip6);
    f("udpport", r.udpport);
    f("portudp", r.portudp);
    f("portudp2", r.portudp2);
    f("portudp6", r.portudp6);
    f("portudp62", r.portudp62);
    f("useudp", r.useudp);
    f("only_https", r.only_https);
    f("hightip", r.hightip);
    f("ipv", r.ipv);
    f("serverdevtoken", r.serverdevtoken);
    f("latestversion", r.latestversion);
}

// Serves two sections, "EditItem" and "newitem", so a key added here appears in both. The type of
// a field selects the overload of f, so changing a type also changes how its text is parsed and
// written.
template <typename F> void itemSection(tItem &r, F &&f)
{
    f("id", r.id);
    f("kind", r.kind);
    f("user_id", r.user_id);
    f("maincat_id", r.MainCat_ID);
    f("subcat_id", r.SubCat_ID);
    f("city_id", r.city_id);
    f("city_name", r.city_name);
    f("gpslat", r.gpslat);
    f("gpslong", r.gpslong);
    f("title", r.title);
    f("title_is_picture", r.title_is_picture);
    f("title_picture_fn", r.title_picture_fn);
    f("title_font_name", r.title_font_name);
    f("title_font_size", r.title_font_size);
    f("title_font_color", r.title_font_color);
    f("title_bg_color", r.title_bg_color);
    f("subtitle", r.subtitle);
    f("fn_logo", r.fn_logo);
    f("promocode", r.promocode);
    f("credits", r.credits);
    f("street", r.street);
    f("phone", r.phone);
    f("email", r.email);
    f("website", r.website);
    f("freetext", r.freetext);   // line breaks escaped by the store
    f("alerttext", r.alerttext); // likewise
    f("reservation", r.reservation);
    f("language", r.language);
    f("allowchat", r.allowChat);
    f("allowcomments", r.allowcomments);
    f("notificationtext1", r.notificationtext1);
    f("notificationtext2", r.notificationtext2);
    f("photo1", r.photo1);
    f("photo2", r.photo2);
    f("photo3", r.photo3);
    f("keyword1", r.keyword1);
    f("keyword2", r.keyword2);
    f("keyword3", r.keyword3);
}

template <typename F> void searchSection(tSearchFor &r, F &&f)
{
    f("lat", r.lat);
    // The field has an underscore because "long" is a C++ keyword; the key in the file does not
    // need one.
    f("long", r.long_);
    f("lp", r.laatste_postcode);
    f("categorie_id", r.categorie_id);
    f("categorie_description", r.categorie_description);
    f("subcategorie_id", r.subcategorie_id);
    f("subcategorie_description", r.subcategorie_description);
    f("city_id", r.city_id);
    f("city_name", r.city_name);
    f("city_full_name", r.city_full_name);
    f("item_id", r.item_id);
    f("item_name", r.item_name);
    f("keyword", r.keyword);
    f("keyword_id", r.keyword_id);
    f("language", r.language);
}

template <typename F> void badgeSection(TBadge &r, F &&f)
{
    f("tekst1", r.tekst1);
    f("tekst2", r.tekst2);
    f("tekst3", r.tekst3);
    f("tekst4", r.tekst4);
    f("tekst5", r.tekst5);
    f("tekst6", r.tekst6);
}

// Callers pass WindowSectionName() as the section, so each platform keeps its own geometry within
// the same file layout.
template <typename F> void windowSection(TWindowPos &r, F &&f)
{
    f("Left", r.Left);
    f("Top", r.Top);
    f("Width", r.Width);
    f("Height", r.Height);
}

// The search centre read here is also the fallback position for ads without one. The stored
// editzoom has no effect on reading, since readSections() replaces it.
template <typename F> void mapSection(tMapdata &r, F &&f)
{
    f("searchlat", r.searchlat);
    f("searchlong", r.searchlong);
    f("searchzoom", r.searchzoom);
    f("searchradius", r.searchradius);
    f("editlat", r.editlat);
    f("editlong", r.editlong);
    f("editzoom", r.editzoom);
}

// The keys differ from the field names, so renaming a field must not touch its string.
template <typename F> void permissionSection(tMyPermissions &r, F &&f)
{
    f("Camera", r.Camera);
    f("GPS", r.Access_fine_location);
    f("ExternalSt", r.Write_external_storage);
    f("Push", r.PushNotifications);
}

// All servers share one section, so the number is part of every key: server 3 uses "id3", "name3",
// "minlat3" and so on. Reader and writer both pass the index in the servers list.
template <typename F> void serverKeys(TServer &r, int i, F &&f)
{
    const auto k = [i](const char *key) { return QString::fromLatin1(key) + QString::number(i); };
    f(k("id"), r.id);
    f(k("name"), r.name);
    f(k("topdown"), r.topdown);
    f(k("minlat"), r.minlat);
    f(k("maxlat"), r.maxlat);
    f(k("minlong"), r.minlong);
    f(k("maxlong"), r.maxlong);
    f(k("base"), r.base);
    f(k("ip4"), r.ip4);
    f(k("ip6"), r.ip6);
    f(k("volgorde"), r.volgorde);
    f(k("udpport"), r.udpport);
    f(k("portudp"), r.portudp);
    f(k("portudp2"), r.portudp2);
    f(k("portudp6"), r.portudp6);
    f(k("portudp62"), r.portudp62);
    f(k("useudp"), r.useudp);
    f(k("only_https"), r.only_https);
    f(k("hostname"), r.hostname);
    f(k("porttcp"), r.porttcp);
    f(k("porttcp2"), r.porttcp2);
    f(k("porttcp6"), r.porttcp6);
    f(k("porttcp62"), r.porttcp62);
}

// Generic reader and writer functors for the section lists above.
struct ReadInto {
    // Only a reference, so the file must outlive the functor; here functors live no longer than
    // the function that makes them.
    const SettingsFile &file;
    QString section;
    // The current value of the field goes in as the default, here and in the overloads below, so a
    // key the file lacks leaves the field unchanged. Whatever a record holds before the reading
    // therefore shows through.
    void operator()(const QString &key, QString &v) const { v = file.readString(section, key, v); }
    void operator()(const QString &key, int &v) const { v = file.readInteger(section, key, v); }
    void operator()(const QString &key, qint64 &v) const { v = file.readInt64(section, key, v); }
    void operator()(const QString &key, bool &v) const { v = file.readBool(section, key, v); }
    void operator()(const QString &key, double &v) const { v = file.readFloat(section, key, v); }
    // "5237000" in the file becomes 52.37. The default takes the same way through whole units, so
    // a bound the file lacks comes back rounded to 1/100000 degree.
    void operator()(const QString &key, float &v) const
    {
        // only the server area bounds are floats: whole 1/100000 degrees in the file
        v = float(file.readInteger(section, key, int(areaToInteger(v))) / 100000.0);
    }
    void operator()(const QString &key, quint16 &v) const
    {
        // Read as an int first so that a value outside the port range can be noticed: "70000"
        // leaves the field as it was, where a direct conversion would wrap to 4464.
        const int n = file.readInteger(section, key, v);
        if (n >= 0 && n <= 0xFFFF)
            v = quint16(n);
    }
    // The section lists pass string literals. With the key turned into a QString the second call
    // cannot land here again, and the type of the field picks one of the overloads above.
    void operator()(const char *key, auto &v) const { (*this)(QString::fromLatin1(key), v); }
};

// Counterpart of ReadInto with the same set of field types; a new type needs an overload in both.
// It changes the store in memory only, and the disk sees nothing until WriteSettingsFile().
struct WriteFrom {
    SettingsFile &file;
    QString section;
    void operator()(const QString &key, const QString &v) const { file.writeString(section, key, v); }
    void operator()(const QString &key, int v) const { file.writeInteger(section, key, v); }
    void operator()(const QString &key, qint64 v) const { file.writeInteger(section, key, v); }
    void operator()(const QString &key, quint16 v) const { file.writeInteger(section, key, v); }
    void operator()(const QString &key, bool v) const { file.writeBool(section, key, v); }
    void operator()(const QString &key, double v) const { file.writeFloat(section, key, v); }
    // Rounding absorbs the error of a float: 52.37 is held as about 52.369999 and is still written
    // as 5237000, so repeated loads and saves do not drift.
    void operator()(const QString &key, float v) const { file.writeInteger(section, key, areaToInteger(v)); }
    void operator()(const char *key, const auto &v) const { (*this)(QString::fromLatin1(key), v); }
};

// Declared ahead because readProfile() writes the section itself when it has to make a device id.
void writeProfile(SettingsFile &file);

// --- Rules applied while reading --------------------------------------------------------

void readProfile(const SettingsFile &file)
{
    const QString s = QStringLiteral("profile");
    ReadInto r{file, s};
    profile.language = DeviceLanguage(); // kept when the file names none
    r("email", profile.email);
    QString filePassword;
    // Kept apart from profile.password: it counts only with the automatic log-in on, and it must
    // be read before writeProfile() below blanks the key in the store.
    r("password", filePassword);
    r("fcm_device_id", profile.fcm_device_id);
    r("device_id", profile.device_id);
    r("fcm_token", profile.fcm_token);
    r("autologin", profile.autologin);
    r("language", profile.language);
    r("displayname", profile.displayname);
    r("cityname", profile.cityname);
    r("credits_email", profile.credits_email);
    r("city_id", profile.city_id);
    r("accepted_terms", profile.accepted_terms);
    r("notifications", profile.notifications);
    r("phone", profile.phone);
    // "db_id" is not taken over: the server supplies it.
    r("eerstestart", eerstestart);
    r("hightip", hightipseen);

    // A key that is present but empty ("language=") reads as an empty text and so replaces the
    // device language set above.
    if (profile.language.isEmpty())
        profile.language = QStringLiteral("EN");
    // An id of blanks counts as none. The new one stands in the store at once, but reaches the
    // disk only with the next write of the file.
    if (profile.device_id.trimmed().isEmpty()) {
        profile.device_id = NewDeviceId();
        // The whole section, so that on a first start the keys stand in their usual order
        // rather than the new id first.
        writeProfile(store());
    }
    // With the automatic log-in off, neither the file nor the keyring is consulted and
    // profile.password stays as it was.
    if (profile.autologin) {
        // A password left in the file by an older version is taken once and moved to the
        // keyring by the next save.
        if (!filePassword.isEmpty()) {
            // keptPassword() stays unknown on this path; marking it known would make the next save
            // skip the keyring.
            profile.password = filePassword;
        } else if (const std::optional<QString> kept = passwordStore().read(kPasswordKey)) {
            profile.password = *kept;
            // The keyring already holds this value, so a save with the same password needs no
            // call.
            keptPassword() = KeptPassword{true, *kept};
        }
    }
}

void readItem(const SettingsFile &file, const QString &section, tItem &item)
{
    // Without the reset, keys the section lacks would keep the values of whatever ad the record
    // held before.
    ResetItem(item);
    itemSection(item, ReadInto{file, section});
    if (item.title_picture_fn.isEmpty())
        item.title_picture_fn = QStringLiteral("banner.png");
    if (item.fn_logo.isEmpty())
        item.fn_logo = QStringLiteral("Logo.png");
    // Without a reservation the stored id is dropped; the other fields stay as read.
    if (item.reservation.isEmpty())
        item.id = 0;
}

// An ad without a position is placed at the search centre of the map.
void placeWithoutPosition(tItem &item)
{
    // One zero is enough: 52.1 with 0 counts as no position. Both values are replaced, so latitude
    // and longitude never come from two different places.
    if (item.gpslat == 0 || item.gpslong == 0) {
        item.gpslat = mapdata.searchlat;
        item.gpslong = mapdata.searchlong;
    }
}

void readSession(const SettingsFile &file)
{
    ReadInto r{file, QStringLiteral("session")};
    r("token", mobile.devicetoken);
    r("allowpush", mobile.allowpush);
    r("bezocht", bezocht);
    // The reader binds to a plain int, so the value passes through one; a file without the key
    // gives the current nocache back.
    int counter = nocache;
    r("nocache", counter);
    nocache = counter;
    // writeSections() stores the label of the running build, so the flag tells whether the last
    // save came from a different one.
    versionchanged = file.readString(QStringLiteral("session"), QStringLiteral("version")) != BuildLabel();
    morecaptions = false; // a diagnostic switch that never survives a restart
}

void readServers(const SettingsFile &file)
{
    const QString s = QStringLiteral("servers");
    // Entry 0 is the built-in server and never comes from the file, so the list is not empty after
    // reading. The stored servers follow from index 1.
    servers = {BuiltinServer()};
    // A damaged count must not make the client read (or allocate) without end.
    const int count = qBound(0, file.readInteger(s, QStringLiteral("count"), 0), 1000);
    for (int i = 1; i <= count; ++i) {
        TServer server;
        // Keys an entry lacks keep the defaults of a new TServer. The entry is appended even so,
        // which keeps its number in the file equal to its index in the list.
        serverKeys(server, i, ReadInto{file, s});
        servers.append(server);
    }
}

// The order matters. The profile comes before the steps that use its language, and the map section
// before the ads are placed.
void readSections(const SettingsFile &file)
{
    startupSection(startup, ReadInto{file, QStringLiteral("startup")});
    ReadInto simp{file, QStringLiteral("simplify")};
    simp("KleineAds", simplify.KleineAds);
    simp("KleineAdsPlaatsen", simplify.KleineAdsPlaatsen);
    readProfile(file);
    ResetCouleurLocale(currentcl); // a fresh story carries the profile's language
    // The names cross: section "EditItem" fills workitem and "newitem" fills edititem.
    // writeSections() pairs them the same way; changing one side alone would swap the two ads.
    readItem(file, QStringLiteral("EditItem"), workitem);
    readItem(file, QStringLiteral("newitem"), edititem);
    searchSection(searchfor, ReadInto{file, QStringLiteral("search")});
    // readProfile() has run by now, so the fallback is the final profile language and not an empty
    // one.
    if (searchfor.language.isEmpty())
        searchfor.language = profile.language;
    badgeSection(badge, ReadInto{file, QStringLiteral("badges")});
    windowSection(windowpos, ReadInto{file, WindowSectionName()});
    mapSection(mapdata, ReadInto{file, QStringLiteral("map")});
    mapdata.editzoom = 12; // the edit map always opens at this zoom
    // Placed after "map" is read, so the stored search centre is used, not the default.
    placeWithoutPosition(workitem);
    placeWithoutPosition(edititem);
    readSession(file);
    // writeSections() does not touch this section, so a save carries its lines over as the store
    // holds them.
    ReadInto lang{file, QStringLiteral("LANGUAGE")};
    lang("taalnrs", taalnrs);
    lang("liveupdate", liveupdate);
    permissionSection(permissions, ReadInto{file, QStringLiteral("Permissions")});
    readServers(file);
}

// --- Writing ----------------------------------------------------------------------------

void keepPasswordInKeyring()
{
    // Switching the automatic log-in off makes the wanted password empty, which turns the rest of
    // this function into a removal even while profile.password still has a value.
    const QString wanted = profile.autologin ? profile.password : QString();
    KeptPassword &kept = keptPassword();
    if (kept.known && kept.value == wanted)
        return;
    // kept is deliberately not updated, so the later call still sees a difference. If the same
    // password is wanted again before the release, the comparison above matches and the keyring is
    // never touched.
    if (wanted.isEmpty() && g_keyringRemovalHeld)
        return; // ReleaseKeyringRemoval does it
    const bool ok =
        wanted.isEmpty() ? passwordStore().remove(kPasswordKey) : passwordStore().write(kPasswordKey, wanted);
    if (!ok)
        Log(QStringLiteral("password for the automatic log-in could not be kept"));
    // After a failure known is false, so the next save tries again although the password has not
    // changed.
    kept = KeptPassword{ok, wanted};
}

void writeProfile(SettingsFile &file)
{
    WriteFrom w{file, QStringLiteral("profile")};
    w("email", profile.email);
    w("password", QString()); // the password lives in the keyring only
    w("fcm_device_id", profile.fcm_device_id);
    w("device_id", profile.device_id);
    w("fcm_token", profile.fcm_token);
    w("autologin", profile.autologin);
    w("language", profile.language);
    w("displayname", profile.displayname);
    w("cityname", profile.cityname);
    w("credits_email", profile.credits_email);
    w("city_id", profile.city_id);
    w("accepted_terms", profile.accepted_terms);
    w("notifications", profile.notifications);
    w("phone", profile.phone);
    // Below 1 nothing is written, and a line the store already has stays as it is.
    if (profile.db_id >= 1)
        w("db_id", profile.db_id);
    w("eerstestart", eerstestart);
    w("hightip", hightipseen);
}

// Copies the global records into the store. Keys already there change in place and keys unknown
// here survive, so LoadSettings() has to come first: a store that was never loaded would save
// without those lines.
void writeSections(SettingsFile &file)
{
    startupSection(startup, WriteFrom{file, QStringLiteral("startup")});
    WriteFrom simp{file, QStringLiteral("simplify")};
    simp("KleineAds", simplify.KleineAds);
    simp("KleineAdsPlaatsen", simplify.KleineAdsPlaatsen);
    writeProfile(file);
    searchSection(searchfor, WriteFrom{file, QStringLiteral("search")});
    itemSection(workitem, WriteFrom{file, QStringLiteral("EditItem")});
    itemSection(edititem, WriteFrom{file, QStringLiteral("newitem")});
    badgeSection(badge, WriteFrom{file, QStringLiteral("badges")});
    WriteFrom win{file, WindowSectionName()};
    windowSection(windowpos, win);
    // A constant, like "soundfile" and "morecaptions" below: each save overwrites what the file
    // held.
    win("Autostart", false);
    mapSection(mapdata, WriteFrom{file, QStringLiteral("map")});
    WriteFrom session{file, QStringLiteral("session")};
    session("token", mobile.devicetoken);
    session("allowpush", mobile.allowpush);
    session("bezocht", bezocht);
    session("nocache", int(nocache));
    session("version", BuildLabel());
    session("soundfile", QString());
    session("morecaptions", false);
    permissionSection(permissions, WriteFrom{file, QStringLiteral("Permissions")});
    WriteFrom{file, QStringLiteral("connect")}("lasthost", comm.httphost);
    WriteFrom srv{file, QStringLiteral("servers")};
    // The built-in server is not counted: a list of three gives "count=2" and keys ending in 1 and
    // 2. Keys with higher numbers, left by a longer list, are ignored on reading because the count
    // ends the loop.
    srv("count", int(servers.size()) - 1);
    for (int i = 1; i < servers.size(); ++i)
        serverKeys(servers[i], i, srv);
}

void setDataFolder()
{
    const QString base = withDelimiter(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    const QString folder = base + QStringLiteral("ormsvale/");
    // mkpath() also succeeds when the folder exists. If it cannot be made, the files go directly
    // into the base folder. Both end in a slash, as the names appended below require.
    datadir = QDir().mkpath(folder) ? folder : base;
    cfgfile = datadir + QStringLiteral("Ormsvale.cfg");
    logfile = datadir + QStringLiteral("Ormsvale.log");
    tlogfile = datadir + QStringLiteral("Ormsvalet.log");
}

} // namespace

// Used for reading and writing alike. A changed name would make the stored window position of that
// platform unreachable.
QString WindowSectionName()
{
#if defined(Q_OS_MACOS)
    return QStringLiteral("Mac");
#elif defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_ANDROID)
    return QStringLiteral("Android");
#elif defined(Q_OS_IOS)
    return QStringLiteral("IOS");
#else
    return QStringLiteral("Linux");
#endif
}

SettingsFile &SettingsStore() { return store(); }

// Writes the store as it stands, without collecting the global records first; SaveSettings() does
// both. Before setDataFolder() has run, cfgfile may be empty, and then nothing is written.
bool WriteSettingsFile()
{
    if (cfgfile.isEmpty())
        return false;
    if (!store().save(cfgfile)) {
        Log(QStringLiteral("settings could not be written: ") + cfgfile);
        return false;
    }
    return true;
}

void LoadSettings()
{
    // Forgets what was known about the keyring, so that readProfile() or the next save finds it
    // out afresh.
    keptPassword() = KeptPassword{};
    // load() empties the store first, so a missing or unreadable file leaves every field at the
    // value it had before the reading.
    switch (store().load(cfgfile)) {
    case SettingsFile::LoadResult::Loaded:
    case SettingsFile::LoadResult::Missing: break;
    case SettingsFile::LoadResult::Unreadable: {
        // Keep what cannot be read aside, so the next save does not destroy it.
        const QString aside = cfgfile + QStringLiteral(".unreadable");
        // QFile::rename() does not overwrite, so a copy set aside earlier has to go first.
        QFile::remove(aside);
        QFile::rename(cfgfile, aside);
        // Not logged directly, since InitCommon() deletes the log file after the settings are
        // loaded and the message would go with it.
        startupNotes() << QStringLiteral("settings file unreadable, kept as ") + aside;
        break;
    }
    }
    // Sections the file lacks are laid out in their writing order before any is filled.
    for (const QString &name :
         {QStringLiteral("startup"), QStringLiteral("simplify"), QStringLiteral("profile"), QStringLiteral("search"),
          QStringLiteral("EditItem"), QStringLiteral("newitem"), QStringLiteral("badges"), WindowSectionName(),
          QStringLiteral("map"), QStringLiteral("session"), QStringLiteral("Permissions"), QStringLiteral("connect"),
          QStringLiteral("servers")})
        store().addSection(name);
    readSections(store());
}

// The only place where keyring, store and file are brought up to date together. A failed write is
// logged by WriteSettingsFile(), so its result is not needed here.
void SaveSettings()
{
    keepPasswordInKeyring();
    writeSections(store());
    WriteSettingsFile();
}

// Holds back removals only; a new password is still written to the keyring at once.
void HoldKeyringRemoval() { g_keyringRemovalHeld = true; }

void ReleaseKeyringRemoval()
{
    // The flag is cleared before the call, because keepPasswordInKeyring() would otherwise return
    // early once more. Without a preceding hold nothing happens.
    if (std::exchange(g_keyringRemovalHeld, false))
        keepPasswordInKeyring();
}

// The order is fixed: the paths come before anything that opens a file, and the reset before the
// loading, since keys the file lacks keep the values they find.
void InitCommon()
{
    StartLogTiming();
    currentpage.clear();
    setDataFolder();
    startupNotes().clear();
    // Numbers are written with "." and no grouping everywhere through QString::number, and
    // QRandomGenerator seeds itself, so nothing has to be switched on here.
    ResetAllState();
    LoadSettings();
    // The old log goes only now, so the entries and notes below open the new one.
    DeleteLogFile();
    Log(QString());
    Log(QStringLiteral("---------------"));
    Log(QString());
    for (const QString &note : startupNotes())
        Log(note);
}

// Marks the end of the run in the log and saves nothing.
void FinishCommon()
{
    Log(QString());
    Log(QStringLiteral("-----finished, WIN only-----"));
}
