/*
 * Holds the database layout as data: a list of steps, each a list of SQL statements, with no code
 * here that runs them. A step lifts the schema by one version, so its place in the list is its
 * version number less one. Within a step the statements run from top to bottom, because an index
 * can only be created once its table exists. Later steps build on earlier ones: the sessions of
 * step 3 refer to the accounts of step 1. The demo data relies on the same numbering to decide
 * what a database still lacks.
 */
#include "serverschema.h"

namespace ormsvale::server {

// The outer index is the version a step starts from: the entry at index 1 takes a database from
// version 1 to 2. A database at version 1 thus still needs indexes 1 and 2, and one at version 3
// needs nothing. Inserting, removing or swapping entries would shift these numbers, and existing
// databases would skip a step or run one twice; a repeated CREATE TABLE fails because none of them
// says IF NOT EXISTS. Each string holds one statement, which suits QSqlQuery, since its SQLite
// driver runs one statement per call.
const QList<QStringList> &schemaSteps()
{
    static const QList<QStringList> steps = {
        // 1: accounts and their logins
        {
            QStringLiteral("CREATE TABLE accounts ("
                           " id INTEGER PRIMARY KEY,"
                           " email TEXT NOT NULL UNIQUE COLLATE NOCASE,"
                           " password_hash TEXT NOT NULL,"
                           " confirmed INTEGER NOT NULL DEFAULT 1,"
                           " confirm_code TEXT NOT NULL DEFAULT '',"
                           " displayname TEXT NOT NULL DEFAULT '',"
                           " is_team INTEGER NOT NULL DEFAULT 0,"
                           " is_trans INTEGER NOT NULL DEFAULT 0,"
                           " is_advertiser INTEGER NOT NULL DEFAULT 0,"
                           " credits INTEGER NOT NULL DEFAULT 0,"
                           " city_id INTEGER NOT NULL DEFAULT 0,"
                           " cityname TEXT NOT NULL DEFAULT '',"
                           " zipcode TEXT NOT NULL DEFAULT '',"
                           " country TEXT NOT NULL DEFAULT '',"
                           " language TEXT NOT NULL DEFAULT 'EN',"
                           " notifications INTEGER NOT NULL DEFAULT 0,"
                           " pushtime INTEGER NOT NULL DEFAULT 0,"
                           " server_devtoken TEXT NOT NULL DEFAULT '',"
                           " phone TEXT NOT NULL DEFAULT '',"
                           " hightip INTEGER NOT NULL DEFAULT 0,"
                           " created TEXT NOT NULL DEFAULT (datetime('now')))"),
            QStringLiteral("CREATE TABLE logins ("
                           " id INTEGER PRIMARY KEY,"
                           " account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
                           " device_id TEXT NOT NULL DEFAULT '',"
                           " language TEXT NOT NULL DEFAULT '',"
                           " platform TEXT NOT NULL DEFAULT '',"
                           " at TEXT NOT NULL DEFAULT (datetime('now')))"),
            QStringLiteral("CREATE INDEX logins_account ON logins(account_id)"),
        },
        // 2: the guide's content: categories, places, ads with their translations, keywords and
        // agenda events, stories, small ads, interests and tips, comments, likes and mailings
        {
            QStringLiteral("CREATE TABLE maincats (id INTEGER PRIMARY KEY, title TEXT NOT NULL,"
                           " lan_id INTEGER NOT NULL DEFAULT 0, sortorder INTEGER NOT NULL DEFAULT 0)"),
            QStringLiteral("CREATE TABLE subcats (id INTEGER PRIMARY KEY,"
                           " maincat_id INTEGER NOT NULL REFERENCES maincats(id), title TEXT NOT NULL,"
                           " lan_id INTEGER NOT NULL DEFAULT 0)"),
            // Places: positions in degrees, as the city lookup shows them.
            QStringLiteral("CREATE TABLE cities (id INTEGER PRIMARY KEY, name TEXT NOT NULL,"
                           " zipcode TEXT NOT NULL DEFAULT '', country TEXT NOT NULL DEFAULT 'NL',"
                           " lat REAL NOT NULL, lng REAL NOT NULL)"),
            // Ads: positions in radians, as every query reply carries them; dates 'yyyy-mm-dd hh:nn'.
            QStringLiteral("CREATE TABLE items ("
                           " id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, subcat_id INTEGER NOT NULL,"
                           " itemkind INTEGER NOT NULL DEFAULT 0, city_id INTEGER NOT NULL DEFAULT 0,"
                           " city_name TEXT NOT NULL DEFAULT '', gpslat REAL NOT NULL DEFAULT 0,"
                           " gpslong REAL NOT NULL DEFAULT 0, language TEXT NOT NULL DEFAULT 'NL',"
                           " title TEXT NOT NULL DEFAULT '', subtitle TEXT NOT NULL DEFAULT '',"
                           " freetext TEXT NOT NULL DEFAULT '', alerttext TEXT NOT NULL DEFAULT '',"
                           " phone TEXT NOT NULL DEFAULT '', website TEXT NOT NULL DEFAULT '',"
                           " email TEXT NOT NULL DEFAULT '', street TEXT NOT NULL DEFAULT '',"
                           " sm_url TEXT NOT NULL DEFAULT '', extrawebsite TEXT NOT NULL DEFAULT '',"
                           " extrawebsitecaption TEXT NOT NULL DEFAULT '',"
                           " photo1 TEXT NOT NULL DEFAULT '', photo2 TEXT NOT NULL DEFAULT '',"
                           " photo3 TEXT NOT NULL DEFAULT '', caption1 TEXT NOT NULL DEFAULT '',"
                           " caption2 TEXT NOT NULL DEFAULT '', caption3 TEXT NOT NULL DEFAULT '',"
                           " fn_logo TEXT NOT NULL DEFAULT '', title_is_picture INTEGER NOT NULL DEFAULT 0,"
                           " title_picture_fn TEXT NOT NULL DEFAULT '', title_font_name TEXT NOT NULL DEFAULT '',"
                           " title_font_size INTEGER NOT NULL DEFAULT 22,"
                           " title_font_color INTEGER NOT NULL DEFAULT 4278190219,"
                           " title_bg_color INTEGER NOT NULL DEFAULT 4294967295,"
                           " title_style INTEGER NOT NULL DEFAULT 0,"
                           " subtitle_font_name TEXT NOT NULL DEFAULT '',"
                           " subtitle_font_size INTEGER NOT NULL DEFAULT 12,"
                           " subtitle_font_style INTEGER NOT NULL DEFAULT 0,"
                           " subtitle_font_color INTEGER NOT NULL DEFAULT 4278190080,"
                           " freetext_font_name TEXT NOT NULL DEFAULT '',"
                           " freetext_font_size INTEGER NOT NULL DEFAULT 14,"
                           " freetext_font_style INTEGER NOT NULL DEFAULT 0,"
                           " freetext_font_color INTEGER NOT NULL DEFAULT 4278190080,"
                           " freetext_bg_color INTEGER NOT NULL DEFAULT 4294967295,"
                           " credits INTEGER NOT NULL DEFAULT 0, publiceren INTEGER NOT NULL DEFAULT 1,"
                           " blokkeren INTEGER NOT NULL DEFAULT 0, agenda INTEGER NOT NULL DEFAULT 1,"
                           " tips INTEGER NOT NULL DEFAULT 1, badgenumber INTEGER NOT NULL DEFAULT 0,"
                           " badgetekst TEXT NOT NULL DEFAULT '', accessability INTEGER NOT NULL DEFAULT 0,"
                           " allowcomments INTEGER NOT NULL DEFAULT 1, allowchat INTEGER NOT NULL DEFAULT 0,"
                           " acc_man_id INTEGER NOT NULL DEFAULT 0, reservation INTEGER NOT NULL DEFAULT 0,"
                           " promocode TEXT NOT NULL DEFAULT '', notificationtext1 TEXT NOT NULL DEFAULT '',"
                           " notificationtext2 TEXT NOT NULL DEFAULT '',"
                           " keyword1 TEXT NOT NULL DEFAULT '', keyword2 TEXT NOT NULL DEFAULT '',"
                           " keyword3 TEXT NOT NULL DEFAULT '', keyword4 TEXT NOT NULL DEFAULT '',"
                           " keyword5 TEXT NOT NULL DEFAULT '', keyword6 TEXT NOT NULL DEFAULT '',"
                           " keyword7 TEXT NOT NULL DEFAULT '', keyword8 TEXT NOT NULL DEFAULT '',"
                           " keyword9 TEXT NOT NULL DEFAULT '', keyword10 TEXT NOT NULL DEFAULT '',"
                           " startdate TEXT NOT NULL DEFAULT '', enddate TEXT NOT NULL DEFAULT '',"
                           " removetime TEXT NOT NULL DEFAULT '', inserted TEXT NOT NULL DEFAULT '',"
                           " views INTEGER NOT NULL DEFAULT 0, agenda_only INTEGER NOT NULL DEFAULT 0)"),
            QStringLiteral("CREATE INDEX items_position ON items(gpslat, gpslong)"),
            QStringLiteral("CREATE INDEX items_subcat ON items(subcat_id)"),
            QStringLiteral("CREATE INDEX items_user ON items(user_id)"),
            QStringLiteral("CREATE TABLE item_trans (id INTEGER PRIMARY KEY,"
                           " item_id INTEGER NOT NULL REFERENCES items(id) ON DELETE CASCADE,"
                           " language TEXT NOT NULL, title TEXT NOT NULL DEFAULT '',"
                           " subtitle TEXT NOT NULL DEFAULT '', website TEXT NOT NULL DEFAULT '',"
                           " freetext TEXT NOT NULL DEFAULT '', alerttext TEXT NOT NULL DEFAULT '',"
                           " keyword1 TEXT NOT NULL DEFAULT '', keyword2 TEXT NOT NULL DEFAULT '',"
                           " keyword3 TEXT NOT NULL DEFAULT '', keyword4 TEXT NOT NULL DEFAULT '',"
                           " keyword5 TEXT NOT NULL DEFAULT '', keyword6 TEXT NOT NULL DEFAULT '',"
                           " keyword7 TEXT NOT NULL DEFAULT '', keyword8 TEXT NOT NULL DEFAULT '',"
                           " keyword9 TEXT NOT NULL DEFAULT '', keyword10 TEXT NOT NULL DEFAULT '',"
                           " extrawebsitecaption TEXT NOT NULL DEFAULT '', caption1 TEXT NOT NULL DEFAULT '',"
                           " caption2 TEXT NOT NULL DEFAULT '', caption3 TEXT NOT NULL DEFAULT '',"
                           " UNIQUE(item_id, language))"),
            // Search words: upper case, one row per word; item_keywords says which ads carry it.
            QStringLiteral("CREATE TABLE keywords (id INTEGER PRIMARY KEY, word TEXT NOT NULL UNIQUE)"),
            QStringLiteral("CREATE TABLE item_keywords ("
                           " item_id INTEGER NOT NULL REFERENCES items(id) ON DELETE CASCADE,"
                           " keyword_id INTEGER NOT NULL REFERENCES keywords(id),"
                           " PRIMARY KEY(item_id, keyword_id))"),
            QStringLiteral("CREATE INDEX item_keywords_word ON item_keywords(keyword_id)"),
            QStringLiteral("CREATE TABLE agenda_events (id INTEGER PRIMARY KEY,"
                           " item_id INTEGER NOT NULL REFERENCES items(id) ON DELETE CASCADE,"
                           " datum TEXT NOT NULL, tekst TEXT NOT NULL DEFAULT '',"
                           " publiceren INTEGER NOT NULL DEFAULT 1, url TEXT NOT NULL DEFAULT '',"
                           " headline TEXT NOT NULL DEFAULT '', plaats TEXT NOT NULL DEFAULT '',"
                           " gpslat REAL NOT NULL DEFAULT 0, gpslong REAL NOT NULL DEFAULT 0)"),
            QStringLiteral("CREATE INDEX agenda_events_datum ON agenda_events(datum)"),
            QStringLiteral("CREATE TABLE stories (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL,"
                           " city_id INTEGER NOT NULL DEFAULT 0, plaats TEXT NOT NULL DEFAULT '',"
                           " gpslat REAL NOT NULL DEFAULT 0, gpslong REAL NOT NULL DEFAULT 0,"
                           " title TEXT NOT NULL DEFAULT '', subtitle TEXT NOT NULL DEFAULT '',"
                           " publiceren INTEGER NOT NULL DEFAULT 1, blokkeren INTEGER NOT NULL DEFAULT 0,"
                           " freetext1 TEXT NOT NULL DEFAULT '', freetext2 TEXT NOT NULL DEFAULT '',"
                           " freetext3 TEXT NOT NULL DEFAULT '', website TEXT NOT NULL DEFAULT '',"
                           " street TEXT NOT NULL DEFAULT '', language TEXT NOT NULL DEFAULT 'NL',"
                           " photo1 TEXT NOT NULL DEFAULT '', photo2 TEXT NOT NULL DEFAULT '')"),
            QStringLiteral("CREATE TABLE story_trans (id INTEGER PRIMARY KEY,"
                           " cl_id INTEGER NOT NULL REFERENCES stories(id) ON DELETE CASCADE,"
                           " language TEXT NOT NULL, title TEXT NOT NULL DEFAULT '',"
                           " subtitle TEXT NOT NULL DEFAULT '', freetext1 TEXT NOT NULL DEFAULT '',"
                           " freetext2 TEXT NOT NULL DEFAULT '', freetext3 TEXT NOT NULL DEFAULT '',"
                           " UNIQUE(cl_id, language))"),
            QStringLiteral("CREATE TABLE smallitems (id INTEGER PRIMARY KEY, subcat_id INTEGER NOT NULL,"
                           " user_id INTEGER NOT NULL, itemkind INTEGER NOT NULL DEFAULT 0,"
                           " gpslat REAL NOT NULL DEFAULT 0, gpslong REAL NOT NULL DEFAULT 0,"
                           " title TEXT NOT NULL DEFAULT '', inserted TEXT NOT NULL DEFAULT '',"
                           " subtitle TEXT NOT NULL DEFAULT '', fn_logo TEXT NOT NULL DEFAULT '',"
                           " freetext TEXT NOT NULL DEFAULT '', email TEXT NOT NULL DEFAULT '',"
                           " publiceren INTEGER NOT NULL DEFAULT 1, blokkeren INTEGER NOT NULL DEFAULT 0,"
                           " plaats TEXT NOT NULL DEFAULT '', city_id INTEGER NOT NULL DEFAULT 0,"
                           " keyword1 TEXT NOT NULL DEFAULT '', keyword2 TEXT NOT NULL DEFAULT '',"
                           " keyword3 TEXT NOT NULL DEFAULT '')"),
            QStringLiteral(
                "CREATE TABLE interests (id INTEGER PRIMARY KEY, tekst TEXT NOT NULL UNIQUE COLLATE NOCASE)"),
            // owner_id is the user for mode 'RX' (wants to hear), the ad for mode 'TX' (offers).
            QStringLiteral("CREATE TABLE interest_links (id INTEGER PRIMARY KEY,"
                           " interesse_id INTEGER NOT NULL REFERENCES interests(id) ON DELETE CASCADE,"
                           " mode TEXT NOT NULL CHECK (mode IN ('RX', 'TX')), owner_id INTEGER NOT NULL,"
                           " lat INTEGER NOT NULL DEFAULT 0, lng INTEGER NOT NULL DEFAULT 0,"
                           " UNIQUE(interesse_id, mode, owner_id))"),
            QStringLiteral("CREATE TABLE tips (id INTEGER PRIMARY KEY,"
                           " item_id INTEGER NOT NULL REFERENCES items(id) ON DELETE CASCADE,"
                           " subject TEXT NOT NULL DEFAULT '', themessage TEXT NOT NULL DEFAULT '',"
                           " extratekst TEXT NOT NULL DEFAULT '', interesse_texts TEXT NOT NULL DEFAULT '',"
                           " sent TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE tip_receivers ("
                           " tip_id INTEGER NOT NULL REFERENCES tips(id) ON DELETE CASCADE,"
                           " user_id INTEGER NOT NULL, PRIMARY KEY(tip_id, user_id))"),
            QStringLiteral("CREATE TABLE comments (id INTEGER PRIMARY KEY,"
                           " item_id INTEGER NOT NULL REFERENCES items(id) ON DELETE CASCADE,"
                           " user_id INTEGER NOT NULL, displayname TEXT NOT NULL DEFAULT '',"
                           " tijdstip TEXT NOT NULL, thecomment TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE klantvolg (id INTEGER PRIMARY KEY,"
                           " item_id INTEGER NOT NULL REFERENCES items(id) ON DELETE CASCADE,"
                           " teamlid TEXT NOT NULL, datumtijd TEXT NOT NULL, tekst TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE likes ("
                           " item_id INTEGER NOT NULL REFERENCES items(id) ON DELETE CASCADE,"
                           " device_id TEXT NOT NULL, user_id INTEGER NOT NULL DEFAULT 0,"
                           " mylike INTEGER NOT NULL DEFAULT 0, mydislike INTEGER NOT NULL DEFAULT 0,"
                           " following INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(item_id, device_id))"),
            QStringLiteral("CREATE TABLE hide_prefs ("
                           " item_id INTEGER NOT NULL REFERENCES items(id) ON DELETE CASCADE,"
                           " user_id INTEGER NOT NULL, agenda INTEGER NOT NULL DEFAULT 0,"
                           " tips INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(item_id, user_id))"),
            QStringLiteral("CREATE TABLE promocodes (code TEXT PRIMARY KEY COLLATE NOCASE,"
                           " created_by INTEGER NOT NULL DEFAULT 0, created TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE verification_codes (account_id INTEGER PRIMARY KEY"
                           " REFERENCES accounts(id) ON DELETE CASCADE, code TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE mailings (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL DEFAULT 0,"
                           " vanemail TEXT NOT NULL DEFAULT '', naaremail TEXT NOT NULL,"
                           " soort TEXT NOT NULL DEFAULT '', onderwerp TEXT NOT NULL DEFAULT '',"
                           " body TEXT NOT NULL DEFAULT '', title TEXT NOT NULL DEFAULT '',"
                           " datumtijd TEXT NOT NULL)"),
            // The server has no mail: what it would mail lands here (and in its log).
            QStringLiteral("CREATE TABLE outbox (id INTEGER PRIMARY KEY, naar TEXT NOT NULL,"
                           " onderwerp TEXT NOT NULL, body TEXT NOT NULL, created TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE etalage (id INTEGER PRIMARY KEY,"
                           " item_id INTEGER NOT NULL REFERENCES items(id) ON DELETE CASCADE,"
                           " volgnr INTEGER NOT NULL, photo_fn TEXT NOT NULL DEFAULT '',"
                           " descr TEXT NOT NULL DEFAULT '', UNIQUE(item_id, volgnr))"),
        },
        // 3: sessions, which name the acting user, and the log-in and confirmation attempts
        // that the rate limit counts
        {
            QStringLiteral("CREATE TABLE sessions (token TEXT PRIMARY KEY,"
                           " account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
                           " created TEXT NOT NULL, last_used TEXT NOT NULL)"),
            QStringLiteral("CREATE INDEX sessions_account ON sessions(account_id)"),
            QStringLiteral("CREATE TABLE attempts (kind TEXT NOT NULL, email TEXT NOT NULL COLLATE NOCASE,"
                           " at INTEGER NOT NULL)"),
            QStringLiteral("CREATE INDEX attempts_email ON attempts(kind, email, at)"),
        },
    };
    // The list is built once and returned by reference, so it stays valid until the program ends.
    // Its size, now 3, is also the newest schema version, so appending a step raises that by
    // itself. Demo rows for a new table do not follow by themselves: seedDemoData compares with
    // fixed versions, so step 4 would need its own test for versions below 4. In step 3, attempts
    // has no link to accounts, so tries for an unknown e-mail can be stored too; its index puts
    // kind and email before at, which suits counting one address's tries since a given moment.
    return steps;
}

} // namespace ormsvale::server
