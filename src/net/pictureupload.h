#pragma once

// Picture files to the server's upload script and deletions of pictures there. A prepared file
// goes as a multipart form; the server answers with the name it keeps the picture under, which
// the local copy then takes, so that showing that name later finds the picture in the cache.
//
// Over https whenever the server asks for it (`comm.only_https`), plain http otherwise. Every
// exchange has time-outs and runs on a worker thread while the calling thread's event loop goes
// on (the window keeps painting its busy indicator); the caller still gets the result in order.

#include "common/uCommon.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace pictureupload {

inline constexpr const char *kUploadPath = "/inc/app_upload.php";
inline constexpr int kCommentLength = 140;
inline constexpr int kNameLength = 99;
// An upload may be a 10 MiB picture on a slow link; a stalled one still ends at the read time-out.
inline constexpr int kUploadConnectMs = 10000;
inline constexpr int kUploadReadMs = 30000;
inline constexpr int kUploadTotalMs = 120000;
inline constexpr int kDeleteTimeoutMs = 3000;
inline constexpr int kDeleteTotalMs = 20000;

// Results as callers count them: below 2 is success.
inline constexpr int kUploaded = 0;
inline constexpr int kUploadFailed = 2;
inline constexpr int kDeleteSent = 0;
inline constexpr int kDeleteFailed = 1;

// The local file the upload of picture `welke` sends (in `datadir`); empty for numbers without one.
QString LocalFileName(int welke);
// Whether the local file takes the name the server returns (every number with a file but 200).
bool LocalFileTakesName(int welke);

struct FormPart {
    QByteArray name;
    QByteArray value;
    QByteArray fileName; // not empty: a file part
    QByteArray contentType;
};

// multipart/form-data: every part opened by "--" + boundary, lines ended by CRLF, closed by
// "--" + boundary + "--".
// Lines "name=value" as plain parts, in order.
QList<FormPart> partsOfLines(const QStringList &lines);
QByteArray MultipartBody(const QList<FormPart> &parts, const QByteArray &boundary);
QByteArray MultipartContentType(const QByteArray &boundary);
// A boundary no picture is likely to contain: 32 random hexadecimal digits after a fixed text.
QByteArray NewBoundary();

// The upload form in the order the server reads it: dummy, fileToUpload (when `fileName` is not
// empty), item_id, comment (trimmed, first 140 characters), token, welke, the session, nocache.
QList<FormPart> UploadParts(int itemId, int welke, const QString &atext, int token, const QString &fileName,
                            const QByteArray &fileBytes);
// The deletion's fields: dummy, item_id, comment (unchanged), token=delete, welke and then, as
// a form-encoded post, user_id, the session, nocache; as a multipart form the session, nocache,
// user_id.
QStringList DeleteLines(int itemId, int welke, const QString &atext, qint64 userId, bool formEncoded);

// What an upload reply means. A failed exchange, an empty reply, "1" (refused) and a name that
// is not a plain file name all fail; anything else names the picture (first 99 characters,
// trimmed).
struct UploadReply {
    int result = kUploadFailed;
    QString newName;
    QString why; // for the log, when failed
};
UploadReply ReadUploadReply(bool exchangeOk, const QByteArray &body, const QString &error = QString());

// The whole upload of one prepared picture: reads the local file, posts it, and on success
// renames the local file to the returned name (where the number's file takes it). Blocks the
// calling thread for the exchange.
UploadReply Upload(const tComm &c, int itemId, int welke, const QString &atext);
// The whole deletion; kDeleteSent when the server answered, kDeleteFailed otherwise.
int Delete(const tComm &c, int itemId, int welke, const QString &atext, qint64 userId);

// Runs `work` on a worker thread and returns when it has ended; meanwhile this thread's event
// loop runs without user input, so the window repaints and timers fire.
void RunOffThisThread(const std::function<void()> &work);

} // namespace pictureupload
