/*
 * Checks how the program's settings travel between the global variables, the settings file and the
 * password store. Most tests call restart() to set up paths and globals, change globals or write
 * the file by hand, call SaveSettings(), look at the raw bytes on disk, and restart again to see
 * what is read back. The process lives on through a restart, so InitCommon() has to replace old
 * values in the globals, not merely fill empty ones. init() gives each test an empty data folder
 * and a new password store in memory. Two tests use SettingsFile directly in a temporary folder
 * and need no restart.
 */
#include "common/passwordstore.h"
#include "common/settingsfile.h"
#include "common/uCommon.h"
#include "testsupport.h"

#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testsupport::writeFile;

// Reads the bytes on disk, not the view that SettingsStore() has of them. A missing file gives an
// empty result, so a check that some text is absent needs a second check beside it that something
// is there.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lines "key=value" of one section of a settings text, in file order.
QStringList sectionLines(const QByteArray &text, const QString &section)
{
    QStringList out;
    bool inside = false;
    for (const QString &line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        // A line that starts with "[" ends the section before it, even if it is not a well-formed
        // header. If the wanted section occurs twice, the lines of both are collected.
        if (line.startsWith(QLatin1Char('['))) {
            inside = line == QLatin1Char('[') + section + QLatin1Char(']');
            continue;
        }
        if (inside && !line.isEmpty())
            out << line;
    }
    return out;
}

// The mask drops the file type, so a plain file with mode 0100600 gives 0600. A failed stat gives
// -1, which equals no expected mode.
int filePermissions(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Starts the shared unit as a fresh program run would.
void restart() { InitCommon(); }

} // namespace

class TstSettings : public QObject {
    Q_OBJECT
private slots:
    // Has to run before the first init(), which deletes the whole AppDataLocation folder: without
    // test mode that would be the user's real one.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Qt Test runs this before each test and each data row, so rows do not see one another's files
    // or passwords.
    void init()
    {
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
        setPasswordStore(std::make_unique<MemoryPasswordStore>());
    }

    void firstStartCreatesFolderAndDeviceId()
    {
        restart();
        QVERIFY(QDir(datadir).exists());
        QVERIFY(datadir.endsWith(QStringLiteral("/ormsvale/")));
        QCOMPARE(cfgfile, datadir + QStringLiteral("Ormsvale.cfg"));
        QCOMPARE(tlogfile, datadir + QStringLiteral("Ormsvalet.log"));
        QCOMPARE(profile.device_id.size(), 32);
        // The new id is already in the settings held in memory, though the next check finds no
        // file on disk yet.
        QCOMPARE(SettingsStore().readString(QStringLiteral("profile"), QStringLiteral("device_id")), profile.device_id);
        QVERIFY(!QFile::exists(cfgfile)); // written at the first save only
        SaveSettings();
        QStringList profileKeys;
        // Keeps the part before the first "=", so the comparison covers the names of the keys and
        // their order but not their values.
        for (const QString &line : sectionLines(readAll(cfgfile), QStringLiteral("profile")))
            profileKeys << line.section(QLatin1Char('='), 0, 0);
        QCOMPARE(profileKeys, (QStringList{"email", "password", "fcm_device_id", "device_id", "fcm_token", "autologin",
                                           "language", "displayname", "cityname", "credits_email", "city_id",
                                           "accepted_terms", "notifications", "phone", "eerstestart", "hightip"}));
        QCOMPARE(SettingsStore().sectionNames(),
                 (QStringList{"startup", "simplify", "profile", "search", "EditItem", "newitem", "badges", "Linux",
                              "map", "session", "Permissions", "connect", "servers"}));
        QVERIFY(eerstestart);
        // With no earlier settings the start counts as a new version; after a save and a restart
        // roundTripKeepsForeignContent expects false.
        QVERIFY(versionchanged);
        QVERIFY(!profile.language.isEmpty());
        QCOMPARE(searchfor.language, profile.language);

        const QStringList log = QString::fromUtf8(readAll(logfile)).split(QLatin1Char('\n'));
        // Checked first because log[1] needs at least two entries.
        QVERIFY(log.size() >= 3);
        QVERIFY(log[1].endsWith(QStringLiteral(" > ---------------")));
    }

    void roundTripKeepsForeignContent()
    {
        // This first start is needed to set cfgfile and create its folder before a file can be
        // written there by hand.
        restart();
        const QString deviceId = profile.device_id;
        // Holds three things the program does not know: a comment, a whole section, and a key
        // inside its own [profile] section. A save must keep all three.
        QVERIFY(writeFile(cfgfile, "; written by hand\n[other program]\nkey=value\n\n[profile]\nfavourite=blue\n"));
        restart();
        QCOMPARE(profile.device_id.size(), 32); // none in the file: a new one

        profile.email = QStringLiteral("ann@example.org");
        profile.db_id = 77;
        searchfor.lat = 0.9;
        searchfor.long_ = 0.07;
        searchfor.keyword = QStringLiteral("bakker");
        // The work item gets an id and a reservation and keeps both. The edit item below gets no
        // reservation, and its id is 0 after the restart.
        workitem.id = 12;
        workitem.reservation = QStringLiteral("R1");
        workitem.title_bg_color = 0xFF112233;
        // As a number this is 4279312947, more than a signed 32-bit integer holds, so it shows
        // that colours are read back with 64 bits.
        edititem.gpslat = 51.5;
        edititem.gpslong = 3.6;
        badge.tekst6 = QStringLiteral("six");
        windowpos.Width = 800;
        mapdata.searchzoom = 9;
        bezocht = QStringLiteral("*B1B*");
        hightipseen = 41;
        eerstestart = false;
        // A copy of the built-in server with a few fields changed. It becomes the second entry of
        // the list, so its keys in the file end in 1.
        TServer extra = BuiltinServer();
        extra.id = 5;
        extra.name = QStringLiteral("north");
        extra.minlat = 50.12345f;
        extra.porttcp62 = 1234;
        servers.append(extra);
        // Set to true so that the checks below mean something: the save must write no [LANGUAGE]
        // section, and the restart must bring the value back to false.
        taalnrs = true;
        SaveSettings();

        const QByteArray text = readAll(cfgfile);
        QVERIFY(text.startsWith("; written by hand\n[other program]\nkey=value\n"));
        QVERIFY(sectionLines(text, QStringLiteral("profile")).contains(QStringLiteral("favourite=blue")));
        QVERIFY(!text.contains("[LANGUAGE]"));
        // Compares the section as one block: a changed width between values that were not touched,
        // a truth value written as 0, and the next header right after it without a blank line.
        QVERIFY(text.contains("\n[Linux]\nLeft=10\nTop=10\nWidth=800\nHeight=600\nAutostart=0\n[map]\n"));
        QVERIFY(sectionLines(text, QStringLiteral("profile")).contains(QStringLiteral("db_id=77")));
        // Server coordinates are stored as whole numbers, multiplied by 100000: 50.12345 becomes
        // 5012345. The restart must turn this back into the same float.
        QVERIFY(sectionLines(text, QStringLiteral("servers")).contains(QStringLiteral("minlat1=5012345")));
        QVERIFY(sectionLines(text, QStringLiteral("search")).contains(QStringLiteral("lat=0.9")));
        // sections in their fixed order after the foreign one
        const QStringList order = SettingsStore().sectionNames();
        // [profile] stands before [startup] here because the file already had it. Existing
        // sections keep their place, and missing ones are added behind them in the order of a
        // first save.
        QCOMPARE(order, (QStringList{"other program", "profile", "startup", "simplify", "search", "EditItem", "newitem",
                                     "badges", "Linux", "map", "session", "Permissions", "connect", "servers"}));

        restart();
        QCOMPARE(profile.email, QStringLiteral("ann@example.org"));
        // The save did write db_id=77, as checked above, but the start does not take it over.
        QCOMPARE(profile.db_id, 0); // the server supplies it
        QVERIFY(profile.device_id != deviceId);
        QCOMPARE(searchfor.lat, 0.9);
        QCOMPARE(searchfor.long_, 0.07);
        QCOMPARE(searchfor.keyword, QStringLiteral("bakker"));
        QCOMPARE(workitem.id, 12);
        QCOMPARE(workitem.title_bg_color, qint64(0xFF112233));
        QCOMPARE(edititem.gpslat, 51.5);
        QCOMPARE(edititem.id, 0); // no reservation: not stored yet
        QCOMPARE(badge.tekst6, QStringLiteral("six"));
        QCOMPARE(windowpos.Width, 800);
        QCOMPARE(mapdata.searchzoom, 9.0);
        QCOMPARE(bezocht, QStringLiteral("*B1B*"));
        QCOMPARE(hightipseen, 41);
        QVERIFY(!eerstestart);
        QVERIFY(!versionchanged);
        QVERIFY(!taalnrs); // written by the settings screen only
        QCOMPARE(servers.size(), 2);
        QCOMPARE(servers[1].name, QStringLiteral("north"));
        QCOMPARE(servers[1].minlat, 50.12345f);
        QCOMPARE(servers[1].porttcp62, quint16(1234));
        // Read from disk once more, to show that the restart left the foreign section in place.
        QVERIFY(sectionLines(readAll(cfgfile), QStringLiteral("other program")).contains(QStringLiteral("key=value")));
    }

    // The check column is "name=value". The name has to be one of the keys of the map in
    // readRules(); another name finds an empty value there and the row fails.
    void readRules_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("check");
        QTest::newRow("empty reservation resets the id")
            << QByteArray("[EditItem]\nid=55\nreservation=\n") << "workitem.id=0";
        QTest::newRow("stored reservation keeps the id")
            << QByteArray("[EditItem]\nid=55\nreservation=ABC\n") << "workitem.id=55";
        QTest::newRow("edit zoom always 12") << QByteArray("[map]\neditzoom=16\n") << "mapdata.editzoom=12";
        // A latitude of 0 counts as no position even though the longitude is 4, so the latitude
        // becomes the stored search centre, 52.1.
        QTest::newRow("ad without position at the stored search centre")
            << QByteArray("[newitem]\ngpslat=0\ngpslong=4\n[map]\nsearchlat=52.1\nsearchlong=5.2\n")
            << "edititem.gpslat=52.1";
        QTest::newRow("empty logo name gets its default")
            << QByteArray("[EditItem]\nfn_logo=\n") << "workitem.fn_logo=Logo.png";
        QTest::newRow("empty title picture name gets its default")
            << QByteArray("[EditItem]\ntitle_picture_fn=\n") << "workitem.title_picture_fn=banner.png";
        QTest::newRow("empty language is EN") << QByteArray("[profile]\nlanguage=\n") << "profile.language=EN";
        QTest::newRow("search language follows the profile")
            << QByteArray("[profile]\nlanguage=DE\n[search]\nlanguage=\n") << "searchfor.language=DE";
        QTest::newRow("any non-zero number is true") << QByteArray("[LANGUAGE]\nliveupdate=7\n") << "liveupdate=1";
        // "abc" is not turned into 0: the id stays at its default, -1.
        QTest::newRow("text where a number belongs keeps the default")
            << QByteArray("[search]\nradius=x\nkeyword_id=abc\n") << "searchfor.keyword_id=-1";
        QTest::newRow("diagnostic captions never survive")
            << QByteArray("[session]\nmorecaptions=1\n") << "morecaptions=0";
        QTest::newRow("keys and sections ignore case")
            << QByteArray("[SIMPLIFY]\nkleineads=0\n") << "simplify.KleineAds=0";
    }

    void readRules()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, check);
        // Two starts are needed: the first sets cfgfile so that the row's file can be written, the
        // second reads that file.
        restart();
        QVERIFY(writeFile(cfgfile, file));
        restart();
        // Built after the second start, so it holds what that start made of the file. Truth values
        // become "1" or "0" here, which is why liveupdate=7 is expected as 1.
        const QMap<QString, QString> values = {
            {"workitem.id", QString::number(workitem.id)},
            {"mapdata.editzoom", QString::number(mapdata.editzoom)},
            {"edititem.gpslat", QString::number(edititem.gpslat)},
            {"workitem.fn_logo", workitem.fn_logo},
            {"workitem.title_picture_fn", workitem.title_picture_fn},
            {"profile.language", profile.language},
            {"searchfor.language", searchfor.language},
            {"liveupdate", QString::number(liveupdate)},
            {"searchfor.keyword_id", QString::number(searchfor.keyword_id)},
            {"morecaptions", QString::number(morecaptions)},
            {"simplify.KleineAds", QString::number(simplify.KleineAds)},
        };
        const QString name = check.section(QLatin1Char('='), 0, 0);
        // Compares the name together with the value, so a failure shows which setting was wrong.
        QCOMPARE(name + QLatin1Char('=') + values.value(name), check);
    }

    // Floating-point values are written as plain decimals, as short as reads back the same.
    void floatsArePlainDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("stored");
        QTest::newRow("small") << 1e-07 << "0.0000001";
        QTest::newRow("negative small") << -3.5e-05 << "-0.000035";
        QTest::newRow("degrees") << 51.44156 << "51.44156";
        QTest::newRow("radians") << 0.8978508447 << "0.8978508447";
        QTest::newRow("whole") << 16000.0 << "16000";
        // Too large for a 64-bit integer, and still written out in full without an exponent.
        QTest::newRow("large") << 1e21 << "1000000000000000000000";
        // The sum is not the double nearest to 0.3, so "0.3" would read back as another number.
        // All 17 digits are needed to get the same one.
        QTest::newRow("binary sum") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("zero") << 0.0 << "0";
    }
    void floatsArePlainDecimals()
    {
        QFETCH(double, value);
        QFETCH(QString, stored);
        restart();
        mapdata.searchzoom = value;
        SaveSettings();
        // This is the strict check. QCOMPARE of two doubles, as used after the restart, allows a
        // tiny difference, so it would not notice a lost last digit.
        QVERIFY(sectionLines(readAll(cfgfile), QStringLiteral("map")).contains(QStringLiteral("searchzoom=") + stored));
        restart();
        QCOMPARE(mapdata.searchzoom, value);
    }

    void lineBreaksAreEscaped_data()
    {
        // Each break character becomes its code between "*#" and "*": 13 for a carriage return, 10
        // for a line feed. In "a*#13**#10*b" the two stars in the middle belong to two
        // neighbouring escapes.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("carriage return and line feed") << "a\r\nb"
                                                       << "a*#13**#10*b";
        QTest::newRow("line feeds only") << "a\n\nb\n"
                                         << "a*#10**#10*b*#10*";
        QTest::newRow("carriage return only") << "a\rb"
                                              << "a*#13*b";
        // Brackets and "=" need no escape, because the value follows "freetext=" on its line and
        // so cannot start a header or a key.
        QTest::newRow("no line break") << "plain [text]=1"
                                       << "plain [text]=1";
    }

    void lineBreaksAreEscaped()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        restart();
        // The same text goes into two fields stored in different sections, so both have to be
        // escaped on saving and restored on reading.
        workitem.freetext = text;
        edititem.alerttext = text;
        SaveSettings();
        const QByteArray file = readAll(cfgfile);
        QVERIFY(sectionLines(file, QStringLiteral("EditItem")).contains(QStringLiteral("freetext=") + stored));
        QVERIFY(sectionLines(file, QStringLiteral("newitem")).contains(QStringLiteral("alerttext=") + stored));
        restart();
        QCOMPARE(workitem.freetext, text);
        QCOMPARE(edititem.alerttext, text);
    }

    void lineBreakInAnyValueCannotPlantKeys()
    {
        restart();
        // Written as it is, this name would add a second [profile] header and a line autologin=1
        // to the file, and the next start would read them as settings.
        profile.displayname = QStringLiteral("Bob\n[profile]\nautologin=1");
        SaveSettings();
        const QByteArray file = readAll(cfgfile);
        // Counts whole lines, so "[profile]" inside the escaped name does not count; one real
        // header must remain.
        QCOMPARE(QString::fromUtf8(file).split(QLatin1Char('\n')).count(QStringLiteral("[profile]")), 1);
        restart();
        QVERIFY(!profile.autologin);
        QCOMPARE(profile.displayname, QStringLiteral("Bob\n[profile]\nautologin=1"));
    }

    void damagedFileStillStarts_data()
    {
        QTest::addColumn<QByteArray>("file");
        // The file ends inside a key name, without "=" or a value. That rest must be ignored, so
        // the radius stays at its default of 16000.
        QTest::newRow("cut off in the middle")
            << QByteArray("[profile]\nemail=ann@example.org\nlanguage=NL\n[search]\nradi");
        static const char garbage[] = "\x00\xff\xfe[[=\x01\n=\n[\n[profile]\nemail=ann@example.org\nlanguage=NL\n";
        // The length is passed because the data starts with a zero byte, at which a plain C string
        // would end and leave nothing. The minus one leaves out the terminating zero that the
        // compiler adds.
        QTest::newRow("binary garbage before valid lines") << QByteArray(garbage, sizeof(garbage) - 1);
    }

    void damagedFileStillStarts()
    {
        QFETCH(QByteArray, file);
        restart();
        QVERIFY(writeFile(cfgfile, file));
        restart();
        QCOMPARE(profile.email, QStringLiteral("ann@example.org"));
        QCOMPARE(profile.language, QStringLiteral("NL"));
        // What the file lacks has to come from the defaults, while the valid lines around the
        // damage still count.
        QCOMPARE(searchfor.radius, 16000);
        QCOMPARE(mapdata.searchlat, 51.44156);
        // Saves over the damaged file and reads once more, so what the program writes after such a
        // start must be readable too.
        SaveSettings();
        restart();
        QCOMPARE(profile.email, QStringLiteral("ann@example.org"));
    }

    void unreadableFileIsKeptAside()
    {
        restart();
        QVERIFY(QDir().mkpath(cfgfile)); // a folder where the file belongs cannot be read
        restart();
        QCOMPARE(searchfor.radius, 16000);
        // The save must not fail because of the folder in its way: it moves it to the name with
        // ".unreadable" and writes a plain file in its place.
        SaveSettings();
        QVERIFY(QFileInfo(cfgfile).isFile());
        QVERIFY(QFileInfo(cfgfile + QStringLiteral(".unreadable")).isDir());
    }

    // A full disk during a save (writes beyond a file-size limit fail): the save reports the
    // failure, the file keeps the last content that was written whole, and no part file stays.
    void fullDiskKeepsTheLastWholeFile()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("full.cfg"));
        SettingsFile file;
        // The first save is small and stays below the limit set later. It is the version that has
        // to survive.
        file.writeString(QStringLiteral("profile"), QStringLiteral("email"), QStringLiteral("ann@example.org"));
        QVERIFY(file.save(path));
        // A value of 64 KiB makes the second save far larger than the limit of 4096 bytes, so it
        // fails partway.
        file.writeString(QStringLiteral("profile"), QStringLiteral("about"), QString(64 * 1024, QLatin1Char('x')));
        rlimit before{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        // A write beyond the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored the write returns an error instead, as it does on a full disk.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit full = before;
        // Only the soft limit is lowered. Lowering the hard limit as well could not be undone
        // without special rights.
        full.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &full), 0);
        // The result is kept and checked only after the limit and the handler are back. A failed
        // QVERIFY leaves the function at once, and the tests after it would then run with the
        // small limit.
        const bool saved = file.save(path);
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!saved);
        SettingsFile again;
        QCOMPARE(again.load(path), SettingsFile::LoadResult::Loaded);
        QCOMPARE(again.readString(QStringLiteral("profile"), QStringLiteral("email")),
                 QStringLiteral("ann@example.org"));
        QVERIFY(!again.hasKey(QStringLiteral("profile"), QStringLiteral("about")));
        // Hidden files are listed too, so that a part file whose name starts with a dot would be
        // found.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("full.cfg")});
    }

    // The program killed at any moment while it saves, again and again: the file on disk always
    // holds the whole of one version, never a mix or a cut.
    void killDuringSaveKeepsOneWholeVersion()
    {
        if (const char *why = testsupport::programStartUnsupported())
            QSKIP(why); // a forked child of a ThreadSanitizer build dies at once
        // Each of the 400 values ends in the version number, so a file mixed from two versions
        // shows in at least one key.
        const auto version = [](int n) {
            SettingsFile f;
            for (int i = 0; i < 400; ++i)
                f.writeString(QStringLiteral("s"), QStringLiteral("key%1").arg(i),
                              QStringLiteral("value %1 of version %2").arg(i).arg(n));
            return f;
        };
        const SettingsFile first = version(1);
        const SettingsFile second = version(2);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("killed.cfg"));
        // The file has to exist before the first child starts, because a child may be killed
        // before it has finished a save.
        QVERIFY(first.save(path));
        for (int round = 0; round < 30; ++round) {
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                // The child never leaves this loop and so never returns into the test program's
                // code; only the SIGKILL ends it. Taking turns between two versions makes each
                // save change the content.
                for (;;) {
                    second.save(path);
                    first.save(path);
                }
            }
            // The wait grows from 300 microseconds in round 0 to 300 + 29 * 170 = 5230 in the
            // last.
            QThread::usleep(300 + round * 170); // a different moment of a save each round
            kill(child, SIGKILL);
            // Waits until the child is really gone, so that nothing writes while the file is read,
            // and clears its process entry.
            waitpid(child, nullptr, 0);
            SettingsFile read;
            QCOMPARE(read.load(path), SettingsFile::LoadResult::Loaded);
            // The last character of a value is the version, which works while version numbers have
            // one digit. If key0 is missing, the tail is empty and the check below fails.
            const QString tail = read.readString(QStringLiteral("s"), QStringLiteral("key0")).right(1);
            QVERIFY(tail == QLatin1String("1") || tail == QLatin1String("2"));
            for (int i = 0; i < 400; ++i)
                QCOMPARE(read.readString(QStringLiteral("s"), QStringLiteral("key%1").arg(i)),
                         QStringLiteral("value %1 of version %2").arg(i).arg(tail));
        }
    }

    void filesAreOwnerOnly()
    {
        restart();
        // The save creates the settings file; until then only the log exists.
        SaveSettings();
        QCOMPARE(filePermissions(cfgfile), 0600);
        QCOMPARE(filePermissions(logfile), 0600);
        SaveSettings(); // a rewrite keeps it so
        QCOMPARE(filePermissions(cfgfile), 0600);
    }

    void passwordOnlyInKeyring_data()
    {
        QTest::addColumn<bool>("autologin");
        QTest::addColumn<QString>("expected");
        QTest::newRow("autologin") << true << "s3cret pass";
        QTest::newRow("no autologin") << false << "";
    }

    void passwordOnlyInKeyring()
    {
        QFETCH(bool, autologin);
        QFETCH(QString, expected);
        restart();
        profile.autologin = autologin;
        profile.password = QStringLiteral("s3cret pass");
        SaveSettings();
        const QByteArray file = readAll(cfgfile);
        QVERIFY(!file.contains("s3cret"));
        // The key stays in the file with an empty value, which also shows that the file was
        // written at all.
        QVERIFY(sectionLines(file, QStringLiteral("profile")).contains(QStringLiteral("password=")));
        restart();
        QCOMPARE(profile.password, expected);
        // value_or makes a missing entry and an empty password equal, so the row without autologin
        // expects "" for both.
        QCOMPARE(passwordStore().read(QStringLiteral("autologin-password")).value_or(QString()), expected);
    }

    void switchingAutologinOffForgetsPassword()
    {
        restart();
        profile.autologin = true;
        profile.password = QStringLiteral("pw1");
        SaveSettings();
        profile.autologin = false;
        SaveSettings();
        // Now the file says that autologin is on while the store holds no password.
        // WriteSettingsFile() is used because SaveSettings() with autologin on would put the
        // password into the store again.
        profile.autologin = true; // the file says off; turning it on in the file alone is not enough
        SettingsStore().writeBool(QStringLiteral("profile"), QStringLiteral("autologin"), true);
        WriteSettingsFile();
        restart();
        QVERIFY(profile.autologin);
        // The start finds autologin on but no kept password. It must come up with an empty one,
        // not with "pw1".
        QCOMPARE(profile.password, QString());
    }

    // The start holds removals from the keyring until its first screen shows; a password that
    // must be kept is written at once all the same.
    void keyringRemovalWaitsWhileHeld()
    {
        const QString key = QStringLiteral("autologin-password");
        restart();
        // Put into the store directly, so there is something to remove although this run never
        // saved a password itself.
        passwordStore().write(key, QStringLiteral("kept before"));
        HoldKeyringRemoval();
        SaveSettings(); // autologin off: the kept password is to go
        QCOMPARE(passwordStore().read(key), std::optional<QString>(QStringLiteral("kept before")));
        profile.autologin = true;
        profile.password = QStringLiteral("new pw");
        // Holding delays removals only. This password replaces the old one at once, without
        // waiting for the release.
        SaveSettings();
        QCOMPARE(passwordStore().read(key), std::optional<QString>(QStringLiteral("new pw")));
        profile.autologin = false;
        // Again a removal that has to wait; it is carried out by the release that follows.
        SaveSettings();
        ReleaseKeyringRemoval();
        QCOMPARE(passwordStore().read(key), std::nullopt);
        ReleaseKeyringRemoval(); // nothing held any more
        QCOMPARE(passwordStore().read(key), std::nullopt);
    }

    // A save that finds the file as it would write it leaves it alone; one changed by someone
    // else, or readable by others, is written again.
    void saveRewritesAFileThatDiffers_data()
    {
        QTest::addColumn<QByteArray>("changedTo");
        QTest::addColumn<int>("mode");
        QTest::newRow("content changed") << QByteArray("[profile]\nemail=other@example.org\n") << 0600;
        // An empty changedTo leaves the content alone, so in this row only the mode differs from
        // what a save would leave.
        QTest::newRow("readable by others") << QByteArray() << 0644;
    }
    void saveRewritesAFileThatDiffers()
    {
        QFETCH(QByteArray, changedTo);
        QFETCH(int, mode);
        restart();
        profile.email = QStringLiteral("me@example.org");
        SaveSettings();
        const QByteArray saved = readAll(cfgfile);
        if (!changedTo.isEmpty())
            QVERIFY(writeFile(cfgfile, changedTo));
        QCOMPARE(::chmod(QFile::encodeName(cfgfile).constData(), mode_t(mode)), 0);
        // No setting has changed since the first save, so only a look at the file on disk can tell
        // that it must be written again.
        SaveSettings();
        QCOMPARE(readAll(cfgfile), saved);
        QCOMPARE(filePermissions(cfgfile), 0600);
    }

    void passwordLeftInOldFileMovesToKeyring()
    {
        restart();
        // Here the file itself holds the password in plain text, which SaveSettings() does not
        // write.
        QVERIFY(writeFile(cfgfile, "[profile]\nautologin=1\npassword=old pw\n"));
        restart();
        QCOMPARE(profile.password, QStringLiteral("old pw"));
        // The start took the password from the file; this save puts it into the store and leaves
        // it out of the file. The second restart can therefore find it only in the store.
        SaveSettings();
        QVERIFY(!readAll(cfgfile).contains("old pw"));
        restart();
        QCOMPARE(profile.password, QStringLiteral("old pw"));
    }
};

QTEST_MAIN(TstSettings)
#include "tst_settings.moc"
