#pragma once

// The wire codec shared by the client and the local server: scramblers, TCP framing,
// percent-encoding, the ordered ASCII-only JSON writer, the relay form format and the
// reply wrapping. No widgets, no sockets beyond what a caller hands in. It belongs to the
// protocol library, which needs Qt Core alone: the server, the fuzz targets and the codec tests
// link it without the rest of the client.

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QSettings;

namespace wire {

// Built-in keys shared with the server. They only obfuscate and give no security; they live
// in the settings (section "wire") so that a deployment can change them on both sides.
struct WireKeys {
    int charKey = 0x13;         // one-byte key of the character scrambler
    int byteModulus = 251;      // modulus of the byte scrambler, below 256
    int tokenMultiplier = 7919; // upload token = random(0..32767) * multiplier + addend
    int tokenAddend = 104729;

    // Reads "charkey", "bytemodulus", "tokenmultiplier", "tokenaddend"; a missing or
    // unusable value keeps its default.
    static WireKeys fromLookup(const std::function<QVariant(const QString &key)> &lookup);
    static WireKeys fromSettings(QSettings &settings); // group "wire"
    bool operator==(const WireKeys &) const = default;
};

inline constexpr const char *kSettingsGroup = "wire";

// The keys in force for this process (defaults until set; set once at start).
WireKeys keys();
void setKeys(const WireKeys &k);

int uploadToken(int random0to32767, const WireKeys &k = keys());
int randomUploadToken(const WireKeys &k = keys());

// ---- padding ---------------------------------------------------------------------------
// A pad is a number 0..999 in decimal, followed by "0" up to five characters.
QString padFor(int number);
QString randomPad();
QString padded(const QString &text); // randomPad() + text + randomPad(), unless fixed below

// Recorded exchanges must come out the same byte for byte: from this call on, every padded
// text in every thread gets padFor(before) in front and padFor(after) behind. A number outside
// 0..999 goes back to random pads.
void setFixedPads(int before, int after);

// ---- character scrambler ---------------------------------------------------------------
// XOR of every character code with the key; a character equal to the key stays itself
// (its result would be 0). Its own inverse.
QString xorChars(const QString &text, int key = keys().charKey);
// padded + xor; the result of an ASCII text is ASCII (key below 128).
QString scrambleChars(const QString &text, int key = keys().charKey);
// xor, then drop five characters at each end; empty when shorter than ten.
QString unscrambleChars(const QString &text, int key = keys().charKey);

// ---- byte scrambler --------------------------------------------------------------------
// key byte = (length mod modulus) XOR first byte; every later byte XOR key byte, a byte equal
// to the key byte stays itself. The first byte is left as it is. Its own inverse.
QByteArray xorBytes(const QByteArray &bytes, int modulus = keys().byteModulus);
QByteArray scrambleBytes(const QString &text, int modulus = keys().byteModulus);
// xor, decode UTF-8, drop five characters at each end; empty when shorter than ten.
QString unscrambleBytes(const QByteArray &bytes, int modulus = keys().byteModulus);

// ---- TCP framing -----------------------------------------------------------------------
inline constexpr qint64 kMaxFrameBytes = 16 * 1024 * 1024;
inline constexpr int kEmptyReplyBytes = 10; // two pads around nothing

QByteArray frame(const QByteArray &payload); // 4-byte signed big-endian length + payload
qint32 frameLength(const char header[4]);

// Collects bytes as they arrive and hands out whole frames. A negative length or one above
// the limit is refused before anything is allocated for it, and the reader stays refused.
class FrameReader {
public:
    enum class State { NeedMore, Frame, Refused };
    explicit FrameReader(qint64 maxBytes = kMaxFrameBytes) : m_max(maxBytes) {}

    void append(QByteArrayView bytes);
    // Takes the next complete frame out of the buffer when there is one.
    State next(QByteArray *payload);
    bool refused() const { return m_refused; }
    qint32 refusedLength() const { return m_refusedLength; }
    qsizetype buffered() const { return m_buffer.size(); }

private:
    QByteArray m_buffer;
    qint64 m_max;
    bool m_refused = false;
    qint32 m_refusedLength = 0;
};

// ---- percent-encoding ------------------------------------------------------------------
// Everything but A-Z a-z 0-9 - . _ ~ is encoded from UTF-8; "+" is always %2B, blank %20.
QByteArray percentEncode(const QString &text);
// Reverses percentEncode; "+" reads as a blank (form encoding) unless told otherwise. A "%"
// not followed by two hex digits is kept as it stands.
QString percentDecode(QByteArrayView text, bool plusIsBlank = true);

// ---- JSON ------------------------------------------------------------------------------
// A JSON string literal with quotes, ASCII only: non-ASCII as \uXXXX (UTF-16 units).
QString jsonString(const QString &text);
// Compact ASCII-only text of any JSON value (objects in QJsonObject's key order).
QString asciiJson(const QJsonValue &value);

// An object that keeps its keys in insertion order, written compactly as ASCII-only JSON.
class OrderedJson {
public:
    OrderedJson &add(const QString &key, const QString &value);
    OrderedJson &add(const QString &key, const char *value) { return add(key, QString::fromUtf8(value)); }
    OrderedJson &add(const QString &key, const QJsonValue &value);
    OrderedJson &addRaw(const QString &key, const QString &jsonText); // value already JSON
    QString toString() const;
    bool isEmpty() const { return m_pairs.isEmpty(); }

private:
    QList<QPair<QString, QString>> m_pairs; // key, JSON text of the value
};

// ---- relay form format -----------------------------------------------------------------
// Lines "name=value" become one x-www-form-urlencoded body, in order.
QByteArray formBody(const QStringList &lines);
// A body back into lines "name=value" (server side and tests).
QStringList formLines(QByteArrayView body);
// The value of the first line "name=..." in a list of lines; null when absent.
QString lineValue(const QStringList &lines, const QString &name);

// ---- reply wrapping --------------------------------------------------------------------
// Channel-2 request: scrambled padded ASCII-only JSON; the datagram holds its Latin-1 bytes.
QByteArray wrapRequest(const QString &json, const WireKeys &k = keys());
QString unwrapRequest(QByteArrayView datagram, const WireKeys &k = keys());
// Replies: scramble(pad + percent-encoded JSON + pad), as Latin-1 bytes.
QByteArray wrapReply(const QString &json, const WireKeys &k = keys());
QString unwrapReply(QByteArrayView datagram, const WireKeys &k = keys());
// The relay carries the request as Base64 of its bytes and the reply percent-encoded once more.
QByteArray relayRequestValue(const QByteArray &scrambledRequest);
QByteArray scrambledFromRelayValue(const QString &base64Value);
QByteArray wrapRelayReply(const QString &json, const WireKeys &k = keys());
QString unwrapRelayReply(QByteArrayView body, const WireKeys &k = keys());

} // namespace wire
