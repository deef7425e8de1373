/*
 * Serves map tiles to a view from memory, then disk, then the network. A frame runs beginFrame(),
 * a tile() call per visible tile, then endFrame(), which drops what was not asked for and lets
 * pump() start fetches. Each reply ends in finished(), which stores the picture, emits
 * tileArrived() and pumps again. All containers are keyed by one packed number per tile and belong
 * to the object's own thread, so nothing is locked.
 */
#include "net/maptiles.h"

#include "common/uCommon.h"
#include "net/outsideservices.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>

namespace {
// Counted in tiles, as each is inserted at the default cost of 1. For tiles of 256 by 256 pixels
// at 4 bytes each, 160 of them take 40 MiB.
constexpr int kMemoryTiles = 160;
constexpr int kRetryFailedSecs = 30;
constexpr int kFailuresBeforePause = 3;
constexpr int kPauseSecs = 15;
constexpr qint64 kStaleAfterSecs = 7 * 24 * 3600;

// These undo keyOf: z sits above bit 48, x in bits 24 to 47, y in bits 0 to 23.
int zOf(quint64 key) { return int(key >> 48); }
int xOf(quint64 key) { return int((key >> 24) & 0xFFFFFF); }
int yOf(quint64 key) { return int(key & 0xFFFFFF); }

// A tile must be a picture of a sensible size, or it is not kept.
QImage decodeTile(const QByteArray &bytes)
{
    // Used for disk files and replies alike. The picture must be square with sides of 16 to 1024
    // pixels; it is converted once here to the format QPainter draws fastest.
    QImage image;
    if (bytes.isEmpty() || bytes.size() > TTileSource::kMaxTileBytes || !image.loadFromData(bytes))
        return {};
    if (image.width() < 16 || image.width() > 1024 || image.height() != image.width())
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
} // namespace

TTileSource::TTileSource(QObject *parent) : QObject(parent), m_net(new QNetworkAccessManager(this))
{
    m_memory.setMaxCost(kMemoryTiles);
}

// Needs x and y within 24 bits. tile() stops at zoom 22, where the highest index is 4194303, well
// below 16777216.
quint64 TTileSource::keyOf(int z, int x, int y) { return (quint64(z) << 48) | (quint64(x) << 24) | quint64(y); }

QString TTileSource::TileUrl(const QString &urlTemplate, int z, int x, int y)
{
    QString url = urlTemplate;
    url.replace(QLatin1String("{z}"), QString::number(z));
    url.replace(QLatin1String("{x}"), QString::number(x));
    url.replace(QLatin1String("{y}"), QString::number(y));
    return url;
}

void TTileSource::setUrlTemplate(const QString &urlTemplate)
{
    if (urlTemplate == m_template)
        return;
    // A copy of the values, because abort() emits finished at once and so runs finished() inside
    // this loop.
    const QList<QNetworkReply *> running = m_running.values();
    m_running.clear(); // first, so the aborted replies count as dropped, not as failures
    for (QNetworkReply *reply : running)
        if (reply->isRunning())
            reply->abort();
    m_queue.clear();
    m_memory.clear();
    m_failedAt.clear();
    m_staleOnDisk.clear();
    m_failuresInRow = 0;
    m_pauseUntil = {};
    m_template = urlTemplate;
    // Works out the folder again, as its name depends on the template just set.
    setCacheFolder(m_root, m_maxDisk);
}

// A bound of 0 stops writing, but tiles already in the folder are still read. The byte count goes
// back to -1 because the new root may hold other files.
void TTileSource::setCacheFolder(const QString &folder, qint64 maxBytes)
{
    m_root = folder;
    m_maxDisk = std::max<qint64>(0, maxBytes);
    m_diskBytes = -1;
    m_folder.clear();
    if (m_root.isEmpty() || m_template.isEmpty())
        return;
    // Tiles of different services never mix.
    const QByteArray id = QCryptographicHash::hash(m_template.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    m_folder = QDir(m_root).filePath(QString::fromLatin1(id));
    QDir().mkpath(m_folder);
}

QString TTileSource::diskPath(quint64 key) const
{
    return QStringLiteral("%1/%2_%3_%4.tile").arg(m_folder).arg(zOf(key)).arg(xOf(key)).arg(yOf(key));
}

// Counts below the root rather than in the current template's folder, so the bound covers the
// tiles of all templates together. The listing runs once; later calls return the kept figure.
qint64 TTileSource::diskBytes()
{
    if (m_diskBytes < 0) {
        m_diskBytes = 0;
        if (!m_root.isEmpty()) {
            QDirIterator it(m_root, {QStringLiteral("*.tile")}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                it.next();
                m_diskBytes += it.fileInfo().size();
            }
        }
    }
    return m_diskBytes;
}

bool TTileSource::pausedAfterFailures() const
{
    return m_pauseUntil.isValid() && QDateTime::currentDateTimeUtc() < m_pauseUntil;
}

void TTileSource::beginFrame() { m_wanted.clear(); }

QImage TTileSource::cachedTile(int z, int x, int y) const
{
    if (const QImage *image = m_memory.object(keyOf(z, x, y)))
        return *image;
    return {};
}

QImage TTileSource::tile(int z, int x, int y)
{
    if (m_template.isEmpty() || z < 0 || z > 22)
        return {};
    const quint64 key = keyOf(z, x, y);
    // Marked before any early return, so that endFrame() also keeps a running refresh of a tile
    // that is already shown.
    m_wanted.insert(key);
    if (const QImage *image = m_memory.object(key))
        return *image;
    if (!m_folder.isEmpty()) {
        QFile file(diskPath(key));
        if (file.open(QIODevice::ReadOnly)) {
            // One byte more than allowed is read so that decodeTile can notice a file that is too
            // large. A file that fails to decode falls through to a normal fetch.
            const QImage image = decodeTile(file.read(kMaxTileBytes + 1));
            if (!image.isNull()) {
                m_memory.insert(key, new QImage(image));
                const QFileInfo info(file);
                // A tile older than 7 days is shown at once and queued for a refresh. Age is
                // looked at only on loading from disk, not on a memory hit.
                if (info.lastModified().secsTo(QDateTime::currentDateTime()) > kStaleAfterSecs
                    && !m_running.contains(key)) {
                    m_staleOnDisk.insert(key);
                    if (!m_queue.contains(key))
                        m_queue.append(key);
                }
                return image;
            }
        }
    }
    if (!m_running.contains(key) && !m_queue.contains(key)) {
        // A tile that failed 10 seconds ago is not queued; from 30 seconds on it is.
        const auto failed = m_failedAt.constFind(key);
        if (failed == m_failedAt.constEnd() || failed->secsTo(QDateTime::currentDateTimeUtc()) >= kRetryFailedSecs)
            m_queue.append(key);
    }
    return {};
}

void TTileSource::endFrame()
{
    // Only what the view shows now is fetched: no prefetch, no tiles of a view already left.
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(), [this](quint64 k) { return !m_wanted.contains(k); }),
                  m_queue.end());
    for (auto it = m_running.begin(); it != m_running.end();) {
        if (!m_wanted.contains(it.key())) {
            QNetworkReply *reply = it.value();
            // Erased before the abort: finished() then finds no entry for the reply and returns
            // without touching m_running, which keeps this iterator valid.
            it = m_running.erase(it);
            if (reply->isRunning())
                reply->abort();
        } else {
            ++it;
        }
    }
    pump();
}

// No timer ends a pause. Fetching resumes when a later frame or reply calls this after
// m_pauseUntil.
void TTileSource::pump()
{
    if (pausedAfterFailures())
        return;
    while (!m_queue.isEmpty() && m_running.size() < kMaxRunning)
        start(m_queue.takeFirst());
}

void TTileSource::start(quint64 key)
{
    QNetworkRequest request{QUrl(TileUrl(m_template, zOf(key), xOf(key), yOf(key)))};
    outsideservices::PrepareRequest(request, 10000);
    QNetworkReply *reply = m_net->get(request);
    ++m_started;
    m_running.insert(key, reply);
    outsideservices::BoundReplySize(reply, kMaxTileBytes);
    connect(reply, &QNetworkReply::finished, this, [this, reply, key] { finished(reply, key); });
}

void TTileSource::finished(QNetworkReply *reply, quint64 key)
{
    reply->deleteLater();
    // Comparing the reply, not just the key, also catches a tile that was dropped and asked for
    // again: the old reply must not end the new one's entry.
    if (m_running.value(key) != reply)
        return; // dropped: the view moved on
    m_running.remove(key);
    const bool stale = m_staleOnDisk.remove(key);
    QImage image;
    QByteArray bytes;
    if (reply->error() == QNetworkReply::NoError) {
        bytes = reply->read(kMaxTileBytes + 1);
        image = decodeTile(bytes);
    }
    if (image.isNull()) {
        m_failedAt.insert(key, QDateTime::currentDateTimeUtc());
        // A failed refresh of a tile shown from disk does not count towards the pause. The counter
        // is reset only by a success or a new template, so after a pause one more failure is
        // enough for the next.
        if (!stale && ++m_failuresInRow >= kFailuresBeforePause) {
            m_pauseUntil = QDateTime::currentDateTimeUtc().addSecs(kPauseSecs);
            // Nothing is lost by this: tiles still in view are queued again by later tile() calls.
            m_queue.clear();
            Log(QStringLiteral("Map tiles unavailable (%1); trying again later").arg(reply->errorString()));
        }
    } else {
        m_failuresInRow = 0;
        m_failedAt.remove(key);
        m_memory.insert(key, new QImage(image));
        storeOnDisk(key, bytes);
        emit tileArrived();
    }
    pump();
}

void TTileSource::storeOnDisk(quint64 key, const QByteArray &bytes)
{
    if (m_folder.isEmpty() || m_maxDisk <= 0 || bytes.size() > m_maxDisk)
        return;
    const QString path = diskPath(key);
    const qint64 before = QFileInfo(path).size();
    // QSaveFile writes beside the target and renames on commit, so a failed write leaves the
    // earlier tile in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return;
    m_diskBytes = diskBytes() - before + bytes.size();
    if (m_diskBytes > m_maxDisk)
        trimDisk();
}

// Deletes the oldest tiles until the cache is at four fifths of its bound, so that trimming
// (which lists the folder) happens seldom.
void TTileSource::trimDisk()
{
    struct Entry {
        QString path;
        QDateTime written;
        qint64 size;
    };
    QList<Entry> entries;
    qint64 total = 0;
    QDirIterator it(m_root, {QStringLiteral("*.tile")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        entries.append({info.filePath(), info.lastModified(), info.size()});
        total += info.size();
    }
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.written < b.written; });
    // For the default 64 MiB this is 67108864 / 5 * 4 = 53687088 bytes. Age is the time of
    // writing; showing a tile does not renew it.
    const qint64 target = m_maxDisk / 5 * 4;
    for (const Entry &e : entries) {
        if (total <= target)
            break;
        // A file that can't be removed stays in the total, and the next oldest goes instead.
        if (QFile::remove(e.path))
            total -= e.size;
    }
    m_diskBytes = total;
}
