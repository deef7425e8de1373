/*
 * Supplies the demo accounts and seeds them, in steps tied to the schema version the database had
 * before. One fixed table holds id, e-mail, password and role; the role alone decides the rest of
 * each profile. Seeding inserts through the ServerDatabase it is given, so the tables must already
 * exist. The first failure stops the run and is reported in error.
 */
#include "serverdemodata.h"

#include "serverdatabase.h"

namespace ormsvale::server {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const QList<DemoAccount> &demoAccounts()
{
    static const QList<DemoAccount> accounts = {
        {101, QStringLiteral("anna@example.org"), QStringLiteral("anna-demo-1"), QStringLiteral("user")},
        {102, QStringLiteral("bakker@example.org"), QStringLiteral("bakker-demo2"), QStringLiteral("advertiser")},
        {103, QStringLiteral("team@example.org"), QStringLiteral("team-demo-3"), QStringLiteral("team")},
        {104, QStringLiteral("nieuw@example.org"), QStringLiteral("nieuw-demo-4"), QStringLiteral("unconfirmed")},
    };
    return accounts;
}

namespace {

// Starts from values shared by all roles, then lets the role override some of them.
Account demoProfile(const DemoAccount &demo)
{
    Account a;
    a.id = demo.id;
    a.email = demo.email;
    // Every role but "unconfirmed" counts as confirmed, so a new role is confirmed unless this
    // test changes.
    a.confirmed = demo.role != QLatin1String("unconfirmed");
    a.cityId = 412;
    a.cityname = QStringLiteral("Vlissingen");
    a.zipcode = QStringLiteral("4381");
    a.country = QStringLiteral("NL");
    a.language = QStringLiteral("NL");
    a.pushtime = 600;
    if (demo.role == QLatin1String("user")) {
        a.displayname = QStringLiteral("Anna");
        a.language = QStringLiteral("EN");
        a.notifications = 1;
    } else if (demo.role == QLatin1String("advertiser")) {
        a.displayname = QStringLiteral("Jan de Bruijn");
        a.isAdvertiser = true;
        a.credits = 250;
        a.phone = QStringLiteral("0118-412345");
    } else if (demo.role == QLatin1String("team")) {
        a.displayname = QStringLiteral("Team Ormsvale");
        a.isTeam = true;
        a.isTrans = true;
        a.isAdvertiser = true;
        a.credits = 1000;
        // Id, name and zipcode describe one place, so the three are overridden together.
        a.cityId = 413;
        a.cityname = QStringLiteral("Middelburg");
        a.zipcode = QStringLiteral("4331");
    } else {
        // Any role not named above ends here, "unconfirmed" included.
        a.displayname = QStringLiteral("Nieuw");
    }
    return a;
}

} // namespace

// Version 0 runs both blocks, version 1 only the content, and version 2 or higher adds nothing and
// succeeds.
bool seedDemoData(ServerDatabase &db, int fromVersion, QString &error)
{
    if (fromVersion < 1) {
        for (const DemoAccount &demo : demoAccounts()) {
            // The profile carries a fixed id, and getting back any other value counts as failure.
            // Accounts created earlier in the loop are not undone here.
            if (db.createAccount(demoProfile(demo), demo.password) != demo.id) {
                error = QStringLiteral("could not create demo account %1").arg(demo.email);
                return false;
            }
        }
    }
    if (fromVersion < 2)
        return seedDemoContent(db.database(), error);
    return true;
}

} // namespace ormsvale::server
