// Relay commands of an ad's gallery (its shop window of up to ten captioned photos): anyone may
// look at it; only the ad's owner (or a team member), named by the session, changes a caption.
#include "recordjson.h"
#include "relaycommands.h"
#include "requestsupport.h"
#include "servercontext.h"
#include "serverdatabase.h"
#include "sessions.h"
#include "sqlhelpers.h"

#include "protocol/session.h"
#include "protocol/wire.h"

namespace ormsvale::server {
namespace {

constexpr int kSlots = 10;
// The client's caption editor takes at most this many characters.
constexpr int kMaxCaptionLength = 290;

QString line(const QStringList &lines, const char *name)
{
    return wire::lineValue(lines, QLatin1String(name)).trimmed();
}

std::optional<qint64> adIdOf(const QStringList &lines)
{
    const auto id = records::whole(line(lines, "item_id"));
    return id && *id > 0 ? id : std::nullopt;
}

// "z=getetalage", "item_id": the gallery's entries as a JSON array in slot order; "[]" for an ad
// without one, "0" for no such ad.
QByteArray gallery(ServerContext &context, const QStringList &lines)
{
    const auto item = adIdOf(lines);
    if (!item || !req::adOwner(context, *item))
        return QByteArrayLiteral("0");
    QSqlQuery q = sql::run(context.db.database(),
                           QStringLiteral("SELECT id, volgnr, photo_fn, descr FROM etalage WHERE item_id = ?"
                                          " AND volgnr BETWEEN 1 AND ? ORDER BY volgnr"),
                           {*item, kSlots});
    return records::rowsArray(q).toUtf8();
}

// "z=update_etalage_descr", "item_id", "volgnr" (1..10), "text": one slot's caption. "1" when
// stored; "0" for a slot outside the gallery, an ad that is not the session user's, or no
// session.
QByteArray updateCaption(ServerContext &context, const QStringList &lines)
{
    const auto item = adIdOf(lines);
    const auto slot = records::whole(line(lines, "volgnr"));
    if (!item || !slot || *slot < 1 || *slot > kSlots)
        return QByteArrayLiteral("0");
    const QString token = session::fromLines(lines);
    if (!session::isToken(token))
        return QByteArrayLiteral("0");
    const std::optional<SessionUser> user = sessions::user(context.db.database(), token);
    if (!user || !req::mayChangeAd(context, user->id, *item))
        return QByteArrayLiteral("0");
    const QString text = wire::lineValue(lines, QStringLiteral("text")).trimmed().left(kMaxCaptionLength);
    const int changed =
        sql::change(context.db.database(),
                    QStringLiteral("INSERT INTO etalage (item_id, volgnr, descr) VALUES (?, ?, ?)"
                                   " ON CONFLICT(item_id, volgnr) DO UPDATE SET descr = excluded.descr"),
                    {*item, *slot, text});
    return changed == 1 ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
}

} // namespace

void registerGalleryCommands(QHash<QString, RelayHandler> &table)
{
    table.insert(QStringLiteral("getetalage"), &gallery);
    table.insert(QStringLiteral("update_etalage_descr"), &updateCaption);
}

} // namespace ormsvale::server
