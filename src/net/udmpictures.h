#pragma once

// Logos, title banners and photos of ads and stories. A picture is shown from the cache in the
// data folder when it is there; otherwise it is fetched from the server over TCP in the
// background, checked, stored in the cache and then shown.
//
// Only plain base names are ever fetched or written (they come from ad records that other
// people write). A fetched file lands in the cache only when it is complete and decodes as a
// picture, so a failed or garbled reply never leaves something behind that would be shown
// later. Fetches of one name that overlap are merged into one. Pictures are decoded at display
// size off the user-interface thread and handed over on it, through the target the caller gave:
// the module knows no controls (the listing module makes targets of its picture controls). A
// target whose receiver was freed meanwhile is skipped.

#include "common/uCommon.h"
#include "protocol/pictures.h"

#include <QCache>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

// Picture kinds (`welke`): 1 a logo, 2 a title banner, anything else a photo.
inline constexpr int kPictureLogo = 1;
inline constexpr int kPictureBanner = 2;

inline constexpr int kPictureAttempts = 4;
inline constexpr int kPictureRetryPauseMs = 100;
inline constexpr int kPictureReceiveBuffer = 128000;

// The server folder of a picture kind: "logos", "banners" or "photos".
QString PictureFolder(int welke);
// The request text before scrambling: {"z":"1001","fn":name,"map":folder}.
QString PictureRequestText(int welke, const QString &filename);
// True when the file holds one whole picture that decodes (a truncated PNG, JPEG or GIF, an
// empty file or anything else fails). `why` gets the reason.
bool IsCompletePictureFile(const QString &path, QString *why = nullptr);

// A fetch writes into a hidden part file in the data folder (".picture-XXXXXX.part", six letters
// or digits) and renames it into place once it holds a whole picture. A program killed halfway
// leaves the part file behind; this removes those in `dir` last written before `olderThan` and
// nothing else. A fetch still running writes its part file as the bytes come, within seconds, so
// a limit of minutes never takes one from under it. Returns how many went.
int RemoveStalePictureParts(const QString &dir, const QDateTime &olderThan);
// How old a part file is before it counts as left behind.
inline constexpr int kStalePartMinutes = 10;

// Where a picture goes. Every call happens on the user-interface thread, and only while
// `receiver` lives: a receiver freed before its picture arrived is skipped.
struct TPictureTarget {
    QPointer<QObject> receiver;
    // The size the picture is shown at, in device pixels, asked just before it is decoded (an
    // empty size: decoded as it is, at most 2048 pixels a side).
    std::function<QSize()> displaySize;
    // The picture's own size is known, before it is decoded (layouts keep its proportions).
    std::function<void(int welke, QSize pictureSize)> sized;
    // The decoded picture, with its own size.
    std::function<void(int welke, const QString &filename, const QImage &image, QSize pictureSize)> show;
};

class Tdmpictures : public QObject {
    Q_OBJECT
public:
    explicit Tdmpictures(QObject *parent = nullptr);
    ~Tdmpictures() override; // stops the fetches still running and waits for them

    // Hands the picture to `destimage`, from the cache or else from the server; returns 0. An
    // empty or unsafe name does nothing.
    int Get_picture2(int welke, const QString &filename, const TPictureTarget &destimage);
    // Hands over the cached copy; false when there is none (or it is not a readable picture).
    bool loadlocal(int welke, const QString &filename, const TPictureTarget &destimage);
    // Starts the background fetch (or joins one running for the same name); false when the
    // name is refused.
    bool loadremoteTCPTask(int welke, const QString &filename, const TPictureTarget &destimage);

    // Fetches and decodes still running.
    int pendingWork() const { return int(m_inflight.size()) + m_decoding; }

    // The running background fetch count, like the other background tasks keep it.
    int httpproc() const { return int(m_inflight.size()); }

signals:
    // Busy indicator: +1 when a fetch starts, -1 when it ends (user-interface thread).
    void activity(int delta);
    // A fetch ended: `stored` when the picture is now in the cache.
    void fetchFinished(const QString &filename, bool stored);

private:
    struct Waiter {
        TPictureTarget target;
        int welke = 0;
    };
    struct Decoded {
        QImage image;
        QSize sourceSize;
        QString error;
    };

    void decodeInto(int welke, const QString &filename, const QString &path, const TPictureTarget &destimage);
    void deliver(int welke, const QString &filename, const QString &key, const TPictureTarget &target,
                 const Decoded &d);
    void fetchDone(const QString &filename, bool stored);
    static QString memoryKey(const QString &path, QSize target);

    QHash<QString, QList<Waiter>> m_inflight; // name -> controls waiting for it
    int m_decoding = 0;
    QCache<QString, Decoded> m_decodedCache; // recent pictures at their display size
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
    QThreadPool m_fetchPool;
    QThreadPool m_decodePool;
};

// The one picture module of the program (nullptr before it is created).
extern Tdmpictures *dmpictures;
