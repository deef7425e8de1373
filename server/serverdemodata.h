#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace ormsvale::server {

class ServerDatabase;

// The demo accounts every fresh database holds; server/README.md lists the same.
struct DemoAccount {
    qint64 id;
    QString email;
    QString password;
    QString role; // "user", "advertiser", "team", "unconfirmed"
};
const QList<DemoAccount> &demoAccounts();

// Fills what a database that was at schema version fromVersion lacks: the demo accounts (from
// version 0) and the guide's content (categories, places, ads, agenda, stories, small ads,
// interests, tips, comments, likes; from version 1). Deterministic apart from password salts;
// agenda dates count from the day of seeding.
bool seedDemoData(ServerDatabase &db, int fromVersion, QString &error);
bool seedDemoContent(const QSqlDatabase &db, QString &error);

} // namespace ormsvale::server
