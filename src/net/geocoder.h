#pragma once

// A small geocoder client for a Nominatim-style service: an address search and a reverse look-up
// of a coordinate. Requests run asynchronously on the caller's thread (no waiting loop); each
// result arrives through a signal. A newer request replaces one still running, so a slow answer
// never overwrites a newer one. Failures (no service, network, bad reply) give an empty result
// and a log line; they are never shown as errors.

#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;

struct TGeoItem {
    double lat = 0;
    double lon = 0;
    QString address; // the place as one line ("display_name")
    QString city;    // city, town or village
    QString postalCode;
};

class TGeocoder : public QObject {
    Q_OBJECT
public:
    explicit TGeocoder(QObject *parent = nullptr);

    // Addresses of the service; taken from the services settings when empty at request time.
    void setSearchAddress(const QString &url) { m_searchUrl = url; }
    void setReverseAddress(const QString &url) { m_reverseUrl = url; }
    void setLanguage(const QString &language) { m_language = language; }

    void Geocode(const QString &text);
    void ReverseGeocode(double lat, double lon);
    // Forgets the previous results and abandons the requests still running.
    void ClearResults();

    const QList<TGeoItem> &lastResults() const { return m_last; }
    bool busy() const { return m_search || m_reverse; }

    // Reading of a reply body; public for the tests of the formats.
    static QList<TGeoItem> ParseSearchReply(const QByteArray &json);
    static QList<TGeoItem> ParseReverseReply(const QByteArray &json);

signals:
    void GeocodingResult(const QList<TGeoItem> &items);
    void ReverseGeocodingResult(const QList<TGeoItem> &items);

private:
    enum class Kind { Search, Reverse };
    QNetworkReply *get(const QString &url);
    QPointer<QNetworkReply> &slot(Kind kind);
    void start(Kind kind, const QString &base, const QList<std::pair<QString, QString>> &items);
    void finish(Kind kind);

    QNetworkAccessManager *m_net = nullptr;
    QPointer<QNetworkReply> m_search;
    QPointer<QNetworkReply> m_reverse;
    QString m_searchUrl;
    QString m_reverseUrl;
    QString m_language;
    QList<TGeoItem> m_last;
};
