#include "tcprequests.h"

#include "servercontext.h"

#include "net/udmpictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

namespace ormsvale::server {

namespace {

// The picture folders below the data folder; a name is looked up in the asked folder first,
// then in the others (a client may ask a photo from the logo folder).
const QStringList &pictureFolders()
{
    static const QStringList folders = {QStringLiteral("logos"), QStringLiteral("banners"), QStringLiteral("photos")};
    return folders;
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
    const QString path = pictureFile(context.options.dataDir, request.value(QLatin1String("map")).toString(),
                                     request.value(QLatin1String("fn")).toString());
    if (path.isEmpty())
        return TcpAnswer::file(QByteArray());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TcpAnswer::file(QByteArray());
    return TcpAnswer::file(file.readAll());
}

} // namespace ormsvale::server
