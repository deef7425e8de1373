/*
 * Checks the upload and deletion of pictures at three levels: the bytes of the forms against
 * recorded files, the reading of a reply as a pure function, and whole exchanges with a
 * LocalServer or a scripted HttpPeer. The session token, the HTTP port override, datadir and comm
 * are globals that the client code picks up by itself, so init() sets them anew before a test
 * function or data row. An exchange needs the server started first, then the client pointed at it,
 * then a login for the token, and a prepared file in datadir before Upload is called.
 */
#include "common/sessiontoken.h"
#include "common/statereset.h"
#include "fakepeers.h"
#include "multipartform.h"
#include "net/httppost.h"
#include "net/pictureupload.h"
#include "net/udmhttp.h"
#include "net/udmpictures.h"
#include "protocol/wire.h"
#include "testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace fakepeers;
using testsupport::kV4;
using testsupport::storeValue;

namespace {

// Session and boundary end up in the form's bytes, so they have to be constant for a comparison
// with recorded files.
const QString kFixedSession = QStringLiteral("0123456789abcdef0123456789abcdef");
const QByteArray kFixedBoundary = "----OrmsvaleFormBoundaryTEST";

QString fixture(const QString &name)
{
    return testsupport::sourcePath(QStringLiteral("tests/fixtures/upload/") + name);
}

// A picture whose corners differ, so that any crop, flip or re-encoding shows.
QImage cornerPicture()
{
    // Top left is red, top right green, bottom left blue and bottom right nearly black, on white.
    // A mirrored or turned picture would put at least one of them in the wrong place.
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(39, 0, qRgb(0, 255, 0));
    image.setPixel(0, 29, qRgb(0, 0, 255));
    image.setPixel(39, 29, qRgb(10, 20, 30));
    return image;
}

// PNG is lossless, so the pixels can be compared exactly after a round trip through the server.
QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Logs in over the server's second UDP port and takes the token from the reply. A reply without
// one gives an empty string, which means no session.
QString sessionOf(const testsupport::LocalServer &server, const char *email, const char *password)
{
    return testsupport::numberedRequest(kV4, server.ports().udp2,
                                        testsupport::loginRequest(QLatin1String(email), QLatin1String(password)))
        .value(QStringLiteral("s"))
        .toString();
}

// The bytes the picture fetch hands out for `name` (kind `welke`).
QByteArray fetched(const testsupport::LocalServer &server, int welke, const QString &name)
{
    // The request is scrambled first and framed second, the reverse of how a server has to read
    // it. The answer is returned as it came.
    return testsupport::tcpExchange(kV4, server.ports().tcp,
                                    wire::frame(wire::scrambleBytes(PictureRequestText(welke, name))));
}

// Sorted by name, so that a result can be compared with a fixed list.
QStringList filesIn(const QString &dir) { return QDir(dir).entryList(QDir::Files, QDir::Name); }

} // namespace

// The temporary folder lasts for the whole run and init() does not empty it; tests that look at
// the files in datadir clear it themselves first.
class TstPictureUpload : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // A fresh data folder holding the prepared logo.
    void prepareLogo()
    {
        // Files left by an earlier test would show up in filesIn() and spoil the comparison with a
        // single name.
        QDir(datadir).removeRecursively();
        QDir().mkpath(datadir);
        // The name must be the one LocalFileName(1) gives, because Upload finds the prepared file
        // by its kind and is not handed a path.
        QVERIFY(testsupport::writeFile(datadir + QStringLiteral("alogo.png"), pngOf(cornerPicture())));
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
    }
    void init()
    {
        ResetAllState();
        SetSessionToken(QString());
        // Zero takes away the override that unusableReplyRenamesNothing() sets, so a later test
        // does not call a peer that is gone.
        SetHttpPortOverride(0);
        // File names are appended directly to datadir, so the slash at the end has to stay.
        datadir = m_dir.filePath(QStringLiteral("data/"));
        logfile = m_dir.filePath(QStringLiteral("test.log"));
        comm.httphost = QStringLiteral("127.0.0.1");
        comm.ipv = 4;
        comm.only_https = 0;
    }

    void formsAsRecorded_data();
    void formsAsRecorded();
    void parserReadsWhatTheClientWrites();
    void replies_data();
    void replies();
    void uploadFetchAndDelete();
    void replacedPictureLeavesNoFile_data();
    void replacedPictureLeavesNoFile();
    void refusedByTheServer_data();
    void refusedByTheServer();
    void unusableReplyRenamesNothing_data();
    void unusableReplyRenamesNothing();
};

// The upload and the two forms of the deletion, byte for byte: part order, the session before
// "nocache", the comment cut to 140 characters for an upload and sent whole for a deletion.
void TstPictureUpload::formsAsRecorded_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("body");
    // The forms are built right here, in the data function, and take the session from the global
    // instead of an argument. It must therefore be set before the first row and is cleared after
    // the last.
    SetSessionToken(kFixedSession);
    const QString longComment = QStringLiteral(" ") + QString(200, QLatin1Char('c')) + QStringLiteral(" ");
    using namespace pictureupload;
    // The token is 104729 + 23757 = 128486, fixed where a real upload draws a random one. The
    // length 16 covers the 15 bytes written out plus the literal's closing zero, so the file part
    // also proves that a zero byte survives.
    QTest::newRow("logo") << "logo.bin"
                          << MultipartBody(UploadParts(5012, 1, QStringLiteral(" logo_5012.png "), 104729 + 7919 * 3,
                                                       LocalFileName(1), QByteArray("\x89PNG\r\n\x1a\n-bytes-", 16)),
                                           kFixedBoundary);
    // The comment is 202 characters long, 200 letters with a blank at both ends, well past the
    // limit for an upload.
    QTest::newRow("mailing, long comment")
        << "mailing.bin"
        << MultipartBody(UploadParts(0, 200, longComment, 104729, LocalFileName(200), "JPEG"), kFixedBoundary);
    // With empty file content the form is built without a file part, while the other fields
    // remain.
    QTest::newRow("no file part") << "nofile.bin"
                                  << MultipartBody(UploadParts(7, 55, QString(), 104729, LocalFileName(55), {}),
                                                   kFixedBoundary);
    // This row and the next describe the same deletion. The last argument of DeleteLines goes with
    // the encoding that follows: false for multipart, true for the plain form body.
    QTest::newRow("deletion, multipart") << "delete-multipart.bin"
                                         << MultipartBody(partsOfLines(DeleteLines(5012, 103, longComment, 102, false)),
                                                          kFixedBoundary);
    QTest::newRow("deletion, form") << "delete-form.bin"
                                    << wire::formBody(DeleteLines(5012, 103, longComment, 102, true));
    SetSessionToken(QString());
}

void TstPictureUpload::formsAsRecorded()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, body);
    // The recorded file is the reference: a change in field order, line ends or trimming makes
    // this fail even if a server would still accept the form.
    QFile golden(fixture(name));
    QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(golden.fileName()));
    QCOMPARE(body, golden.readAll());
}

// The server reads the client's form back field for field (the file part with its name).
void TstPictureUpload::parserReadsWhatTheClientWrites()
{
    // This is the file that the "logo" row of formsAsRecorded() compares with, so the client's
    // writer and the server's parser are tied to the same bytes.
    QFile golden(fixture(QStringLiteral("logo.bin")));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    // The boundary is taken from the content type, the way a server learns it, and not handed over
    // directly.
    const QByteArray boundary =
        ormsvale::server::multipartBoundary(pictureupload::MultipartContentType(kFixedBoundary));
    QCOMPARE(boundary, kFixedBoundary);
    const auto fields = ormsvale::server::parseMultipart(golden.readAll(), boundary);
    QVERIFY(fields);
    QStringList names;
    for (const auto &f : *fields)
        names << QString::fromUtf8(f.name);
    // The positions used below depend on this order: 1 is the file and 3 is the comment, counted
    // from zero.
    QCOMPARE(names.join(QLatin1Char(',')),
             QStringLiteral("dummy,fileToUpload,item_id,comment,token,welke,sid,nocache"));
    QCOMPARE(fields->at(1).fileName, QByteArray("alogo.png"));
    QCOMPARE(fields->at(1).value, QByteArray("\x89PNG\r\n\x1a\n-bytes-", 16));
    // The comment was given with a blank on both sides; the client strips them before it writes
    // the form.
    QCOMPARE(fields->at(3).value, QByteArray("logo_5012.png"));
    // Cut short, or with a part that names nothing, it is no form.
    const QByteArray whole = pictureupload::MultipartBody({{"a", "1", {}, {}}}, "b");
    // Eight bytes are enough to take away the closing "--b--". The second body has a part without
    // a Content-Disposition line, so no field name, and the third is searched for a boundary it
    // does not contain.
    QVERIFY(!ormsvale::server::parseMultipart(whole.chopped(8), "b"));
    QVERIFY(!ormsvale::server::parseMultipart("--b\r\nX-Other: 1\r\n\r\nv\r\n--b--\r\n", "b"));
    QVERIFY(!ormsvale::server::parseMultipart(whole, "other"));
}

// An upload counts only when the server named the picture with a name that is safe as a file.
void TstPictureUpload::replies_data()
{
    QTest::addColumn<bool>("exchangeOk");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("name");
    // Result 0 goes with a name and 2 with an empty one. White space around the reply is dropped,
    // so a blank reply counts as empty, and 120 letters are cut to 99. The reply "1" is the
    // server's refusal and not a file name.
    QTest::newRow("a name") << true << QByteArray("e_5012_5_20240503.png") << 0 << "e_5012_5_20240503.png";
    QTest::newRow("blanks around") << true << QByteArray("  e_1.png\r\n") << 0 << "e_1.png";
    QTest::newRow("cut to 99") << true << QByteArray(120, 'n') << 0 << QString(99, QLatin1Char('n'));
    QTest::newRow("empty") << true << QByteArray() << 2 << QString();
    QTest::newRow("blank") << true << QByteArray(" \n") << 2 << QString();
    QTest::newRow("refused") << true << QByteArray("1") << 2 << QString();
    QTest::newRow("failed exchange") << false << QByteArray() << 2 << QString();
    QTest::newRow("up a folder") << true << QByteArray("../settings.ini") << 2 << QString();
    QTest::newRow("absolute") << true << QByteArray("/etc/passwd") << 2 << QString();
    QTest::newRow("hidden") << true << QByteArray(".profile") << 2 << QString();
    QTest::newRow("sub folder") << true << QByteArray("a/b.png") << 2 << QString();
}

void TstPictureUpload::replies()
{
    QFETCH(bool, exchangeOk);
    QFETCH(QByteArray, body);
    QFETCH(int, result);
    QFETCH(QString, name);
    const pictureupload::UploadReply r = pictureupload::ReadUploadReply(exchangeOk, body);
    QCOMPARE(r.result, result);
    QCOMPARE(r.newName, name);
}

// The owner's logo goes up, the local file takes the server's name, the ad names it, the picture
// fetch hands out the same pixels; another user cannot delete it, the owner can.
void TstPictureUpload::uploadFetchAndDelete()
{
    testsupport::LocalServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    testsupport::pointClientAt(server.ports());
    // Looks up the lowest ad of user 102, the one who logs in below, instead of relying on a fixed
    // number. No such ad would give 0, which the next check catches.
    const qint64 ad =
        storeValue(server.dataDir(), QStringLiteral("SELECT MIN(id) FROM items WHERE user_id = 102")).toLongLong();
    QVERIFY(ad > 0);
    prepareLogo();
    SetSessionToken(sessionOf(server, "bakker@example.org", "bakker-demo2"));

    const pictureupload::UploadReply up = pictureupload::Upload(comm, int(ad), 1, QStringLiteral("logo_old.png"));
    QCOMPARE(up.result, 0);
    QVERIFY(IsPlainFileName(up.newName));
    // One file is left, under the new name: the prepared logo was renamed and not copied.
    QCOMPARE(filesIn(datadir), QStringList{up.newName});
    QCOMPARE(storeValue(server.dataDir(), QStringLiteral("SELECT fn_logo FROM items WHERE id = ?"), {ad}).toString(),
             up.newName);
    QImage back;
    QVERIFY(back.loadFromData(fetched(server, 1, up.newName)));
    // QImage compares the format as well as the pixels, and a decoded PNG may come back in another
    // format, so it is converted first.
    QCOMPARE(back.convertToFormat(QImage::Format_ARGB32), cornerPicture());
    const QString stored = server.dataDir() + QStringLiteral("/logos/") + up.newName;
    QVERIFY(QFile::exists(stored));

    SetSessionToken(sessionOf(server, "anna@example.org", "anna-demo-1"));
    // The return value tells that the server answered, not that it agreed; whether the picture is
    // still there shows just from the file.
    QCOMPARE(pictureupload::Delete(comm, int(ad), 1, up.newName, 101), 0); // answered, refused
    QVERIFY(QFile::exists(stored));
    SetSessionToken(sessionOf(server, "bakker@example.org", "bakker-demo2"));
    QCOMPARE(pictureupload::Delete(comm, int(ad), 1, up.newName, 102), 0);
    QVERIFY(!QFile::exists(stored));
    // Deleting has to clear the ad's record along with the file, or the ad would go on naming a
    // picture that no longer exists.
    QCOMPARE(storeValue(server.dataDir(), QStringLiteral("SELECT fn_logo FROM items WHERE id = ?"), {ad}).toString(),
             QString());
}

void TstPictureUpload::replacedPictureLeavesNoFile_data()
{
    QTest::addColumn<int>("welke");
    QTest::addColumn<QString>("folder");
    QTest::newRow("logo") << 1 << "logos";
    QTest::newRow("photo 3") << 13 << "photos";
    QTest::newRow("gallery slot 4") << 104 << "photos";
}

// A picture uploaded over one this server stored takes its place in the folder too: the folder
// keeps the picture the record names and nothing of the one before.
void TstPictureUpload::replacedPictureLeavesNoFile()
{
    QFETCH(int, welke);
    QFETCH(QString, folder);
    testsupport::LocalServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    testsupport::pointClientAt(server.ports());
    SetSessionToken(sessionOf(server, "bakker@example.org", "bakker-demo2"));
    constexpr int kBakery = 5001;
    QDir(datadir).removeRecursively();
    QDir().mkpath(datadir);
    // For the logo this gives "u5001_1_", the start of the names under which the server stores
    // uploads for this ad and kind.
    const QString prefix = QStringLiteral("u%1_%2_").arg(kBakery).arg(welke);
    QStringList names;
    for (int round = 0; round < 2; ++round) {
        // Upload renames the prepared file after success, so the second round needs a new one.
        QVERIFY(testsupport::writeFile(datadir + pictureupload::LocalFileName(welke), pngOf(cornerPicture())));
        const pictureupload::UploadReply up = pictureupload::Upload(comm, kBakery, welke, QString());
        QCOMPARE(up.result, 0);
        names << up.newName;
    }
    // With equal names the second upload would simply overwrite the first, and the folder check
    // below would pass without proving that the old file was removed.
    QVERIFY(names[0] != names[1]);
    // The prefix keeps other pictures in the same folder out of the comparison.
    QCOMPARE(QDir(server.dataDir() + '/' + folder).entryList({prefix + '*'}, QDir::Files), QStringList{names[1]});
}

// The server takes a picture only from the ad's owner, only a real picture, only with a session.
void TstPictureUpload::refusedByTheServer_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("file");
    const QByteArray png = pngOf(cornerPicture());
    // A row breaks one condition and keeps the others in order, so the refusal can be traced to
    // that condition.
    QTest::newRow("another user's ad") << "anna@example.org"
                                       << "anna-demo-1" << png;
    // An empty address skips the login, which leaves the token as init() set it: empty.
    QTest::newRow("no session") << QString() << QString() << png;
    QTest::newRow("not a picture") << "bakker@example.org"
                                   << "bakker-demo2" << QByteArray("<?php echo 1; ?>");
    // Starts as a real picture and is longer than the limit by exactly that picture's length, so
    // its size is the reason for refusal.
    QTest::newRow("too large") << "bakker@example.org"
                               << "bakker-demo2" << png + QByteArray(int(kMaxPictureBytes), '\0');
}

void TstPictureUpload::refusedByTheServer()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QByteArray, file);
    testsupport::LocalServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    testsupport::pointClientAt(server.ports());
    const qint64 ad =
        storeValue(server.dataDir(), QStringLiteral("SELECT MIN(id) FROM items WHERE user_id = 102")).toLongLong();
    const auto logoOfAd = [&] {
        return storeValue(server.dataDir(), QStringLiteral("SELECT fn_logo FROM items WHERE id = ?"), {ad}).toString();
    };
    // The ad may already have a logo, so the test asks for no change instead of an empty field.
    const QString before = logoOfAd();
    if (!email.isEmpty())
        SetSessionToken(sessionOf(server, email.toLatin1().constData(), password.toLatin1().constData()));

    // The form as the client sends it, but with whatever file the row gives.
    using namespace pictureupload;
    httppost::Options o;
    o.contentType = MultipartContentType(kFixedBoundary);
    const QByteArray body = MultipartBody(
        UploadParts(int(ad), 1, QString(), wire::randomUploadToken(), LocalFileName(1), file), kFixedBoundary);
    const httppost::Result r = httppost::post(ServerHttpUrl(comm, QLatin1String(kUploadPath), false), body, o);
    // A refusal is still a successful exchange: ok covers the transport, and the verdict is the
    // "1" in the body, which ReadUploadReply turns into result 2.
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.body, QByteArray("1"));
    QCOMPARE(logoOfAd(), before);
    // Stored uploads have names that begin with "u", as in replacedPictureLeavesNoFile(), so logos
    // under other names in the folder do not count.
    QCOMPARE(filesIn(server.dataDir() + QStringLiteral("/logos")).filter(QRegularExpression(QStringLiteral("^u"))),
             QStringList());
}

// A lost, refused or unsafe reply fails the upload and leaves the prepared file as it was.
void TstPictureUpload::unusableReplyRenamesNothing_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("empty") << 200 << QByteArray();
    QTest::newRow("refused") << 200 << QByteArray("1");
    QTest::newRow("unsafe name") << 200 << QByteArray("../ormsvale.ini");
    // The body would pass as a name, so the status 500 alone has to make this upload fail.
    QTest::newRow("server error") << 500 << QByteArray("e_1.png");
}

void TstPictureUpload::unusableReplyRenamesNothing()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    HttpPeer peer(kV4, [status, reply](const QByteArray &, const QByteArray &) {
        return HttpPeer::Reply{status, reply};
    });
    SetHttpPortOverride(peer.port());
    prepareLogo();
    QCOMPARE(pictureupload::Upload(comm, 5012, 1, QString()).result, 2);
    // One request and no more: an unusable reply must not make the client send the picture again.
    QCOMPARE(peer.receivedCount(), 1);
    QCOMPARE(filesIn(datadir), QStringList{QStringLiteral("alogo.png")});
    QCOMPARE(peer.paths().value(0), QByteArray(pictureupload::kUploadPath));
}

// The class with Q_OBJECT stands in this source file, which is why its moc output is included
// after it.
QTEST_MAIN(TstPictureUpload)
#include "tst_pictureupload.moc"
