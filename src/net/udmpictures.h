#pragma once

// Logos, title banners and photos of ads and stories. A picture is shown from the cache in the
// data folder when it is there; otherwise it is fetched from the server over TCP in the
// background, checked, stored in the cache and then shown.
//
// Only plain base names are ever fetched or written (they come from ad records that other
// people write). A fetched file lands in the cache only when it is complete and decodes as a
// picture, so a failed or garbled reply never leaves something behind that would be shown
// later. Fetches of one name that overlap are merged into one. Pictures are decoded at display
// size off the user-interface thread and handed to their control on it; a control that was
// freed meanwhile is skipped.

#include "common/uCommon.h"
#include "protocol/pictures.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <memory>

class TImage;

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
// Photos keep their proportions: a photo (kind above 2) whose control sits in a rectangle makes
// the rectangle as high as its width x picture height / picture width. Logos and banners never
// change their rectangle, nor does a picture without a size.
void ApplyPhotoLayout(int welke, TImage *image, QSize pictureSize);

class Tdmpictures : public QObject {
    Q_OBJECT
public:
    explicit Tdmpictures(QObject *parent = nullptr);
    ~Tdmpictures() override; // stops the fetches still running and waits for them

    // Shows the picture in `destimage`, from the cache or else from the server; returns 0. An
    // empty or unsafe name does nothing.
    int Get_picture2(int welke, const QString &filename, TImage *destimage);
    // Shows the cached copy; false when there is none (or it is not a readable picture).
    bool loadlocal(int welke, const QString &filename, TImage *destimage);
    // Starts the background fetch (or joins one running for the same name); false when the
    // name is refused.
    bool loadremoteTCPTask(int welke, const QString &filename, TImage *destimage);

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
        QPointer<TImage> image;
        int welke = 0;
    };
    struct Decoded {
        QImage image;
        QSize sourceSize;
        QString error;
    };

    void decodeInto(int welke, const QString &filename, const QString &path, TImage *destimage);
    void deliver(int welke, const QString &filename, const QString &key, QPointer<TImage> image, const Decoded &d);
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
