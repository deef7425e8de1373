/*
 * Converts messages between JSON text and the forms used over UDP, TCP and the relay, and holds
 * the process-wide keys for this. Outgoing text gets a pad at both ends and is then XORed;
 * incoming text is XORed back and loses its pads. Requests are scrambled as they are, while
 * replies are percent-encoded first; the relay adds an outer layer, Base64 for requests and
 * percent-encoding for replies. Each unwrap function undoes the steps of its wrap function in
 * reverse order, so both sides must hold the same keys.
 */
#include "protocol/wire.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSettings>
#include <QtEndian>

#include <atomic>
#include <cmath>

namespace wire {

namespace {
// Set once at start, read by worker threads: atomics keep that well defined.
std::atomic<int> g_charKey{WireKeys{}.charKey};
std::atomic<int> g_byteModulus{WireKeys{}.byteModulus};
std::atomic<int> g_tokenMultiplier{WireKeys{}.tokenMultiplier};
std::atomic<int> g_tokenAddend{WireKeys{}.tokenAddend};
// Both fixed pad numbers in one value (before * 1000 + after), so a reader never sees half of a
// change; -1 while pads are random.
std::atomic<int> g_fixedPads{-1};

// A value out of range gives the fallback, not the nearest limit. Base 0 also reads a leading zero
// as octal, so "010" is 8.
int intOr(const QVariant &v, int fallback, int min, int max)
{
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok, 0); // accepts 0x13 as well as 19
    return ok && n >= min && n <= max ? n : fallback;
}

bool isUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
           || c == '_' || c == '~';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Counts on pads of exactly five characters at each end. A text under ten characters cannot hold
// both and gives an empty result, as does one of exactly ten.
QString dropPads(const QString &text)
{
    if (text.size() < 10)
        return {};
    return text.mid(5, text.size() - 10);
}
} // namespace

WireKeys WireKeys::fromLookup(const std::function<QVariant(const QString &)> &lookup)
{
    // Starts from the defaults, so a missing or unusable setting leaves just its own key at the
    // default.
    WireKeys k;
    // A character key of 128 or more would turn ASCII requests into non-ASCII datagrams.
    k.charKey = intOr(lookup(QStringLiteral("charkey")), k.charKey, 1, 127);
    // At least 1, because xorBytes divides by it; at most 255, so the remainder fits in the key
    // byte.
    k.byteModulus = intOr(lookup(QStringLiteral("bytemodulus")), k.byteModulus, 1, 255);
    k.tokenMultiplier = intOr(lookup(QStringLiteral("tokenmultiplier")), k.tokenMultiplier, 1, 65535);
    k.tokenAddend = intOr(lookup(QStringLiteral("tokenaddend")), k.tokenAddend, 0, 1 << 30);
    return k;
}

WireKeys WireKeys::fromSettings(QSettings &settings)
{
    settings.beginGroup(QLatin1String(kSettingsGroup));
    // The lookup is called while the group is open, so the short key names resolve inside it.
    const WireKeys k = fromLookup([&](const QString &key) { return settings.value(key); });
    settings.endGroup();
    return k;
}

WireKeys keys()
{
    WireKeys k;
    k.charKey = g_charKey.load(std::memory_order_acquire);
    k.byteModulus = g_byteModulus.load(std::memory_order_acquire);
    k.tokenMultiplier = g_tokenMultiplier.load(std::memory_order_acquire);
    k.tokenAddend = g_tokenAddend.load(std::memory_order_acquire);
    return k;
}

// These are four separate stores. Call it before other threads use keys(), or a reader can get a
// mix of old and new values.
void setKeys(const WireKeys &k)
{
    g_charKey.store(k.charKey, std::memory_order_release);
    g_byteModulus.store(k.byteModulus, std::memory_order_release);
    g_tokenMultiplier.store(k.tokenMultiplier, std::memory_order_release);
    g_tokenAddend.store(k.tokenAddend, std::memory_order_release);
}

int uploadToken(int random0to32767, const WireKeys &k) { return random0to32767 * k.tokenMultiplier + k.tokenAddend; }

// The upper bound is exclusive, so the number lies in 0..32767.
int randomUploadToken(const WireKeys &k) { return uploadToken(int(QRandomGenerator::global()->bounded(32768)), k); }

// ---- padding ---------------------------------------------------------------------------

QString padFor(int number)
{
    // Zeros go on the right: 7 becomes "70000" and 123 becomes "12300". Numbers of up to five
    // digits give exactly the length dropPads cuts off; the pad is not read back as a number.
    QString pad = QString::number(number);
    while (pad.size() < 5)
        pad += QLatin1Char('0');
    return pad;
}

QString randomPad() { return padFor(int(QRandomGenerator::global()->bounded(1000))); }

QString padded(const QString &text)
{
    // Loaded once so both pads come from the same setting. With 12 and 345 stored as 12345, the
    // division gives 12 and the remainder 345, so the pads are "12000" and "34500".
    const int fixed = g_fixedPads.load(std::memory_order_acquire);
    if (fixed >= 0)
        return padFor(fixed / 1000) + text + padFor(fixed % 1000);
    return randomPad() + text + randomPad();
}

void setFixedPads(int before, int after)
{
    // Both numbers must stay below 1000 for padded() to split them again. Anything else switches
    // back to random pads.
    const bool usable = before >= 0 && before <= 999 && after >= 0 && after <= 999;
    g_fixedPads.store(usable ? before * 1000 + after : -1, std::memory_order_release);
}

// ---- character scrambler ---------------------------------------------------------------

QString xorChars(const QString &text, int key)
{
    QString out = text;
    // data() detaches the copy, so the caller's text stays unchanged.
    auto *d = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0, n = out.size(); i < n; ++i) {
        const char16_t x = char16_t(d[i] ^ char16_t(key));
        // A character equal to the key would become 0, so it stays as it is. The second pass
        // leaves it alone for the same reason, which makes the function its own inverse for text
        // without NUL characters. With key 0x13, 'A' (0x41) becomes 0x52 and then 0x41 again.
        if (x != 0)
            d[i] = x;
    }
    return out;
}

QString scrambleChars(const QString &text, int key) { return xorChars(padded(text), key); }

// The pads were scrambled along with the text, so the XOR comes first and the cut second.
QString unscrambleChars(const QString &text, int key) { return dropPads(xorChars(text, key)); }

// ---- byte scrambler --------------------------------------------------------------------

QByteArray xorBytes(const QByteArray &bytes, int modulus)
{
    QByteArray out = bytes;
    // An empty array has no first byte to derive the key from, and a modulus of 0 cannot divide.
    if (out.isEmpty() || modulus <= 0)
        return out;
    // One pass over the raw bytes (indexing a QByteArray checks for sharing on every write).
    auto *d = reinterpret_cast<quint8 *>(out.data());
    // The key comes from the length and the first byte. Neither is changed by the loop, which
    // starts at 1, so the receiver derives the same key. For 12 bytes, modulus 7 and first byte
    // 0x33: 12 % 7 = 5, and 5 ^ 0x33 = 0x36.
    const auto keyByte = quint8(quint8(out.size() % modulus) ^ d[0]);
    for (qsizetype i = 1, n = out.size(); i < n; ++i) {
        const auto x = quint8(d[i] ^ keyByte);
        // As in xorChars, a byte equal to the key stays, so that a second pass restores the input.
        if (x != 0)
            d[i] = x;
    }
    return out;
}

QByteArray scrambleBytes(const QString &text, int modulus) { return xorBytes(padded(text).toUtf8(), modulus); }

QString unscrambleBytes(const QByteArray &bytes, int modulus)
{
    return dropPads(QString::fromUtf8(xorBytes(bytes, modulus)));
}

// ---- TCP framing -----------------------------------------------------------------------

QByteArray frame(const QByteArray &payload)
{
    QByteArray out(4, '\0');
    // The length is big-endian and counts the payload without these four bytes: "AB" becomes 00 00
    // 00 02 41 42.
    qToBigEndian<qint32>(qint32(payload.size()), out.data());
    out += payload;
    return out;
}

qint32 frameLength(const char header[4]) { return qFromBigEndian<qint32>(header); }

void FrameReader::append(QByteArrayView bytes)
{
    // After a refusal further bytes are dropped, so the buffer does not grow any more.
    if (!m_refused)
        m_buffer.append(bytes);
}

// Hands out at most one frame per call. One append may bring several frames or part of one, so
// call it until it returns something other than Frame.
FrameReader::State FrameReader::next(QByteArray *payload)
{
    if (m_refused)
        return State::Refused;
    if (m_buffer.size() < 4)
        return State::NeedMore;
    const qint32 length = frameLength(m_buffer.constData());
    // Tested before the payload is awaited, so an oversized length does not make the buffer fill
    // up. The refusal is kept, because without a usable length the start of the next frame cannot
    // be found.
    if (length < 0 || length > m_max) {
        m_refused = true;
        m_refusedLength = length;
        m_buffer.clear();
        return State::Refused;
    }
    if (m_buffer.size() - 4 < length)
        return State::NeedMore;
    if (payload)
        *payload = m_buffer.mid(4, length);
    // Removes header and payload together, which leaves the next header at index 0. With a null
    // `payload` the frame is skipped.
    m_buffer.remove(0, 4 + length);
    return State::Frame;
}

// ---- percent-encoding ------------------------------------------------------------------

QByteArray percentEncode(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    // In the worst case each byte becomes three characters.
    out.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        if (isUnreserved(c)) {
            out += c;
        } else {
            // char may be signed; without the cast a byte of 0x80 or more could give a negative
            // index into hex. "é" is C3 A9 in UTF-8 and becomes "%C3%A9".
            const auto b = quint8(c);
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0xF];
        }
    }
    return out;
}

QString percentDecode(QByteArrayView text, bool plusIsBlank)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A '%' without two hex digits behind it is copied as it stands, so "100%" stays "100%".
        if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else if (c == '+' && plusIsBlank) {
            out += ' ';
        } else {
            out += c;
        }
    }
    // Decoded as a whole at the end, because one character may be spread over several escapes.
    return QString::fromUtf8(out);
}

// ---- JSON ------------------------------------------------------------------------------

QString jsonString(const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\b': out += QLatin1String("\\b"); break;
        case '\f': out += QLatin1String("\\f"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (u < 0x20 || u >= 0x7F) {
                out += QLatin1String("\\u");
                out += QLatin1Char(hex[(u >> 12) & 0xF]);
                out += QLatin1Char(hex[(u >> 8) & 0xF]);
                out += QLatin1Char(hex[(u >> 4) & 0xF]);
                out += QLatin1Char(hex[u & 0xF]);
            } else {
                out += c;
            }
        }
    }
    out += QLatin1Char('"');
    return out;
}

static QString jsonNumber(double d)
{
    if (!std::isfinite(d))
        return QStringLiteral("null"); // JSON has no infinities
    // Below 2^53 the cast to qint64 is exact, so 12.0 is written as 12 without a fraction.
    if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0)
        return QString::number(qint64(d));
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

QString asciiJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined: return QStringLiteral("null");
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: return jsonNumber(value.toDouble());
    case QJsonValue::String: return jsonString(value.toString());
    case QJsonValue::Array: {
        QString out = QStringLiteral("[");
        const QJsonArray a = value.toArray();
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (i)
                out += QLatin1Char(',');
            out += asciiJson(a.at(i));
        }
        return out + QLatin1Char(']');
    }
    case QJsonValue::Object: {
        QString out = QStringLiteral("{");
        const QJsonObject o = value.toObject();
        bool first = true;
        // QJsonObject iterates in key order, not in order of insertion; messages whose pairs have
        // fixed places need OrderedJson.
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!first)
                out += QLatin1Char(',');
            first = false;
            out += jsonString(it.key()) + QLatin1Char(':') + asciiJson(it.value());
        }
        return out + QLatin1Char('}');
    }
    }
    return QStringLiteral("null");
}

OrderedJson &OrderedJson::add(const QString &key, const QString &value)
{
    // Values are stored already encoded, so toString() just joins them. A repeated key is appended
    // again and does not replace the earlier pair.
    m_pairs.append({key, jsonString(value)});
    return *this;
}

OrderedJson &OrderedJson::add(const QString &key, const QJsonValue &value)
{
    m_pairs.append({key, asciiJson(value)});
    return *this;
}

OrderedJson &OrderedJson::addRaw(const QString &key, const QString &jsonText)
{
    // Goes into the output unchanged, so the caller must pass a complete JSON value.
    m_pairs.append({key, jsonText});
    return *this;
}

QString OrderedJson::toString() const
{
    QString out = QStringLiteral("{");
    for (qsizetype i = 0; i < m_pairs.size(); ++i) {
        if (i)
            out += QLatin1Char(',');
        out += jsonString(m_pairs[i].first) + QLatin1Char(':') + m_pairs[i].second;
    }
    return out + QLatin1Char('}');
}

// ---- relay form format -----------------------------------------------------------------

QByteArray formBody(const QStringList &lines)
{
    QByteArray body;
    for (const QString &line : lines) {
        if (!body.isEmpty())
            body += '&';
        // Splits at the first '=', so a value may contain more of them: "a=b=c" becomes "a=b%3Dc".
        // A line without one is sent as a name with an empty value.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) {
            body += percentEncode(line) + '=';
        } else {
            body += percentEncode(line.left(eq)) + '=' + percentEncode(line.mid(eq + 1));
        }
    }
    return body;
}

QStringList formLines(QByteArrayView body)
{
    QStringList lines;
    if (body.isEmpty())
        return lines;
    // Split before decoding, so an encoded '&' (%26) stays inside its value.
    for (const QByteArray &field : body.toByteArray().split('&')) {
        if (field.isEmpty())
            continue;
        const qsizetype eq = field.indexOf('=');
        // The '=' is added even here, so that lineValue finds the name.
        if (eq < 0)
            lines << percentDecode(field) + QLatin1Char('=');
        else
            lines << percentDecode(field.left(eq)) + QLatin1Char('=') + percentDecode(field.mid(eq + 1));
    }
    return lines;
}

QString lineValue(const QStringList &lines, const QString &name)
{
    // The first matching line wins. An absent name and an empty value both come back as empty
    // text.
    const QString prefix = name + QLatin1Char('=');
    for (const QString &line : lines)
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return QString();
}

// ---- reply wrapping --------------------------------------------------------------------

QByteArray wrapRequest(const QString &json, const WireKeys &k) { return scrambleChars(json, k.charKey).toLatin1(); }

QString unwrapRequest(QByteArrayView datagram, const WireKeys &k)
{
    // Latin-1 maps each byte to one character, so the XOR works on the same units as on the
    // sending side.
    return unscrambleChars(QString::fromLatin1(datagram), k.charKey);
}

QByteArray wrapReply(const QString &json, const WireKeys &k)
{
    // Percent-encoding leaves pure ASCII, so reply text in any script passes through toLatin1
    // without loss.
    return scrambleChars(QString::fromLatin1(percentEncode(json)), k.charKey).toLatin1();
}

QString unwrapReply(QByteArrayView datagram, const WireKeys &k)
{
    const QString encoded = unscrambleChars(QString::fromLatin1(datagram), k.charKey);
    // Decoding comes after the pads are cut off, because they were added around the encoded text.
    return percentDecode(encoded.toLatin1());
}

// Base64 may contain '+', '/' and '='; formBody escapes these in a field's value.
QByteArray relayRequestValue(const QByteArray &scrambledRequest) { return scrambledRequest.toBase64(); }

QByteArray scrambledFromRelayValue(const QString &base64Value)
{
    return QByteArray::fromBase64(base64Value.toLatin1());
}

QByteArray wrapRelayReply(const QString &json, const WireKeys &k)
{
    // This second encoding covers the scrambled characters, control characters included; the one
    // inside wrapReply covers the JSON.
    return percentEncode(QString::fromLatin1(wrapReply(json, k)));
}

QString unwrapRelayReply(QByteArrayView body, const WireKeys &k)
{
    return unwrapReply(percentDecode(body).toLatin1(), k);
}

} // namespace wire
