#pragma once

#include <QList>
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

// Fills a freshly created database. Deterministic apart from password salts.
bool seedDemoData(ServerDatabase &db, QString &error);

} // namespace ormsvale::server
