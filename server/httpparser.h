#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace ormsvale::server {

struct HttpRequest {
    QByteArray method;
    QString path; // without the query
    QByteArray query;
    QList<QPair<QByteArray, QByteArray>> headers; // names in lower case
    QByteArray body;

    QByteArray header(const QByteArray &lowerName) const;
};

struct HttpResponse {
    int status = 200;
    QByteArray contentType = "text/plain; charset=utf-8";
    QByteArray body;

    static HttpResponse error(int status);
    QByteArray toBytes() const; // with Content-Length and "Connection: close"
};

QByteArray httpReasonPhrase(int status);

// Reads one HTTP/1.x request from bytes as they arrive. Header and body sizes are bounded and
// checked before the body is collected; only Content-Length bodies are taken.
class HttpRequestParser {
public:
    static constexpr qsizetype kMaxHeaderBytes = 16 * 1024;
    static constexpr qint64 kMaxBodyBytes = 16 * 1024 * 1024;

    enum class State { NeedMore, HeadersDone, Complete, Failed };

    // Feeds bytes; returns HeadersDone once (when the head has just been read and a body is
    // still expected), Complete when the whole request is there, Failed with failStatus().
    State feed(const QByteArray &bytes);
    const HttpRequest &request() const { return m_request; }
    // The body's announced length once the head is read; -1 before.
    qint64 bodyLength() const { return m_bodyLength; }
    int failStatus() const { return m_failStatus; }
    bool expectsContinue() const;

private:
    State fail(int status);
    bool parseHead(const QByteArray &head);

    QByteArray m_buffer;
    HttpRequest m_request;
    qint64 m_bodyLength = -1; // -1 while the head is not read
    int m_failStatus = 0;
    bool m_failed = false;
};

} // namespace ormsvale::server
