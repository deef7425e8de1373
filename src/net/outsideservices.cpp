/*
 * Builds the addresses of the map and geocoder services in two layers and equips the requests that
 * go to them. Current() starts from Defaults() and lets the settings file replace single fields,
 * so a caller gets a full set without knowing where a value came from. PrepareRequest works on a
 * request before it is sent, BoundReplySize on the reply that sending it returns.
 */
#include "net/outsideservices.h"

#include "common/settingsfile.h"
#include "common/uCommon.h"
#include "net/httppost.h"
#include "net/udmhttp.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace outsideservices {

namespace {
const QString kSection = QStringLiteral("services");
const QString kPublicStaticMap = QStringLiteral("https://maps.googleapis.com");

// Either a named development server or a port above 0 is enough; port 0 counts as not set.
bool developmentRun() { return !DevelopmentServer().isEmpty() || HttpPortOverride() > 0; }
} // namespace

Addresses Defaults()
{
    Addresses a;
    if (developmentRun()) {
        // The local server answers all of them on its HTTP port.
        const QString base = ServerHttpUrl(comm, QString(), false);
        a.tiles = base + QStringLiteral("/maps/tile.png?z={z}&x={x}&y={y}");
        a.attribution = QStringLiteral("Demo map, local server");
        a.staticmap = base;
        a.geocoder = base + QStringLiteral("/geocode/search");
        a.reverse = base + QStringLiteral("/geocode/reverse");
        return a;
    }
    a.tiles = QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png");
    a.attribution = QStringLiteral("\u00A9 OpenStreetMap contributors");
    a.staticmap = kPublicStaticMap;
    a.geocoder = QStringLiteral("https://nominatim.openstreetmap.org/search");
    a.reverse = QStringLiteral("https://nominatim.openstreetmap.org/reverse");
    return a;
}

Addresses Current()
{
    Addresses a = Defaults();
    const SettingsFile &file = SettingsStore();
    // The default already in the field goes in as the fallback. Trimming afterwards turns a value
    // of only spaces into an empty address.
    auto read = [&](const char *key, QString &field) {
        field = file.readString(kSection, QString::fromLatin1(key), field).trimmed();
    };
    read("tiles", a.tiles);
    read("attribution", a.attribution);
    read("staticmap", a.staticmap);
    read("staticmapkey", a.staticmapkey);
    read("geocoder", a.geocoder);
    read("reverse", a.reverse);
    while (a.staticmap.endsWith(QLatin1Char('/')))
        a.staticmap.chop(1);
    return a;
}

bool StaticMapAvailable(const Addresses &a)
{
    if (a.staticmap.isEmpty())
        return false;
    // The public service answers nothing but an error page without a key.
    return !a.staticmapkey.isEmpty() || a.staticmap != kPublicStaticMap;
}

QByteArray UserAgent() { return QByteArray("Ormsvale/") + BuildLabel().toLatin1() + " (desktop client)"; }

void PrepareRequest(QNetworkRequest &request, int timeoutMs)
{
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent());
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    // Redirects are followed up to the limit below, but not from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    const QString ca = httppost::caFile();
    if (!ca.isEmpty()) {
        // Starting from the default configuration changes nothing but the CA list. That list is
        // replaced, not extended, so the system's own authorities do not count for this request.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(QSslCertificate::fromPath(ca));
        request.setSslConfiguration(tls);
    }
}

void BoundReplySize(QNetworkReply *reply, qint64 maxBytes)
{
    // The reply is also the context object, so the connection ends with it and the lambda cannot
    // run on a deleted reply. Exactly maxBytes still passes; one byte more aborts.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64) {
        if (received > maxBytes)
            reply->abort();
    });
}

} // namespace outsideservices
