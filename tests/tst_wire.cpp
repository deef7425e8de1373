/*
 * Pins the wire format from two sides: fixed byte sequences catch a change made to encoder and
 * decoder alike, and round trips show that each direction undoes the other. The tests climb the
 * layers, from five-character pads and the two scramblers through framing, percent encoding, JSON
 * and form bodies to whole requests and replies. Test functions take their rows from the function
 * of the same name ending in _data. Fixed pads and scrambling keys are state shared by the whole
 * process, so a test that changes them has to put them back for those that follow.
 */
#include "protocol/wire.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace wire;

namespace {
QByteArray hex(const char *h) { return QByteArray::fromHex(h); }
// Builds a bare length header, signed and big-endian, for rows whose length comes from
// kMaxFrameBytes and so can't be spelled out as hex digits.
QByteArray header(qint32 n)
{
    QByteArray b(4, '\0');
    qToBigEndian<qint32>(n, b.data());
    return b;
}
// Accepts a number from 0 to 999 without leading zeros, filled up with zeros on the right: "12300"
// and "00000" pass, "07000" does not. The length needs its own check because the pattern alone
// would also match "7".
bool isPad(const QString &s)
{
    return QRegularExpression(QStringLiteral("^(0|[1-9][0-9]{0,2})0*$")).match(s).hasMatch() && s.size() == 5;
}
} // namespace

class TstWire : public QObject {
    Q_OBJECT
private slots:
    void pads_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("pad");
        QTest::newRow("zero") << 0 << "00000";
        QTest::newRow("one digit") << 7 << "70000";
        QTest::newRow("three digits") << 123 << "12300";
        QTest::newRow("largest") << 999 << "99900";
    }
    void pads()
    {
        QFETCH(int, number);
        QFETCH(QString, pad);
        QCOMPARE(padFor(number), pad);
        // A random pad has no predictable value, so only its form can be checked.
        QVERIFY(isPad(randomPad()));
    }

    // Recorded exchanges rely on fixed pads; everything else keeps drawing them at random.
    void fixedPadsForRecordings()
    {
        setFixedPads(123, 7);
        QCOMPARE(padded("x"), QString("12300x70000"));
        // XOR with the same key undoes itself, so a second pass removes the scrambling but leaves
        // the pads in view. The unwrap functions would strip them.
        QCOMPARE(xorChars(QString::fromLatin1(wrapRequest("{}"))), QString("12300{}70000"));
        QCOMPARE(xorBytes(scrambleBytes("{}")), QByteArray("12300{}70000"));
        // Besides testing the range, this call ends the fixed pads, which would otherwise stay in
        // force for the tests below.
        setFixedPads(1000, 7); // out of range: random again
        QSet<QString> seen;
        // One random draw could repeat another by chance; over fifty draws the test asks only for
        // two different texts.
        for (int i = 0; i < 50; ++i) {
            const QString text = padded("x");
            QVERIFY(isPad(text.left(5)) && isPad(text.right(5)));
            seen.insert(text);
        }
        QVERIFY(seen.size() > 1);
    }

    void charScrambler_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QByteArray>("scrambled"); // Latin-1 bytes, key 0x13
        QTest::newRow("letter") << "A" << hex("52");
        // XOR of the key with itself would give a zero character, so the scrambler leaves that
        // character as it is. Other characters are plain XOR: "A" is 0x41, and 0x41 ^ 0x13 = 0x52.
        QTest::newRow("key character stays") << "\x13" << hex("13");
        QTest::newRow("json") << R"({"z":"1"})" << hex("68316931293122316e");
        // The literal is split after \x13 because a hex escape swallows every hex digit that
        // follows, here the 7 and the zeros of the closing pad.
        QTest::newRow("padded with key inside") << "12300\x13"
                                                   "70000"
                                                << hex("2221202323132423232323");
        QTest::newRow("ten-character empty reply") << "0000000000" << hex("23232323232323232323");
    }
    void charScrambler()
    {
        QFETCH(QString, plain);
        QFETCH(QByteArray, scrambled);
        QCOMPARE(xorChars(plain, 0x13).toLatin1(), scrambled);
        QCOMPARE(xorChars(QString::fromLatin1(scrambled), 0x13), plain);
        // Unscrambling drops five characters at either end. Text under ten characters can't hold
        // two pads and yields an empty string, as does text of exactly ten, which is pads alone.
        const QString inner = plain.size() >= 10 ? plain.mid(5, plain.size() - 10) : QString();
        QCOMPARE(unscrambleChars(QString::fromLatin1(scrambled), 0x13), inner);
    }

    // These rows fit a key byte made from the first byte XOR the length. Ten bytes starting with
    // "0" give 0x30 ^ 10 = 0x3a, so each later "0" becomes 0x30 ^ 0x3a = 0x0a. The first byte
    // travels unchanged, which lets the receiver work out the same key.
    void byteScrambler_data()
    {
        QTest::addColumn<QString>("paddedText");
        QTest::addColumn<QByteArray>("scrambled"); // modulus 251
        QTest::newRow("10-byte reply") << "0000000000" << hex("300a0a0a0a0a0a0a0a0a");
        // Eleven bytes give the key 0x30 ^ 11 = 0x3b, which is ";" itself. That byte is kept
        // instead of turning into zero.
        QTest::newRow("byte equal to key byte stays") << "00000;00000" << hex("300b0b0b0b3b0b0b0b0b0b");
        // Nineteen bytes starting with "1" give 0x31 ^ 19 = 0x22, the double quote, so the quotes
        // in the JSON come through unchanged.
        QTest::newRow("json") << R"(12300{"z":"1"}70000)" << hex("311011121259225822182213225f1512121212");
        QTest::newRow("utf-8 text") << QString::fromUtf8("00000\xc3\xa9"
                                                         "00000")
                                    << hex("300c0c0c0cff950c0c0c0c0c");
    }
    void byteScrambler()
    {
        QFETCH(QString, paddedText);
        QFETCH(QByteArray, scrambled);
        QCOMPARE(xorBytes(paddedText.toUtf8(), 251), scrambled);
        QCOMPARE(xorBytes(scrambled, 251), paddedText.toUtf8());
        QCOMPARE(unscrambleBytes(scrambled, 251), paddedText.mid(5, paddedText.size() - 10));
    }

    void scramblersRoundTripWithRandomPads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("json") << R"({"z":"1","a":"x y+z"})";
        QTest::newRow("key characters") << "\x13\x13;";
        // The second character lies outside the 16-bit range and takes two QChars, so this text
        // counts as four in the size check of the test.
        QTest::newRow("non-latin") << QString::fromUtf8("\xd0\x96 \xf0\x9f\x98\x80");
    }
    void scramblersRoundTripWithRandomPads()
    {
        QFETCH(QString, text);
        QCOMPARE(unscrambleBytes(scrambleBytes(text)), text);
        const QString chars = scrambleChars(text);
        QCOMPARE(chars.size(), text.size() + 10);
        QCOMPARE(unscrambleChars(chars), text);
        QVERIFY(isPad(xorChars(chars).left(5)));
        QVERIFY(isPad(xorChars(chars).right(5)));
    }

    // Input too short for two pads gives an empty text, not an error, so callers can't tell it
    // from a message with nothing between its pads.
    void shortInputsUnscrambleToEmpty()
    {
        QCOMPARE(unscrambleBytes(QByteArray()), QString());
        QCOMPARE(unscrambleBytes(QByteArray("123")), QString());
        QCOMPARE(unscrambleChars(QString()), QString());
        QCOMPARE(unwrapReply(QByteArray("12")), QString());
    }

    void frameHeader()
    {
        QCOMPARE(frame("abc"), hex("00000003616263"));
        QCOMPARE(frame(QByteArray()), hex("00000000"));
    }

    void frameReader_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<qsizetype>("leftOver");
        QTest::newRow("partial header") << QList<QByteArray>{hex("0000"), hex("0003") + "abc"}
                                        << QList<QByteArray>{"abc"} << false << qsizetype(0);
        QTest::newRow("partial body") << QList<QByteArray>{hex("00000005") + "ab", "cde"} << QList<QByteArray>{"abcde"}
                                      << false << qsizetype(0);
        QTest::newRow("two frames in one buffer") << QList<QByteArray>{hex("0000000161000000026263")}
                                                  << QList<QByteArray>{"a", "bc"} << false << qsizetype(0);
        // What stays buffered is the second header, four bytes, plus the one body byte that has
        // arrived: five in all.
        QTest::newRow("second frame incomplete")
            << QList<QByteArray>{hex("00000001610000000362")} << QList<QByteArray>{"a"} << false << qsizetype(5);
        // A zero length is a complete frame with an empty payload, which the expected list keeps
        // apart from no frame at all.
        QTest::newRow("empty frame") << QList<QByteArray>{hex("00000000")} << QList<QByteArray>{""} << false
                                     << qsizetype(0);
        QTest::newRow("byte by byte") << QList<QByteArray>{hex("00"), hex("00"), hex("00"), hex("02"), "x", "y"}
                                      << QList<QByteArray>{"xy"} << false << qsizetype(0);
        // Only the header is sent, so the reader accepts the length and waits with four bytes
        // buffered. A refused length leaves nothing buffered, as the rows below expect.
        QTest::newRow("limit itself is accepted")
            << QList<QByteArray>{header(qint32(kMaxFrameBytes))} << QList<QByteArray>{} << false << qsizetype(4);
        QTest::newRow("negative length") << QList<QByteArray>{hex("ffffffff") + "abc"} << QList<QByteArray>{} << true
                                         << qsizetype(0);
        QTest::newRow("one above the limit")
            << QList<QByteArray>{header(qint32(kMaxFrameBytes + 1))} << QList<QByteArray>{} << true << qsizetype(0);
        QTest::newRow("largest length") << QList<QByteArray>{hex("7fffffff")} << QList<QByteArray>{} << true
                                        << qsizetype(0);
        // A frame completed before the bad length is still delivered; the refusal takes effect
        // only afterwards.
        QTest::newRow("frame then huge") << QList<QByteArray>{hex("0000000161") + hex("7fffffff")}
                                         << QList<QByteArray>{"a"} << true << qsizetype(0);
    }
    void frameReader()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QList<QByteArray>, frames);
        QFETCH(bool, refused);
        QFETCH(qsizetype, leftOver);
        FrameReader reader;
        QList<QByteArray> got;
        for (const QByteArray &chunk : chunks) {
            reader.append(chunk);
            QByteArray payload;
            // One chunk may complete several frames or none, so the reader is drained after every
            // append, and it keeps partial data for the next chunk.
            while (reader.next(&payload) == FrameReader::State::Frame)
                got << payload;
        }
        QCOMPARE(got, frames);
        QCOMPARE(reader.refused(), refused);
        QCOMPARE(reader.buffered(), leftOver);
        if (refused) { // refused for good: later bytes are not taken
            // These bytes are a whole one-byte frame, so a reader that had recovered would return
            // it here.
            reader.append(hex("0000000161"));
            QCOMPARE(reader.next(nullptr), FrameReader::State::Refused);
            QCOMPARE(reader.buffered(), qsizetype(0));
        }
    }

    void percentEncoding_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("unreserved kept") << "AZaz09-._~" << QByteArray("AZaz09-._~");
        // A blank becomes %20 and a plus %2B. The plus has to be escaped because the decoder reads
        // a bare one as a blank.
        QTest::newRow("plus and blank") << "a+b c" << QByteArray("a%2Bb%20c");
        QTest::newRow("form specials") << "=&/?%" << QByteArray("%3D%26%2F%3F%25");
        QTest::newRow("utf-8") << QString::fromUtf8("\xc3\xa9") << QByteArray("%C3%A9");
        QTest::newRow("json") << R"({"z":"1"})" << QByteArray("%7B%22z%22%3A%221%22%7D");
        QTest::newRow("empty") << "" << QByteArray();
    }
    void percentEncoding()
    {
        QFETCH(QString, plain);
        QFETCH(QByteArray, encoded);
        QCOMPARE(percentEncode(plain), encoded);
        QCOMPARE(percentDecode(encoded), plain);
    }

    void percentDecodingOfForeignText_data()
    {
        QTest::addColumn<QByteArray>("encoded");
        QTest::addColumn<QString>("plain");
        QTest::newRow("plus is a blank") << QByteArray("a+b") << "a b";
        QTest::newRow("lower-case hex") << QByteArray("%c3%a9") << QString::fromUtf8("\xc3\xa9");
        // Neither "%zz", which has no hex digits, nor "%4", which is cut short, can be decoded, so
        // both pass through literally.
        QTest::newRow("bad escape kept") << QByteArray("%zz%4") << "%zz%4";
        QTest::newRow("trailing percent") << QByteArray("100%") << "100%";
    }
    void percentDecodingOfForeignText()
    {
        QFETCH(QByteArray, encoded);
        QFETCH(QString, plain);
        QCOMPARE(percentDecode(encoded), plain);
    }

    void orderedJson()
    {
        OrderedJson o;
        o.add("z", "1").add("b", "").add("a", QString::fromUtf8("\xc3\xa9\xf0\x9f\x98\x80"));
        o.add("q", QString("\"\\\n\x01/")).add("j", QJsonValue(3.5)).add("n", QJsonValue(-1));
        const QString text = o.toString();
        const QString expected = "{\"z\":\"1\",\"b\":\"\",\"a\":\"\\u00e9\\ud83d\\ude00\","
                                 "\"q\":\"\\\"\\\\\\n\\u0001/\",\"j\":3.5,\"n\":-1}";
        QCOMPARE(text, expected);
        for (const QChar c : text)
            QVERIFY(c.unicode() < 128);
        const QJsonObject parsed = QJsonDocument::fromJson(text.toUtf8()).object();
        QCOMPARE(parsed.value("a").toString(), QString::fromUtf8("\xc3\xa9\xf0\x9f\x98\x80"));
    }

    void asciiJsonOfNestedValues()
    {
        const QJsonArray a{QJsonObject{{"k", QString::fromUtf8("\xc3\xa9")}, {"n", 2}}, true, QJsonValue()};
        QCOMPARE(asciiJson(a), QString(R"([{"k":"\u00e9","n":2},true,null])"));
    }

    void formBodies_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("relay of channel 2") << QStringList{"z=doudp2", "json=ab+/cd==", "client=app", "nc=5"}
                                            << QByteArray("z=doudp2&json=ab%2B%2Fcd%3D%3D&client=app&nc=5");
        // The ampersands belong to the value, so they are escaped; left bare, they would split it
        // into further fields.
        QTest::newRow("relay of channel 1")
            << QStringList{"z=doudp", "json=&q=1&a=WORD X"} << QByteArray("z=doudp&json=%26q%3D1%26a%3DWORD%20X");
        // Only the first "=" separates name from value. Later ones are part of the value and
        // become %3D.
        QTest::newRow("value with equals") << QStringList{"z=cmd", "a=b=c"} << QByteArray("z=cmd&a=b%3Dc");
        QTest::newRow("empty value") << QStringList{"z=getlan", "lan="} << QByteArray("z=getlan&lan=");
    }
    void formBodies()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, body);
        QCOMPARE(formBody(lines), body);
        QCOMPARE(formLines(body), lines);
        // Every row starts with "z=", so cutting two characters off its first line gives the
        // expected value.
        QCOMPARE(lineValue(lines, "z"), lines.first().mid(2));
    }

    void replyWrapping()
    {
        const QString json = QString::fromUtf8(R"({"z":"12","w":"1","t":"a+b \xc3\xa9"})");
        const QByteArray datagram = wrapReply(json);
        const QString unscrambled = xorChars(QString::fromLatin1(datagram));
        QVERIFY(isPad(unscrambled.left(5)));
        QVERIFY(isPad(unscrambled.right(5)));
        // Shows the order of the layers: a reply is percent-encoded first, then padded, then
        // scrambled. The pads are therefore outside the encoding.
        QCOMPARE(unscrambled.mid(5, unscrambled.size() - 10).toLatin1(), percentEncode(json));
        QCOMPARE(unwrapReply(datagram), json);

        // The relay form is held to two properties, pure ASCII and a clean round trip; its exact
        // bytes are not fixed here.
        const QByteArray relayed = wrapRelayReply(json);
        for (const char c : relayed)
            QVERIFY(uchar(c) < 128);
        QCOMPARE(unwrapRelayReply(relayed), json);
    }

    void requestWrapping()
    {
        const QString json = OrderedJson().add("u", QString::fromUtf8("\xc3\xa9")).add("q", "12").toString();
        const QByteArray datagram = wrapRequest(json);
        // Unlike a reply, a request is not percent-encoded. OrderedJson has already turned the
        // accented letter into an ASCII escape, so the datagram is one byte per character plus ten
        // for the pads.
        QCOMPARE(datagram.size(), json.size() + 10);
        QCOMPARE(unwrapRequest(datagram), json);
        const QByteArray value = relayRequestValue(datagram);
        // Sends the value through a real form body and back, then cuts off the five characters of
        // "json=", to show that form encoding leaves the datagram intact.
        QCOMPARE(scrambledFromRelayValue(formLines(formBody({"json=" + QString::fromLatin1(value)})).first().mid(5)),
                 datagram);
    }

    void keysFromSettings_data()
    {
        QTest::addColumn<QString>("charkey");
        QTest::addColumn<QString>("modulus");
        QTest::addColumn<int>("expectedKey");
        QTest::addColumn<int>("expectedModulus");
        QTest::newRow("missing keeps defaults") << QString() << QString() << 0x13 << 251;
        QTest::newRow("hex and decimal") << "0x21"
                                         << "200" << 0x21 << 200;
        QTest::newRow("unusable values keep defaults") << "0"
                                                       << "256" << 0x13 << 251;
        // 200 is accepted as a modulus in the row above but not as a character key, which has to
        // be ASCII.
        QTest::newRow("non-ascii key refused") << "200"
                                               << "abc" << 0x13 << 251;
    }
    void keysFromSettings()
    {
        QFETCH(QString, charkey);
        QFETCH(QString, modulus);
        QFETCH(int, expectedKey);
        QFETCH(int, expectedModulus);
        QTemporaryDir dir;
        QSettings s(dir.filePath("k.ini"), QSettings::IniFormat);
        // A null string stands for a setting that is absent, so nothing is written and the default
        // has to apply.
        if (!charkey.isNull())
            s.setValue("wire/charkey", charkey);
        if (!modulus.isNull())
            s.setValue("wire/bytemodulus", modulus);
        const WireKeys k = WireKeys::fromSettings(s);
        QCOMPARE(k.charKey, expectedKey);
        QCOMPARE(k.byteModulus, expectedModulus);
        QCOMPARE(k.tokenMultiplier, 7919);
        QCOMPARE(k.tokenAddend, 104729);
    }

    void uploadTokens()
    {
        QCOMPARE(uploadToken(0), 104729);
        // The largest number tried gives 259586602, well within a 32-bit int.
        QCOMPARE(uploadToken(32767), 32767 * 7919 + 104729);
        const int t = randomUploadToken();
        // The number behind a random token is unknown, but taking off the addend must leave a
        // multiple of 7919.
        QCOMPARE((t - 104729) % 7919, 0);
    }

    void keysInForceAreUsedByDefault()
    {
        const WireKeys saved = keys();
        WireKeys other;
        other.charKey = 0x21;
        setKeys(other);
        // No key is passed, so the one just set applies: 0x41 ^ 0x21 = 0x60, the backquote. With
        // the saved key 0x13 back in place, the same letter gives "R".
        QCOMPARE(xorChars("A"), QString("`"));
        setKeys(saved);
        QCOMPARE(xorChars("A"), QString("R"));
    }
};

// Nothing here needs a window system, so the test runs with a QCoreApplication only.
QTEST_GUILESS_MAIN(TstWire)
#include "tst_wire.moc"
