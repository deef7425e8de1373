/*
 * Drives Tdmpictures through its public calls and checks what lands in the cache folder, in the
 * image control and on the wire. Before a test function or data row, init() points the globals
 * datadir and comm at a new temporary folder and a new loopback server, so both must be set before
 * a picture is asked for. Get_picture2 then shows a cached file or starts a fetch; the result
 * arrives through the event loop, which is why the tests poll with QTRY macros or wait for
 * fetchFinished. The end-to-end tests put a LocalServer in place of the fake one by changing
 * comm.porttcp.
 */
#include "common/statereset.h"
#include "common/uCommon.h"
#include "listing/picturetarget.h"
#include "protocol/wire.h"
#include "testsupport.h"
#include "ui/timage.h"
#include "ui/trectangle.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using testsupport::writeFile;

namespace {

// A picture drawn at test time, encoded as `format` ("png", "jpeg", "gif").
QByteArray drawnPicture(QSize size, const char *format = "png")
{
    // RGB32 has no alpha channel, so the same drawing can be written in formats without
    // transparency, such as JPEG. The ellipse is inset by an eighth of the size: 64x48 leaves 8
    // pixels at the sides and 6 above and below.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    QPainter p(&image);
    p.setBrush(QColor(250, 200, 40));
    p.drawEllipse(
        QRect(QPoint(0, 0), size).adjusted(size.width() / 8, size.height() / 8, -size.width() / 8, -size.height() / 8));
    // Painting has to be finished before the image is encoded, and the painter must let go of the
    // image before the image is destroyed.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return bytes;
}

// A stand-in picture server on loopback: reads one framed request per connection, records it,
// and answers with raw bytes (after an optional delay) before it closes.
class FakePictureServer : public QObject {
public:
    FakePictureServer()
    {
        // No port is given, so the system picks a free one; port() has a usable value only after
        // this call, and init() copies it into comm.
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting sockets, so the queue is
            // emptied here.
            while (QTcpSocket *s = server.nextPendingConnection())
                serve(s);
        });
    }
    bool listening() const { return server.isListening(); }
    quint16 port() const { return server.serverPort(); }

    // Looked up when a whole request has arrived, not when the server is built, so a test may
    // replace it at any point before its fetch. The default sends nothing and just closes.
    std::function<QByteArray(const QJsonObject &)> answer = [](const QJsonObject &) { return QByteArray(); };
    int delayMs = 0;
    QList<QJsonObject> requests;
    // Counts accepted sockets, even those that never send a whole frame, so zero here is a
    // stronger proof of silence than an empty request list.
    int connections = 0;

private:
    void serve(QTcpSocket *s)
    {
        ++connections;
        // The lambda below holds the reader, so bytes of a frame that arrives in pieces are kept
        // from one readyRead to the next for this connection alone.
        auto reader = std::make_shared<wire::FrameReader>();
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, this, [this, s, reader] {
            reader->append(s->readAll());
            QByteArray payload;
            // An incomplete frame is no error: the bytes stay in the reader and the next readyRead
            // tries again.
            if (reader->next(&payload) != wire::FrameReader::State::Frame)
                return;
            const QJsonObject request = QJsonDocument::fromJson(wire::unscrambleBytes(payload).toUtf8()).object();
            requests.append(request);
            const QByteArray reply = answer(request);
            // The socket is the timer's context object: if the client hangs up and the socket is
            // deleted during the delay, the reply is dropped instead of written to a dead pointer.
            QTimer::singleShot(delayMs, s, [s, reply] {
                s->write(reply);
                // Closing waits until the written bytes have gone out. The reply carries no length
                // of its own, so the close is what marks its end.
                s->disconnectFromHost();
            });
        });
    }
    QTcpServer server;
};

// The names begin with a dot, so without QDir::Hidden the list would be empty on Unix and the
// checks for leftovers would prove nothing.
QStringList partFiles() { return QDir(datadir).entryList({QStringLiteral(".picture-*")}, QDir::Files | QDir::Hidden); }

} // namespace

class TstPictures : public QObject {
    Q_OBJECT
private slots:
    // Test mode moves the standard paths to separate test locations, away from the user's own
    // settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void unsafeNameIsNeverFetchedOrWritten_data();
    void unsafeNameIsNeverFetchedOrWritten();
    void cachedPictureShowsWithoutNetwork();
    void photoLayoutRule_data();
    void photoLayoutRule();
    void fetchStoresAndShows_data();
    void fetchStoresAndShows();
    void badReplyLeavesNoCachedFile_data();
    void badReplyLeavesNoCachedFile();
    void noServerGivesUpQuietly();
    void twoFetchesOfOneNameMakeOneRequest();
    void freedControlIsSkipped();
    void fetchEndToEndFromLocalServer_data();
    void fetchEndToEndFromLocalServer();
    void fetchCutMidFrameThenServedAgain();

private:
    // Members are destroyed from the last to the first, which gives the same order as cleanup():
    // the fetcher, then the server, then the folder.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakePictureServer> fake;
    std::unique_ptr<Tdmpictures> pictures;
};

void TstPictures::init()
{
    // The reset comes first so that it cannot overwrite the globals filled in below.
    ResetAllState();
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // The closing slash matters: file names are appended straight to datadir, as in datadir +
    // "cached.png".
    datadir = dir->path() + QLatin1Char('/');
    fake = std::make_unique<FakePictureServer>();
    QVERIFY(fake->listening());
    comm.httphost = QStringLiteral("127.0.0.1");
    comm.ipv = 4;
    comm.porttcp = fake->port();
    pictures = std::make_unique<Tdmpictures>();
}

void TstPictures::cleanup()
{
    // The fetcher goes first, while the server and the folder it may still be working with exist.
    pictures.reset();
    fake.reset();
    dir.reset();
}

void TstPictures::unsafeNameIsNeverFetchedOrWritten_data()
{
    QTest::addColumn<QString>("name");
    // Names that climb out of the folder, start at the root, lie in a sub folder, begin with a
    // dot, or are too long at 120 characters.
    QTest::newRow("parent") << "../escaped.png";
    QTest::newRow("deep parent") << "../../.config/autostart/x.desktop";
    QTest::newRow("absolute") << "/tmp/ormsvale-absolute.png";
    QTest::newRow("sub folder") << "sub/inner.png";
    QTest::newRow("hidden") << ".hidden.png";
    QTest::newRow("too long") << QString(120, QLatin1Char('b'));
}

void TstPictures::unsafeNameIsNeverFetchedOrWritten()
{
    QFETCH(QString, name);
    // The server would hand out a good picture, so a name that slipped through would really leave
    // a file or fill the control.
    fake->answer = [](const QJsonObject &) { return drawnPicture(QSize(8, 8)); };
    TImage image;
    const QStringList before = QDir(dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    // Both entrances are tried, because loadremoteTCPTask can be called without passing through
    // Get_picture2 and has to refuse the name itself.
    QCOMPARE(pictures->Get_picture2(3, name, PictureTargetOf(&image)), 0);
    QVERIFY(!pictures->loadremoteTCPTask(3, name, PictureTargetOf(&image)));
    QCOMPARE(pictures->pendingWork(), 0);
    // A connection would show up only once the event loop runs, so the test gives it 50 ms before
    // it checks that nothing happened.
    QTest::qWait(50);

    QCOMPARE(fake->connections, 0);
    QVERIFY(image.isEmpty());
    QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    // filePath() leaves an absolute name as it is and keeps "..", so this looks at the very place
    // outside the folder where the file would have landed.
    QVERIFY(!QFileInfo::exists(QDir(dir->path()).filePath(name)));
}

void TstPictures::cachedPictureShowsWithoutNetwork()
{
    QVERIFY(writeFile(datadir + "cached.png", drawnPicture(QSize(64, 48))));
    TImage image;
    image.resize(32, 32);
    pictures->Get_picture2(kPictureLogo, "cached.png", PictureTargetOf(&image));
    // The control fills after the call has returned, hence the polling.
    QTRY_VERIFY(!image.isEmpty());
    QCOMPARE(image.bitmapSize(), QSize(64, 48));
    QCOMPARE(image.fileName(), QStringLiteral("cached.png"));
    QCOMPARE(fake->connections, 0);
}

void TstPictures::photoLayoutRule_data()
{
    QTest::addColumn<int>("welke");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("rectWidth");
    QTest::addColumn<bool>("inRectangle");
    QTest::addColumn<int>("expectedHeight");
    // A photo takes the height that keeps its proportions at the rectangle's width: 200 * 300 /
    // 400 = 150, 150 * 400 / 300 = 200, and 101 * 200 / 300 = 67.3, which becomes 67. Kinds 1 and
    // 2 stay at the starting height of 77.
    QTest::newRow("photo 400x300 at 200") << 3 << QSize(400, 300) << 200 << true << 150;
    QTest::newRow("portrait photo") << 20 << QSize(300, 400) << 150 << true << 200;
    QTest::newRow("story photo rounds") << 30 << QSize(300, 200) << 101 << true << 67;
    QTest::newRow("logo keeps its rectangle") << 1 << QSize(400, 300) << 200 << false << 77;
    QTest::newRow("banner keeps its rectangle") << 2 << QSize(400, 100) << 200 << true << 77;
}

void TstPictures::photoLayoutRule()
{
    QFETCH(int, welke);
    QFETCH(QSize, picture);
    QFETCH(int, rectWidth);
    QFETCH(bool, inRectangle);
    QFETCH(int, expectedHeight);
    // A logo is tried in a rectangle and a banner outside one is not needed: both keep 77.
    Q_UNUSED(inRectangle);
    QVERIFY(writeFile(datadir + "p.png", drawnPicture(picture)));
    TRectangle rect;
    rect.resize(rectWidth, 77);
    // The rectangle is the parent and deletes the image when it goes out of scope. Being a child
    // of a TRectangle is also what makes the layout rule apply.
    auto *image = new TImage(&rect);
    image->resize(rect.size());

    pictures->Get_picture2(welke, "p.png", PictureTargetOf(image));
    // No event loop has run since the call, so the height must have been set inside Get_picture2
    // itself.
    QCOMPARE(rect.height(), expectedHeight); // from the file's header, before the decode
    QTRY_VERIFY(!image->isEmpty());
    QCOMPARE(rect.height(), expectedHeight);
    QCOMPARE(image->bitmapSize(), picture);

    QWidget plainParent; // a photo outside a rectangle changes nothing around it
    plainParent.resize(rectWidth, 77);
    ApplyPhotoLayout(welke, new TImage(&plainParent), picture);
    QCOMPARE(plainParent.height(), 77);
}

void TstPictures::fetchStoresAndShows_data()
{
    QTest::addColumn<int>("welke");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("logo") << 1 << "logos" << QByteArray("png");
    QTest::newRow("banner") << 2 << "banners" << QByteArray("png");
    QTest::newRow("photo") << 3 << "photos" << QByteArray("jpeg");
    // The rows differ in encoding while the file is named remote.pic throughout, so the format has
    // to be recognised from the content.
    QTest::newRow("small ad picture") << 20 << "photos" << QByteArray("bmp");
}

void TstPictures::fetchStoresAndShows()
{
    QFETCH(int, welke);
    QFETCH(QString, folder);
    QFETCH(QByteArray, format);
    const QByteArray bytes = drawnPicture(QSize(120, 90), format.constData());
    fake->answer = [bytes](const QJsonObject &) { return bytes; };
    // The spies must be in place before the fetch starts, or early signals would be missed.
    QSignalSpy finished(pictures.get(), &Tdmpictures::fetchFinished);
    QSignalSpy activity(pictures.get(), &Tdmpictures::activity);
    TImage image;
    image.resize(60, 45);

    pictures->Get_picture2(welke, "remote.pic", PictureTargetOf(&image));
    QTRY_VERIFY(!image.isEmpty());

    QCOMPARE(fake->requests.size(), 1);
    // QJsonObject keeps its keys sorted, so the parsed request prints as fn, map, z whatever order
    // it was sent in.
    QCOMPARE(QJsonDocument(fake->requests.first()).toJson(QJsonDocument::Compact),
             QStringLiteral(R"({"fn":"remote.pic","map":"%1","z":"1001"})").arg(folder).toUtf8());
    // The text itself is compared as well, because the order z, fn, map that goes over the wire is
    // lost in the parsed object.
    QCOMPARE(PictureRequestText(welke, "remote.pic"),
             QStringLiteral(R"({"z":"1001","fn":"remote.pic","map":"%1"})").arg(folder));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(1).toBool(), true);
    QCOMPARE(activity.size(), 2);
    // The two values cancel out, as 1 and -1 would, so a listener that adds them up is back at
    // zero when the fetch is over.
    QCOMPARE(activity.at(0).first().toInt() + activity.at(1).first().toInt(), 0);
    QFile cached(datadir + "remote.pic");
    QVERIFY(cached.open(QIODevice::ReadOnly));
    // The cache holds the reply byte for byte; the picture is not encoded again on its way to
    // disk.
    QCOMPARE(cached.readAll(), bytes);
    QVERIFY(partFiles().isEmpty());
    QCOMPARE(image.bitmapSize(), QSize(120, 90));
}

void TstPictures::badReplyLeavesNoCachedFile_data()
{
    QTest::addColumn<QByteArray>("reply");
    const QByteArray png = drawnPicture(QSize(200, 150), "png");
    const QByteArray jpeg = drawnPicture(QSize(200, 150), "jpeg");
    QTest::newRow("empty (unknown name)") << QByteArray();
    QTest::newRow("not a picture") << QByteArray("<html>404 Not Found</html>");
    QTest::newRow("truncated PNG") << png.left(png.size() / 2);
    QTest::newRow("truncated JPEG") << jpeg.left(jpeg.size() * 2 / 3);
    // A PNG has an 8-byte signature and a 25-byte header chunk, so 40 bytes still tell the size,
    // 200x150, but hold no pixels. Reading the header is therefore not enough to accept a file.
    QTest::newRow("PNG header only") << png.left(40);
    // Begins with a complete picture and exceeds the limit by exactly that picture's length, so
    // the size of the reply is what condemns it.
    QTest::newRow("above 10 MiB") << (png + QByteArray(kMaxPictureBytes, 'x'));
}

void TstPictures::badReplyLeavesNoCachedFile()
{
    QFETCH(QByteArray, reply);
    // The reply is captured by value because the server lives until cleanup(), after this
    // function's locals are gone.
    fake->answer = [reply](const QJsonObject &) { return reply; };
    QSignalSpy finished(pictures.get(), &Tdmpictures::fetchFinished);
    TImage image;

    pictures->Get_picture2(3, "broken.png", PictureTargetOf(&image));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QCOMPARE(finished.first().at(1).toBool(), false);
    QCOMPARE(fake->requests.size(), 1); // the same reply would come again: no retry
    QVERIFY(!QFileInfo::exists(datadir + "broken.png"));
    QVERIFY(partFiles().isEmpty());
    // Asking the cache directly confirms that a later call would not find a leftover to show.
    QVERIFY(!pictures->loadlocal(3, "broken.png", PictureTargetOf(&image)));
    QVERIFY(image.isEmpty());
}

void TstPictures::noServerGivesUpQuietly()
{
    // The port has to be read while the server exists. Taking one that was in use a moment ago
    // gives an address on which a connection is refused.
    const quint16 closedPort = fake->port();
    fake.reset(); // nobody listens there any more
    comm.porttcp = closedPort;
    QSignalSpy finished(pictures.get(), &Tdmpictures::fetchFinished);
    TImage image;
    pictures->Get_picture2(1, "offline.png", PictureTargetOf(&image));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QCOMPARE(finished.first().at(1).toBool(), false);
    QVERIFY(!QFileInfo::exists(datadir + "offline.png"));
    QVERIFY(partFiles().isEmpty());
    QCOMPARE(pictures->pendingWork(), 0);
}

void TstPictures::twoFetchesOfOneNameMakeOneRequest()
{
    // The delay keeps the first fetch under way when the second call for the same name comes in;
    // both controls must then be filled from the one reply.
    fake->delayMs = 150;
    fake->answer = [](const QJsonObject &) { return drawnPicture(QSize(40, 40)); };
    TImage first, second;
    pictures->Get_picture2(1, "shared.png", PictureTargetOf(&first));
    pictures->Get_picture2(1, "shared.png", PictureTargetOf(&second));
    QTRY_VERIFY(!first.isEmpty() && !second.isEmpty());
    QCOMPARE(fake->connections, 1);
}

void TstPictures::freedControlIsSkipped()
{
    fake->delayMs = 100;
    fake->answer = [](const QJsonObject &) { return drawnPicture(QSize(400, 300)); };
    QSignalSpy finished(pictures.get(), &Tdmpictures::fetchFinished);
    auto *rect = new TRectangle;
    rect->resize(200, 50);
    // QPointer turns null when the object is deleted, which lets the test confirm below that the
    // image went with its parent.
    QPointer<TImage> image = new TImage(rect);
    pictures->Get_picture2(3, "late.png", PictureTargetOf(image));
    delete rect; // the list was rebuilt while the picture was on its way
    QVERIFY(image.isNull());
    // The fetch is not cancelled with its control: it still finishes and stores the file, which
    // the second half of this test relies on.
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(QFileInfo::exists(datadir + "late.png"));

    // The same for a picture decoded from the cache.
    auto *cachedRect = new TRectangle;
    cachedRect->resize(200, 50);
    // Nothing returns to the event loop between this call and the delete, so the decoded picture
    // finds its control already gone.
    pictures->Get_picture2(3, "late.png", PictureTargetOf(new TImage(cachedRect)));
    delete cachedRect;
    QTRY_COMPARE(pictures->pendingWork(), 0);
}

void TstPictures::fetchEndToEndFromLocalServer_data()
{
    QTest::addColumn<int>("welke");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("stored");
    QTest::newRow("logo") << 1 << "logos" << true;
    QTest::newRow("banner") << 2 << "banners" << true;
    QTest::newRow("photo") << 13 << "photos" << true;
    // The file lies in the photos folder while kind 1 asks for logos, and the fetch is still
    // expected to succeed.
    QTest::newRow("photo asked as a logo") << 1 << "photos" << true;
    // An empty folder means that no file is placed on the server, so the fetch has to end without
    // a cached one.
    QTest::newRow("unknown picture") << 3 << "" << false;
}

void TstPictures::fetchEndToEndFromLocalServer()
{
    QFETCH(int, welke);
    QFETCH(QString, folder);
    QFETCH(bool, stored);
    testsupport::LocalServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const QByteArray bytes = drawnPicture(QSize(160, 120), "png");
    if (!folder.isEmpty()) {
        QVERIFY(QDir(server.dataDir()).mkpath(folder));
        QVERIFY(writeFile(server.dataDir() + "/" + folder + "/served.png", bytes));
    }
    // From here on the fetcher talks to this server; the fake one from init() keeps running but is
    // not asked.
    comm.porttcp = server.ports().tcp;
    QSignalSpy finished(pictures.get(), &Tdmpictures::fetchFinished);
    TImage image;
    pictures->Get_picture2(welke, "served.png", PictureTargetOf(&image));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QCOMPARE(finished.first().at(1).toBool(), stored);
    QCOMPARE(QFileInfo::exists(datadir + "served.png"), stored);
    if (stored) {
        QTRY_VERIFY(!image.isEmpty());
        QCOMPARE(image.bitmapSize(), QSize(160, 120));
    }
    QVERIFY(partFiles().isEmpty());
}

// The server drops the connection halfway through the picture: nothing enters the cache, and
// once a healthy server answers, the same picture is fetched and shown.
void TstPictures::fetchCutMidFrameThenServedAgain()
{
    const QByteArray bytes = drawnPicture(QSize(160, 120), "png");
    // Each call starts a server of its own, while the fetcher and the cache folder stay the same,
    // so the second run meets whatever the first left behind. A failed check leaves just the
    // lambda, but Qt still records the test as failed.
    const auto fetch = [&](const QStringList &serverArgs, bool stored) {
        testsupport::LocalServer server(serverArgs);
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QVERIFY(QDir(server.dataDir()).mkpath("logos"));
        QVERIFY(writeFile(server.dataDir() + "/logos/served.png", bytes));
        comm.porttcp = server.ports().tcp;
        QSignalSpy finished(pictures.get(), &Tdmpictures::fetchFinished);
        TImage image;
        pictures->Get_picture2(1, "served.png", PictureTargetOf(&image));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
        QCOMPARE(finished.first().at(1).toBool(), stored);
        QCOMPARE(QFileInfo::exists(datadir + "served.png"), stored);
        QVERIFY(partFiles().isEmpty());
        if (stored)
            QTRY_COMPARE(image.bitmapSize(), QSize(160, 120));
    };
    // The cut run must come first: after a good one the picture would be in the cache and no fetch
    // would be needed.
    fetch({QStringLiteral("--cut-tcp")}, false);
    fetch({}, true);
}

// The test class with Q_OBJECT is declared in this source file, so its moc output has to be
// included below, after the class.
QTEST_MAIN(TstPictures)
#include "tst_pictures.moc"
