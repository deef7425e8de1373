#pragma once

// Map tiles from an XYZ address template ("https://host/{z}/{x}/{y}.png"), fetched in the
// background on the user-interface thread's event loop (no waiting) and kept twice: a small
// memory cache and a disk cache in the cache folder whose size stays under a bound (the oldest
// files go first). Only the tiles a view asks for are fetched, a few at a time, newest view
// first; tiles that left the view before their turn are dropped. A failing server is asked again
// only after a pause, so the map stays usable (it draws a neutral grid where tiles are missing).

#include "common/tileprovider.h"

#include <QCache>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

class TTileSource : public QObject, public ITileProvider {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultDiskBytes = 64LL * 1024 * 1024;
    static constexpr int kMaxRunning = 4;
    static constexpr qint64 kMaxTileBytes = 1024 * 1024;

    explicit TTileSource(QObject *parent = nullptr);

    // An empty template turns tiles off (only the grid is drawn).
    void setUrlTemplate(const QString &urlTemplate);
    QString urlTemplate() const { return m_template; }
    // The disk cache: a folder of its own (one per template is made below it) and its bound.
    void setCacheFolder(const QString &folder, qint64 maxBytes = kDefaultDiskBytes);
    QString cacheFolder() const { return m_root; }
    qint64 diskBound() const { return m_maxDisk; }
    // Bytes of the disk cache as counted now.
    qint64 diskBytes();

    // A frame of the view: every tile() call between begin and end marks that tile as wanted;
    // endFrame() drops queued tiles nobody wants any more and starts the next fetches.
    void beginFrame() override;
    // The tile when it is in memory or on disk, else a null image (it is queued for fetching).
    QImage tile(int z, int x, int y) override;
    // The tile only when it is in memory; never fetches (used to draw a coarser stand-in).
    QImage cachedTile(int z, int x, int y) const override;
    void endFrame() override;

    // Figures for tests and the log.
    int requestsStarted() const { return m_started; }
    int running() const { return int(m_running.size()); }
    bool pausedAfterFailures() const;

    static QString TileUrl(const QString &urlTemplate, int z, int x, int y);

signals:
    // A tile arrived: connect the view's tilesArrived, which repaints.
    void tileArrived();

private:
    static quint64 keyOf(int z, int x, int y);
    QString diskPath(quint64 key) const;
    void pump();
    void start(quint64 key);
    void finished(QNetworkReply *reply, quint64 key);
    void storeOnDisk(quint64 key, const QByteArray &bytes);
    void trimDisk();

    QNetworkAccessManager *m_net = nullptr;
    QString m_template;
    QString m_root;
    QString m_folder; // m_root + a folder per template
    qint64 m_maxDisk = kDefaultDiskBytes;
    qint64 m_diskBytes = -1; // -1 until counted
    QCache<quint64, QImage> m_memory;
    QList<quint64> m_queue; // wanted, not yet asked, newest frame's order
    QSet<quint64> m_wanted; // asked for in the current frame
    QHash<quint64, QNetworkReply *> m_running;
    QHash<quint64, QDateTime> m_failedAt;
    QSet<quint64> m_staleOnDisk; // shown from disk, refreshed when the server answers
    int m_failuresInRow = 0;
    QDateTime m_pauseUntil;
    int m_started = 0;
};
