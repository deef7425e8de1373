/*
 * Looks up places for an address text, and the place at given coordinates, through web services
 * that answer in JSON. Both kinds of request go through start, which keeps one running reply per
 * kind, and end in finish, which parses the body, stores the result in m_last and emits the signal
 * of that kind. The two kinds share m_last, so it holds the outcome of whichever finished last.
 */
#include "net/geocoder.h"

#include "common/uCommon.h"
#include "net/outsideservices.h"
#include "protocol/jsonmembers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Nominatim writes coordinates as texts; numbers are taken as well.
double number(const QJsonValue &v) { return jsonmember::DecimalOf(v).value_or(qQNaN()); }

// Gives nothing when a coordinate is missing, unreadable or outside the range in degrees: number()
// turns the first two into NaN, which the finite test rejects. A missing address only leaves texts
// empty.
std::optional<TGeoItem> itemOf(const QJsonObject &o)
{
    TGeoItem item;
    item.lat = number(o.value(QStringLiteral("lat")));
    item.lon = number(o.value(QStringLiteral("lon")));
    if (!qIsFinite(item.lat) || !qIsFinite(item.lon) || std::abs(item.lat) > 90 || std::abs(item.lon) > 180)
        return std::nullopt;
    item.address = o.value(QStringLiteral("display_name")).toString();
    const QJsonObject address = o.value(QStringLiteral("address")).toObject();
    // The first non-empty name wins, from larger to smaller places. An address with only "village"
    // and "suburb" gives the village.
    for (const char *key : {"city", "town", "village", "municipality", "hamlet", "suburb"}) {
        item.city = address.value(QLatin1String(key)).toString();
        if (!item.city.isEmpty())
            break;
    }
    item.postalCode = address.value(QStringLiteral("postcode")).toString();
    return item;
}

// Takes a reply's body if it finished well and within the size bound.
bool takeBody(QNetworkReply *reply, QByteArray &body, const char *what)
{
    if (reply->error() != QNetworkReply::NoError) {
        Log(QStringLiteral("Geocoder %1: %2").arg(QLatin1String(what), reply->errorString()));
        return false;
    }
    // Reading one byte past the bound tells a reply that just fits from one that is too long,
    // without taking in the rest.
    body = reply->read(outsideservices::kMaxReplyBytes + 1);
    if (body.size() > outsideservices::kMaxReplyBytes) {
        Log(QStringLiteral("Geocoder %1: reply too large").arg(QLatin1String(what)));
        return false;
    }
    return true;
}

} // namespace

TGeocoder::TGeocoder(QObject *parent) : QObject(parent), m_net(new QNetworkAccessManager(this))
{
    setObjectName(QStringLiteral("TMSFNCGeocoding1"));
}

QList<TGeoItem> TGeocoder::ParseSearchReply(const QByteArray &json)
{
    QList<TGeoItem> items;
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    // Text that is not a JSON array yields an empty list. Unusable entries are skipped one by one
    // and the others keep the service's order.
    for (const QJsonValue &v : doc.array())
        if (const auto item = itemOf(v.toObject()))
            items.append(*item);
    return items;
}

QList<TGeoItem> TGeocoder::ParseReverseReply(const QByteArray &json)
{
    // This service answers with a single object instead of an array, so the list has one place at
    // most.
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    if (o.contains(QStringLiteral("error")))
        return {};
    if (const auto item = itemOf(o))
        return {*item};
    return {};
}

QNetworkReply *TGeocoder::get(const QString &url)
{
    QNetworkRequest request{QUrl(url)};
    outsideservices::PrepareRequest(request, 10000);
    if (!m_language.isEmpty())
        request.setRawHeader("Accept-Language", m_language.toLower().toLatin1());
    QNetworkReply *reply = m_net->get(request);
    outsideservices::BoundReplySize(reply);
    return reply;
}

// Returned by reference so that callers can clear or replace the entry itself.
QPointer<QNetworkReply> &TGeocoder::slot(Kind kind) { return kind == Kind::Search ? m_search : m_reverse; }

// One request of a kind at a time: a newer one abandons the older, whose end then reports nothing.
void TGeocoder::start(Kind kind, const QString &base, const QList<std::pair<QString, QString>> &items)
{
    if (QNetworkReply *previous = slot(kind)) {
        // Cleared before the abort, because abort() emits finished at once. The handler then sees
        // a reply that is no longer current and only deletes it; in the other order finish would
        // report an empty result for the abandoned request.
        slot(kind) = nullptr;
        previous->abort();
    }
    QUrl url(base);
    // Starts from the query already in the base address, so parameters configured there are kept.
    QUrlQuery q(url);
    for (const auto &[name, value] : items)
        q.addQueryItem(name, value);
    q.addQueryItem(QStringLiteral("format"), QStringLiteral("jsonv2"));
    q.addQueryItem(QStringLiteral("addressdetails"), QStringLiteral("1"));
    url.setQuery(q);
    QNetworkReply *reply = get(url.toString(QUrl::FullyEncoded));
    slot(kind) = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply, kind] {
        // Deletion is deferred to the event loop, so finish can still read the body, and the reply
        // is not destroyed inside its own signal.
        reply->deleteLater();
        if (reply == slot(kind))
            finish(kind);
    });
}

void TGeocoder::Geocode(const QString &text)
{
    const QString base = m_searchUrl.isEmpty() ? outsideservices::Current().geocoder : m_searchUrl;
    const QString query = text.trimmed();
    // Nothing is sent or emitted for a blank text, and a search already running goes on.
    if (base.isEmpty() || query.isEmpty())
        return;
    Log("Geocode " + query);
    start(Kind::Search, base, {{QStringLiteral("q"), query}, {QStringLiteral("limit"), QStringLiteral("5")}});
}

void TGeocoder::ReverseGeocode(double lat, double lon)
{
    const QString base = m_reverseUrl.isEmpty() ? outsideservices::Current().reverse : m_reverseUrl;
    if (base.isEmpty())
        return;
    // Fixed notation with six decimals avoids exponents: 0.00001234 is sent as "0.000012", not
    // "1.234e-05".
    start(Kind::Reverse, base,
          {{QStringLiteral("lat"), QString::number(lat, 'f', 6)},
           {QStringLiteral("lon"), QString::number(lon, 'f', 6)},
           {QStringLiteral("zoom"), QStringLiteral("14")}});
}

void TGeocoder::ClearResults()
{
    m_last.clear();
    for (QPointer<QNetworkReply> *running : {&m_search, &m_reverse}) {
        // Each entry is emptied before its abort, as in start, so clearing emits no result signal.
        QNetworkReply *reply = *running;
        *running = nullptr;
        if (reply)
            reply->abort();
    }
}

void TGeocoder::finish(Kind kind)
{
    QNetworkReply *reply = slot(kind);
    // Emptied before the signal goes out, so a receiver may start a new request of this kind from
    // its slot.
    slot(kind) = nullptr;
    const bool search = kind == Kind::Search;
    QByteArray body;
    // A failed request also reaches the signal, with an empty list, so a listener can't tell it
    // from a lookup that found nothing.
    if (!takeBody(reply, body, search ? "search" : "reverse"))
        m_last.clear();
    else
        m_last = search ? ParseSearchReply(body) : ParseReverseReply(body);
    if (search)
        emit GeocodingResult(m_last);
    else
        emit ReverseGeocodingResult(m_last);
}
