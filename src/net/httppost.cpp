/*
 * Performs one blocking POST per call, with a curl handle of its own, through the function table
 * from curllibrary. post() sets the options, lets writeBody() collect the reply in a local Sink,
 * and then sorts the outcome into a Result. The CA path is the only state kept in this code
 * between posts, and a mutex guards it, so posts can run on several threads at once.
 */
#include "net/httppost.h"

#include "net/curllibrary.h"

#include <mutex>

namespace httppost {

namespace {
std::mutex g_caMutex; // a std::mutex, unlike QMutex visible to ThreadSanitizer
QString g_caFile;

struct Sink {
    QByteArray body;
    qint64 max = kMaxBodyBytes;
    bool tooLarge = false;
};

// curl calls this for each piece of the reply; returning a count other than n aborts the transfer.
// With max 100 and 90 bytes held, a piece of 20 is refused whole, while one of 10 still fits.
size_t writeBody(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<Sink *>(user);
    const size_t n = size * count;
    if (sink->body.size() + qint64(n) > sink->max) {
        sink->tooLarge = true;
        return 0; // makes curl stop with a write error
    }
    sink->body.append(data, qsizetype(n));
    return n;
}

// Rounds up, because curl takes this limit in whole seconds: 3000 ms gives 3 and 3001 ms gives 4.
// The minimum of 1 matters since 0 would switch the limit off.
long seconds(int ms) { return std::max(1L, long((ms + 999) / 1000)); }
} // namespace

void setCaFile(const QString &path)
{
    std::lock_guard lock(g_caMutex);
    g_caFile = path;
}

QString caFile()
{
    std::lock_guard lock(g_caMutex);
    return g_caFile;
}

void WarmUp() { curllibrary::WarmUp(); }

bool LibraryLoaded() { return curllibrary::IsLoaded(); }

void SetLibraryForTest(const QString &fileName) { curllibrary::SetLibraryNameForTest(fileName); }

Result post(const QString &url, const QByteArray &body, const Options &options)
{
    Result result;
    const curllibrary::Functions *const lib = curllibrary::Get(&result.error);
    if (!lib)
        return result; // nothing went out; the error says why
    CURL *curl = lib->easy_init();
    if (!curl) {
        result.error = QStringLiteral("no HTTP handle");
        return result;
    }
    Sink sink;
    sink.max = options.maxBodyBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = url.toUtf8();
    const QByteArray ca = caFile().toLocal8Bit();

    // slist_append() copies each string, so the temporary QByteArray may go, but the list itself
    // must live until the transfer is over.
    curl_slist *headers = nullptr;
    headers = lib->slist_append(headers, QByteArray("Content-Type: " + options.contentType).constData());
    headers = lib->slist_append(headers, "Expect:"); // no 100-continue round trip
    if (options.connectionClose)
        headers = lib->slist_append(headers, "Connection: close");

    lib->easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never leaves TLS once the exchange started on it.
    lib->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR,
                     url.startsWith(QLatin1String("https:")) ? "https" : "http,https");
    // With maxRedirects 0, a 302 reply is not followed and ends below as the error "HTTP status
    // 302".
    lib->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
    lib->easy_setopt(curl, CURLOPT_MAXREDIRS, long(options.maxRedirects));
    lib->easy_setopt(curl, CURLOPT_POST, 1L);
    // curl keeps only this pointer; `body` stays valid because the call blocks until the transfer
    // ends. The explicit size lets the body contain zero bytes.
    lib->easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
    lib->easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    lib->easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(options.connectTimeoutMs));
    lib->easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(options.totalTimeoutMs));
    // Together with the next option this acts as the read timeout: the transfer ends when it stays
    // below one byte per second for that long.
    lib->easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    lib->easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, seconds(options.readTimeoutMs));
    // Refuses a reply whose announced size is too large; writeBody() counts the bytes of one that
    // announces none.
    lib->easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBodyBytes));
    lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // safe in threads
    lib->easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    lib->easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        lib->easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    if (options.ipv6Only)
        lib->easy_setopt(curl, CURLOPT_IPRESOLVE, CURL_IPRESOLVE_V6);
    lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    lib->easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    lib->easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = lib->easy_perform(curl);
    // Read even after a failure, so a transfer that broke off midway can still report the status
    // it received.
    lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    long requestSize = 0;
    lib->easy_getinfo(curl, CURLINFO_REQUEST_SIZE, &requestSize);
    result.bodySent = requestSize > 0;

    // Tested first, because an abort by writeBody() reaches `code` as a mere write error, which
    // would hide the real reason.
    if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = QStringLiteral("reply larger than %1 bytes").arg(options.maxBodyBytes);
    } else if (code != CURLE_OK) {
        // errorText starts zeroed, so an empty first character means curl left no detail and the
        // general text for the code is used.
        result.error = QString::fromUtf8(errorText[0] ? errorText : lib->easy_strerror(code));
    } else if (result.status < 200 || result.status > 299) {
        result.error = QStringLiteral("HTTP status %1").arg(result.status);
    } else {
        result.ok = true;
        result.body = std::move(sink.body);
    }
    lib->slist_free_all(headers);
    lib->easy_cleanup(curl);
    return result;
}

} // namespace httppost
