#include "serverschema.h"

namespace ormsvale::server {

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
    };
    return steps;
}

} // namespace ormsvale::server
