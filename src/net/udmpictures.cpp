#include "net/udmpictures.h"

#include "common/texthelpers.h"
#include "common/threadhandoff.h"
#include "protocol/wire.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QThread>

#include <filesystem>

Tdmpictures *dmpictures = nullptr;

namespace {

constexpr int kConnectTimeoutMs = 4000;
constexpr int kSilenceTimeoutMs = 5000; // no byte for this long ends an attempt
constexpr int kAttemptTimeoutMs = 30000;
// QTemporaryFile puts six letters or digits in place of the Xs.
const QString kPartTemplate = QStringLiteral(".picture-XXXXXX.part");
constexpr int kWaitSliceMs = 100;        // how often a waiting fetch looks at the stop flag
constexpr int kLargestDecodeSide = 2048; // a control without a size gets at most this
constexpr int kDecodedCacheKiB = 48 * 1024;

// Failed is worth another attempt; Final ends the fetch at once. receiveInto also returns Stored,
// where it only means that the server closed the connection and the bytes are in the temporary
// file.
enum class Attempt { Stored, Failed, Final };

// Looks for `tail` anywhere in the last `within` bytes, so a little padding after an end marker is
// accepted. With a window of 64, a 1000-byte file is read from offset 936 and a 40-byte file from
// 0.
bool endsWith(QFile &file, QByteArrayView tail, qint64 within)
{
    const qint64 size = file.size();
    const qint64 from = std::max<qint64>(0, size - within);
    if (!file.seek(from))
        return false;
    return file.read(within).contains(tail.toByteArray());
}

// Readers of PNG, JPEG and GIF accept a cut-off file and fill the rest; the end marker of the
// format tells a whole file from a cut one.
bool hasEndMarker(const QString &path, const QByteArray &format)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    if (format == "png")
        return endsWith(f, QByteArrayView("IEND\xAE\x42\x60\x82", 8), 64);
    if (format == "jpeg" || format == "jpg")
        return endsWith(f, QByteArrayView("\xFF\xD9", 2), 4096);
    if (format == "gif")
        return endsWith(f, QByteArrayView(";", 1), 64);
    // Other formats get no marker test and depend on the full decode in IsCompletePictureFile.
    return true;
}

// The reader's size ignores the stored orientation. The 90-degree bit is also set in the
// 270-degree turn and in the mirrored and flipped quarter turns, so one test covers all four: a
// 4000x3000 photo stored with such a turn reports 3000x4000.
QSize orientedSize(QImageReader &reader)
{
    QSize s = reader.size();
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        s.transpose();
    return s;
}

// The size to decode at: large enough to cover the control in both directions, never larger
// than the picture itself. An invalid size means "decode as it is".
QSize decodeSize(QSize source, QSize target)
{
    if (!source.isValid() || source.isEmpty())
        return QSize();
    const bool known = target.isValid() && !target.isEmpty();
    // A 4000x3000 source for a 400x400 control gives 533x400, which covers it. Without a known
    // control size the same source is fitted inside 2048x2048 and gives 2048x1536.
    const QSize wanted = known ? source.scaled(target, Qt::KeepAspectRatioByExpanding)
                               : source.scaled(kLargestDecodeSide, kLargestDecodeSide, Qt::KeepAspectRatio);
    if (wanted.width() >= source.width() || wanted.height() >= source.height())
        return QSize();
    // Integer scaling can round a very thin picture down to nothing: 10000x1 becomes 2048x0, and
    // this makes it 2048x1.
    return wanted.expandedTo(QSize(1, 1));
}

// Filled before the worker starts, so later changes to `comm` or `datadir` do not reach a running
// fetch. `dir` is joined to file names as it stands and must therefore end in a separator.
struct FetchJob {
    tComm comm;
    QString dir;
    QString filename;
    int welke = 0;
    std::shared_ptr<std::atomic<bool>> stop;
};

bool stopping(const FetchJob &job) { return job.stop->load(std::memory_order_acquire); }

// Reads until the server closes the connection, into `out`, at most kMaxPictureBytes.
Attempt receiveInto(QTcpSocket &socket, QFile &out, const FetchJob &job, QString *error)
{
    QElapsedTimer total, silence;
    total.start();
    silence.start();
    qint64 received = 0;
    for (;;) {
        // Buffered bytes are drained before the connection state is looked at: the server's close
        // marks the end of the reply, and the last bytes may still be waiting when it is noticed.
        if (socket.bytesAvailable() > 0) {
            const QByteArray chunk = socket.read(64 * 1024);
            received += chunk.size();
            // Counted before the write, so the temporary file never grows past the limit. The
            // result is Final because another attempt would bring the same oversized reply.
            if (received > kMaxPictureBytes) {
                *error = QStringLiteral("picture larger than %1 bytes").arg(kMaxPictureBytes);
                return Attempt::Final;
            }
            if (out.write(chunk) != chunk.size()) {
                *error = QStringLiteral("cannot write the cache: ") + out.errorString();
                return Attempt::Failed;
            }
            silence.restart();
            continue;
        }
        if (socket.state() != QAbstractSocket::ConnectedState)
            break;
        if (stopping(job)) {
            *error = QStringLiteral("stopped");
            return Attempt::Final;
        }
        // A slice that times out is normal and falls through to the longer limits below; the
        // silence limit takes about 50 empty slices in a row.
        if (socket.waitForReadyRead(kWaitSliceMs))
            continue;
        if (socket.error() == QAbstractSocket::RemoteHostClosedError)
            break;
        if (socket.error() != QAbstractSocket::SocketTimeoutError) {
            *error = socket.errorString();
            return Attempt::Failed;
        }
        if (silence.elapsed() > kSilenceTimeoutMs || total.elapsed() > kAttemptTimeoutMs) {
            *error = QStringLiteral("no reply in time");
            return Attempt::Failed;
        }
    }
    return Attempt::Stored;
}

Attempt attemptFetch(const FetchJob &job, const QByteArray &framed, QString *error)
{
    QTcpSocket socket;
    const bool v4 = job.comm.ipv == 4;
    socket.connectToHost(job.comm.httphost, v4 ? job.comm.porttcp : job.comm.porttcp6, QIODevice::ReadWrite,
                         v4 ? QAbstractSocket::IPv4Protocol : QAbstractSocket::IPv6Protocol);
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        *error = socket.errorString();
        return Attempt::Failed;
    }
    socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kPictureReceiveBuffer);

    // The reply goes to a temporary file next to its place and is renamed into place only when
    // it is a whole picture.
    QTemporaryFile part(job.dir + kPartTemplate);
    if (!part.open()) {
        *error = QStringLiteral("cannot create a cache file: ") + part.errorString();
        return Attempt::Failed;
    }
    socket.write(framed);
    if (!socket.waitForBytesWritten(kConnectTimeoutMs)) {
        *error = socket.errorString();
        return Attempt::Failed;
    }
    const Attempt received = receiveInto(socket, part, job, error);
    socket.abort();
    if (received != Attempt::Stored)
        return received;
    if (!part.flush()) {
        *error = part.errorString();
        return Attempt::Failed;
    }
    part.close();
    // An empty or garbled reply would be the same on the next attempt: the server has no such
    // picture. Nothing is cached and no retry is made.
    if (!IsCompletePictureFile(part.fileName(), error))
        return Attempt::Final;

    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(part.fileName()).toStdString(),
                            QFile::encodeName(job.dir + job.filename).toStdString(), ec);
    if (ec) {
        *error = QStringLiteral("cannot store the picture: ") + QString::fromStdString(ec.message());
        return Attempt::Failed;
    }
    part.setAutoRemove(false); // it lives on under its own name
    return Attempt::Stored;
}

bool fetchPicture(const FetchJob &job)
{
    // The request is built once, and each attempt sends the same bytes on a new connection.
    const QByteArray framed = wire::frame(wire::scrambleBytes(PictureRequestText(job.welke, job.filename)));
    for (int attempt = 1; attempt <= kPictureAttempts && !stopping(job); ++attempt) {
        if (attempt > 1)
            QThread::msleep(kPictureRetryPauseMs);
        Log(QStringLiteral("Try=") + QString::number(attempt));
        QString error;
        const Attempt result = attemptFetch(job, framed, &error);
        if (result == Attempt::Stored)
            return true;
        Log(QStringLiteral("Picture ") + job.filename + QStringLiteral(": ") + error);
        if (result == Attempt::Final)
            return false;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Helpers

QString PictureFolder(int welke)
{
    switch (welke) {
    case kPictureLogo: return QStringLiteral("logos");
    case kPictureBanner: return QStringLiteral("banners");
    default: return QStringLiteral("photos");
    }
}

// The kind reaches the server only as a folder name, so an unknown kind asks for a photo.
QString PictureRequestText(int welke, const QString &filename)
{
    return wire::OrderedJson()
        .add(QStringLiteral("z"), "1001")
        .add(QStringLiteral("fn"), filename)
        .add(QStringLiteral("map"), PictureFolder(welke))
        .toString();
}

// The tests run from cheap to costly: file size, then the header through canRead, then the end
// marker, and last the full decode. It runs on a fetch worker and so uses no state of the module.
bool IsCompletePictureFile(const QString &path, QString *why)
{
    auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0)
        return fail(QStringLiteral("empty reply"));
    if (info.size() > kMaxPictureBytes)
        return fail(QStringLiteral("picture too large"));
    QImageReader reader(path);
    if (!reader.canRead())
        return fail(QStringLiteral("not a picture"));
    const QByteArray format = reader.format();
    if (!hasEndMarker(path, format))
        return fail(QStringLiteral("picture cut off"));
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return fail(QStringLiteral("picture does not decode: ") + reader.errorString());
    return true;
}

// ---------------------------------------------------------------------------------------
// Tdmpictures

int RemoveStalePictureParts(const QString &dir, const QDateTime &olderThan)
{
    static const QRegularExpression partName(QStringLiteral("^\\.picture-[A-Za-z0-9]{6}\\.part$"));
    if (dir.isEmpty())
        return 0; // an empty path would name the working folder
    QDir folder(dir);
    int removed = 0;
    const QFileInfoList parts =
        folder.entryInfoList({QStringLiteral(".picture-*.part")}, QDir::Files | QDir::Hidden | QDir::CaseSensitive);
    for (const QFileInfo &part : parts) {
        if (!partName.match(part.fileName()).hasMatch() || part.isSymLink() || part.lastModified() >= olderThan)
            continue;
        if (QFile::remove(part.filePath()))
            ++removed;
    }
    return removed;
}

Tdmpictures::Tdmpictures(QObject *parent) : QObject(parent)
{
    // Further fetches wait in the pool's queue, and they already count as in flight.
    m_fetchPool.setMaxThreadCount(6);
    m_decodePool.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
    m_decodedCache.setMaxCost(kDecodedCacheKiB);
    if (!dmpictures)
        dmpictures = this;
}

Tdmpictures::~Tdmpictures()
{
    // The flag must be raised before the waits, or they would last through the remaining attempts.
    // A fetch waiting for data sees it within about 100 ms, while a connect or write in progress
    // can still take its 4 seconds.
    m_stop->store(true, std::memory_order_release);
    threadhandoff::WaitForPool(m_fetchPool);
    threadhandoff::WaitForPool(m_decodePool);
    if (dmpictures == this)
        dmpictures = nullptr;
}

// The return value is 0 on every path and tells nothing; results arrive through the target's
// callbacks.
int Tdmpictures::Get_picture2(int welke, const QString &filename, const TPictureTarget &destimage)
{
    if (filename.isEmpty())
        return 0;
    if (!IsPlainFileName(filename)) {
        Log(QStringLiteral("Picture name refused: ") + filename.left(120));
        return 0;
    }
    if (!loadlocal(welke, filename, destimage))
        loadremoteTCPTask(welke, filename, destimage);
    return 0;
}

// Only the header is tested here, so true means that a decode was handed on, not that it will
// succeed. `sized` is called before this returns, which lets a layout settle before the pixels
// arrive.
bool Tdmpictures::loadlocal(int welke, const QString &filename, const TPictureTarget &destimage)
{
    Log(QStringLiteral("A = ") + filename);
    if (IsPlainFileName(filename) && !datadir.isEmpty()) {
        const QString path = datadir + filename;
        QImageReader header(path);
        header.setAutoTransform(true);
        if (QFileInfo(path).isFile() && header.canRead()) {
            Log(QStringLiteral("B = ") + filename);
            if (destimage.receiver && destimage.sized)
                destimage.sized(welke, orientedSize(header));
            decodeInto(welke, filename, path, destimage);
            return true;
        }
    }
    Log(QStringLiteral("D=False"));
    return false;
}

bool Tdmpictures::loadremoteTCPTask(int welke, const QString &filename, const TPictureTarget &destimage)
{
    if (!IsPlainFileName(filename) || datadir.isEmpty()) {
        Log(QStringLiteral("Picture name refused: ") + filename.left(120));
        return false;
    }
    // The name alone is the key, as it is for the cache file. A caller that joins gets its own
    // `welke` back in its callbacks, but the folder asked for is that of the first caller.
    auto running = m_inflight.find(filename);
    if (running != m_inflight.end()) {
        running->append({destimage, welke}); // the picture is on its way already
        return true;
    }
    m_inflight.insert(filename, {{destimage, welke}});
    // Sent once per fetch, not per waiter, and matched by the -1 in fetchDone.
    emit activity(1);
    Log(QStringLiteral("Making task: ") + filename);
    FetchJob job{comm, datadir, filename, welke, m_stop};
    const QPointer<QObject> self(this);
    threadhandoff::RunOnPool(m_fetchPool, [this, self, job] {
        const bool stored = fetchPicture(job);
        threadhandoff::MainInbox().post(self, [this, name = job.filename, stored] { fetchDone(name, stored); });
    });
    return true;
}

void Tdmpictures::fetchDone(const QString &filename, bool stored)
{
    // The entry is taken out before any callback or signal runs, so a request for the same name
    // made from one of them starts afresh instead of joining a finished fetch. After a failure the
    // waiters are dropped without a call, and only fetchFinished reports it.
    const QList<Waiter> waiters = m_inflight.take(filename);
    emit activity(-1);
    if (stored) {
        const QString path = datadir + filename;
        for (const Waiter &w : waiters) {
            if (!w.target.receiver)
                continue; // the block was freed while the picture was on its way
            QImageReader header(path);
            header.setAutoTransform(true);
            if (w.target.sized)
                w.target.sized(w.welke, orientedSize(header));
            decodeInto(w.welke, filename, path, w.target);
        }
    }
    emit fetchFinished(filename, stored);
}

// The file's time and size are part of the key, so a replaced cache file misses the old image. A
// file of 5120 bytes shown at 400x300 gives "path|time|5120|400x300"; without a control size the
// key ends in "-1x-1".
QString Tdmpictures::memoryKey(const QString &path, QSize target)
{
    const QFileInfo info(path);
    return path + QLatin1Char('|') + QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char('|')
           + QString::number(info.size()) + QLatin1Char('|') + QString::number(target.width()) + QLatin1Char('x')
           + QString::number(target.height());
}

void Tdmpictures::decodeInto(int welke, const QString &filename, const QString &path, const TPictureTarget &destimage)
{
    if (!destimage.receiver)
        return;
    const QSize target = destimage.displaySize ? destimage.displaySize() : QSize();
    const QString key = memoryKey(path, target);
    // On a hit `show` runs before this function returns, so callers must be ready for the picture
    // during their own call.
    if (const Decoded *known = m_decodedCache.object(key)) {
        if (destimage.show)
            destimage.show(welke, filename, known->image, known->sourceSize);
        return;
    }
    ++m_decoding;
    const QPointer<QObject> self(this);
    threadhandoff::RunOnPool(m_decodePool, [this, self, welke, filename, path, target, key, destimage] {
        Decoded d;
        QImageReader reader(path);
        reader.setAutoTransform(true);
        d.sourceSize = orientedSize(reader);
        const QSize scaled = decodeSize(reader.size(), target);
        if (scaled.isValid())
            reader.setScaledSize(scaled);
        if (!reader.read(&d.image))
            d.error = reader.errorString();
        threadhandoff::MainInbox().post(self, [=, this] { deliver(welke, filename, key, destimage, d); });
    });
}

void Tdmpictures::deliver(int welke, const QString &filename, const QString &key, const TPictureTarget &target,
                          const Decoded &d)
{
    // Lowered before the result is looked at, so a failed decode also leaves pendingWork.
    --m_decoding;
    if (d.image.isNull()) {
        Log(QStringLiteral("Picture ") + filename + QStringLiteral(" does not decode: ") + d.error);
        return;
    }
    // The image is kept even when its receiver is gone, for the next request at that size. The
    // cache owns the new object and deletes it at once if it costs more than the whole cache,
    // which is why `show` below is given `d`. The cost is at least 1: a 10x10 image of 400 bytes
    // would otherwise count as 0.
    m_decodedCache.insert(key, new Decoded(d), int(std::max<qsizetype>(1, d.image.sizeInBytes() / 1024)));
    if (!target.receiver)
        return; // the block was freed meanwhile
    if (target.show)
        target.show(welke, filename, d.image, d.sourceSize);
}
