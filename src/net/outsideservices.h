#pragma once

// Addresses of the outside services the map uses: XYZ map tiles, the static map picture and the
// geocoder (search and reverse, Nominatim style). They come from the settings file, section
// "services"; a development run (--server / --http-port) points the defaults at the Ormsvale
// server's own web side, where the local server answers them. A value written in the settings
// file always wins. An empty address turns its feature off quietly.

#include <QByteArray>
#include <QString>

class QNetworkReply;
class QNetworkRequest;

namespace outsideservices {

struct Addresses {
    QString tiles;        // URL template with {z}, {x}, {y}
    QString attribution;  // text shown on the map for the tiles
    QString staticmap;    // base ("https://host[:port]"); the request path is appended
    QString staticmapkey; // sent as "key="; empty by default
    QString geocoder;     // search address ("...?q=" is appended)
    QString reverse;      // reverse address ("...?lat=&lon=" is appended)
};

// The addresses in force now (read from the settings store on every call).
Addresses Current();
// The defaults before the settings file is applied (development runs included).
Addresses Defaults();

// Whether a static picture can be requested: a base is set and, for the public service, a key.
bool StaticMapAvailable(const Addresses &a);

// "Ormsvale/<version> (desktop client)": every request to an outside service names the client.
QByteArray UserAgent();

// User agent, transfer time-out, no cookies; the CA bundle of the "wire" settings when set.
void PrepareRequest(QNetworkRequest &request, int timeoutMs = 15000);

// Largest reply body accepted from a geocoder or the static map service.
inline constexpr qint64 kMaxReplyBytes = 4 * 1024 * 1024;

// Aborts the reply as soon as more than maxBytes arrived, before the whole body is held.
void BoundReplySize(QNetworkReply *reply, qint64 maxBytes = kMaxReplyBytes);

} // namespace outsideservices
