#include "httpparser.h"

namespace ormsvale::server {

// Names are compared exactly, so pass them in lower case, as parseHead() stores them. The first
// match wins, and a missing header looks the same as an empty one.
QByteArray HttpRequest::header(const QByteArray &lowerName) const
{
    for (const auto &h : headers) {
        if (h.first == lowerName)
            return h.second;
    }
    return {};
}

QByteArray httpReasonPhrase(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Error";
    }
}

HttpResponse HttpResponse::error(int status)
{
    HttpResponse r;
    r.status = status;
    r.body = httpReasonPhrase(status) + '\n';
    return r;
}

QByteArray HttpResponse::toBytes() const
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + httpReasonPhrase(status) + "\r\n";
    out += "Content-Type: " + contentType + "\r\n";
    // Counts bytes, not characters: the body of error(404) is "Not Found" and a line feed, which
    // gives 10.
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += body;
    return out;
}

// Returns the state so that feed() can refuse and leave in one statement. m_failed makes later
// calls of feed() fail at once.
HttpRequestParser::State HttpRequestParser::fail(int status)
{
    m_failed = true;
    m_failStatus = status;
    m_buffer.clear();
    return State::Failed;
}

bool HttpRequestParser::expectsContinue() const
{
    return m_request.header("expect").trimmed().toLower() == "100-continue";
}

bool HttpRequestParser::parseHead(const QByteArray &head)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    // A doubled space gives an empty fourth part and so a 400, as does a target that does not
    // begin with a slash.
    if (requestLine.size() != 3 || requestLine[0].isEmpty() || !requestLine[1].startsWith('/')) {
        fail(400);
        return false;
    }
    if (requestLine[2] != "HTTP/1.1" && requestLine[2] != "HTTP/1.0") {
        fail(505);
        return false;
    }
    m_request.method = requestLine[0];
    const QByteArray target = requestLine[1];
    // "/a?b=1" gives path "/a" and query "b=1". Neither is percent-decoded here.
    const qsizetype question = target.indexOf('?');
    m_request.path = QString::fromLatin1(question < 0 ? target : target.left(question));
    m_request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        // Refuses a line without a colon as well as one with nothing before it.
        if (colon <= 0) {
            fail(400);
            return false;
        }
        m_request.headers.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }
    return true;
}

HttpRequestParser::State HttpRequestParser::feed(const QByteArray &bytes)
{
    if (m_failed)
        return State::Failed;
    m_buffer += bytes;
    if (m_bodyLength < 0) {
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return m_buffer.size() > kMaxHeaderBytes ? fail(431) : State::NeedMore;
        // Needed besides the check above, because an oversized head can arrive together with its
        // end.
        if (end > kMaxHeaderBytes)
            return fail(431);
        if (!parseHead(m_buffer.left(end)))
            return State::Failed;
        m_buffer.remove(0, end + 4);
        if (!m_request.header("transfer-encoding").isEmpty())
            return fail(411);
        const QByteArray lengthText = m_request.header("content-length");
        // No Content-Length means no body, so such a request is complete as soon as its head is
        // read.
        m_bodyLength = 0;
        if (!lengthText.isEmpty()) {
            bool ok = false;
            m_bodyLength = lengthText.toLongLong(&ok);
            if (!ok || m_bodyLength < 0)
                return fail(400);
            if (m_bodyLength > kMaxBodyBytes)
                return fail(413);
        }
        // With Content-Length 5 and 3 bytes here, this returns HeadersDone; later calls skip this
        // block and return NeedMore until all 5 are there. A body that came along with the head
        // goes straight to Complete.
        if (m_buffer.size() < m_bodyLength)
            return State::HeadersDone;
    }
    if (m_buffer.size() < m_bodyLength)
        return State::NeedMore;
    m_request.body = m_buffer.left(m_bodyLength);
    m_buffer.clear();
    return State::Complete;
}

} // namespace ormsvale::server
