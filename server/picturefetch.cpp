#include "tcprequests.h"

#include "demopictures.h"
#include "servercontext.h"
#include "serverdatabase.h"

#include "protocol/jsonmembers.h"
#include "protocol/pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSaveFile>

namespace ormsvale::server {

namespace {

// The picture folders below the data folder; a name is looked up in the asked folder first,
// then in the others (a client may ask a photo from the logo folder).
const QStringList &pictureFolders()
{
    static const QStringList folders = {QStringLiteral("logos"), QStringLiteral("banners"), QStringLiteral("photos")};
    return folders;
}

// A picture of the demo data that was not drawn yet: drawn now and kept in its folder.
QByteArray demoPicture(ServerContext &context, const QString &name)
{
    const DemoPicture picture = drawDemoPicture(context.db.database(), name);
    if (picture.png.isEmpty() || context.options.dataDir.isEmpty())
        return picture.png;
    QDir(context.options.dataDir).mkpath(picture.folder);
    QSaveFile file(QDir(context.options.dataDir).filePath(picture.folder + QLatin1Char('/') + name));
    if (file.open(QIODevice::WriteOnly) && file.write(picture.png) == picture.png.size())
        file.commit();
    return picture.png;
}

} // namespace

static QString pictureFile(const QString &dataDir, const QString &folder, const QString &name)
{
    if (!IsPlainFileName(name) || dataDir.isEmpty())
        return QString();
    QStringList order = pictureFolders();
    if (order.contains(folder)) {
        order.removeAll(folder);
        order.prepend(folder);
    }
    for (const QString &f : order) {
        const QString path = QDir(dataDir).filePath(f + QLatin1Char('/') + name);
        const QFileInfo info(path);
        if (info.isFile() && info.size() <= kMaxPictureBytes)
            return path;
    }
    return QString();
}

// {"z":"1001","fn":name,"map":"logos"|"banners"|"photos"}: the file's bytes as they are, or
// nothing when there is no such picture (the client then keeps what it shows).
TcpAnswer answerPicture(ServerContext &context, const QJsonObject &request)
{
    const QString name = jsonmember::Text(request, "fn");
    const QString path = pictureFile(context.options.dataDir, jsonmember::Text(request, "map"), name);
    if (path.isEmpty())
        return TcpAnswer::file(IsPlainFileName(name) ? demoPicture(context, name) : QByteArray());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TcpAnswer::file(QByteArray());
    return TcpAnswer::file(file.readAll());
}

} // namespace ormsvale::server
