// Pictures that users send: stored under a name the server chooses, in the folder the picture
// fetch reads for its kind, and named in the record it belongs to, so that the next fetch of the
// ad shows it. The session says who sends; what a picture number may touch is checked against
// the owner of the ad, small ad or story it names.
#include "pictureuploads.h"

#include "multipartform.h"
#include "requestsupport.h"
#include "servercontext.h"
#include "serverdatabase.h"
#include "sessions.h"
#include "sqlhelpers.h"

#include "protocol/pictures.h"
#include "protocol/session.h"
#include "protocol/wire.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QRandomGenerator>
#include <QSaveFile>

namespace ormsvale::server {
namespace {

const QByteArray kRefused = "1";

// What a picture number stands for on the server.
struct PictureSlot {
    enum class Owner { None, Ad, SmallAd, Story, Team } owner = Owner::None;
    QString table;  // record that names the picture
    QString column; // its column; empty for the gallery, which has a row per slot
    int gallerySlot = 0;
};

PictureSlot slotOf(int welke)
{
    using O = PictureSlot::Owner;
    if (welke == 1)
        return {O::Ad, QStringLiteral("items"), QStringLiteral("fn_logo")};
    if (welke == 2)
        return {O::Ad, QStringLiteral("items"), QStringLiteral("title_picture_fn")};
    if (welke >= 11 && welke <= 13)
        return {O::Ad, QStringLiteral("items"), QStringLiteral("photo%1").arg(welke - 10)};
    if (welke == 20)
        return {O::SmallAd, QStringLiteral("smallitems"), QStringLiteral("fn_logo")};
    if (welke == 31 || welke == 32)
        return {O::Story, QStringLiteral("stories"), QStringLiteral("photo%1").arg(welke - 30)};
    if (welke >= 101 && welke <= 110)
        return {O::Ad, QStringLiteral("etalage"), QString(), welke - 100};
    if (welke == 200)
        return {O::Team, QString(), QString()};
    return {};
}

// The folder the picture fetch reads for this number (kind 1 logos, 2 banners, else photos).
QString folderOf(int welke)
{
    if (welke == 1)
        return QStringLiteral("logos");
    if (welke == 2)
        return QStringLiteral("banners");
    return QStringLiteral("photos");
}

// The form as name -> value; the file part apart.
struct UploadForm {
    QHash<QString, QString> values;
    QByteArray file;
    bool hasFile = false;
    QString value(const char *name) const { return values.value(QLatin1String(name)).trimmed(); }
};

std::optional<UploadForm> readForm(const HttpRequest &request)
{
    UploadForm form;
    const QByteArray type = request.header("content-type");
    const QByteArray boundary = multipartBoundary(type);
    if (!boundary.isEmpty()) {
        const auto fields = parseMultipart(request.body, boundary);
        if (!fields)
            return std::nullopt;
        for (const FormField &f : *fields) {
            if (f.isFile) {
                form.file = f.value;
                form.hasFile = true;
            } else if (!form.values.contains(QString::fromUtf8(f.name))) {
                form.values.insert(QString::fromUtf8(f.name), QString::fromUtf8(f.value));
            }
        }
        return form;
    }
    for (const QString &line : wire::formLines(request.body)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString name = line.left(eq);
        if (!form.values.contains(name))
            form.values.insert(name, line.mid(eq + 1));
    }
    return form;
}

std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Whether the session's user may change the pictures of `id` for this slot. Id 0 stands for a
// small ad or story that is being created (its picture goes first) or the mailing picture.
bool mayChange(ServerContext &context, const SessionUser &user, const PictureSlot &slot, qint64 id)
{
    using O = PictureSlot::Owner;
    const QSqlDatabase db = context.db.database();
    switch (slot.owner) {
    case O::None: return false;
    case O::Team: return user.isTeam && id == 0;
    case O::Ad: return id > 0 && req::mayChangeAd(context, user.id, id);
    case O::SmallAd:
    case O::Story: {
        if (id == 0)
            return true;
        const QVariant owner =
            sql::scalar(db, QStringLiteral("SELECT user_id FROM %1 WHERE id = ?").arg(slot.table), {id});
        return owner.isValid() && (owner.toLongLong() == user.id || user.isTeam);
    }
    }
    return false;
}

// The name the record of `id` holds for the slot's picture; empty when it holds none.
QString nameInRecordNow(ServerContext &context, const PictureSlot &slot, qint64 id)
{
    const QSqlDatabase db = context.db.database();
    if (id <= 0 || slot.table.isEmpty())
        return QString();
    if (slot.gallerySlot > 0)
        return sql::scalar(db, QStringLiteral("SELECT photo_fn FROM etalage WHERE item_id = ? AND volgnr = ?"),
                           {id, slot.gallerySlot})
            .toString();
    return sql::scalar(db, QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(slot.column, slot.table), {id})
        .toString();
}

// The record of `id` names the picture `name` (empty: clears the name where it is `oldName`).
void nameInRecord(ServerContext &context, const PictureSlot &slot, qint64 id, const QString &name)
{
    const QSqlDatabase db = context.db.database();
    if (id <= 0 || slot.table.isEmpty())
        return;
    if (slot.gallerySlot > 0) {
        sql::run(db,
                 QStringLiteral("INSERT INTO etalage (item_id, volgnr, photo_fn) VALUES (?, ?, ?)"
                                " ON CONFLICT(item_id, volgnr) DO UPDATE SET photo_fn = excluded.photo_fn"),
                 {id, slot.gallerySlot, name});
        return;
    }
    sql::change(db, QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?").arg(slot.table, slot.column), {name, id});
}

// The record forgets the picture. A gallery slot is named by its position alone: the client
// sends the name of its local copy when the slot was edited before, so the slot is emptied
// whatever the name. Returns the name the record held, which is the file to remove.
QString forgetInRecord(ServerContext &context, const PictureSlot &slot, qint64 id, const QString &oldName)
{
    const QSqlDatabase db = context.db.database();
    if (id <= 0 || slot.table.isEmpty())
        return QString();
    if (slot.gallerySlot > 0) {
        const QString held =
            sql::scalar(db, QStringLiteral("SELECT photo_fn FROM etalage WHERE item_id = ? AND volgnr = ?"),
                        {id, slot.gallerySlot})
                .toString();
        sql::change(db, QStringLiteral("UPDATE etalage SET photo_fn = '' WHERE item_id = ? AND volgnr = ?"),
                    {id, slot.gallerySlot});
        return held;
    }
    sql::change(db, QStringLiteral("UPDATE %1 SET %2 = '' WHERE id = ? AND %2 = ?").arg(slot.table, slot.column),
                {id, oldName});
    return oldName;
}

// Names the server gives: "u" + id + "_" + number + "_" + 12 random hexadecimal digits.
QString uploadPrefix(qint64 id, int welke) { return QStringLiteral("u%1_%2_").arg(id).arg(welke); }

// Removes the file of a picture that the record no longer names, when this server stored it for
// that picture; demo pictures stay, they are drawn again at the next seed.
void removeStoredFile(ServerContext &context, qint64 id, int welke, const QString &name)
{
    if (IsPlainFileName(name) && name.startsWith(uploadPrefix(id, welke)) && !context.options.dataDir.isEmpty())
        QFile::remove(QDir(context.options.dataDir).filePath(folderOf(welke) + QLatin1Char('/') + name));
}

QString newName(qint64 id, int welke, const QByteArray &format)
{
    const quint64 r = QRandomGenerator::system()->generate64() & 0xFFFFFFFFFFFFull;
    return uploadPrefix(id, welke) + QStringLiteral("%1").arg(r, 12, 16, QLatin1Char('0'))
           + (format == "jpeg" ? QStringLiteral(".jpg") : QStringLiteral(".png"));
}

// "png" or "jpeg" when the bytes are one whole picture of those types; empty otherwise.
QByteArray pictureFormat(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg")
        return QByteArray();
    reader.setAllocationLimit(256);
    const QImage image = reader.read();
    return image.isNull() ? QByteArray() : format;
}

bool tokenFits(const QString &text)
{
    const auto token = wholeNumber(text);
    const wire::WireKeys k = wire::keys();
    if (!token || k.tokenMultiplier <= 0)
        return false;
    const qint64 base = *token - k.tokenAddend;
    return base >= 0 && base % k.tokenMultiplier == 0 && base / k.tokenMultiplier < 32768;
}

QByteArray upload(ServerContext &context, const UploadForm &form, const PictureSlot &slot, qint64 id, int welke)
{
    if (!form.hasFile || form.file.size() > kMaxPictureBytes || !tokenFits(form.value("token")))
        return kRefused;
    const QByteArray format = pictureFormat(form.file);
    if (format.isEmpty() || context.options.dataDir.isEmpty())
        return kRefused;
    const QString name = newName(id, welke, format);
    const QDir data(context.options.dataDir);
    data.mkpath(folderOf(welke));
    QSaveFile file(data.filePath(folderOf(welke) + QLatin1Char('/') + name));
    if (!file.open(QIODevice::WriteOnly) || file.write(form.file) != form.file.size() || !file.commit())
        return kRefused;
    // A picture that replaces one leaves no file behind that nothing names any more.
    const QString replaced = nameInRecordNow(context, slot, id);
    nameInRecord(context, slot, id, name);
    if (replaced != name)
        removeStoredFile(context, id, welke, replaced);
    return name.toUtf8();
}

QByteArray remove(ServerContext &context, const UploadForm &form, const PictureSlot &slot, qint64 id, int welke)
{
    const QString name = form.value("comment");
    // Something not created yet has no picture to lose.
    if (id <= 0 || !IsPlainFileName(name))
        return kRefused;
    removeStoredFile(context, id, welke, forgetInRecord(context, slot, id, name));
    return "0";
}

} // namespace

HttpResponse answerPictureUpload(ServerContext &context, const HttpRequest &request)
{
    if (request.method != "POST")
        return HttpResponse::error(405);
    HttpResponse response;
    response.body = kRefused;
    const auto form = readForm(request);
    if (!form)
        return response;
    const QString token = form->value(session::kFormField);
    const auto user = session::isToken(token) ? sessions::user(context.db.database(), token) : std::nullopt;
    const auto id = wholeNumber(form->value("item_id"));
    const auto welke = wholeNumber(form->value("welke"));
    if (!user || !id || !welke)
        return response;
    const PictureSlot slot = slotOf(int(*welke));
    if (!mayChange(context, *user, slot, *id))
        return response;
    if (form->value("token") == QLatin1String("delete")) {
        // The deletion also names the user; it must be the session's.
        if (wholeNumber(form->value("user_id")) != user->id)
            return response;
        response.body = remove(context, *form, slot, *id, int(*welke));
    } else {
        response.body = upload(context, *form, slot, *id, int(*welke));
    }
    return response;
}

} // namespace ormsvale::server
