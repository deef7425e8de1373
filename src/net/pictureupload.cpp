#include "pictureupload.h"

#include "httppost.h"
#include "sessionfields.h"
#include "udmhttp.h"

#include "common/threadhandoff.h"
#include "protocol/pictures.h"
#include "protocol/wire.h"

#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

namespace pictureupload {
namespace {

constexpr const char *kCrlf = "\r\n";

QByteArray contentTypeOf(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ? QByteArray("image/jpeg")
                                                                         : QByteArray("image/png");
}

httppost::Result post(const tComm &c, const QByteArray &body, httppost::Options o)
{
    const bool https = c.only_https == 1;
    o.ipv6Only = ServerHttpIpv6Only(c, https);
    return httppost::post(ServerHttpUrl(c, QString::fromLatin1(kUploadPath), https), body, o);
}

} // namespace

QString LocalFileName(int welke)
{
    if (welke == 1)
        return QStringLiteral("alogo.png");
    if (welke == 2)
        return QStringLiteral("abanner.png");
    if (welke >= 11 && welke <= 13)
        return QStringLiteral("aphoto%1.png").arg(welke - 10);
    if (welke == 20)
        return QStringLiteral("asmallpic.png");
    if (welke == 31 || welke == 32)
        return QStringLiteral("aphoto%1.png").arg(welke);
    if (welke >= 101 && welke <= 110)
        return QStringLiteral("etalage%1.png").arg(welke - 100);
    if (welke == 200)
        return QStringLiteral("mailplaatje.jpg");
    return QString();
}

QList<FormPart> partsOfLines(const QStringList &lines)
{
    QList<FormPart> parts;
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        parts.append({line.left(eq).toUtf8(), line.mid(eq + 1).toUtf8(), {}, {}});
    }
    return parts;
}

bool LocalFileTakesName(int welke) { return welke != 200 && !LocalFileName(welke).isEmpty(); }

QByteArray MultipartBody(const QList<FormPart> &parts, const QByteArray &boundary)
{
    QByteArray body;
    for (const FormPart &part : parts) {
        body += "--" + boundary + kCrlf;
        body += "Content-Disposition: form-data; name=\"" + part.name + '"';
        if (!part.fileName.isEmpty()) {
            body += "; filename=\"" + part.fileName + '"' + kCrlf;
            body += "Content-Type: " + part.contentType;
        }
        body += kCrlf;
        body += kCrlf;
        body += part.value + kCrlf;
    }
    body += "--" + boundary + "--" + kCrlf;
    return body;
}

QByteArray MultipartContentType(const QByteArray &boundary) { return "multipart/form-data; boundary=" + boundary; }

QByteArray NewBoundary()
{
    QByteArray hex;
    for (int i = 0; i < 4; ++i)
        hex += QByteArray::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, '0');
    return "----OrmsvaleFormBoundary" + hex;
}

QList<FormPart> UploadParts(int itemId, int welke, const QString &atext, int token, const QString &fileName,
                            const QByteArray &fileBytes)
{
    const QStringList lines = sessionfields::uploadLines({
        QStringLiteral("dummy=dummy"),
        QStringLiteral("item_id=%1").arg(itemId),
        QStringLiteral("comment=") + atext.trimmed().left(kCommentLength),
        QStringLiteral("token=%1").arg(token),
        QStringLiteral("welke=%1").arg(welke),
        QStringLiteral("nocache=100"),
    });
    QList<FormPart> parts = partsOfLines(lines);
    if (!fileName.isEmpty())
        parts.insert(1, {"fileToUpload", fileBytes, fileName.toUtf8(), contentTypeOf(fileName)});
    return parts;
}

QStringList DeleteLines(int itemId, int welke, const QString &atext, qint64 userId, bool formEncoded)
{
    QStringList lines{
        QStringLiteral("dummy=dummy"),  QStringLiteral("item_id=%1").arg(itemId), QStringLiteral("comment=") + atext,
        QStringLiteral("token=delete"), QStringLiteral("welke=%1").arg(welke),
    };
    const QString user = QStringLiteral("user_id=%1").arg(userId);
    if (formEncoded)
        lines << user << QStringLiteral("nocache=100");
    else
        lines << QStringLiteral("nocache=100") << user;
    return sessionfields::uploadLines(lines);
}

UploadReply ReadUploadReply(bool exchangeOk, const QByteArray &body, const QString &error)
{
    UploadReply r;
    if (!exchangeOk) {
        r.why = error.isEmpty() ? QStringLiteral("no reply") : error;
        return r;
    }
    // An empty reply is a lost one as far as anyone can tell: the picture has no name to store.
    const QString name = QString::fromUtf8(body).left(kNameLength).trimmed();
    if (name.isEmpty()) {
        r.why = QStringLiteral("empty reply");
    } else if (name == QLatin1String("1")) {
        r.why = QStringLiteral("refused");
    } else if (!IsPlainFileName(name)) {
        // The name becomes a local file: nothing but a plain base name is taken.
        r.why = QStringLiteral("unusable name");
    } else {
        r.result = kUploaded;
        r.newName = name;
    }
    return r;
}

UploadReply Upload(const tComm &c, int itemId, int welke, const QString &atext)
{
    const QString fileName = LocalFileName(welke);
    QByteArray bytes;
    if (!fileName.isEmpty()) {
        QFile file(datadir + fileName);
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPictureBytes) {
            UploadReply r;
            r.why = QStringLiteral("no picture file ") + fileName;
            return r;
        }
        bytes = file.readAll();
    }
    const QByteArray boundary = NewBoundary();
    httppost::Options o;
    o.connectTimeoutMs = kUploadConnectMs;
    o.readTimeoutMs = kUploadReadMs;
    o.totalTimeoutMs = kUploadTotalMs;
    o.maxBodyBytes = 4096; // a name, or "1"
    o.contentType = MultipartContentType(boundary);
    const QByteArray body =
        MultipartBody(UploadParts(itemId, welke, atext, wire::randomUploadToken(), fileName, bytes), boundary);
    const httppost::Result sent = post(c, body, o);
    UploadReply r = ReadUploadReply(sent.ok, sent.body, sent.error);
    if (r.result == kUploaded && LocalFileTakesName(welke)) {
        QFile::remove(datadir + r.newName);
        QFile::rename(datadir + fileName, datadir + r.newName);
    }
    return r;
}

int Delete(const tComm &c, int itemId, int welke, const QString &atext, qint64 userId)
{
    const bool formEncoded = c.only_https == 1;
    const QStringList lines = DeleteLines(itemId, welke, atext, userId, formEncoded);
    httppost::Options o;
    o.connectTimeoutMs = kDeleteTimeoutMs;
    o.readTimeoutMs = kDeleteTimeoutMs;
    o.totalTimeoutMs = kDeleteTotalMs;
    o.maxRedirects = 10;
    o.maxBodyBytes = 4096;
    o.connectionClose = true;
    QByteArray body;
    if (formEncoded) {
        body = wire::formBody(lines);
    } else {
        const QByteArray boundary = NewBoundary();
        o.contentType = MultipartContentType(boundary);
        body = MultipartBody(partsOfLines(lines), boundary);
    }
    const httppost::Result sent = post(c, body, o);
    if (!sent.ok) {
        Log(QStringLiteral("delete photo error: ") + sent.error);
        return kDeleteFailed;
    }
    return kDeleteSent;
}

void RunOffThisThread(const std::function<void()> &work)
{
    QEventLoop loop;
    QThread *worker = threadhandoff::CreateThread(work);
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The join makes what the work wrote (the reply) visible here.
    threadhandoff::Join(worker);
    delete worker;
}

} // namespace pictureupload
