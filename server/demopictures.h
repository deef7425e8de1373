#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

namespace ormsvale::server {

// The pictures the demo data names (logo_<ad>.png, banner_<ad>.png, photo_<ad>_<n>.png,
// e_<ad>_<n>.png, cl_<story>_<n>.png, s_<small ad>.png) are drawn on first demand from the
// record that names them: the same name always gives the same picture. A gallery slot's picture
// (e_<ad>_<slot>.png) is the drawn scene of the caption the demo data gives that slot.
struct DemoPicture {
    QString folder; // "logos", "banners" or "photos"
    QByteArray png;
};
// Empty png when no record of the store names this picture.
DemoPicture drawDemoPicture(const QSqlDatabase &db, const QString &name);

} // namespace ormsvale::server
