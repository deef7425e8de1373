#pragma once

// Blocking HTTP(S) form posts over libcurl. Used from the UI thread for the short synchronous
// exchanges and from worker threads; it never runs an event loop. libcurl is opened by the first
// post that needs it (or by WarmUp); when it cannot be opened, every post fails with a Result
// whose error says so.

#include <QByteArray>
#include <QString>

namespace httppost {

inline constexpr qint64 kMaxBodyBytes = 16 * 1024 * 1024;

struct Options {
    int connectTimeoutMs = 3000;
    int readTimeoutMs = 3000;   // no byte for this long ends the transfer
    int totalTimeoutMs = 20000; // hard cap of the whole exchange
    int maxRedirects = 35;
    bool connectionClose = false;
    bool ipv6Only = false; // resolve the host name to IPv6 addresses only
    qint64 maxBodyBytes = kMaxBodyBytes;
    QByteArray contentType = "application/x-www-form-urlencoded";
};

struct Result {
    bool ok = false;       // a 2xx reply was read completely
    long status = 0;       // HTTP status, 0 when none arrived
    QByteArray body;       // empty unless ok
    QString error;         // why it failed
    bool bodySent = false; // the request went out (the server may have acted on it)
};

Result post(const QString &url, const QByteArray &body, const Options &options);

// Opens libcurl on a thread of its own, so that the first post does not wait for it. Called once
// the first screen is painted.
void WarmUp();
bool LibraryLoaded();
// Tests: the library file to open instead of libcurl (empty: libcurl); the next post opens it.
void SetLibraryForTest(const QString &fileName);

// A CA bundle (PEM) trusted instead of the system store, for a private or test CA; empty for
// the system store. Certificates and host names are always verified.
void setCaFile(const QString &path);
QString caFile();

} // namespace httppost
